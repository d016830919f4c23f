/*
 * Runs the step in which an object stops merely flying and does something, such as loading cargo,
 * docking, jumping, leaving the region or dropping people. The collide and waypoint manoeuvres
 * measure the range from step_position, hand over to pursuit_step while they are still too far
 * away, and otherwise pick an act from the craft index, the orders and the kind of target. An act
 * changes the object's orders or manoeuvre, moves it or makes it vanish, and that decides what its
 * next step does. Cargo travels between shuttles and containers by way of cargo_scratch, a shared
 * buffer that holds one transfer at a time.
 */
#include "world/arrival.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "core/debuglog.h"
#include "core/fatal.h"
#include "core/fixed.h"
#include "core/random.h"
#include "core/satdiv.h"
#include "flight/craft_orders.h"
#include "flight/crew_messages.h"
#include "flight/tacscope_region.h"
#include "player/carried_craft.h"
#include "player/craft_ops.h"
#include "player/craft_table.h"
#include "player/crew_member.h"
#include "player/idx_tables.h"
#include "player/player_record.h"
#include "player/player_stock.h"
#include "player/probe_slot.h"
#include "scene/view.h"
#include "world/dynobject.h"
#include "world/events.h"
#include "world/launch_dock.h"
#include "world/manoeuvre.h"
#include "world/missions.h"
#include "world/motion.h"
#include "world/object_names.h"
#include "world/objtypes.h"
#include "world/orders.h"
#include "world/pursuit.h"
#include "world/region.h"
#include "world/region_step.h"
#include "world/routes.h"
#include "world/script_hooks.h"
#include "world/transfer.h"
#include "world/transit.h"
#include "world/weapons.h"

int16_t cargo_scratch[CARGO_SCRATCH_KINDS] = {};

