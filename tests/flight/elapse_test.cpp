// The elapse cycle, the checks after it, the interceptors' fuel copied into
// the PLAYER, the star-system stems and the mission stepping at its wraps.
#include "flight/elapse.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "computers/interface.h"
#include "core/switches.h"
#include "player/carried_craft.h"
#include "player/craft_table.h"
#include "player/player_record.h"
#include "shell/handover.h"
#include "world/events.h"
#include "world/objtypes.h"

namespace {

// Fixture that lends the tests a fresh PLAYER and lets them change the global craft table freely,
// by copying every record out before a test and back after it.
class Elapse : public ::testing::Test {
   protected:
    // Can run more than once within a test: assigning the new PLAYER frees the old one, and gamer
    // is pointed at the new one straight away. A repeated call also copies the craft table again,
    // as it is at that moment.
    void SetUp() override {
        for (int i = 0; i < CRAFT_COUNT; ++i)
            std::memcpy(&saved[i], &craft_table[i], sizeof saved[i]);
        player = std::make_unique<PLAYER>();
        gamer = player.get();
    }
    // gamer is cleared here because the PLAYER it points to belongs to the fixture and goes away
    // with it.
    void TearDown() override {
        for (int i = 0; i < CRAFT_COUNT; ++i)
            std::memcpy(&craft_table[i], &saved[i], sizeof saved[i]);
        gamer = nullptr;
    }
    CraftRecord saved[CRAFT_COUNT];
    std::unique_ptr<PLAYER> player;
};

// Craft 1 to 4 feed interceptors 0 to 3. Fuel is divided by a million with the rest dropped:
// 57999999 becomes 57 and 999999 becomes 0. The -1 written beforehand shows which entries were
// left alone, such as the one for inactive craft 2.
TEST_F(Elapse, FuelOfTheInterceptorsPresent) {
    for (int n = 0; n < 4; ++n) gamer->interceptors[n].reactor_power = -1;
    craft_table[1].active = 1;
    craft_table[1].fuel = 57999999;
    craft_table[2].active = 0;
    craft_table[2].fuel = 90000000;
    craft_table[3].active = 0;
    craft_table[4].active = 2;
    // Any active value other than 0 counts as present, so craft 4 with 2 is copied just as craft 1
    // with 1 is.
    craft_table[4].fuel = 999999;
    craft_table[5].active = 1;  // a shuttle: not copied
    craft_fuel_to_gamer();
    EXPECT_EQ(gamer->interceptors[0].reactor_power, 57);
    EXPECT_EQ(gamer->interceptors[1].reactor_power, -1);
    EXPECT_EQ(gamer->interceptors[3].reactor_power, 0);
}

// Stems are upper case, without spaces and at most eight letters, so "Alpha Centauri" is cut to
// ALPHACEN. The match is exact in case: "sol" finds nothing, and an unknown or null name gives
// null.
TEST_F(Elapse, StarSystemStems) {
    EXPECT_STREQ(star_system_stem("Alpha Centauri"), "ALPHACEN");
    EXPECT_STREQ(star_system_stem("Sol"), "SOL");
    EXPECT_STREQ(star_system_stem("Lanix V"), "LANIXV");
    EXPECT_STREQ(star_system_stem("Xyon"), "XYON");
    EXPECT_EQ(star_system_stem("sol"), nullptr);
    EXPECT_EQ(star_system_stem("Nowhere"), nullptr);
    EXPECT_EQ(star_system_stem(nullptr), nullptr);
}

// Missions run from 0 to 9 and wrap at both ends. A stored value outside that range is brought
// back in by either call: the previous mission is then 9 and the next is 0. The case 0x7fff is the
// largest 16-bit value, where simply adding one would not fit.
TEST_F(Elapse, MissionStepping) {
    struct Case {
        int16_t from, prev, next;
    } cases[] = {{0, 9, 1},  {1, 0, 2},  {5, 4, 6},     {9, 8, 0},
                 {10, 9, 0}, {-3, 9, 0}, {0x7fff, 9, 0}};
    for (const Case& k : cases) {
        gamer->interceptors[2].mission = k.from;
        interceptor_mission_prev(2);
        EXPECT_EQ(gamer->interceptors[2].mission, k.prev) << k.from;
        gamer->interceptors[2].mission = k.from;
        interceptor_mission_next(2);
        EXPECT_EQ(gamer->interceptors[2].mission, k.next) << k.from;
    }
    interceptor_mission_next(4);  // no such interceptor: nothing
}

// ------------------------------------------------------------ elapse cycle
std::vector<int32_t> tick_results;
// Kept at namespace scope, as are the results and the log, so that the replacement calls can reach
// them without capturing anything. Every set-up has to reset the counter and the log.
size_t ticks_taken = 0;
std::vector<std::string> elapse_log;

// Replaces the calls that the elapse cycle makes with ones that write to a log or hand out
// prepared tick results, so a test can see what was called and in which order.
class ElapseCycle : public Elapse {
   protected:
    void SetUp() override {
        Elapse::SetUp();
        ticks_taken = 0;
        elapse_log.clear();
        elapse_calls.script_run_quiet_region_items = [] { elapse_log.push_back("quiet"); };
        elapse_calls.player_tick = [](PLAYER*) {
            // Once the prepared results are used up, every further tick returns 0, so a case lists
            // only the ticks that matter to it.
            const int32_t r = ticks_taken < tick_results.size() ? tick_results[ticks_taken] : 0;
            ++ticks_taken;
            return r;
        };
        elapse_calls.craft_button = [](int32_t s) {
            elapse_log.push_back("button " + std::to_string(s));
        };
        elapse_calls.command_return_to_ship = [] { elapse_log.push_back("return"); };
        world_minutes = 1000;
    }
    // The real calls and the normal flight mode are restored here, since both are global and would
    // otherwise leak into later tests.
    void TearDown() override {
        elapse_calls = elapse_calls_default();
        test_object = nullptr;
        Elapse::TearDown();
    }
};

// The player is ticked once and then five times for each pending minute: 3 minutes make 1 + 3 * 5
// = 16 ticks, 1 makes 6 and none makes 1. The clock moves by the pending minutes alone.
TEST_F(ElapseCycle, PendingMinutesTickThePlayer) {
    struct Case {
        int16_t pending;
        std::vector<int32_t> results;
        size_t ticks;
        int32_t minutes;
        std::vector<std::string> log;
    } cases[] = {
        {3,
         {4, 2, 2, 1, 3, 0x10002},
         16,
         3,
         {"quiet", "button 0", "button 1", "button 2", "button 3"}},
        {0, {}, 1, 0, {"quiet"}},
        {-4, {}, 1, 0, {"quiet"}},  // a negative count is none
        {1, {2, 5, 3}, 6, 1, {"quiet", "return"}},
        {1, {6, -1, 0}, 6, 1, {"quiet"}},
    };
    for (const Case& c : cases) {
        // Starts each case with an empty log, a tick count of 0, a new PLAYER and the clock at
        // 1000.
        SetUp();
        gamer->pending_interval = c.pending;
        tick_results = c.results;
        elapse_time();
        EXPECT_EQ(ticks_taken, c.ticks) << c.pending;
        EXPECT_EQ(world_minutes, 1000 + c.minutes);
        EXPECT_EQ(gamer->pending_interval, 0);
        EXPECT_EQ(elapse_log, c.log) << c.pending;
    }
    // A test flight only moves the clock.
    SetUp();
    // With a test object set, the pending minutes still reach the clock, but neither the player's
    // ticks nor the region items run. The setting stays on for the check of the clock's limit
    // below.
    test_object = "TESTOBJ.3D";
    gamer->pending_interval = 2;
    elapse_time();
    EXPECT_EQ(world_minutes, 1002);
    EXPECT_EQ(ticks_taken, 0u);
    EXPECT_TRUE(elapse_log.empty());
    // The clock stops at its last minute.
    world_minutes = INT32_MAX - 1;
    gamer->pending_interval = 3;
    elapse_time();
    EXPECT_EQ(world_minutes, INT32_MAX);
}

// Covers three jobs of the check after the cycle: working out the ratings from upgrade levels,
// filling a gauge when its rating has changed, and opening the notice once.
TEST_F(ElapseCycle, DivisorsRatingsAndTheCourtMartialNotice) {
    ObjectType type{};
    type.hull_max = 1000;
    type.shield_max = 800;
    CraftRecord& s = craft_table[0];
    s.type = &type;
    s.hull = 10;
    s.hull_max = 3000;  // already (4 + 2) x 1000 / 2: kept
    // Unlike the hull, the shields start with a maximum that does not match their level. The new
    // maximum is therefore stored and the current value raised to it, from 7 to 32767.
    s.shields = 7;
    s.shield_max = 100;
    gamer->upgrade_levels[0] = 2;
    gamer->upgrade_levels[1] = 4;
    gamer->upgrade_levels[2] = 4;
    gamer->upgrade_levels[3] = 255;
    gamer->career_status = CAREER_ACTIVE;
    // Any leftover time is wiped while the career is active, which allows the notice to open again
    // later.
    s.notice_minute = 77;
    elapse_time_after();
    EXPECT_EQ(s.reactor_divisor2, 300);
    EXPECT_EQ(s.reactor_divisor1, 500);
    EXPECT_EQ(s.hull, 10) << "an unchanged rating keeps its current value";
    EXPECT_EQ(s.hull_max, 3000);
    // (255 + 2) x 800 / 2 does not fit the gauge: held at its top.
    EXPECT_EQ(s.shield_max, 32767);
    EXPECT_EQ(s.shields, 32767);
    EXPECT_EQ(s.notice_minute, 0);

    gamer->upgrade_levels[3] = 0;
    // Level 0 gives (0 + 2) * 800 / 2 = 800, and having item 332 in stock adds a flat 5000 on top.
    gamer->stock[332] = 1;
    elapse_time_after();
    EXPECT_EQ(s.shield_max, 800 + 5000);
    EXPECT_EQ(s.shields, 800 + 5000);

    // Court-martialled: the notice opens once.
    gamer->career_status = CAREER_COURT_MARSHALLED;
    gamer->clock = 5000;
    state_current = SCREEN_FLIGHT;
    elapse_time_after();
    EXPECT_EQ(state_current, SCREEN_COMMLINK);
    EXPECT_EQ(state_previous, SCREEN_FLIGHT);
    EXPECT_STREQ(screen_param_text, "m");
    // The minute stored is the clock plus one, 5001. Being non-zero, it also marks the notice as
    // already shown, which is why the second call below leaves the flight screen alone.
    EXPECT_EQ(s.notice_minute, 5001);
    state_current = SCREEN_FLIGHT;
    elapse_time_after();
    EXPECT_EQ(state_current, SCREEN_FLIGHT);
    // The type is a local variable of this test, so the global table must not keep a pointer to
    // it.
    s.type = nullptr;
}

}  // namespace
