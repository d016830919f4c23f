/*
 * Answers an attack on a carrier by launching or redirecting fighters, and takes craft out of a
 * fight: home to their launcher, or towards a gateway when they have none. The state lies in the
 * dynamic objects' orders, target, escorted and leader fields and in the carrier's fighter slots,
 * which tie a bay to the craft it sent. Launching reads those slots to judge how many fighters are
 * already engaged, so breaking off marks the craft's slot as returning and hands its followers to
 * a new leader.
 */
#include "world/fighters.h"

#include <cstdio>
#include <cstring>

#include "flight/crew_messages.h"
#include "player/craft_table.h"
#include "player/probe_slot.h"
#include "world/arrival.h"
#include "world/dynobject.h"
#include "world/events.h"
#include "world/manoeuvre.h"
#include "world/object_names.h"
#include "world/objtypes.h"
#include "world/region.h"
#include "world/steering.h"
#include "world/weapons.h"

namespace {

constexpr int32_t INTELLIGENCE_SPEAKER = 3;
constexpr int32_t CLIP_BREAKING_OFF = 49;
constexpr int32_t CLIP_FLEEING = 69;

const char* const breaking_off_lines[] = {"TARGET IS BREAKING OFF ATTACK", "HEY, COME BACK HERE",
                                          "HE S BUGGING OUT", "HAD ENOUGH ALREADY?"};
const char* const fleeing_lines[] = {"CONTROL, TARGET IS FLEEING, PURSUE?"};

// Gives -1 for an index outside the type table or when there is no table, so a fighter slot with
// such a type cannot match a requested class of 0 or more.
int32_t type_class_of_index(int32_t type_index) {
    if (type_index < 0 || type_index >= object_type_count || !object_types) return -1;
    return object_types[type_index].type_class;
}

int32_t type_class_of(const DynObject* o) {
    return o->type ? o->type->type_class : -1;
}

// The interceptor pilots who have the object selected or targeted comment.
void interceptor_chatter(const WorldObject* object, int32_t n, const char* const* lines,
                         int32_t clip) {
    for (int i = CRAFT_IC1; i < CRAFT_IC1 + 4; ++i) {
        CraftRecord& ic = craft_table[i];
        // The object must not be null: a craft with nothing selected would then match. n has to
        // equal the number of entries in lines.
        if (ic.selected == object || ic.target == object) pilot_chatter(&ic, n, lines, clip);
    }
}

}  // namespace

void launch_fighters(DynObject* carrier, WorldObject* attacker, int32_t type_class) {
    DynObject* o = as_dynamic(carrier);
    // A third system condition of 14 refuses the launch, 15 allows it.
    if (!o || !o->fighters || !o->fighters_enabled ||
        o->system_condition[2] < FIGHTER_LAUNCH_CONDITION)
        return;
    WorldObject* after_attacker = nullptr;  // the last fighter already sent at it
    if (attacker) {
        int counted = 0;
        for (int i = 0; i < o->fighter_count; ++i) {
            FighterSlot& slot = o->fighters[i];
            // A refit with timer 120 ends when this loop reaches the slot at minute 120 or later.
            // It has to happen before the launch loop, which takes only ready slots.
            if (slot.state == FIGHTER_REFITTING && slot.timer <= world_minutes) {
                slot.state = FIGHTER_READY;
                slot.timer = 0;
            }
            const DynObject* f = as_dynamic(slot.launched);
            if (slot.state == FIGHTER_LAUNCHED && f && f->escorted == attacker) {
                after_attacker = slot.launched;
                // Two fighters on the same attacker are enough: the call ends with nothing
                // launched, and refits in later slots wait for another call.
                if (++counted == 2) return;
            }
        }
        for (int i = 0; i < o->fighter_count; ++i) {
            FighterSlot& slot = o->fighters[i];
            DynObject* f = as_dynamic(slot.launched);
            // A launched fighter with nothing to escort and no leader is idle. One is redirected
            // per call, which leaves the ready bays untouched.
            if (slot.state == FIGHTER_LAUNCHED && f && !f->escorted && !f->leader) {
                f->escorted = attacker;
                return;
            }
        }
    }
    // With one fighter already on the attacker up to two more follow, making three; otherwise, and
    // without an attacker, one is launched.
    const int limit = after_attacker ? 2 : 1;
    int made = 0;
    for (int i = 0; i < o->fighter_count; ++i) {
        FighterSlot& slot = o->fighters[i];
        if (slot.state != FIGHTER_READY || type_class_of_index(slot.fighter_type) != type_class)
            continue;
        DynObject* n =
            as_dynamic(dynamic_launch(o->region, LAUNCH_FIGHTER, i, attacker, o, 0, nullptr));
        // A failed launch leaves the slot ready and uncounted, so the loop tries the next matching
        // slot.
        if (n) {
            slot.state = FIGHTER_LAUNCHED;
            slot.launched = n;
            n->orders = after_attacker ? ORDERS_ESCORT : attacker ? ORDERS_STRIKE : ORDERS_SAD;
            n->escorted = attacker;
            n->target = attacker;
            ++made;
        }
        if (made >= limit) break;
    }
    if (made == 0) return;
    int used = std::snprintf(report_text, sizeof report_text, "%s launching ships",
                             object_display_name(o));
    // snprintf returns the length it wanted, not what it stored. A result at or past the buffer
    // size means the first part was cut, and appending at that offset would write outside the
    // buffer.
    if (attacker && used >= 0 && size_t(used) < sizeof report_text)
        std::snprintf(report_text + used, sizeof report_text - size_t(used), " at %s",
                      object_display_name(attacker));
    probe_region_report(0, o->region);
}

