/*
 * Finds who serves a small craft by scanning the crew places for a duty number; the number carries
 * both the job and the craft, so pilot duty 304 belongs to interceptor 2. A missing match and a
 * craft number outside 0..3 both give ROSTER_NOBODY. The pilot and flight engineer finders return
 * a slot counted from the first place of their group, while the crew_find functions return the
 * place itself. pilot_place turns a pilot slot back into a place and passes ROSTER_NOBODY on.
 */
#include "player/craft_ops.h"
#include "player/crew_member.h"
#include "player/player_record.h"

namespace {

// The pilot slot (0..7) whose duty it is.
int32_t pilot_on_duty(PLAYER* p, int32_t duty) {
    for (int32_t place = PLACE_FIRST_PILOT; place < PLACE_FIRST_SYSTEM_ENGINEER; ++place)
        if (crew_member(p, place) && crew_duty(p, place) == duty) return place - PLACE_FIRST_PILOT;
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

namespace {
// The i-th place from `first` to `last` whose duty is one of the two.
int32_t nth_on_duty(PLAYER* p, int32_t first, int32_t last, int32_t i, int32_t duty,
                    int32_t other_duty) {
    if (i < 0) return ROSTER_NOBODY;
    int32_t found = 0;
    for (int32_t place = first; place <= last; ++place) {
        CrewMember* m = crew_member(p, place);
        if (!m || (m->duty != duty && m->duty != other_duty)) continue;
        // The count is compared before it is raised, so i = 0 returns the first match and i = 1
        // the second.
        if (found++ == i) return place;
    }
    return ROSTER_NOBODY;
}
}  // namespace

int32_t flight_engineer_find(PLAYER* p, int32_t n, int32_t i) {
    if (n < 0 || n > 3) return ROSTER_NOBODY;
    const int32_t place =
        nth_on_duty(p, PLACE_FIRST_FLIGHT_ENGINEER, PLACE_FIRST_MEDIC - 1, i, 314 + n, 314 + n);
    return place == ROSTER_NOBODY ? ROSTER_NOBODY : place - PLACE_FIRST_FLIGHT_ENGINEER;
}

int32_t pilot_place(int32_t slot) {
    return slot >= 0 && slot < PLACE_FIRST_SYSTEM_ENGINEER - PLACE_FIRST_PILOT
               ? PLACE_FIRST_PILOT + slot
               : ROSTER_NOBODY;
}

int32_t crew_find_on_shuttle(PLAYER* p, int32_t n, int32_t i) {
    if (n < 0 || n > 3) return ROSTER_NOBODY;
    // Both duties of a shuttle count as aboard: shuttle 2 matches 329 and 338.
    return nth_on_duty(p, 0, PLACE_LAST, i, 327 + n, 336 + n);
}

int32_t crew_find_on_atv(PLAYER* p, int32_t n, int32_t i) {
    if (n < 0 || n > 3) return ROSTER_NOBODY;
    return nth_on_duty(p, 0, PLACE_LAST, i, 344 + n, 344 + n);
}

int32_t crew_find_at_transporter(PLAYER* p, int32_t i) {
    return nth_on_duty(p, 0, PLACE_LAST, i, 326, 326);
}