namespace {

// Distance added to both radii before a target counts as reached. With radii of 1000 and 4000 the
// reach is 5781: a range of 5780 acts, 5781 still pursues.
constexpr int32_t REACH_MARGIN = 781;
constexpr int32_t CREW_SPEAKER = 6;
constexpr int32_t SHIP_VOICE = 0;
constexpr int32_t CLIP_RETURNING = 64;
constexpr int32_t RETURN_HEIGHT = 4500000;
constexpr int32_t TEAM_SIZE = 20;

constexpr int32_t MARINE_FIRST_PLACE = 77;
constexpr int32_t MARINE_LAST_PLACE = 116;
constexpr int32_t TEAM_CRAFT_OFFSET = 8;  // a shuttle's team: its craft index + 8
constexpr size_t TYPE_ARRIVAL_DISTANCE = 48;
constexpr size_t TYPE_REFIT_TIME = 92;
constexpr uint8_t CODE_DELIVER_CARGO = 212;
constexpr uint8_t CODE_DEPLOY_TEAM = 213;
constexpr uint8_t CODE_DEPLOY_DRONE = 214;
constexpr uint8_t CODE_EXTRACT_DRONE = 218;
constexpr int16_t INTERCEPTOR_POD = 2;  // the record's active byte while it is the crew's pod

const char* const returning_lines[] = {"CONTROL, RETURNING TO BASE"};

// A missing type reads as 0, so a refit takes no time and a waypoint's arrival distance becomes 0,
// which no range can be below.
int32_t type_word(const ObjectType* type, size_t offset) {
    return type ? static_cast<int32_t>(object_type_value(*type, offset, 4, true)) : 0;
}

// Objects without a craft record give -1, which fails the craft range tests made on the result.
int32_t craft_index_of(const WorldObject* object) {
    const CraftRecord* craft = craft_record_of(object);
    return craft ? craft->craft_index : -1;
}

bool is_shuttle_record(const WorldObject* object) {
    const int32_t i = craft_index_of(object);
    return i >= CRAFT_SC1 && i < CRAFT_SC1 + 4;
}

ShuttleRecord* shuttle_record(const WorldObject* object) {
    if (!gamer || !is_shuttle_record(object)) return nullptr;
    return &gamer->shuttles[craft_index_of(object) - CRAFT_SC1];
}

// Items outside the table or without a record weigh nothing, so they never bring a shuttle closer
// to its limit.
int16_t weight_of(int32_t item) {
    if (item < 0 || item >= CARGO_SCRATCH_KINDS) return 0;
    const uint8_t* rec = item_record(item);
    return rec ? item_weight(rec) : 0;
}

void say(int32_t speaker, const char* text) {
    crew_message_post(speaker, text, nullptr, nullptr, 1000, 15, 0);
}

// Needs the object's present region, so callers run it before they transfer the object or make it
// vanish.
void report_left(DynObject* o) {
    if (!o->region) return;
    std::snprintf(report_text, sizeof report_text, "%s has left %s", object_display_name(o),
                  strip_trailing_z(o->region->name));
    probe_region_report(4, o->region);
}

// A fighter back at its carrier takes its slot and is refitted there.
bool dock_in_carrier(DynObject* o, DynObject* carrier) {
    if (!carrier->fighters) return false;
    for (int i = 0; i < carrier->fighter_count; ++i) {
        FighterSlot& slot = carrier->fighters[i];
        if (slot.launched != o) continue;
        slot.launched = nullptr;
        // The worse the condition, the longer the refit, in world minutes. A type value of 600000
        // gives 600000 * 20 / 1200000 = 10 at condition 100, and 60 at condition 0.
        const int32_t refit =
            fix_muldiv(type_word(o->type, TYPE_REFIT_TIME), 120 - o->condition, 1200000);
        // Added as unsigned numbers so that a very late clock wraps instead of overflowing a
        // signed value.
        slot.timer = static_cast<int32_t>(static_cast<uint32_t>(world_minutes) +
                                          static_cast<uint32_t>(refit));
        slot.state = 3;
        // The script hook still needs the fighter, so it runs before the object vanishes.
        script_on_docked(o, script_object_number(carrier->region, carrier));
        dynamic_vanish(o);
        return true;
    }
    return false;
}

// Takes the gateway chosen for the route if there is one, otherwise the target itself. False means
// that neither is a static instance, and the caller then tries its other acts.
bool jump_through(DynObject* o) {
    StaticInstance* s = object_static_instance(o->gateway ? o->gateway : o->target);
    if (!s) return false;
    // The transfer clears the target: whether the jump reached it is asked
    // of the target the object flew for.
    WorldObject* goal = o->target;
    region_jump(o, s, o->region, nullptr);
    // The step commits step_position: the object is where it arrived.
    step_position = o->position;
    route_release(o->route);
    o->route = nullptr;
    o->gateway = nullptr;
    // The jump order ends only when the goal lies in the region just entered. Otherwise the order
    // stays, so that the object can go on to a further gateway.
    if (goal && goal->region == o->region && o->orders == ORDERS_JUMP) {
        o->orders = ORDERS_NONE;
        o->manoeuvre = MANOEUVRE_HALT;
    }
    return true;
}

void leave_region(DynObject* o) {
    if (commanded_craft && scope_region && commanded_craft->region == scope_region)
        screen_flash_start(1);
    report_left(o);
    // Valid destinations run from 0 to region_count - 1. With any other value the object leaves
    // the world for good.
    const int16_t d = o->destination_region;
    if (d < 0 || d >= region_count) {
        dynamic_vanish(o);
        return;
    }
    region_transfer_ai(o, 0, o->position, o->position, o->region, &region_table[d]);
    // Arrival is at a random gateway if one is picked. Position, matrix and step_position must all
    // change together, or the end of the step would put the object back at its old place. Without
    // a gateway it keeps the coordinates it left with.
    if (WorldObject* g = region_random_gateway(o)) {
        o->position = g->position;
        mat_set_column(o->orientation, 3, g->position.x, g->position.y, g->position.z);
        step_position = g->position;
    }
    // The destination is used up here: leaving again without a new one makes the object vanish.
    o->destination_region = -1;
    if (o->script_pos[0]) {
        o->orders = ORDERS_FLYTO;
        script_next_move(o);
    } else {
        o->orders = ORDERS_SAD;
        o->manoeuvre = MANOEUVRE_TARGET_SEARCH;
    }
}

// The return point lies at a fixed height over the present x and y. On a surface the craft has to
// climb out before it can fly at the ship, hence the two manoeuvres.
void return_to_base(DynObject* o) {
    o->return_point = {step_position.x, step_position.y, RETURN_HEIGHT};
    o->orders = ORDERS_RTB;
    o->escorted = &craft_table[CRAFT_CAPITAL_SHIP];
    o->return_target = &craft_table[CRAFT_CAPITAL_SHIP];
    o->manoeuvre = (o->region && o->region->surface) ? MANOEUVRE_LEAVE_PLANET : MANOEUVRE_COLLIDE;
    pilot_chatter(o, 1, returning_lines, CLIP_RETURNING);
}

bool person_aboard(const WorldObject* shuttle) {
    if (!gamer || !is_shuttle_record(shuttle)) return false;
    const int32_t n = craft_index_of(shuttle) - CRAFT_SC1;
    for (int i = 0; i < TEAM_SIZE; ++i)
        if (crew_find_on_shuttle(gamer, n, i) != ROSTER_NOBODY) return true;
    return false;
}

}  // namespace

