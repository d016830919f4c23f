#include "player/craft_ops.h"
#include "player/crew_member.h"
#include "player/player_record.h"

namespace {

int32_t pilot_on_duty(PLAYER* p, int32_t duty) {
    for (int32_t place = PLACE_FIRST_PILOT; place < PLACE_FIRST_SYSTEM_ENGINEER; ++place)
        if (crew_member(p, place) && crew_duty(p, place) == duty) return place;
    return ROSTER_NOBODY;
}

}  // namespace

int32_t pilot_find_for_interceptor(PLAYER* p, int32_t n) {
    if (n < 0 || n > 3) return ROSTER_NOBODY;
    return pilot_on_duty(p, static_cast<int32_t>(302 + n));
}

int32_t copilot_find_for_interceptor(PLAYER* p, int32_t n) {
    if (n < 0 || n > 3) return ROSTER_NOBODY;
    return pilot_on_duty(p, static_cast<int32_t>(306 + n));
}

int32_t crew_find_on_shuttle(PLAYER* p, int32_t n, int32_t i) {
    if (n < 0 || n > 3 || i < 0) return ROSTER_NOBODY;
    int32_t found = 0;
    for (int32_t place = 0; place < ROSTER_PLACES; ++place) {
        CrewMember* m = crew_member(p, place);
        if (!m || (m->duty != 327 + n && m->duty != 336 + n)) continue;
        if (found++ == i) return place;
    }
    return ROSTER_NOBODY;
}
