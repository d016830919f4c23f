/*
 * Runs the hunt for escapees, the evacuation of the ship and the commander's career values, all on
 * the PLAYER record. Crew duties tie the first two together: a duty number says that a marine is
 * searching, that a guest has escaped, or which seat in which craft a person holds. The security
 * pass sends marines out, then reports a craft that an escapee has taken. An evacuation saves the
 * ship's condition, seats people as craft become ready, and can be cancelled from the saved
 * condition and the evacuee flags. Rank, salary and title all follow from experience.
 */
#include "player/security.h"

#include <cstdio>
#include <string>

#include "core/random.h"
#include "player/comm_log.h"
#include "player/craft_ops.h"
#include "player/crew_member.h"
#include "player/idx_tables.h"
#include "player/player_record.h"
#include "player/player_stock.h"
#include "player/ship_layout.h"

namespace {

constexpr int16_t DUTY_SEARCHING = 331;
constexpr int32_t SHUTTLE_HOLD = 1500;
constexpr int32_t MINUTES_PER_WEEK = 10080;
constexpr int32_t MINUTES_PER_YEAR = 527040;  // every year counts 366 days

bool combat_officer_on_station(PLAYER* p) {
    return crew_duty(p, PLACE_COMBAT_OFFICER) == DUTY_ON_STATION;
}

// Calls fn for each occupied marine place in roster order; empty places are skipped.
template <class Fn>
void for_marines(PLAYER* p, Fn fn) {
    for (int32_t place = PLACE_FIRST_MARINE; place < PLACE_FIRST_GUEST; ++place)
        if (CrewMember* m = crew_member(p, place)) fn(m);
}

int32_t unit_weight(int32_t kind) {
    const uint8_t* rec = item_record(kind);
    return rec ? item_weight(rec) : 0;
}

// Escapees fill a hijacked shuttle with what they can grab.
void load_goods(PLAYER* p, ShuttleRecord* s) {
    // Cargo already aboard counts towards the hold, and a shuttle at or over the limit takes
    // nothing more.
    int32_t w = 0;
    for (int32_t k = 0; k < CRAFT_CARGO_KINDS; ++k) w += unit_weight(k) * s->cargo[k];
    if (w >= SHUTTLE_HOLD) return;
    // Each draw moves at most one unit, so 50 is the upper limit. A failed draw is used up but
    // does not end the loading, as a lighter kind may still fit: at weight 1490 a unit of 20 is
    // passed over and one of 10 is taken.
    for (int draw = 0; draw < 50; ++draw) {
        // Scales a random number from 0 to 32767 down to a kind from 0 to CRAFT_CARGO_KINDS - 1.
        const int32_t k = (game_rand() * CRAFT_CARGO_KINDS) / 32768;
        const int32_t weight = unit_weight(k);
        if (player_stock(p, k) <= 0 || w + weight > SHUTTLE_HOLD) continue;
        // Stock, used capacity and shuttle cargo must change together, or the ship's accounts no
        // longer match what left it.
        --p->stock[k];
        player_capacity_use(p, k, -1);
        ++s->cargo[k];
        w += weight;
    }
}

void post_taken(PLAYER* p) {
    if (combat_officer_on_station(p)) comlst_post(p, PLACE_COMBAT_OFFICER, 401);
}

// The running count is also the index asked for, so the loop ends at the first index with nobody
// behind it.
int32_t persons_on_shuttle(PLAYER* p, int32_t n) {
    int32_t count = 0;
    while (crew_find_on_shuttle(p, n, count) != ROSTER_NOBODY) ++count;
    return count;
}

// A free interceptor seat for a pilot: its duty, or -1.
int16_t interceptor_seat(PLAYER* p) {
    // Fills an interceptor's pilot seat before its copilot seat, and both before the next
    // interceptor. Duties are 302 + n and 306 + n, so the third interceptor has 304 and 308.
    for (int32_t n = 0; n < 4; ++n) {
        if (p->interceptors[n].state != 6) continue;
        if (pilot_find_for_interceptor(p, n) == ROSTER_NOBODY) return static_cast<int16_t>(302 + n);
        if (copilot_find_for_interceptor(p, n) == ROSTER_NOBODY)
            return static_cast<int16_t>(306 + n);
    }
    return -1;
}

// The first ready shuttle with room is used, as duty 327 to 330, or -1 when there is none.
int16_t shuttle_seat(PLAYER* p) {
    for (int32_t n = 0; n < 4; ++n)
        if (p->shuttles[n].state == 6 && persons_on_shuttle(p, n) < 20)
            return static_cast<int16_t>(327 + n);
    return -1;
}

}  // namespace