// ---------------------------------------------------------------- COLLIDE

void manoeuvre_collide(DynObject* o, int32_t) {
    // With nothing to fly at, the next step follows waypoints instead.
    if (!o->target) {
        o->manoeuvre = MANOEUVRE_WAYFOLLOW;
        return;
    }
    WorldObject* effective = dynamic_effective_target(o);
    const Vec3 t = effective->position;
    aim_point = t;
    steer_point = t;
    const int32_t range = vec_distance(t, step_position);
    o->range = range;
    // Summed in 64 bits so that large radii cannot overflow.
    const int64_t reach = int64_t(o->radius) + REACH_MARGIN + effective->radius;
    if (range >= reach) {
        pursuit_step(o);
        return;
    }
    // The order of the tests below matters: each case that applies returns, so a shuttle fetching
    // cargo never docks and an interceptor never gets as far as the jump or leave tests.
    const int32_t index = craft_index_of(o);
    if (index >= CRAFT_SC1 && index < CRAFT_SC1 + 4 && o->orders == ORDERS_GET_CARGO) {
        // Only another dynamic object with cargo entries can be loaded from. Anything else, an
        // empty container included, is taken in tow by the tractor beam.
        DynObject* container = as_dynamic(effective);
        if (container && container != o && container->cargo_count > 0 && container->cargo)
            shuttle_load_container(o, container);
        else {
            // The beam holds the craft's selected target.
            if (CraftRecord* r = craft_record_of(o)) r->selected = effective;
            tractor_engage(o);
        }
        // A container loaded completely has already vanished, so the target must not be kept. The
        // return order comes last so that these resets do not undo it.
        o->target = nullptr;
        o->orders = ORDERS_NONE;
        o->manoeuvre = MANOEUVRE_DRIFT;
        craft_order_rtb(o);
        return;
    }
    if (index >= CRAFT_IC1 && index < CRAFT_IC1 + 4) {
        CraftRecord* craft = craft_record_of(o);
        if (craft->active == INTERCEPTOR_POD) {
            craft->active = 0;
            if (gamer) interceptor_pod_recovered(gamer, index - 1);
            dynamic_vanish(o);
            craft_orders_clear(o);
            if (log_file) std::fprintf(log_file, "Retrieval 1\n");
            say(CREW_SPEAKER, "CREW RETRIEVED FROM POD");
        } else {
            craft_recover(o);
        }
        return;
    }
    // A dynamic target is either the carrier this fighter was launched from or something to keep
    // chasing. Neither case reaches the gateway and leave tests.
    if (DynObject* carrier = as_dynamic(effective)) {
        if (carrier == o || !dock_in_carrier(o, carrier)) pursuit_step(o);
        return;
    }
    // A failed jump falls through, so that an object with leave or escape orders can still go.
    if ((o->orders == ORDERS_JUMP || o->gateway) && jump_through(o)) return;
    if (o->orders == ORDERS_LEAVE || o->orders == ORDERS_ESCAPE) {
        leave_region(o);
        return;
    }
    pursuit_step(o);
}

