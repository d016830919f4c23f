// The craft's weapon slots behind their pods, launches, power queries, the
// average condition and the jump range.
#include "world/loadout.h"

#include <gtest/gtest.h>

#include <memory>

#include "player/craft_table.h"
#include "player/player_record.h"
#include "tests/player/idx_fixture.h"

namespace {

// Fixture with a fresh PLAYER whose weapon mounts, launchers, and interceptor and ATV slots all
// start as ITEM_NONE, so each test fills just the slots it names. The code under test reads the
// player through the global gamer, which is a plain pointer into the unique_ptr held here.
class Loadout : public ::testing::Test {
   protected:
    void SetUp() override {
        craft_table_setup();
        player = std::make_unique<PLAYER>();
        gamer = player.get();
        for (int16_t& m : gamer->weapon_mounts) m = ITEM_NONE;
        for (int16_t& m : gamer->missile_launchers) m = ITEM_NONE;
        for (auto& r : gamer->interceptors)
            for (int16_t& w : r.weapons) w = ITEM_NONE;
        for (auto& r : gamer->atvs)
            for (int16_t& w : r.weapons) w = ITEM_NONE;
        // The sample POWER.IDX: every consumer may have 3 to 9 units.
        install_sample_idx_tables();
        gamer->components[38].integrity = gamer->components[39].integrity = 100;
        gamer->components[42].integrity = 100;
    }
    // What is free: the nuclear reactor's output less every allocation.
    void free_power(int16_t units) {
        // The rating is worked out once from the current allocations and does not follow later
        // changes, so call this again after editing power_allocation. With a single allocation of
        // 4, free_power(5) sets the rating to 9.
        int32_t used = 0;
        for (int16_t a : gamer->power_allocation) used += a;
        gamer->nuclear_reactor_rating = static_cast<int16_t>(used + units);
    }
    // craft_table is global and outlives the fixture, so values left in it would carry over into
    // the next test. gamer is cleared here because the PLAYER it points to is destroyed right
    // after.
    void TearDown() override {
        for (CraftRecord& c : craft_table) {
            c.drive_running = c.reactor_online = c.gun_power = 0;
            c.energy_reserve = c.second_reserve = c.gun_charge = 0;
        }
        craft_table_free_pods();
        gamer = nullptr;
        idx_tables_free();
    }
    std::unique_ptr<PLAYER> player;
    // These refer to entries of the global table. The player's arrays are offset from the craft
    // index: craft 2 uses interceptors[1] and craft 12 uses atvs[3].
    CraftRecord& ship = craft_table[CRAFT_CAPITAL_SHIP];
    CraftRecord& ic2 = craft_table[2];
    CraftRecord& sc1 = craft_table[CRAFT_SC1];
    CraftRecord& atv4 = craft_table[12];
    CraftRecord& spare = craft_table[CRAFT_SPARE];
};

TEST_F(Loadout, SlotsOfEachCraftKind) {
    gamer->weapon_mounts[19] = 257;
    gamer->missile_launchers[5] = 285;
    gamer->interceptors[1].weapons[3] = 260;
    gamer->atvs[3].weapons[9] = 270;
    // The ship's slots run through the mounts and then the launchers, which begin at slot 20, so
    // slot 25 is missile_launchers[5]. The lookup tells an empty slot (ITEM_NONE) from one that
    // does not exist (-1), while craft_slot_weapon answers ITEM_NONE for both.
    struct Case {
        const CraftRecord* craft;
        int32_t slot, lookup, weapon;
    } cases[] = {
        {&ship, 19, 257, 257},      {&ship, 25, 285, 285},      {&ship, 0, ITEM_NONE, ITEM_NONE},
        {&ship, 30, -1, ITEM_NONE}, {&ship, -1, -1, ITEM_NONE}, {&ic2, 3, 260, 260},
        {&ic2, 10, -1, ITEM_NONE},  {&atv4, 9, 270, 270},       {&sc1, 0, -1, ITEM_NONE},
        {&spare, 0, -1, ITEM_NONE},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(craft_slot_lookup(c.craft, c.slot), c.lookup)
            << c.craft->craft_index << "/" << c.slot;
        EXPECT_EQ(craft_slot_weapon(c.craft, c.slot), c.weapon)
            << c.craft->craft_index << "/" << c.slot;
    }
}

TEST_F(Loadout, PodsLaunchesAndReleases) {
    gamer->weapon_mounts[4] = 257;
    gamer->missile_launchers[5] = 285;
    gamer->interceptors[1].weapons[3] = 260;
    ship.pods[0].slot = 4;
    ship.pods[8].slot = 25;
    // 255 and the ATV's 200 below lie outside the slots of their craft, so these pods must read as
    // holding nothing.
    ship.pods[2].slot = 255;
    ic2.pods[0].slot = 3;
    atv4.pods[0].slot = 200;
    struct Case {
        CraftRecord* craft;
        int32_t pod, weapon, kind;
    } cases[] = {
        {&ship, 0, 257, 4},        {&ship, 8, 285, 8},
        {&ship, 2, ITEM_NONE, 0},  {&ship, 9, ITEM_NONE, 0},  // beyond the ship's nine pods
        {&ic2, 0, 260, 4},         {&ic2, 1, ITEM_NONE, 0},   // an interceptor has one pod
        {&atv4, 0, ITEM_NONE, 0},  {&sc1, 0, ITEM_NONE, 0},   // a shuttle has none
        {&ship, -1, ITEM_NONE, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(craft_hardpoint_weapon(c.craft, c.pod), c.weapon)
            << c.craft->craft_index << "/" << c.pod;
        EXPECT_EQ(craft_hardpoint_launch_kind(c.craft, c.pod), c.kind)
            << c.craft->craft_index << "/" << c.pod;
    }
    // The ship reloads mount 4 and launcher 5 (with no combat officer aboard
    // they are emptied); pods without a slot change nothing.
    gamer->weapon_mounts[0] = 257;
    for (int pod : {2, 9}) craft_hardpoint_release(&ship, pod);
    EXPECT_EQ(gamer->weapon_mounts[4], 257);
    EXPECT_EQ(gamer->missile_launchers[5], 285);
    craft_hardpoint_release(&ship, 0);
    EXPECT_EQ(gamer->weapon_mounts[4], ITEM_NONE);
    EXPECT_EQ(gamer->missile_launchers[5], 285);
    craft_hardpoint_release(&ship, 8);
    EXPECT_EQ(gamer->missile_launchers[5], ITEM_NONE);
    // Mount 0 holds the same item as the released mount 4 and must keep it: a release touches only
    // the slot behind its own pod.
    EXPECT_EQ(gamer->weapon_mounts[0], 257);
    // An interceptor's slot is emptied, with no reload.
    craft_hardpoint_release(&ic2, 1);
    EXPECT_EQ(gamer->interceptors[1].weapons[3], 260);
    craft_hardpoint_release(&ic2, 0);
    EXPECT_EQ(gamer->interceptors[1].weapons[3], ITEM_NONE);
    // A shuttle has no pods, so this call only has to return without touching anything.
    craft_hardpoint_release(&sc1, 0);
}

TEST_F(Loadout, OutOfWeapons) {
    gamer->missile_launchers[0] = 285;  // launchers do not count
    EXPECT_EQ(craft_weapons_empty(&ship), 1);
    gamer->weapon_mounts[12] = 257;
    EXPECT_EQ(craft_weapons_empty(&ship), 0);
    EXPECT_EQ(craft_weapons_empty(&ic2), 1);
    // Slot 9 is an interceptor's last one, so the scan has to reach the end of the array.
    gamer->interceptors[1].weapons[9] = 260;
    EXPECT_EQ(craft_weapons_empty(&ic2), 0);
    EXPECT_EQ(craft_weapons_empty(&sc1), 1);
    // The spare record has no weapon slots either, yet it answers 0 where the shuttle answers 1.
    EXPECT_EQ(craft_weapons_empty(&spare), 0);
}

TEST_F(Loadout, PowerQueries) {
    // Other craft: a running drive passes, else consumer x units below
    // the energy reserve / 5000.
    ic2.energy_reserve = 30000;  // / 5000 = 6
    // 2 x 3 = 6 is not below 6, so an exact match is refused; the next query needs 5 x 1 = 5 and
    // passes.
    EXPECT_EQ(craft_power_available(&ic2, 2, 3), 0);
    EXPECT_EQ(craft_power_available(&ic2, 5, 1), 1);
    ic2.drive_running = 1;
    // 18 x 1000 is far above the limit of 6, so only the running drive can let this pass.
    EXPECT_EQ(craft_power_available(&ic2, 18, 1000), 1);
    // The capital ship: nothing without byte 1067.
    gamer->power_allocation[3] = 4;
    free_power(0);
    EXPECT_EQ(craft_power_available(&ship, 3, 4), 0);
    ship.reactor_online = 1;
    EXPECT_EQ(craft_power_available(&ship, 3, 4), 1);  // within the allocation
    EXPECT_EQ(gamer->power_allocation[3], 4);
    free_power(4);
    EXPECT_EQ(craft_power_available(&ship, 3, 9), 0);  // needs 5
    EXPECT_EQ(gamer->power_allocation[3], 4);
    free_power(5);
    // A granted query is not read-only: it raises the stored allocation, here from 4 to 5. The
    // refused query above left it at 4.
    EXPECT_EQ(craft_power_available(&ship, 3, 9), 1);  // needs 5
    EXPECT_EQ(gamer->power_allocation[3], 5);         // held to the consumer's maximum
    EXPECT_EQ(craft_power_available(&ship, 19, 1), 0);  // no such consumer
    EXPECT_EQ(craft_power_available(&ship, -1, 1), 0);
}

TEST_F(Loadout, AverageCondition) {
    for (auto& c : gamer->components) c.integrity = 50;
    // 52 x 50 + 100 = 2700, and 2700 / 53 = 50.9 is cut to 50 by integer division.
    gamer->components[0].integrity = 100;  // 2700 / 53 = 50
    for (auto& c : gamer->interceptors[3].components) c.integrity = 90;
    gamer->interceptors[3].components[15].integrity = 10;  // 1360 / 16 = 85
    for (auto& c : gamer->shuttles[0].components) c.integrity = 12;
    for (auto& c : gamer->atvs[1].components) c.integrity = 70;
    struct Case {
        int32_t index, average;
    } cases[] = {{0, 50}, {4, 85}, {5, 12}, {10, 70}, {13, 0}, {-1, 0}, {14, 0}};
    // Index 0 is the ship, 4 is interceptors[3], 5 is shuttles[0] and 10 is atvs[1]. Indexes 13,
    // -1 and 14 have no components to average and give 0.
    for (const Case& c : cases)
        EXPECT_EQ(craft_average_system_condition(c.index), c.average) << c.index;
}

TEST_F(Loadout, JumpRange) {
    ship.reactor_online = 1;
    gamer->power_allocation[7] = 5;
    free_power(0);
    ship.gun_power = 5;
    ship.cvd_on = 0;  // 750 is not the jump setting
    ship.second_reserve = 15000;
    EXPECT_EQ(craft_jump_range(&ship), 15000);
    // 15000 is the smallest reserve that allows a jump; one unit less gives range 0, not a shorter
    // range.
    ship.second_reserve = 14999;
    EXPECT_EQ(craft_jump_range(&ship), 0);
    ship.second_reserve = 15000;
    ship.gun_charge = 1;
    EXPECT_EQ(craft_jump_range(&ship), 0);
    ship.gun_charge = 0;
    ship.gun_power = 0;
    // cvd_on stays 5 until the end, and the last check still gets the full range, so the 0 here
    // comes from gun_power.
    ship.cvd_on = 5;
    EXPECT_EQ(craft_jump_range(&ship), 0);
    ship.gun_power = 5;
    gamer->power_allocation[7] = 4;  // needs one unit more, none free
    free_power(0);
    EXPECT_EQ(craft_jump_range(&ship), 0);
    // Consumer 7 needs 5 units and holds 4. The one free unit is enough, and the range query
    // itself claims it, as the allocation check below shows.
    free_power(1);
    EXPECT_EQ(craft_jump_range(&ship), 15000);
    EXPECT_EQ(gamer->power_allocation[7], 5);
}

}  // namespace
