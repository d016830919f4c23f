/*
 * Runs the power, shield and identification arithmetic for one craft record per call.
 * craft_systems_tick is the way in: identify works out a scanning rate and hands it to
 * target_identify_step, then carried_craft_step or capital_ship_step moves the reserves, and the
 * tick clamps the results and derives shields from the charge. Demands made through
 * craft_power_draw pile up in the channels until carried_craft_step shares out the reserve and
 * clears them, so a draw on a carried craft is met, in full or in part, at its next step.
 * Component integrity and crew experience come from gamer.
 */
#include "player/craft_systems.h"

#include <algorithm>
#include <cstdlib>

#include "core/debuglog.h"
#include "core/fixed.h"
#include "core/satdiv.h"
#include "flight/contacts.h"
#include "flight/flight_loop.h"
#include "player/craft_ops.h"
#include "player/craft_table.h"
#include "player/crew_member.h"
#include "player/player_record.h"
#include "player/probe_slot.h"
#include "scene/stars.h"
#include "world/alliance.h"
#include "world/dynobject.h"
#include "world/object_names.h"

namespace {

constexpr int32_t RESERVE_MAX = 0x7FFF;
// The scale of shield_charge, on which shield_max stands at 50000: with a shield_max of 100, a
// setting of 20 aims at a charge of 10000, which the tick turns back into shields of 20.
constexpr int32_t SHIELD_FULL = 50000;
constexpr int32_t SECOND_FULL = 30000;
constexpr int32_t NOT_YET_IDENTIFIED = 0x7FFFFF;
constexpr int32_t RESEARCH_ENGINEER = 7;
constexpr int32_t NOBODY = 255;

// Integrity of a component of the capital ship or of the craft's own record.
int32_t ship_part(int32_t n) {
    return gamer ? gamer->components[n].integrity : 0;
}
// craft_index counts over the whole table, so it is shifted to 0..3 within each kind: index 6
// reads shuttles[1]. The type flag and the range must agree, otherwise the answer is 0. The caller
// must pass an n that exists for that kind.
int32_t craft_part(const CraftRecord* w, int32_t n) {
    if (!gamer) return 0;
    const int32_t i = w->craft_index;
    if (w->is_interceptor && i >= 1 && i <= 4)
        return gamer->interceptors[i - 1].components[n].integrity;
    if (w->is_shuttle && i >= 5 && i <= 8) return gamer->shuttles[i - 5].components[n].integrity;
    if (w->is_atv && i >= 9 && i <= 12) return gamer->atvs[i - 9].components[n].integrity;
    return 0;
}
// The player's word that mirrors this craft's fuel; null for any record that is not a carried
// craft, so the caller must test it.
int16_t* reactor_power_word(const CraftRecord* w) {
    if (!gamer) return nullptr;
    const int32_t i = w->craft_index;
    if (w->is_interceptor && i >= 1 && i <= 4) return &gamer->interceptors[i - 1].reactor_power;
    if (w->is_shuttle && i >= 5 && i <= 8) return &gamer->shuttles[i - 5].reactor_power;
    if (w->is_atv && i >= 9 && i <= 12) return &gamer->atvs[i - 9].reactor_power;
    return nullptr;
}

// The experience of an interceptor pilot seat; nobody counts 0.
int32_t seat_experience(int32_t slot) {
    if (slot == NOBODY) return 0;
    const CrewMember* m = crew_member(gamer, pilot_place(slot));
    return m ? m->experience : 0;
}

// Null unless roster place 7 is filled and on station; identify then leaves out the experience
// factor.
const CrewMember* engineer_on_station() {
    if (!gamer) return nullptr;
    const CrewMember* m = crew_member(gamer, RESEARCH_ENGINEER);
    return m && m->duty == DUTY_ON_STATION ? m : nullptr;
}

void identify(CraftRecord* w) {
    WorldObject* s = w->selected;
    if (!s || !as_dynamic(s) || object_identification_percent(s) > 99) return;
    int64_t rate = 0;
    int32_t force = 0;
    if (w->is_shuttle) {
        // With all three components at 100 this is 130 * 120 * 110 / 10000 = 171. The added
        // constants keep one wrecked component from zeroing the product by itself.
        rate = int64_t(craft_part(w, 1) + 30) * (craft_part(w, 8) + 20) * (craft_part(w, 7) + 10) /
               10000;
    } else if (w->is_atv) {
        return;
    } else if (w->is_interceptor) {
        const int32_t n = w->craft_index - 1;
        rate = int64_t(craft_part(w, 3) + 30) * (craft_part(w, 10) + 20) *
               (craft_part(w, 14) + 10) / 10000;
        // The experiences are multiplied, so an empty seat, counting 0, brings the whole rate to
        // 0. Two crew of 50 give 2500, the same as the shuttle's fixed factor below.
        if (gamer)
            rate *= int64_t(seat_experience(pilot_find_for_interceptor(gamer, n))) *
                    seat_experience(copilot_find_for_interceptor(gamer, n));
    } else if (w->is_capital_ship) {
        rate = int64_t(ship_part(12) + 20) * (ship_part(3) + 20) * (ship_part(13) + 50) / 1000;
        // An experience of 50 multiplies the rate by 150. Above 75, force also lets the scan past
        // the full-cloak test in target_identify_step.
        if (const CrewMember* e = engineer_on_station()) {
            rate *= e->experience + 100;
            force = e->experience > 75 ? 1 : 0;
        }
    } else {
        return;
    }
    rate *= w->scan_lock ? 3 : 2;
    rate *= w->sensor_mode ? 10 : 3;
    if (log_file) rate *= 5;
    if (w->is_shuttle) {
        rate *= 2500;
        // Coverage 0 leaves the rate as it is; 100 multiplies it by 4.
        const int32_t coverage = probe_region_coverage(s->region);
        if (coverage != 0) rate *= coverage / 25;
    }
    target_identify_step(s, w, sat_s32(rate), force);
}

void carried_craft_step(CraftRecord* w) {
    const bool shielded = w->is_interceptor || w->is_atv;
    int32_t t = 0;
    if (shielded) {
        // Asks for a quarter of the shortfall, rounded up so that the last units are still
        // requested: at 29999 it draws 1, at 30000 nothing.
        craft_power_draw(w, 1, (SECOND_FULL - w->second_reserve + 3) / 4);
        if (w->shield_charge < 0) w->shield_charge = 0;
        t = w->shield_max ? div_s64_s32(int64_t(SHIELD_FULL) * w->shield_setting, w->shield_max)
                          : 0;
        // The distance to the target is drawn whichever way the charge must move, so lowering the
        // shields costs power too.
        craft_power_draw(w, 2, sat_s32(std::llabs(int64_t(t) - w->shield_charge)));
    }

    PowerChannel& fuel_channel = w->power[0];
    int64_t use = 0;
    // Burns fuel in proportion to the gap in the reserve. With a reserve of 12767, efficiency 256,
    // period 1000 and a 50 ms step, the gap of 20000 burns 1000 fuel and adds 1000. At efficiency
    // 128 it burns 2000 for the same 1000, so poor efficiency costs fuel, not refill.
    if (w->drive_running) {
        const int64_t per_ms =
            div_s64_s32(int64_t(RESERVE_MAX - w->energy_reserve) * 256, fuel_channel.efficiency);
        use = div_s64_s32(per_ms * sim_step_ms, fuel_channel.period);
        use = std::clamp<int64_t>(use, 0, std::max(w->fuel, 0));
    }
    w->fuel = sat_s32(w->fuel - use);
    if (int16_t* word = reactor_power_word(w)) *word = static_cast<int16_t>(w->fuel / 1000000);
    w->energy_reserve = sat_s32(w->energy_reserve + use * fuel_channel.efficiency / 256);

    int64_t sum = 0;
    for (const PowerChannel& c : w->power) sum += c.demand;
    if (sum != 0) {
        if (sum <= w->energy_reserve) {
            for (PowerChannel& c : w->power) c.supplied = c.demand;
            w->energy_reserve = sat_s32(w->energy_reserve - sum);
        } else {
            // Too little for everyone: each demand is cut by the same 16-bit fraction, less 1 so
            // that rounding stays on the low side. A reserve of 10000 against 20000 gives 32767,
            // and a demand of 8000 gets 3999 at efficiency 256.
            const int64_t f = int64_t(w->energy_reserve) * 65536 / sum - 1;
            for (PowerChannel& c : w->power)
                c.supplied = sat_s32((int64_t(c.demand) * f / 65536) * c.efficiency / 256);
            w->energy_reserve = 0;
        }
    }
    // Cleared once shared out; left standing, the same demands would be charged again next step.
    for (PowerChannel& c : w->power) c.demand = 0;
    if (w->energy_reserve >= RESERVE_MAX) w->energy_reserve = RESERVE_MAX;

    if (shielded) {
        // The charge moves by a fifth of the power supplied, rounded up, so a supply of 1000
        // shifts it by 200.
        const int32_t q = sat_s32((int64_t(w->power[2].supplied) + 4) / 5);
        w->shield_charge = sat_s32(t > w->shield_charge ? int64_t(w->shield_charge) + q
                                                        : int64_t(w->shield_charge) - q);
        w->second_reserve = sat_s32(int64_t(w->second_reserve) + w->power[1].supplied);
    }
}

void capital_ship_step(CraftRecord* w) {
    // Worked out afresh each step rather than accumulated: three components at 100 give 100, and
    // any one at 0 gives 0.
    w->energy_reserve = ship_part(39) * ship_part(38) * ship_part(42) / 10000;

    Vec3 sun;
    // Turns the sun's direction into the ship's own axes; only its z part counts, and a negative
    // one gives no solar input.
    mat_mul_vec_transposed(sun, sun_direction.x, sun_direction.y, sun_direction.z, w->orientation);
    const int32_t s = std::max(fix_mul30(100, sun.z), 0);
    w->solar_input = s * (ship_part(44) / 2 + ship_part(47) / 2) / 100;
    if (gamer) gamer->solar_reactor_rating = static_cast<int16_t>(w->solar_input);

    const int64_t shield_allocation = gamer ? gamer->power_allocation[8] : 0;
    const int64_t reserve_allocation = gamer ? gamer->power_allocation[9] : 0;
    if (craft_table[CRAFT_CAPITAL_SHIP].shield_charging >= 0) {
        const int64_t rate = ship_part(52) * shield_allocation * sim_step_ms / 5000;
        if (w->shield_max != 0) {
            const int64_t t = int64_t(SHIELD_FULL) * w->shield_setting / w->shield_max;
            // Closes a share of the gap: component and allocation at 100 and 50 with a 20 ms step
            // give a rate of 20, so a gap of 5000 adds 101. The extra 1 keeps the charge rising
            // when the share truncates to 0.
            w->shield_charge = sat_s32(w->shield_charge + (t - w->shield_charge) * rate / 1000 + 1);
        }
    }
    const int64_t rate = ship_part(24) * reserve_allocation * sim_step_ms / 5000;
    w->second_reserve =
        sat_s32(w->second_reserve + (SECOND_FULL - int64_t(w->second_reserve)) * rate / 150 + 1);
}

}  // namespace

