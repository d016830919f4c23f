// The craft systems tick: identification, fuel, the power channels, shields
// and the second reserve.
#include "player/craft_systems.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "core/debuglog.h"
#include "core/fixed.h"
#include "flight/contacts.h"
#include "flight/flight_loop.h"
#include "player/craft_ops.h"
#include "player/craft_table.h"
#include "player/crew_member.h"
#include "player/probe_slot.h"
#include "scene/stars.h"
#include "tests/player/idx_fixture.h"
#include "tests/player/new_game_fixture.h"
#include "world/alliance.h"
#include "world/dynobject.h"
#include "world/region.h"

namespace {

// Puts each craft into the same neutral state before a test: active, at the origin, with an
// identity orientation, full channel efficiency and empty reserves. A test then sets only the
// fields it measures, so a changed default here shifts the expected numbers in many tests.
class CraftSystems : public NewGameTest {
   protected:
    void SetUp() override {
        install_sample_idx_tables();
        start_new_game(3);
        gamer = p;
        craft_table_setup();
        // memset writes bytes, so this means 100 per entry only while an entry is one byte wide.
        // The neutral k = 100 in the identification test rests on it.
        std::memset(race_relations, 100, sizeof race_relations);
        std::memset(role_relations, 0, sizeof role_relations);
        sim_step_ms = 100;
        for (CraftRecord& c : craft_table) {
            c.active = 1;
            c.selected = nullptr;
            c.position = {0, 0, 0};
            c.orientation = Matrix34{};
            for (int k = 0; k < 3; ++k) c.orientation.m[k][k] = MATRIX_ONE;
            // The fourth value is the efficiency in 256ths, so 256 leaves amounts unscaled. The
            // fifth is the period that the step time is divided by, and 0 means the amount is not
            // scaled by time.
            for (PowerChannel& ch : c.power) ch = {0, 0, 0, 256, 0};
            c.energy_reserve = c.shield_charge = c.second_reserve = 0;
            c.fuel = 0;
            c.drive_running = 0;
            c.shield_max = 100;
            c.shield_setting = 100;
            c.shield_charging = 0;
            c.scan_lock = c.sensor_mode = 0;
        }
        target = DynObject{};
        target.flags = OBJ_DYNAMIC;
        target.identification = 0;
        target.radius = 100;
        target.position = {1000, 0, 0};
        target.region = &region;
        target.person_place = -1;
    }
    void TearDown() override {
        // An open log makes a selected target identified at once, so the pointer must be null
        // again before another test measures identification speed.
        if (log_file) std::fclose(log_file);
        log_file = nullptr;
        // selected may still point at the fixture's own target, which is destroyed with the
        // fixture while the craft table lives on.
        for (CraftRecord& c : craft_table) c.selected = nullptr;
        craft_table_free_pods();
        gamer = nullptr;
        sim_step_ms = 100;
        NewGameTest::TearDown();
    }
    CrewMember* engineer() { return crew_member(p, 7); }
    // What one step of identification adds for the craft.
    int32_t one_step(CraftRecord* w) {
        // Starting from 0 makes the value returned the increment of a single tick. Clearing
        // selected afterwards keeps later ticks from identifying the target further.
        target.identification = 0;
        w->selected = &target;
        craft_systems_tick(w);
        w->selected = nullptr;
        return target.identification;
    }