// ---------------------------------------------------------------- WAYFOLLOW

void manoeuvre_wayfollow(DynObject* o, int32_t) {
    o->range = 0;
    // A craft without an order slot has no waypoints and only pursues.
    const int32_t slot_number = orders_slot_of_craft(o->craft_index);
    if (slot_number < 0) {
        pursuit_step(o);
        return;
    }
    OrderSlot& s = order_slots[slot_number];
    // The type's distance divided by 32: 32000 gives an arrival distance of 1000.
    const int32_t arrival = type_word(o->type, TYPE_ARRIVAL_DISTANCE) >> 5;
    // Several steps can complete in one call when their points lie close together. The loop ends
    // because each repeat first moves last_completed forward and needs a following step to exist.
    for (;;) {
        // The step under way follows the last one completed.
        const int32_t last =
            s.last_completed >= 0 && s.last_completed < ORDER_STEPS ? s.last_completed : -1;
        const int32_t i = last + 1;
        if (i >= ORDER_STEPS) {
            return_to_base(o);
            break;
        }
        Vec3 p{0, 0, 0};
        if (s.kinds[i] == STEP_POINT)
            p = s.points[i];
        else if (s.kinds[i] == STEP_OBJECT && s.objects[i])
            p = s.objects[i]->position;
        steer_point = p;
        const int32_t range = vec_distance(p, step_position);
        o->range = range;
        if (range >= arrival) break;
        bool stop = false;
        switch (s.codes[i]) {
            case ORDER_CODE_WAIT:
                // The test is strict, so a reminder given in minute 100 sets 101 and the next one
                // comes in minute 102.
                if (world_minutes > s.next_reminder) {
                    s.next_reminder = sat_s32(int64_t(world_minutes) + 1);
                    char tag[16];
                    unit_tag(o->craft_index - 1, tag, sizeof tag);
                    char text[48];
                    std::snprintf(text, sizeof text, "%s AWAITING ORDERS", tag);
                    say(SHIP_VOICE, text);
                }
                // Waiting leaves the step uncompleted, so the craft holds to this point until its
                // orders change.
                stop = true;
                break;
            case CODE_DELIVER_CARGO:
                if (is_shuttle_record(o)) shuttle_deploy_cargo(o);
                break;
            case CODE_DEPLOY_TEAM:
                // The step is not marked complete while people are aboard. Once the last has left,
                // manoeuvre_deploy_team calls the waypoint code again, this test fails and the
                // route moves on.
                if (person_aboard(o)) {
                    o->gun_charge = PERSON_DROP_DELAY;
                    o->manoeuvre = MANOEUVRE_DEPLOY_TEAM;
                    stop = true;
                }
                break;
            case CODE_DEPLOY_DRONE:
                drone_deploy(o);
                break;
            case CODE_EXTRACT_DRONE:
                drone_retrieve(o);
                break;
            default:
                break;
        }
        if (stop) break;
        // A step counts as completed only if another follows it. After the last one the craft
        // heads for base instead.
        if (s.kinds[i] != STEP_NO_TARGET && i + 1 < ORDER_STEPS &&
            s.kinds[i + 1] != STEP_NO_TARGET) {
            s.last_completed = static_cast<int8_t>(i);
            continue;
        }
        return_to_base(o);
        break;
    }
    pursuit_step(o);
}

// ---------------------------------------------------------------- DEPLOY TEAM