int32_t security_update(PLAYER* p) {
    int32_t searching = 0;
    // Marines already searching are counted first, because the limit of five below includes them.
    for_marines(p, [&](CrewMember* m) {
        if (m->duty == DUTY_SEARCHING) ++searching;
    });
    const int32_t escaped = crew_count_escaped(p);
    // Without the combat officer no new marines are sent and the checklist stays as it is, but
    // escapees can still take a craft further down.
    if (combat_officer_on_station(p)) {
        if (escaped > 0) {
            chklst_post_once(p, PLACE_COMBAT_OFFICER, 393);
            for_marines(p, [&](CrewMember* m) {
                if (searching < 5 && crew_is_available(m)) {
                    m->set_duty(DUTY_SEARCHING);
                    ++searching;
                }
            });
            // Entries 395 and 396 exclude each other: one is posted when at least one marine
            // searches, the other when none could be sent.
            if (searching > 0) {
                chklst_post_once(p, PLACE_COMBAT_OFFICER, 395);
                chklst_withdraw(p, 396);
            } else {
                chklst_withdraw(p, 395);
                chklst_post_once(p, PLACE_COMBAT_OFFICER, 396);
            }
        } else {
            chklst_withdraw(p, 393);
        }
    }
    // The stand-down does not depend on the officer, so searching marines are released as soon as
    // nobody is at large.
    if (escaped == 0) {
        if (searching > 0)
            for_marines(p, [](CrewMember* m) {
                if (m->duty == DUTY_SEARCHING) m->set_duty(DUTY_NONE);
            });
        p->tactical_word_21063 = 0;
        return 0;
    }
    // The first escapee found in a ready craft ends the pass, so one call reports at most one
    // craft. One in a craft that is not ready is passed over and looked at again on the next call.
    for (int32_t place = PLACE_FIRST_GUEST; place < PLACE_FIRST_INTRUDER; ++place) {
        CrewMember* m = crew_member(p, place);
        if (!m || m->duty != DUTY_ESCAPED) continue;
        const int32_t at = m->current_location_id;
        if (at >= LOCATION_INTERCEPTOR_1 && at < LOCATION_INTERCEPTOR_1 + 4) {
            const int32_t n = at - LOCATION_INTERCEPTOR_1;
            if (p->interceptors[n].state != 6) continue;
            post_taken(p);
            return 6 + n;
        }
        if (at >= LOCATION_SHUTTLE_1 && at < LOCATION_SHUTTLE_1 + 4) {
            const int32_t n = at - LOCATION_SHUTTLE_1;
            if (p->shuttles[n].state != 6) continue;
            // Goods are loaded only into a shuttle; an interceptor leaves with none.
            load_goods(p, &p->shuttles[n]);
            post_taken(p);
            return 1 + n;
        }
    }
    return 0;
}

void ship_condition_evacuate(PLAYER* p) {
    // A second order must not overwrite the saved condition with CONDITION_EVACUATE, or cancelling
    // would restore the evacuation itself.
    if (p->ship_condition == CONDITION_EVACUATE) return;
    p->condition_after_evacuation = p->ship_condition;
    p->ship_condition = CONDITION_EVACUATE;
}

