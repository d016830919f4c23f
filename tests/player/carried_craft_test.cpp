/*
 * Tests the set-up of the carried craft records and the lookups that turn mission and state codes
 * into names and yes/no answers. The set-up tests fill each record with 0x5A bytes first, so a
 * field that was not written shows up instead of passing as a lucky zero. The lookup test needs no
 * more than a zeroed record with its state set.
 */
#include "player/carried_craft.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(CarriedCraft, InterceptorSetUpAndMissions) {
    InterceptorRecord r;
    std::memset(&r, 0x5A, sizeof r);
    interceptor_init(&r, 2);
    EXPECT_EQ(r.number, 2);
    EXPECT_EQ(r.state, CRAFT_READY);
    EXPECT_EQ(r.mission, MISSION_UNASSIGNED);
    EXPECT_EQ(r.reactor_power, 100);
    EXPECT_EQ(r.mode, 11);
    EXPECT_EQ(r.rearm_mode, 11);
    EXPECT_EQ(r.reserved_852, 0);
    for (int16_t w : r.weapons) EXPECT_EQ(w, EMPTY_WEAPON_SLOT);
    for (int k = 0; k < 16; ++k) {
        // Slots run on from craft to craft: number 2 starts at 53 + 2 x 16 = 85. The types repeat
        // from 53 in each craft.
        EXPECT_EQ(r.components[k].slot, 53 + 32 + k);
        EXPECT_EQ(r.components[k].type, 53 + k);
    }

    interceptor_set_mission(&r, 6);
    EXPECT_EQ(r.weapons[2], 264);
    EXPECT_EQ(r.weapons[3], 265);
    // One slot is emptied and another gets a kind foreign to the loadout, so a fill of empty slots
    // can be told from an overwrite.
    r.weapons[0] = EMPTY_WEAPON_SLOT;
    r.weapons[9] = 999;
    interceptor_set_mission(&r, 0x7fff);  // stored without loading
    EXPECT_EQ(r.mission, 0x7fff);
    interceptor_fill_loadout(&r);
    EXPECT_EQ(r.weapons[0], EMPTY_WEAPON_SLOT);
    r.mission = 6;
    interceptor_fill_loadout(&r);  // only the empty slots
    EXPECT_EQ(r.weapons[0], 264);
    EXPECT_EQ(r.weapons[9], 999);
}

TEST(CarriedCraft, ShuttleAtvAndDroneSetUp) {
    ShuttleRecord s;
    std::memset(&s, 0x5A, sizeof s);
    shuttle_init(&s, 3);
    // Shuttles have 12 components each, so the last one of shuttle 3 is slot 117 + 36 + 11 = 164.
    EXPECT_EQ(s.components[11].slot, 117 + 36 + 11);
    EXPECT_EQ(s.components[11].type, 80);
    EXPECT_EQ(s.state, CRAFT_READY);
    EXPECT_EQ(s.condition, 100);
    EXPECT_EQ(s.reactor_power, 100);
    EXPECT_EQ(s.mission_action, 0);
    EXPECT_EQ(s.carried_drone, NO_CARRIED_CRAFT);
    EXPECT_EQ(s.carried_atv, 0x5A);  // the caller's
    for (int16_t c : s.cargo) EXPECT_EQ(c, 0);

    AtvRecord a;
    std::memset(&a, 0x5A, sizeof a);
    atv_init(&a, 1);
    EXPECT_EQ(a.components[0].slot, 165 + 14);
    EXPECT_EQ(a.components[13].type, 94);
    EXPECT_EQ(a.place, 1);
    EXPECT_EQ(a.order_code, 0);
    EXPECT_EQ(a.cargo[340], 0);

    MiningDroneRecord d;
    std::memset(&d, 0x5A, sizeof d);
    drone_reset(&d);
    EXPECT_EQ(d.state, CRAFT_READY);
    EXPECT_EQ(d.condition, 100);
    EXPECT_EQ(d.mining_start, 0);
    EXPECT_EQ(d.mining_end, 0);
    EXPECT_EQ(d.place, 0);
    for (int i = 0; i < 5; ++i) {
        // 9999 marks an ore entry without a kind; 0 is not used for that.
        EXPECT_EQ(d.ore_kinds[i], 9999);
        EXPECT_EQ(d.ore_amounts[i], 0);
    }
}

TEST(CarriedCraft, NamesAndStateTests) {
    // The codes 10 and -1 lie just outside the name table, while 0x7fff is answered by a case of
    // its own.
    struct {
        int32_t mission;
        const char* name;
    } missions[] = {{0, "STRIKE"},          {3, "S.A.D."},   {9, "XC ALL"},
                    {0x7fff, "UNASSIGNED"}, {10, "UNKNOWN"}, {-1, "UNKNOWN"}};
    for (const auto& m : missions) EXPECT_STREQ(interceptor_mission_name(m.mission), m.name);
    EXPECT_STREQ(shuttle_mission_name(8), "EXTRACT ATV");
    EXPECT_STREQ(shuttle_mission_name(9), "UNKNOWN");
    EXPECT_STREQ(craft_status_name(13), "DESTROYED");
    EXPECT_STREQ(craft_status_name(14), "DEPLOYED");
    EXPECT_STREQ(craft_status_name(15), "AT BASE");
    EXPECT_STREQ(craft_status_name(16), "UNKNOWN");
    EXPECT_STREQ(craft_status_name(-1), "UNKNOWN");

    // Each predicate has its own set of states, so one cannot stand in for another: an interceptor
    // in state 10 exists but is not available.
    struct {
        int16_t state;
        bool available, exists, operable, shuttle_available;
    } states[] = {{3, false, false, false, false}, {6, true, true, true, true},
                  {9, true, true, false, false},   {10, false, true, true, false},
                  {13, false, false, true, true},  {15, false, true, true, false}};
    for (const auto& s : states) {
        SCOPED_TRACE(s.state);
        InterceptorRecord i{};
        i.state = s.state;
        ShuttleRecord sh{};
        sh.state = s.state;
        EXPECT_EQ(interceptor_is_available(&i), s.available);
        EXPECT_EQ(interceptor_exists(&i), s.exists);
        EXPECT_EQ(shuttle_is_operable(&sh), s.operable);
        EXPECT_EQ(shuttle_is_available(&sh), s.shuttle_available);
    }
}

}  // namespace
