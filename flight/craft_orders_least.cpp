// Not yet: the order home plots no route between regions (craft_order_rtb sets
// orders RTB, target and escorted the capital ship's record and COLLIDE, or
// LEAVE PLANET on a surface, and answers that state).
#include <cstdio>
#include <cstring>

#include "flight/craft_orders.h"
#include "player/craft_table.h"
#include "world/dynobject.h"
#include "world/manoeuvre.h"
#include "world/region.h"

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

int32_t craft_order_rtb(WorldObject* craft) {
    DynObject* o = as_dynamic(craft);
    if (!o) return 255;
    WorldObject* home = &craft_table[CRAFT_CAPITAL_SHIP];
    o->orders = ORDERS_RTB;
    o->target = home;
    o->escorted = home;
    o->manoeuvre = (o->region && o->region->surface) ? MANOEUVRE_LEAVE_PLANET : MANOEUVRE_COLLIDE;
    return o->manoeuvre;
}