// Needs an earlier ship_condition_evacuate, since the saved condition is restored unchecked. Only
// people flagged as evacuees get their station duty back.
void evacuation_cancel(PLAYER* p) {
    p->ship_condition = p->condition_after_evacuation;
    for (int32_t place = 0; place < ROSTER_PLACES; ++place) {
        CrewMember* m = crew_member(p, place);
        if (!m || !(m->flags & CREW_EVACUEE)) continue;
        person_clear_flags(m, CREW_EVACUEE);
        m->set_duty(DUTY_ON_STATION);
    }
}

// Can be called repeatedly: evacuees are skipped, and whoever finds no seat stays unflagged and is
// tried again next time.
void evacuation_assign_craft(PLAYER* p) {
    for (int32_t place = 0; place < ROSTER_PLACES; ++place) {
        CrewMember* m = crew_member(p, place);
        if (!m || !(m->flags & CREW_ACTIVE) || (m->flags & CREW_EVACUEE) ||
            !crew_is_aboard(p, place))
            continue;
        int16_t seat = -1;
        if (place >= PLACE_FIRST_PILOT && place < PLACE_FIRST_SYSTEM_ENGINEER) {
            if (m->duty >= 302 && m->duty <= 309) continue;  // keeps the seat
            seat = interceptor_seat(p);
        }
        // A pilot for whom no interceptor seat was free ends up here too and competes for a
        // shuttle seat.
        if (seat == -1) {
            if (m->duty >= 327 && m->duty <= 330) continue;  // aboard a shuttle already
            seat = shuttle_seat(p);
        }
        if (seat == -1) continue;
        m->set_duty(seat);
        m->set_flags(CREW_EVACUEE);
    }
}

bool player_in_service(PLAYER* p) {
    return p->career_status == CAREER_ACTIVE || p->career_status == CAREER_COURT_MARSHALLED;
}

int32_t commander_age(PLAYER* p) {
    // The first week does not count towards age. The comparison is strict, so a clock of 537120
    // (10080 + 527040) still gives 35 and 537121 gives 36.
    int64_t m = int64_t{p->clock} - MINUTES_PER_WEEK;
    int32_t age = 35;
    while (m > MINUTES_PER_YEAR) {
        m -= MINUTES_PER_YEAR;
        ++age;
    }
    return age;
}

const char* commander_rank_title(PLAYER* p) {
    if (p->experience < 75000) return "COMMANDER";
    if (p->experience > 99999) return "SUPREME CMNDR.";
    return "ADMIRAL";
}

// The limits must agree with commander_rank_title: 74999 is rank 0, 75000 to 99999 rank 1, and
// 100000 rank 2.
int16_t player_update_rank(PLAYER* p) {
    if (p->experience < 75000) {
        p->rank = 0;
        p->salary = 75000;
    } else if (p->experience < 100000) {
        p->rank = 1;
        p->salary = 125000;
    } else {
        p->rank = 2;
        p->salary = 250000;
    }
    p->command_craft_kind = 1;
    return p->rank;
}

void player_weekly_pay(PLAYER* p) {
    ++p->pay_minute_counter;
    // A counter read from a file may stand beyond the week already.
    if (p->pay_minute_counter < MINUTES_PER_WEEK) return;
    // Subtracting the week instead of clearing the counter keeps any surplus: 10100 becomes 20.
    // One call pays one salary at most.
    p->pay_minute_counter = static_cast<int16_t>(p->pay_minute_counter - MINUTES_PER_WEEK);
    // The week is used up even when no salary is due, that is, for a court-marshalled commander or
    // one with negative experience.
    if (p->career_status != CAREER_COURT_MARSHALLED && p->experience >= 0) p->finances += p->salary;
}

// The static buffer is shared by all calls; its extra byte leaves room for the ending NUL when the
// name fills the whole field.
const char* player_commander_name(PLAYER* p) {
    static char name[sizeof p->commander_name + 1];
    std::snprintf(name, sizeof name, "%s", player_get_text(p->commander_name).c_str());
    return name;
}
