// The Tracking debug overlay: the AI states of the object under the
// external camera, of its leader and of its target.
#include <cinttypes>
#include <cstdio>

#include "core/fixed.h"
#include "gfx2d/screen.h"
#include "gfx2d/text.h"
#include "scene/view.h"
#include "world/dynobject.h"
#include "world/model_group.h"
#include "world/object_names.h"
#include "world/objtypes.h"
#include "world/region.h"

namespace {

constexpr int32_t TITLE_COLOUR = 14;
constexpr int32_t TEXT_COLOUR = 15;
constexpr int32_t LINE_STEP = 6;

// Each table is indexed directly by the matching field of DynObject, so the order of the names is
// the meaning of the value: a name inserted in the middle shifts all the ones after it.
const char* const STEERING_NAMES[] = {"NONE",          "FOLLOW",      "YAW CORRECT",
                                      "PITCH CORRECT", "ROLL ALIGN",  "PITCH ALIGN",
                                      "ROLL LEVEL",    "FIXED ORBIT", "YAW ALIGN"};
const char* const MANOEUVRE_NAMES[] = {
    "DRIFT",           "BREAK",        "COLLIDE",         "ACCELERATE",
    "DECELERATE",      "CRUISE",       "ENTER ORBIT",     "ORBIT",
    "LEAVE_ORBIT",     "ODS_ORBIT",    "ESCORT",          "WAYFOLLOW",
    "NAVDELAY",        "PURE_PURSUE",  "TARGET SEARCH",   "LEAVE PLANET",
    "DEPLOY TEAM",     "LEVEL OUT",    "FALL ACCELERATE", "FALL TERMINAL V",
    "FALL DECELERATE", "BEAM UP",      "BEAM DOWN",       "HALT",
    "HYPER_HALT",      "HYPER_ORIENT", "PROJECTILE"};
const char* const ORDER_NAMES[] = {
    "STRIKE",   "INTERCEPT", "PATROL",           "CAP",          "RTB",         "FLYTO",
    "ESCORT",   "EVAC",      "REPAIR",           "RESUPPLY",     "SAD",         "HOLD",
    "JUMP",     "STARBASE",  "ENTER ATMOSPHERE", "OTS_AIM",      "GET CARGO",   "GET DRONE",
    "GET TEAM", "GET ATV",   "DEPLOY CARGO",     "DEPLOY DRONE", "DEPLOY TEAM", "DEPLOY ATV",
    "LEAVE",    "ESCAPE",    "CAPTURE",          "RELEASE",      "ESCAPE",      "NONE"};

// The table's length comes from its type, so adding a name needs no other change. The value is
// unsigned, so a negative one converts to a huge index and also gives UNKNOWN. With the nine
// steering names, 8 gives YAW ALIGN and 9 gives UNKNOWN.
template <size_t N>
const char* name_of(const char* const (&table)[N], uint32_t value) {
    return value < N ? table[value] : "UNKNOWN";
}

// Gives an empty string at whichever link is missing, since the result goes to a %s, which must
// not be null.
const char* group_name(const WorldObject* o) {
    return o && o->group && o->group->name ? o->group->name : "";
}

const char* shown_name(WorldObject* o) {
    const char* name = object_display_name(o);
    return name ? name : "";
}

// Rows are counted in unscaled units and shifted only here, so callers never allow for hires: row
// 10 is drawn at 20 when hires is 1.
void line(int32_t row, int32_t colour, const char* text) {
    draw_text(text, 0, row << hires, 0, 0, colour);
}

// Appends to a fixed buffer, cutting what does not fit.
struct TextLine {
    char text[256];
    size_t used = 0;
    TextLine() { text[0] = 0; }
    template <typename... A>
    void add(const char* format, A... args) {
        // One byte is kept for the terminating zero, so a line is full at 255 characters and later
        // calls add nothing.
        if (used >= sizeof text - 1) return;
        const int n = std::snprintf(text + used, sizeof text - used, format, args...);
        // snprintf returns the length it wanted, not what it wrote. With used at 250 there is room
        // for 6 bytes; a 10-character piece writes 5 and used must become 255, not 260, or the
        // next write would start outside the buffer.
        if (n > 0) used += size_t(n) < sizeof text - used ? size_t(n) : sizeof text - 1 - used;
    }
};

}  // namespace