void break_off_attack(DynObject* object) {
    DynObject* o = as_dynamic(object);
    if (!o) return;
    if (!o->launcher) {
        flee_region(o, ORDERS_ESCAPE);
        return;
    }
    o->orders = ORDERS_RTB;
    o->manoeuvre = MANOEUVRE_COLLIDE;
    o->escorted = o->target = o->return_target = o->launcher;
    const CraftRecord* craft = craft_record_of(o);
    // Craft with a record index of 1 or more get the course home but no wing handover, chatter or
    // slot change.
    if (craft && craft->craft_index >= 1) return;
    DynObject* launcher = as_dynamic(o->launcher);
    if (!launcher || launcher->fighter_count == 0 || !launcher->fighters) return;
    leadership_pass(o);
    interceptor_chatter(o, 4, breaking_off_lines, CLIP_BREAKING_OFF);
    // Returning takes the fighter out of both checks in launch_fighters, which look for launched
    // slots: it is neither counted against an attacker nor sent out again.
    for (int i = 0; i < launcher->fighter_count; ++i) {
        if (launcher->fighters[i].launched == o) {
            launcher->fighters[i].state = FIGHTER_RETURNING;
            break;
        }
    }
}

// Copies the object's goals as they stand at the call, so a caller that has already changed its
// orders or target passes on the changed ones. The object's own fields are left alone.
void leadership_pass(WorldObject* object) {
    DynObject* o = as_dynamic(object);
    if (!o || !o->region) return;
    DynObject* choice = nullptr;
    for (WorldObject* w = o->region->objects; w; w = w->next) {
        DynObject* f = as_dynamic(w);
        if (!f || f == o || f->leader != o) continue;
        // A later follower replaces the choice only if its class is at least as high and its
        // condition value no higher. After class 2 with condition 40, a class 3 at 30 takes over
        // but a class 3 at 50 does not. Ties go to the later one in the list.
        if (!choice ||
            (type_class_of(f) >= type_class_of(choice) && f->condition <= choice->condition))
            choice = f;
    }
    if (!choice) return;
    // The new leader never leads or escorts itself.
    choice->escorted = o->escorted == choice ? nullptr : o->escorted;
    choice->leader = o->leader == choice ? nullptr : o->leader;
    choice->home = o->home;
    choice->target = o->target;
    choice->orders = o->orders;
    // This needs a second pass because the choice is settled only at the end of the first. Objects
    // that merely escorted the old leader are moved over too; those in other regions are not
    // reached.
    for (WorldObject* w = o->region->objects; w; w = w->next) {
        DynObject* f = as_dynamic(w);
        if (!f || f == choice) continue;
        if (f->leader == o) f->leader = choice;
        if (f->escorted == o) f->escorted = choice;
    }
}

void flee_region(WorldObject* object, uint8_t orders) {
    DynObject* o = as_dynamic(object);
    if (!o) return;
    if (o->region && o->region->surface && o->static_link) {
        o->orders = ORDERS_SAD;
        o->manoeuvre = MANOEUVRE_HALT;
        return;
    }
    WorldObject* gateway = region_random_gateway(o);
    o->manoeuvre = MANOEUVRE_COLLIDE;
    o->steering = STEER_FOLLOW;
    o->target = gateway;
    o->escorted = gateway;
    o->orders = orders;
    interceptor_chatter(o, 1, fleeing_lines, CLIP_FLEEING);
}

// Matches the stored id, not the launcher pointer. object_forget clears that pointer but not the
// id, so a craft whose launcher is gone is still found here and flees instead of returning.
void break_off_by_id(int16_t id) {
    for (int r = 0; r < region_count; ++r) {
        for (WorldObject* w = region_table[r].objects; w; w = w->next) {
            DynObject* o = as_dynamic(w);
            if (o && o->launcher_id == id) break_off_attack(o);
        }
    }
}

void ruzori_report_task_force(WorldObject* carrier) {
    crew_message_post(INTELLIGENCE_SPEAKER, "INCOMING RUZORI INTELLIGENCE REPORT...", nullptr,
                      nullptr, 1000, 15, 0);
    char text[128];
    // The fixed words take 20 characters, so a name of up to 107 fits whole with the terminator; a
    // longer one is cut.
    std::snprintf(text, sizeof text, "%s LAUNCHED TASK FORCE", object_display_name(carrier));
    crew_message_post(INTELLIGENCE_SPEAKER, text, nullptr, nullptr, 1000, 15, 0);
}
