/*
 * Splits the output of two reactors among the power consumers and runs the cloning bay on its
 * share. Output is worked out afresh from component integrities on each call, while the
 * allocations are stored in the player record, so damage can leave usage above output until
 * power_rebalance runs. power_adjust clamps one allocation and then rebalances, which may cut
 * other consumers too. cloning_update switches its bay on through power_adjust, then reads the
 * stored allocation to decide whether cloning goes on.
 */
#include "player/ship_power.h"

#include "player/component.h"
#include "player/crew_member.h"
#include "player/idx_tables.h"
#include "player/player_record.h"
#include "player/ship_layout.h"

namespace {

bool is_consumer(int32_t c) {
    return c >= 0 && c < POWER_CONSUMERS;
}

int32_t integrity(const PLAYER* p, int slot) {
    return p->components[slot].integrity;
}

int32_t min3(int32_t a, int32_t b, int32_t c) {
    const int32_t ab = a < b ? a : b;
    return ab < c ? ab : c;
}

template <class Fn>
int32_t sum_consumers(Fn fn) {
    int32_t sum = 0;
    for (int c = 0; c < POWER_CONSUMERS; ++c) sum += fn(c);
    return sum;
}

}  // namespace

int32_t power_minimum(int32_t consumer) {
    const uint8_t* rec = power_record(consumer);
    return rec ? power_required(rec) : 0;
}

int32_t power_maximum(int32_t consumer) {
    const uint8_t* rec = power_record(consumer);
    return rec ? power_default_setting(rec) : 0;
}

int16_t power_allocation(PLAYER* p, int32_t consumer) {
    return is_consumer(consumer) ? p->power_allocation[consumer] : 0;
}

// With a minimum of 10 and a maximum of 40, 12 lowered by 5 gives 7 and so 0, 0 raised by 3 gives
// 10, and 38 raised by 5 gives 40.
void power_adjust(PLAYER* p, int32_t consumer, int32_t delta) {
    if (!is_consumer(consumer)) return;
    int32_t a = p->power_allocation[consumer] + delta;
    const int32_t minimum = power_minimum(consumer), maximum = power_maximum(consumer);
    if (delta < 0) {
        if (a < minimum) a = 0;
    } else {
        if (a < minimum) a = minimum;
        if (a > maximum) a = maximum;
    }
    p->power_allocation[consumer] = static_cast<int16_t>(a);
    power_rebalance(p);
}

void power_rebalance(PLAYER* p) {
    if (power_available(p) > 0) return;
    // Every consumer goes down to its minimum (one that was off comes on at
    // it) before any is switched off.
    for (int c = POWER_CONSUMERS - 1; c >= 0 && power_available(p) < 0; --c)
        p->power_allocation[c] = static_cast<int16_t>(power_minimum(c));
    for (int c = POWER_CONSUMERS - 1; c >= 0 && power_available(p) < 0; --c)
        p->power_allocation[c] = 0;
}

// The weakest of components 38, 39 and 42 limits the whole reactor: a rating of 200 with
// integrities 80, 60 and 90 gives 200 * 60 / 100 = 120.
int32_t nuclear_reactor_output(PLAYER* p) {
    return p->nuclear_reactor_rating * min3(integrity(p, 38), integrity(p, 39), integrity(p, 42)) /
           100;
}

int32_t solar_reactor_output(PLAYER* p) {
    return p->solar_reactor_rating * integrity(p, 41) / 100;
}

int32_t power_output_total(PLAYER* p) {
    return nuclear_reactor_output(p) + solar_reactor_output(p);
}

int32_t power_usage_total(PLAYER* p) {
    return sum_consumers([p](int c) { return int32_t{p->power_allocation[c]}; });
}

int32_t power_available(PLAYER* p) {
    return power_output_total(p) - power_usage_total(p);
}

int32_t power_minimum_required() {
    return sum_consumers(power_minimum);
}

int32_t power_maximum_required() {
    return sum_consumers(power_maximum);
}

void cloning_update(PLAYER* p) {
    CrewMember* mo = crew_member(p, PLACE_MEDICAL_OFFICER);
    const bool control_lost = component_is_destroyed(&p->components[3]);
    const bool bay_lost = component_is_destroyed(&p->components[23]);
    if (mo && (mo->flags & CREW_DEAD) && !(mo->flags & (CREW_CLONING | CREW_SUSPENDED)) &&
        !control_lost && !bay_lost) {
        const int32_t minimum = power_minimum(POWER_CLONING_BAY);
        // A bay already powered needs no spare output; one that is off must find its minimum free,
        // so that the rebalance in power_adjust has nothing to cut.
        if (p->power_allocation[POWER_CLONING_BAY] == 0 && power_available(p) < minimum) {
            mo->set_flags(CREW_SUSPENDED);
        } else {
            if (p->power_allocation[POWER_CLONING_BAY] == 0)
                power_adjust(p, POWER_CLONING_BAY, minimum);
            mo->set_flags(CREW_CLONING);
        }
    }
    // Below 10 units, or with component 3 destroyed and no Medical Officer on station, those being
    // cloned get signal 3 and the pass ends before any is stepped.
    if (p->power_allocation[POWER_CLONING_BAY] < 10 ||
        (control_lost && crew_duty(p, PLACE_MEDICAL_OFFICER) != DUTY_ON_STATION)) {
        for (int place = 0; place < ROSTER_PLACES; ++place) {
            CrewMember* m = crew_member(p, place);
            if (m && (m->flags & CREW_CLONING)) m->signal(3);
        }
        return;
    }
    Location* medibay = player_location(p, LOCATION_MEDIBAY);
    for (int place = 0; place < ROSTER_PLACES; ++place) {
        CrewMember* m = crew_member(p, place);
        if (!m) continue;
        if (m->flags & CREW_SUSPENDED) m->signal(4);
        // The flags are read again after signal 4, so a change it makes to them counts in this
        // same pass.
        if ((m->flags & CREW_CLONING) && m->signal(5) == 1) crew_settle_at(m, medibay);
    }
}