    DynObject target{};
    Region region{};
};

TEST_F(CraftSystems, DebugLogIdentifiesAtOnce) {
    log_file = std::tmpfile();
    CraftRecord& ship = craft_table[CRAFT_CAPITAL_SHIP];
    // The target is put extremely far off, where ordinary identification would be slow, so full
    // identification in one tick can only come from the open log.
    target.position = {0x3FFFFFFF, 0x3FFFFFFF, 0};
    // 5 is a marker: the tick that completes the identification resets it to -1, and the next tick
    // must leave it alone.
    contact_count = 5;
    ship.selected = &target;
    craft_systems_tick(&ship);
    EXPECT_EQ(target.identification, IDENTIFIED);
    EXPECT_EQ(contact_count, -1);
    // Identified objects stay as they are.
    contact_count = 5;
    craft_systems_tick(&ship);
    EXPECT_EQ(contact_count, 5);
}

TEST_F(CraftSystems, CloakedOnlyByTheCapitalShipsResearchEngineer) {
    target.cloak_level = 64;
    CraftRecord& ship = craft_table[CRAFT_CAPITAL_SHIP];
    CrewMember* e = engineer();
    ASSERT_NE(e, nullptr);
    e->duty = DUTY_ON_STATION;
    // 75 and 76 straddle the limit: against a cloak of 64 the engineer must have more than 75
    // experience and also be on station.
    e->experience = 75;
    EXPECT_EQ(one_step(&ship), 0);
    e->experience = 76;
    EXPECT_GT(one_step(&ship), 0);
    e->duty = -1;
    EXPECT_EQ(one_step(&ship), 0);
    e->duty = DUTY_ON_STATION;
    EXPECT_EQ(one_step(&craft_table[CRAFT_IC1]), 0);
    EXPECT_EQ(one_step(&craft_table[CRAFT_SC1]), 0);
    // One level below 64 the cloak no longer blocks, so even a shuttle without the engineer makes
    // progress.
    target.cloak_level = 63;
    EXPECT_GT(one_step(&craft_table[CRAFT_SC1]), 0);
    EXPECT_EQ(one_step(&craft_table[CRAFT_ATV1]), 0);  // no identification
}

TEST_F(CraftSystems, IdentificationSpeed) {
    CraftRecord& ship = craft_table[CRAFT_CAPITAL_SHIP];
    ship.race = RACE_TERRAN;
    ship.role = ROLE_MILITARY;
    target.race = RACE_TERRAN;
    target.role = ROLE_MILITARY;
    const int32_t amount = 1000000;
    // Calls the identification step directly with a fixed amount, which leaves out the rates that
    // the craft tick would apply and exposes the bare formula.
    auto step = [&] {
        target.identification = 0;
        target_identify_step(&target, &ship, amount, 0);
        return target.identification;
    };
    // Neutral: k = 100, m = 100 x 100 / 31, inc = amount x m / (1000 + 31).
    const int32_t neutral = step();
    // Worked through: 100 x 100 / 31 = 322, and 1000000 x 322 / 1031 = 312318. The division by 31
    // truncates before the multiplication, so the order matters. The 1000 is the target's distance
    // from the craft.
    EXPECT_EQ(neutral, int32_t(int64_t(amount) * (100 * 100 / 31) / 1031));
    role_relations[ROLE_MILITARY][ROLE_MILITARY] = 1;
    race_relations[RACE_TERRAN][RACE_TERRAN] = 200;
    const int32_t friendly = step();
    // 100 / 8 truncates to 12, then 1200 / 31 to 38, which gives 36857, far slower than the
    // neutral 312318.
    EXPECT_EQ(friendly, int32_t(int64_t(amount) * (100 * 12 / 31) / 1031));  // k = 100 / 8
    // Each retarget step adds the base speed again.
    std::memset(role_relations, 0, sizeof role_relations);
    target.retarget_steps = 2;
    // Two steps on top of the base give 100 + 2 x 100 = 300. The race relation is still 200 here,
    // yet k is back at 100 once the role relation is cleared.
    EXPECT_EQ(step(), int32_t(int64_t(amount) * (100 * 300 / 31) / 1031));

    // The rate multipliers: scan lock 3 / 2, sensor mode 10 / 3.
    target.retarget_steps = 0;
    engineer()->duty = -1;
    const int32_t plain = one_step(&ship);
    ship.scan_lock = 1;
    ship.sensor_mode = 1;
    const int32_t boosted = one_step(&ship);
    // 3 / 2 x 10 / 3 = 5. The tolerance allows for integer truncation in both measurements.
    EXPECT_NEAR(double(boosted) / plain, 5.0, 0.05);
}

TEST_F(CraftSystems, InterceptorNeedsBothSeats) {
    CraftRecord& ic = craft_table[CRAFT_IC1];
    const int32_t pilot = pilot_find_for_interceptor(p, 0);
    const int32_t copilot = copilot_find_for_interceptor(p, 0);
    if (pilot == 255 || copilot == 255) {
        EXPECT_EQ(one_step(&ic), 0);  // a seat answering 255 counts 0
    } else {
        // The finders return a pilot index, which pilot_place turns into the crew place that
        // crew_member expects.
        crew_member(p, pilot_place(pilot))->experience = 50;
        crew_member(p, pilot_place(copilot))->experience = 40;
        const int32_t both = one_step(&ic);
        crew_member(p, pilot_place(copilot))->experience = 80;
        // Doubling only the copilot's experience doubles the speed, so the seats multiply. If they
        // were added, 50 + 40 to 50 + 80 would give only about 1.4. A product also explains why 0
        // in one seat stops identification.
        EXPECT_NEAR(double(one_step(&ic)) / both, 2.0, 0.05);
        crew_member(p, pilot_place(copilot))->experience = 0;
        EXPECT_EQ(one_step(&ic), 0);
    }
}

TEST_F(CraftSystems, ShuttleCoverageSpeedsIdentification) {
    CraftRecord& sc = craft_table[CRAFT_SC1];
    target.position = {0x100000, 0, 0};
    // Only scratch differs between the two measurements, so their ratio isolates the effect of
    // probe coverage.
    region.scratch = 0;
    const int32_t alone = one_step(&sc);
    region.scratch = 200;  // one long-range and two short-range probes
    const int32_t covered = one_step(&sc);
    EXPECT_NEAR(double(covered) / alone, 8.0, 0.05);
}

TEST_F(CraftSystems, DistributionShortOfReserve) {
    CraftRecord& ic = craft_table[CRAFT_IC1];
    ic.second_reserve = 30000;  // channel 1 asks (30000 - 30000 + 3) / 4 = 0
    ic.shield_max = 0;          // target 0, charge 0: channel 2 asks 0
    ic.shield_charge = 0;
    ic.energy_reserve = 100;
    const int32_t eff[5] = {256, 256, 256, 128, 512};
    for (int k = 0; k < 5; ++k) {
        ic.power[k].efficiency = eff[k];
        // Five demands of 200 make 1000 against a reserve of 100, so each channel gets about a
        // tenth.
        ic.power[k].demand = 200;
    }
    craft_systems_tick(&ic);
    // f = 100 x 65536 / 1000 - 1 = 6552.
    const int64_t f = int64_t(100) * 65536 / 1000 - 1;
    for (int k = 0; k < 5; ++k) {
        // Each share is 200 x 6552 / 65536 = 19, truncated before the efficiency is applied: 19 at
        // 256, 9 at 128 and 38 at 512.
        EXPECT_EQ(ic.power[k].supplied, int32_t((200 * f / 65536) * eff[k] / 256)) << k;
        EXPECT_EQ(ic.power[k].demand, 0);
    }
    // The shares take 5 x 19 = 95 of the 100. The 5 left by rounding are dropped, not carried into
    // the next tick.
    EXPECT_EQ(ic.energy_reserve, 0);

    // Reserve 100 against channel demands summing 200: f = 32767.
    ic.energy_reserve = 100;
    for (PowerChannel& c : ic.power) c.demand = 0;
    ic.power[3].demand = 120;
    ic.power[4].demand = 80;
    craft_systems_tick(&ic);
    EXPECT_EQ(ic.power[3].supplied, (120 * 32767 / 65536) * 128 / 256);
    EXPECT_EQ(ic.power[4].supplied, (80 * 32767 / 65536) * 512 / 256);

    // Enough reserve: every channel gets its demand.
    ic.energy_reserve = 1000;
    ic.power[3].demand = 120;
    craft_systems_tick(&ic);
    // Channel 3 still has an efficiency of 128, but a demand met in full is handed over unscaled.
    EXPECT_EQ(ic.power[3].supplied, 120);
    EXPECT_EQ(ic.energy_reserve, 880);
}

TEST_F(CraftSystems, FullReserveLongStepMatchesA64BitReference) {
    CraftRecord& atv = craft_table[CRAFT_ATV1];
    sim_step_ms = 500;
    // 0x7FFF is the full reserve. Times 65536 it is 2147418112, just inside a signed 32-bit
    // integer, while the demands below are large enough to strain 32-bit products.
    atv.energy_reserve = 0x7FFF;
    atv.drive_running = 1;
    atv.fuel = 2000000000;
    atv.power[0] = {0, 0, 0, 300, 7};
    atv.second_reserve = 0;
    atv.shield_charge = 0;
    atv.shield_setting = 100;
    atv.shield_max = 100;
    atv.power[1].period = 3;
    atv.power[2].efficiency = 100;
    atv.power[3].demand = 30000000;
    craft_systems_tick(&atv);

    // The reference, in 64 bits throughout.
    const int64_t d1 = (int64_t(30003 / 4) * 256 / 256 * 500 + 2) / 3;
    // The shields ask for their whole distance to 50000. An efficiency of 100 raises that to
    // 128000.
    const int64_t d2 = int64_t(50000) * 256 / 100;
    const int64_t d3 = 30000000;
    const int64_t sum = d1 + d2 + d3;
    const int64_t reserve = 0x7FFF;  // nothing to burn into a full reserve
    // The sum is 31378000, so f = 68 - 1 = 67. The supplies before efficiency are 1277, 130 and
    // 30670, together below the reserve of 32767.
    const int64_t f = reserve * 65536 / sum - 1;
    EXPECT_EQ(atv.power[1].supplied, int32_t((d1 * f / 65536) * 256 / 256));
    EXPECT_EQ(atv.power[2].supplied, int32_t((d2 * f / 65536) * 100 / 256));
    EXPECT_EQ(atv.power[3].supplied, int32_t((d3 * f / 65536) * 256 / 256));
    EXPECT_EQ(atv.energy_reserve, 0);
    EXPECT_EQ(atv.fuel, 2000000000);
    // The reactor power written back is the fuel in whole millions.
    EXPECT_EQ(p->atvs[0].reactor_power, 2000);

    // From an empty reserve the drive burns fuel in 64 bits.
    atv.energy_reserve = 0;
    for (PowerChannel& c : atv.power) c.demand = 0;
    // With the second reserve and the shields both full, channels 1 and 2 ask for nothing, so the
    // refilled reserve is left untouched for the check at the end.
    atv.second_reserve = 30000;
    atv.shield_charge = 50000;
    craft_systems_tick(&atv);
    // 32767 x 256 / 300 = 27961, and 27961 x 500 / 7 = 1997214 fuel burnt, which leaves 1998 whole
    // millions.
    const int64_t use = (int64_t(0x7FFF) * 256 / 300) * 500 / 7;
    EXPECT_EQ(atv.fuel, int32_t(2000000000 - use));
    EXPECT_EQ(p->atvs[0].reactor_power, int16_t((2000000000 - use) / 1000000));
    EXPECT_EQ(atv.energy_reserve, 0x7FFF);  // clamped after the burn
}

TEST_F(CraftSystems, FuelWrittenBackPerCraftAndNoneBurntWithTheDriveStopped) {
    for (int i = CRAFT_IC1; i <= 12; ++i) {
        CraftRecord& c = craft_table[i];
        // Every craft gets its own amount, so a value written to the wrong record shows up. Craft
        // 5, the first shuttle, holds 10000000 and must report 10.
        c.fuel = 5000000 + i * 1000000;
        c.power[0] = {0, 0, 0, 256, 100};
        c.drive_running = 0;
        c.energy_reserve = 500;
        c.second_reserve = 30000;
        c.shield_charge = 50000;
        c.power[3].demand = 100;
        craft_systems_tick(&c);
        EXPECT_EQ(c.fuel, 5000000 + i * 1000000) << i;
        // The demand of 100 is paid from the 500 in reserve, and the stopped drive does not top it
        // up from fuel.
        EXPECT_EQ(c.energy_reserve, 400) << i;
    }
    for (int n = 0; n < 4; ++n) {
        EXPECT_EQ(p->interceptors[n].reactor_power, 6 + n);
        EXPECT_EQ(p->shuttles[n].reactor_power, 10 + n);
        EXPECT_EQ(p->atvs[n].reactor_power, 14 + n);
    }
    // Out of the world: frozen.
    CraftRecord& c = craft_table[CRAFT_IC1];
    // An inactive craft keeps even its pending demand, which an active tick would have supplied
    // and reset to 0.
    c.active = 0;
    c.drive_running = 1;
    c.power[3].demand = 100;
    craft_systems_tick(&c);
    EXPECT_EQ(c.energy_reserve, 400);
    EXPECT_EQ(c.power[3].demand, 100);
}

TEST_F(CraftSystems, ShieldsWithAMaximumOfZeroDrainByAFifth) {
    CraftRecord& ic = craft_table[CRAFT_IC1];
    ic.shield_max = 0;
    ic.shield_charge = 1000;
    ic.second_reserve = 30000;
    ic.energy_reserve = 0x7FFF;
    int32_t last = ic.shield_charge;
    for (int step = 0; step < 40 && last > 0; ++step) {
        craft_systems_tick(&ic);
        // A fifth, rounded up: 1000 falls to 800, then 640. Rounding up is what lets the last few
        // units go, as 1 gives (1 + 4) / 5 = 1. Rounding down would stall at 4.
        const int32_t q = (ic.power[2].supplied + 4) / 5;
        EXPECT_EQ(ic.power[2].supplied, last);  // the whole distance to 0
        EXPECT_EQ(ic.shield_charge, std::max(last - q, 0));
        EXPECT_EQ(ic.shields, 0);
        last = ic.shield_charge;
        // Refilled on each pass so that the shield channel is never short and its supply equals
        // the full distance.
        ic.energy_reserve = 0x7FFF;
    }
    EXPECT_EQ(last, 0);
}

TEST_F(CraftSystems, CapitalShipCreepsToTheClamp) {
    CraftRecord& ship = craft_table[CRAFT_CAPITAL_SHIP];
    p->power_allocation[8] = 0;  // no charging rate: only the +1
    p->power_allocation[9] = 0;
    ship.shield_charge = 49998;
    ship.second_reserve = 29999;
    craft_systems_tick(&ship);
    EXPECT_EQ(ship.shield_charge, 49999);
    EXPECT_EQ(ship.second_reserve, 30000);
    craft_systems_tick(&ship);
    // The second of these two ticks finds the charge already at 50000 and must not push it past.
    craft_systems_tick(&ship);
    EXPECT_EQ(ship.shield_charge, 50000);
    EXPECT_EQ(ship.second_reserve, 30000);
    EXPECT_EQ(ship.shields, 100);
    // A negative value at 1143 stops the charging.
    ship.shield_charging = -1;
    ship.shield_charge = 100;
    craft_systems_tick(&ship);
    EXPECT_EQ(ship.shield_charge, 100);

    // Reserve and solar input from the components.
    p->components[39].integrity = 100;
    p->components[38].integrity = 50;
    p->components[42].integrity = 100;
    p->components[44].integrity = 100;
    p->components[47].integrity = 61;
    // Turn the ship so that the sun in space, (5, 20, 0), lies along its
    // third axis.
    const Vec3 kept_sun = sun_direction;
    sun_direction = vec3_unit30(Vec3{5 << 20, 20 << 20, 0});  // scaled up: a full unit
    const Vec3 sun = sun_direction;
    ship.orientation = Matrix34{};
    ship.orientation.m[0][2] = sun.x;
    ship.orientation.m[1][2] = sun.y;
    ship.orientation.m[2][0] = MATRIX_ONE;
    craft_systems_tick(&ship);
    EXPECT_EQ(ship.energy_reserve, 50);
    Vec3 v;
    // The transposed product makes v.z the dot product of the sun with the third column, here the
    // sun with itself, so about 1 in 30-bit fixed point. The check for at least 98 makes sure the
    // solar comparison is not met trivially with s near 0.
    mat_mul_vec_transposed(v, sun.x, sun.y, sun.z, ship.orientation);
    const int32_t s = fix_mul30(100, v.z);
    EXPECT_GE(s, 98);
    EXPECT_EQ(ship.solar_input, s * (50 + 30) / 100);
    EXPECT_EQ(p->solar_reactor_rating, ship.solar_input);
    // Facing away: nothing.
    ship.orientation.m[0][2] = -sun.x;
    ship.orientation.m[1][2] = -sun.y;
    craft_systems_tick(&ship);
    EXPECT_EQ(ship.solar_input, 0);
    sun_direction = kept_sun;
}

TEST_F(CraftSystems, PowerDraw) {
    CraftRecord& c = craft_table[CRAFT_IC1];
    c.power[3] = {0, 0, 0, 128, 0};
    // Half efficiency doubles the cost: 10 x 256 / 128 = 20. With a period of 0 the step time
    // plays no part.
    EXPECT_EQ(craft_power_draw(&c, 3, 10), 20);
    EXPECT_EQ(craft_power_draw(&c, 3, 0), 0);
    EXPECT_EQ(craft_power_draw(&c, 3, -5), 0);
    c.power[4] = {0, 0, 0, 256, 300};
    sim_step_ms = 100;
    EXPECT_EQ(craft_power_draw(&c, 4, 10), 4);  // (10 x 100 + 299) / 300
    // The draws of 0 and -5 added nothing, so only the first 20 is pending for the next tick.
    EXPECT_EQ(c.power[3].demand, 20);
    EXPECT_EQ(c.power[4].demand, 4);
    // Demand is divided by the efficiency, so 0 has to be answered before the division.
    c.power[2].efficiency = 0;
    EXPECT_EQ(craft_power_draw(&c, 2, 10), 0);
    // Channel 7 lies beyond channels 0 to 4 used in these tests, and the call answers 0.
    EXPECT_EQ(craft_power_draw(&c, 7, 10), 0);
}

}  // namespace