// Draws one block and, for the top block only, calls itself for the leader and the target. Started
// at row 0 these land at rows 50 and 100; both fail the row < 10 test, which is what ends the
// recursion, even when two objects lead or target each other.
void tracking_overlay_draw(WorldObject* object, int32_t row, const char* title) {
    if (!object) return;
    DynObject* d = as_dynamic(object);
    // An object that is not dynamic has no AI state, so its block ends after the name and radius.
    if (!d) {
        line(row + 2, TITLE_COLOUR, title);
        TextLine t;
        t.add("%s (instance of %s), radius %d", shown_name(object), group_name(object),
              int(object->radius));
        line(row + 10, TEXT_COLOUR, t.text);
        return;
    }
    if (row < 10) {
        tracking_type_stats(d->type);
        tracking_overlay_draw(d->leader, row + 50, "LEADER");
        WorldObject* target = dynamic_effective_target(d);
        // An object that is its own effective target is not drawn a second time. A null leader or
        // target needs no test here, as the call returns at once.
        if (target != object) tracking_overlay_draw(target, row + 100, "TARGET");
    }
    line(row + 2, TITLE_COLOUR, title);
    {
        TextLine t;
        t.add("%s(%s)id:%d,way:%d,state:%s,%s,%s,RANGE: %ld", shown_name(object),
              group_name(object), int(d->id ? d->id : d->second_id), int(d->way),
              name_of(STEERING_NAMES, d->steering), name_of(MANOEUVRE_NAMES, d->manoeuvre),
              name_of(ORDER_NAMES, d->orders), long(d->range));
        line(row + 10, TEXT_COLOUR, t.text);
    }
    // From here r is the row of the last line drawn. The optional lines below advance it before
    // drawing, so an absent one leaves no gap: without an orbit, the launcher line moves from row
    // + 28 to row + 22.
    int32_t r = row + 16;
    {
        TextLine t;
        const long speed = long(vec_length(d->velocity.x, d->velocity.y, d->velocity.z));
        // The third figure depends on the region: height on a planet surface, the jump cooldown
        // elsewhere.
        if (scene_region && scene_region->surface)
            t.add("speed: %ld,TURN %d,ALT: %ld,JINK %d", speed, int(d->turn),
                  long(d->position.z / 9), int(d->jink));
        else
            t.add("speed: %ld,TURN %d,JUMP %ld,JINK %d", speed, int(d->turn),
                  long(d->jump_cooldown), int(d->jink));
        line(r, TEXT_COLOUR, t.text);
    }
    if (d->orbit_object) {
        TextLine t;
        t.add("ORBIT: %s, RANGE: %ld", shown_name(d->orbit_object),
              long(vec_distance(d->position, d->orbit_object->position)));
        line(r += LINE_STEP, TEXT_COLOUR, t.text);
    }
    if (d->launcher) {
        TextLine t;
        t.add("LAUNCH PLATFORM: %s", shown_name(d->launcher));
        line(r += LINE_STEP, TEXT_COLOUR, t.text);
    }
    if (d->texts[0]) {
        TextLine t;
        t.add("PILOT: %s", d->texts[0]);
        line(r += LINE_STEP, TEXT_COLOUR, t.text);
    }
    {
        TextLine t;
        t.add("%s", "Tracking: ");
        // The separator goes before every name but the first one printed, so skipped empty slots
        // leave no stray spaces.
        bool first = true;
        for (WorldObject* n : d->nearest) {
            if (!n) continue;
            t.add(first ? "%s" : " %s", group_name(n));
            first = false;
        }
        line(r += LINE_STEP, TEXT_COLOUR, t.text);
    }
    {
        TextLine t;
        t.add("SIZE: %d", int(object->radius));
        line(r += LINE_STEP, TEXT_COLOUR, t.text);
    }
    if (d->type && d->type->turret_count > 0) {
        TextLine t;
        t.add("Turrets (%d): ", int(d->type->turret_count));
        bool first = true;
        // The count in the heading is the type's, while the names are only of turrets that have a
        // target. Without a turret array the heading stands alone.
        for (int i = 0; d->turrets && i < d->type->turret_count; ++i) {
            if (!d->turrets[i].target) continue;
            t.add(first ? "%s" : " %s", group_name(d->turrets[i].target));
            first = false;
        }
        line(r += LINE_STEP, TEXT_COLOUR, t.text);
    }
    if (d->tractor_holder) {
        TextLine t;
        t.add("TRACTORED BY: %s", shown_name(d->tractor_holder));
        line(r += LINE_STEP, TEXT_COLOUR, t.text);
    }
}