void manoeuvre_deploy_team(DynObject* o, int32_t dt) {
    motion_speed_step(o);
    // gun_charge serves here as the drop timer. Three people leave about 500, 1000 and 1500 ms
    // after arrival, and the route resumes at about 2000 ms.
    if (o->gun_charge != 0) return;
    if (gamer && is_shuttle_record(o)) {
        const int32_t index = craft_index_of(o);
        for (int i = 0; i < TEAM_SIZE; ++i) {
            const int32_t place = crew_find_on_shuttle(gamer, index - CRAFT_SC1, i);
            if (place == ROSTER_NOBODY) continue;
            o->gun_charge = PERSON_DROP_DELAY;
            const char* model = place >= MARINE_FIRST_PLACE && place <= MARINE_LAST_PLACE
                                    ? "MARINEA.3DC"
                                    : "PERSONA.3DC";
            DynObject* p =
                as_dynamic(dynamic_launch(o->region, LAUNCH_NAMED_MODEL, 0, nullptr, o, 0, model));
            // If the launch fails, the person's record is untouched and the same person is tried
            // again after the delay.
            if (p) {
                p->craft_index = static_cast<int16_t>(index + TEAM_CRAFT_OFFSET);
                p->id = 0;
                p->second_id = static_cast<int16_t>(person_slot_kind(place));
                p->person_place = static_cast<int16_t>(place);
                p->manoeuvre = MANOEUVRE_LEVEL_OUT;
                // Moving the member to the planet is what takes them off the shuttle, so that the
                // next search finds someone else.
                if (CrewMember* member = roster_member_at(place)) {
                    member->place_id = static_cast<int16_t>(region_find_named_instance(o->region));
                    member->set_duty(DUTY_PLANET);
                }
            }
            // One person per call; the rest wait for the timer.
            return;
        }
    }
    o->manoeuvre = MANOEUVRE_WAYFOLLOW;
    manoeuvre_wayfollow(o, dt);
}

// ---------------------------------------------------------------- beams

void manoeuvre_beam_up(DynObject* o, int32_t) {
    // The fade itself is driven elsewhere; both beam manoeuvres only watch its level, full for
    // going up and 0 for coming down.
    if (o->cloak_level != CLOAK_FULL) return;
    report_left(o);
    dynamic_vanish(o);
}

void manoeuvre_beam_down(DynObject* o, int32_t) {
    if (o->cloak_level == 0) o->manoeuvre = MANOEUVRE_WAYFOLLOW;
}

// ---------------------------------------------------------------- gateways

WorldObject* region_random_gateway(WorldObject* object) {
    const Region* r = object ? object->region : nullptr;
    if (!r || r->surface || r->static_count <= 0 || !r->statics) return nullptr;
    // Picks may repeat, so null does not prove that there is no gateway: with one among ten
    // statics, all ten picks miss about 35% of the time.
    for (int pick = 0; pick < 10; ++pick) {
        const StaticInstance& s = r->statics[game_rand() % r->static_count];
        // Relies on the gateway kinds being consecutive in the enumeration.
        if (s.kind >= STATIC_JUMP_POINT && s.kind <= STATIC_WORMHOLE) return s.node;
    }
    return nullptr;
}

// ---------------------------------------------------------------- cargo

void cargo_scratch_clear() {
    std::memset(cargo_scratch, 0, sizeof cargo_scratch);
}

void cargo_attach(WorldObject* object) {
    DynObject* o = as_dynamic(object);
    if (!o) return;
    // The object owns its entry array, so the old one is freed before it is replaced, even when
    // nothing new is attached.
    delete[] o->cargo;
    o->cargo = nullptr;
    // The count is a byte: the first 255 kinds in item order go, the rest
    // are dropped.
    int count = 0;
    for (int16_t c : cargo_scratch)
        if (c != 0 && count < 255) ++count;
    o->cargo_count = static_cast<uint8_t>(count);
    if (count == 0) return;
    o->cargo = new (std::nothrow) CargoEntry[size_t(count)];
    if (!o->cargo) alloc_failed("dyn_ai", 651);
    int k = 0;
    for (int item = 0; item < CARGO_SCRATCH_KINDS && k < count; ++item)
        if (cargo_scratch[item] != 0)
            o->cargo[k++] = {static_cast<int16_t>(item), cargo_scratch[item]};
}

void cargo_collect(WorldObject* object) {
    const DynObject* o = as_dynamic(object);
    if (!o || !o->cargo) return;
    for (int i = 0; i < o->cargo_count; ++i) {
        const CargoEntry& e = o->cargo[i];
        if (e.item < 0 || e.item >= CARGO_SCRATCH_KINDS) continue;
        // Counts add to what the buffer already holds, so clear it first for a single object's
        // cargo. The object keeps its entries.
        cargo_scratch[e.item] = static_cast<int16_t>(cargo_scratch[e.item] + e.count);
    }
}