int32_t craft_power_draw(CraftRecord* craft, int32_t channel, int32_t amount) {
    if (!craft || channel < 0 || channel >= POWER_CHANNEL_COUNT) return 0;
    PowerChannel& c = craft->power[channel];
    if (amount <= 0 || c.efficiency == 0) return 0;
    int64_t d = div_s64_s32(int64_t(amount) * 256, c.efficiency);
    // Rounded up, so a small draw in a short step still costs something: 1 unit with period 1000
    // and a 20 ms step demands 1, not 0. A period of 0 means the amount is taken whole, regardless
    // of the step.
    if (c.period != 0) d = div_s64_s32(d * sim_step_ms + c.period - 1, c.period);
    c.demand = sat_s32(int64_t(c.demand) + d);
    return sat_s32(d);
}

void target_identify_step(WorldObject* target, CraftRecord* craft, int32_t amount, int32_t force) {
    DynObject* t = as_dynamic(target);
    if (!t || !craft || t->identification == IDENTIFIED) return;
    // With the log open the level starts just past the limit, so any increment of 0 or more
    // identifies the object in this same step, unless the cloak test below stops it.
    if (log_file) t->identification = NOT_YET_IDENTIFIED + 1;
    if (!force && t->cloak_level == CLOAK_FULL) return;
    const Vec3 d = vec3_minus(t->position, craft->position);
    const int32_t dist = vec_length(d.x, d.y, d.z);
    // Large, near objects go faster, friendly ones at about an eighth of the speed. For radius 62,
    // retarget_steps 0, a 20 ms step, amount 1000 and distance 969, m is 40 and the level rises by
    // 40; for a friendly target k is 2 and it rises by 4. The 31 added to the distance keeps the
    // divisor above 0.
    const int32_t k =
        (int32_t(t->retarget_steps) + 1) * sim_step_ms / (alliance_is_friendly(t, craft) ? 8 : 1);
    const int32_t m = fix_muldiv(t->radius, k, 31);
    const int32_t inc = fix_muldiv(amount, m, sat_s32(int64_t(dist) + 31));
    const int64_t level = int64_t(t->identification) + inc;
    if (level > NOT_YET_IDENTIFIED) {
        t->identification = IDENTIFIED;
        contact_count = -1;
    } else {
        t->identification = static_cast<int32_t>(std::max<int64_t>(level, 0));
    }
}

void craft_systems_tick(CraftRecord* w) {
    if (!w || w->active != 1) return;
    if (w->is_capital_ship || w->is_interceptor || w->is_shuttle) identify(w);
    if (w->is_interceptor || w->is_shuttle || w->is_atv)
        carried_craft_step(w);
    else if (w->is_capital_ship)
        capital_ship_step(w);
    // The steps above can overshoot, so the limits are applied before shields is derived from the
    // charge.
    w->shield_charge = std::clamp(w->shield_charge, 0, SHIELD_FULL);
    w->second_reserve = std::clamp(w->second_reserve, 0, SECOND_FULL);
    w->shields = static_cast<int16_t>(int64_t(w->shield_charge) * w->shield_max / SHIELD_FULL);
}
