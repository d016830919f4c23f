// The flight deck's orders to craft: courses to an object, through the
// route network when it lies in another region, the order home, and the
// short texts that name units and regions in reports.
#include <cstdio>
#include <cstring>

#include "flight/craft_orders.h"
#include "flight/crew_messages.h"
#include "player/craft_table.h"
#include "world/dynobject.h"
#include "world/manoeuvre.h"
#include "world/region.h"
#include "world/routes.h"

void unit_tag(int32_t unit, char* buffer, int32_t size) {
    static const char* const kinds[] = {"IC", "SC", "ATV"};
    if (!buffer || size <= 0) return;
    buffer[0] = 0;
    if (unit < 0 || unit > 20) return;
    if (unit == 20) {
        std::snprintf(buffer, static_cast<size_t>(size), "TRANS TEAM");
        return;
    }
    const int32_t group = unit / 4;  // 0 IC, 1 SC, 2 ATV, 3 SC TEAM, 4 ATV TEAM
    const char* kind = kinds[group < 3 ? group : group - 2];
    std::snprintf(buffer, static_cast<size_t>(size), "%s%d%s", kind, static_cast<int>(unit % 4 + 1),
                  group >= 3 ? " TEAM" : "");
}

const char* strip_trailing_z(const char* name) {
    // Region stems are at most 19 characters; a longer name is cut there.
    static char buffer[20];
    buffer[0] = 0;
    if (!name) return buffer;
    size_t n = strnlen(name, sizeof buffer - 1);
    std::memcpy(buffer, name, n);
    buffer[n] = 0;
    if (n > 0 && (buffer[n - 1] == 'z' || buffer[n - 1] == 'Z')) buffer[n - 1] = 0;
    return buffer;
}

namespace {
void ship_says(const char* text) {
    crew_message_post(0, text, nullptr, nullptr, 2000, 15, 0);
}
}  // namespace

int32_t craft_course_to(WorldObject* craft, WorldObject* object) {
    DynObject* o = as_dynamic(craft);
    if (!o || !object || !o->region || !object->region) return COURSE_NONE;
    if (o->route) {
        route_release(o->route);
        o->route = nullptr;
    }
    Region* start = o->region;
    int32_t manoeuvre = MANOEUVRE_COLLIDE;
    if (start->surface && start->parent) {
        start = start->parent;
        manoeuvre = MANOEUVRE_LEAVE_PLANET;
    }
    if (object->region->surface) {
        ship_says("Please manually fly me to the surface.");
        return COURSE_NONE;
    }
    CraftRecord* record = craft_record_of(craft);
    if (object->region == start) {
        o->target = object;
    } else {
        Route* route = route_find_or_build(start, object->region);
        const StaticInstance* gateway = route ? route_hop_instance(route->hops[0]) : nullptr;
        if (!gateway || !gateway->node) {
            if (route) route_release(route);
            ship_says("How do I get there from here?");
            return COURSE_NONE;
        }
        o->route = route;
        o->route_hop = 0;
        if (record) record->selected = object;
        o->target = gateway->node;
    }
    if (record) record->control_bits = CONTROL_AUTOPILOT;
    return manoeuvre;
}

int32_t craft_order_rtb(WorldObject* craft) {
    DynObject* o = as_dynamic(craft);
    if (!o) return COURSE_NONE;
    o->orders = ORDERS_RTB;
    const int32_t manoeuvre = craft_course_to(craft, &craft_table[CRAFT_CAPITAL_SHIP]);
    if (manoeuvre == COURSE_NONE) return manoeuvre;
    o->manoeuvre = static_cast<uint8_t>(manoeuvre);
    // Through a route the course already made the capital ship the craft's
    // target; within one region the current target is the ship itself.
    CraftRecord* record = craft_record_of(craft);
    if (record && !o->route) record->selected = o->target;
    return manoeuvre;
}