void shuttle_deploy_cargo(WorldObject* shuttle) {
    ShuttleRecord* rec = shuttle_record(shuttle);
    if (!rec) return;
    // The buffer doubles as the backup: if no container can be launched, the counts are copied
    // back from it.
    cargo_scratch_clear();
    bool moved = false;
    for (int k = 0; k < CRAFT_CARGO_KINDS; ++k) {
        if (rec->cargo[k] == 0) continue;
        cargo_scratch[k] = rec->cargo[k];
        rec->cargo[k] = 0;
        moved = true;
    }
    // An empty hold launches no container.
    if (!moved) return;
    DynObject* c = as_dynamic(
        dynamic_launch(shuttle->region, LAUNCH_NAMED_MODEL, 0, nullptr, shuttle, 0, "CARGO.3DC"));
    if (!c) {
        // Nothing to carry it: the cargo stays aboard.
        for (int k = 0; k < CRAFT_CARGO_KINDS; ++k) rec->cargo[k] = cargo_scratch[k];
        return;
    }
    c->manoeuvre = MANOEUVRE_FALL_ACCELERATE;
    c->orders = ORDERS_HOLD;
    cargo_attach(c);
}

void shuttle_load_container(WorldObject* shuttle, WorldObject* container) {
    ShuttleRecord* rec = shuttle_record(shuttle);
    DynObject* c = as_dynamic(container);
    if (!rec || !c) return;
    const int32_t n = craft_index_of(shuttle) - 4;
    int64_t w = 0;
    // Weighs what is already aboard, since the limit applies to the whole load.
    for (int k = 0; k < CRAFT_CARGO_KINDS; ++k) w += int64_t(rec->cargo[k]) * weight_of(k);
    bool everything = true;
    for (int i = 0; c->cargo && i < c->cargo_count; ++i) {
        CargoEntry& e = c->cargo[i];
        if (e.count <= 0) continue;
        if (e.item < 0 || e.item >= CRAFT_CARGO_KINDS) {
            everything = false;  // nowhere aboard to put it
            continue;
        }
        // Units move one at a time, so a container that does not fit keeps exactly the remainder.
        while (e.count > 0) {
            w += weight_of(e.item);
            // The unit that would reach the limit is refused: with 1490 aboard and units of 5, one
            // goes in (1495) and the next (1500) stays behind.
            if (w >= SHUTTLE_LOAD_LIMIT) {
                char text[32];
                std::snprintf(text, sizeof text, "SC%d: STORES FULL", static_cast<int>(n));
                say(SHIP_VOICE, text);
                return;
            }
            --e.count;
            ++rec->cargo[e.item];
        }
    }
    // Items the shuttle has no place for keep the container in the world, and no message is given.
    if (!everything) return;
    char text[32];
    std::snprintf(text, sizeof text, "SC%d: CONTAINER LOADED", static_cast<int>(n));
    say(SHIP_VOICE, text);
    dynamic_vanish(c);
}

int32_t object_item_count(WorldObject* object, int32_t item) {
    if (!object) return 0;
    if (const CraftRecord* craft = craft_record_of(object)) {
        const int32_t i = craft->craft_index;
        if (!gamer) return 0;
        // The ship's stock is asked before the range check because that check covers only the
        // kinds small craft can carry.
        if (i == CRAFT_CAPITAL_SHIP) return player_stock(gamer, item);
        if (item < 0 || item >= CRAFT_CARGO_KINDS) return 0;
        if (i >= CRAFT_SC1 && i < CRAFT_SC1 + 4) return gamer->shuttles[i - CRAFT_SC1].cargo[item];
        if (i >= CRAFT_ATV1 && i < CRAFT_ATV1 + 4) return gamer->atvs[i - CRAFT_ATV1].cargo[item];
        return 0;
    }
    const DynObject* o = as_dynamic(object);
    if (!o || !o->cargo) return 0;
    // The first match is enough, since cargo_attach writes at most one entry for a kind.
    for (int k = 0; k < o->cargo_count; ++k)
        if (o->cargo[k].item == item) return o->cargo[k].count;
    return 0;
}
