// The in-flight loop on the virtual clock, with every call it makes into the
// rest of the game recorded: the tick wait, the order of a frame and its
// steps, the hand-overs, the weapon requests, the tow, the self-destruct, the
// blink flags, the stores of the capital ship and the comm list.
#include "flight/flight_loop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "computers/interface.h"
#include "core/debuglog.h"
#include "core/interrupts.h"
#include "core/keyboard.h"
#include "flight/crew_messages.h"
#include "flight/self_destruct.h"
#include "platform/testsupport.h"
#include "player/comm_log.h"
#include "player/craft_table.h"
#include "player/player_record.h"
#include "player/setup_file.h"
#include "shell/handover.h"
#include "tests/player/idx_fixture.h"
#include "world/approach.h"
#include "world/events.h"
#include "world/region.h"
#include "world/restart.h"

namespace {

std::vector<std::string> calls;
struct Post {
    int32_t speaker;
    std::string text, voice;
    int32_t ms, kind;
};
std::vector<Post> posts;
// Steps granted to each rendered frame, filled by FlightWait from the time passed to
// control_update: 500 ms is stored as 5.
std::vector<int32_t> rendered_n;
// Run by the hooks named, once, to steer a test.
void (*on_keys)() = nullptr;
// Hangs on the message line, the first thing recorded in a frame, so an exit set here comes before
// that frame's steps.
void (*on_frame_start)() = nullptr;
int32_t frontend_result = 0;

void rec(const char* name) {
    calls.push_back(name);
}

void record_all() {
    FlightCalls& f = flight_calls;
    f.message_line_draw = [](int32_t, int32_t, int32_t, int32_t) {
        rec("message_line");
        if (on_frame_start) on_frame_start();
        return int32_t(0);
    };
    f.sound_update = [](const Matrix34&) { rec("sound_update"); };
    // Logs the screen that is current at the moment of the call, so an expected "screens 17" also
    // checks the state the loop had set before it called.
    f.enter_frontend = [] {
        calls.push_back("screens " + std::to_string(state_current));
        return frontend_result;
    };
    f.restart = [] { rec("restart"); };
    f.launch_from_station = [] { rec("launch_from_station"); };
    f.sound_update_ship_loops = [](CraftRecord*) { rec("ship_loops"); };
    f.tacscope_draw = [](int32_t) { rec("tacscope_draw"); };
    f.scene_render = [] { rec("scene_render"); };
    // Gets the time of the whole frame, not of one step: a frame of two 100 ms steps logs 200.
    f.control_update = [](int32_t step) {
        calls.push_back("control_update " + std::to_string(step));
    };
    f.craft_fuel_to_gamer = [] { rec("fuel_to_gamer"); };
    f.elapse_time = [] { rec("elapse_time"); };
    f.elapse_time_after = [] { rec("elapse_time_after"); };
    // The name is logged before the hook runs, so "keys" is in the journal even when the hook ends
    // the flight.
    f.flight_keys = [] {
        rec("keys");
        if (on_keys) on_keys();
    };
    // Logs the call for the first craft of the table and no other, so a step has one entry here
    // however many craft are ticked.
    f.craft_systems_tick = [](CraftRecord* c) {
        if (c == &craft_table[0]) rec("systems x14");
    };
    f.pilot_casualty_check = [] { rec("pilot_casualties"); };
    f.scenario_message_update = [] { rec("scenario_messages"); };
    f.power_balance_check = [] { rec("power_balance"); };
    f.pod_launch_update = [] { rec("pod_launch"); };
    f.interceptor_hold_update = [] { rec("interceptor_hold"); };
    f.auto_sequence_update = [] { rec("auto_sequence"); };
    f.approach_update = [] { rec("approach"); };
    f.transit_recover_at_headquarters = [] { rec("recover_at_hq"); };
    f.region_update_objects = [](int32_t step, Region*) {
        calls.push_back("region_update " + std::to_string(step));
    };
    f.anomaly_update_region = [](Region*, int32_t) { rec("anomalies"); };
    f.weapon_launch = [](int32_t kind, int32_t) {
        calls.push_back("weapon_launch " + std::to_string(kind));
        return int32_t(1);
    };
    f.event_fire_due = [](Event**, int32_t now) {
        calls.push_back("events " + std::to_string(now));
    };
    // Marks the craft inactive as well as logging the call. The self-destruct test needs this: the
    // step after the explosion must find the ship lost. An object that belongs to no craft record
    // changes nothing.
    f.dynamic_destroy = [](WorldObject* o, WorldObject*, int32_t explode) {
        calls.push_back("destroy " + std::to_string(explode));
        if (CraftRecord* c = craft_record_of(o)) c->active = 0;
    };
    // The voice may be null, and building a std::string from a null pointer is undefined, hence
    // the test.
    f.crew_message_post = [](int32_t speaker, const char* text, const char* voice, const char*,
                             int32_t ms, int32_t, int32_t kind) {
        posts.push_back({speaker, text, voice ? voice : "", ms, kind});
    };
    // Clears the target, so that the loop finds the tractor released when it next looks.
    f.tractor_disengage = [](CraftRecord* c) {
        rec("tractor_disengage");
        c->tractor_target = nullptr;
    };
    f.cloak_deactivate = [] { rec("cloak_deactivate"); };
    f.shields_drop = [](CraftRecord*) { rec("shields_drop"); };
    f.reactor_shutdown = [] { rec("reactor_shutdown"); };
    f.engines_stop = [](CraftRecord*) { rec("engines_stop"); };
}

// The calls of one step of a flying craft, with one active region, in the
// fixed order.
std::vector<std::string> step_calls(bool keys = true, bool approach = true, bool systems = true) {
    std::vector<std::string> v;
    if (keys) v.push_back("keys");
    if (systems) v.push_back("systems x14");
    for (const char* s : {"pilot_casualties", "scenario_messages", "power_balance", "pod_launch",
                          "interceptor_hold", "auto_sequence"})
        v.push_back(s);
    if (approach) v.push_back("approach");
    v.push_back("region_update 100");
    v.push_back("anomalies");
    return v;
}

// Flattens the parts into one list, so an expected run can be written as frame head, render and
// steps.
std::vector<std::string> join(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> v;
    for (const auto& p : parts) v.insert(v.end(), p.begin(), p.end());
    return v;
}

// Fixture that puts the loop's globals into a known state: one active craft in one active region,
// with the clock halfway through a minute. Tests with several cases call SetUp again between them
// as a reset, so anything a case changes must be set after that call.
class FlightLoop : public ::testing::Test {
   protected:
    void SetUp() override {
        plat_reset_for_tests();
        install_sample_idx_tables();
        for (int i = 0; i < CRAFT_COUNT; ++i)
            std::memcpy(&saved[i], &craft_table[i], sizeof saved[i]);
        // On a repeated SetUp this frees the previous player record, so gamer must be pointed at
        // the new one at once. Values written to the old record are gone.
        player = std::make_unique<PLAYER>();
        gamer = player.get();
        record_all();
        calls.clear();
        posts.clear();
        on_keys = on_frame_start = nullptr;
        frontend_result = 0;
        state_current = SCREEN_FLIGHT;
        commanded_craft = &craft_table[0];
        craft_table[0].active = 1;
        craft_table[0].region = &region;
        // Enough fuel that the reactor's upkeep does not cut in on tests about something else.
        craft_table[0].fuel = 100000000;
        // With 20000 in both, a step takes no reactor fuel: the store cases below start with 1000
        // and still have 1000. With 100 in both, a step takes 20.
        craft_table[0].reactor_divisor1 = craft_table[0].reactor_divisor2 = 20000;
        craft_table[0].tractor_target = nullptr;
        craft_table[0].cloak_level = 0;
        craft_table[0].shields = 0;
        craft_table[0].anomaly = nullptr;
        // A list of one region, which is why a step's expected calls hold one region update and
        // one anomaly update.
        active_regions = &region;
        region.next_active = nullptr;
        setup_options[SETUP_HANDOVER] = 0;
        time_compression = 0;
        game_paused = 0;
        auto_sequence = 0;
        self_destruct_ms = 0;
        launch_request = 0;
        world_minutes = 100;
        // Room for 300 steps of 100 ms before the minute turns. The longest run of steps here, 111
        // in the self-destruct test, stays inside it.
        minute_ms_left = 30000;
        elapse_countdown_ms = 0;
        flight_exit = 0;
    }
    // Undoes what would outlive the fixture. The player and the region are members and die with
    // it, so the globals that point at them are cleared here.
    void TearDown() override {
        flight_calls = flight_calls_default();
        for (int i = 0; i < CRAFT_COUNT; ++i)
            std::memcpy(&craft_table[i], &saved[i], sizeof saved[i]);
        commanded_craft = nullptr;
        active_regions = nullptr;
        gamer = nullptr;
        time_compression = 0;
        game_paused = 0;
        auto_sequence = 0;
        self_destruct_ms = 0;
        state_current = SCREEN_FLIGHT;
        // Still open if an ASSERT left the test before it closed the file.
        if (log_file) std::fclose(log_file);
        log_file = nullptr;
        // The time skip test leaves its keys held down, which would carry into the next test.
        std::memset(keyboard_state.key_down, 0, sizeof keyboard_state.key_down);
        idx_tables_free();
    }
    // Byte copies of the craft table, taken in SetUp and written back in TearDown.
    CraftRecord saved[CRAFT_COUNT];
    std::unique_ptr<PLAYER> player;
    Region region{};
};

// ----------------------------------------------------------------- the wait
// The last step of the first frame adds the ticks of the case; the second
// frame's render shows how many steps it got, and tick_count how many ticks
// the wait took from the ticker (positive) or dropped (negative).
struct WaitCase {
    // A power of two: 2 multiplies the ticks by four, -2 divides them by four, 0 leaves them as
    // they are.
    int8_t compression;
    int32_t added_ticks;
    int32_t steps;
    // Measured from the count as it stood right after the ticks were added to the render of the
    // second frame.
    int32_t tick_change;
};

class FlightWait : public FlightLoop, public ::testing::WithParamInterface<WaitCase> {};

// Shared with the hooks, which cannot capture; the test resets them before each run of the loop.
int32_t frames_seen = 0;
int32_t added_ticks = 0;
int32_t tick_mark = 0;
std::vector<int32_t> tick_changes;

// Frame 1 adds the ticks, frame 2 shows what the wait made of them, and the start of frame 3 ends
// the loop. That frame is left before it renders, so two renders are expected.
TEST_P(FlightWait, StepsPerFrameFromTheTicks) {
    const WaitCase c = GetParam();
    time_compression = c.compression;
    added_ticks = c.added_ticks;
    frames_seen = 0;
    rendered_n.clear();
    tick_changes.clear();
    on_frame_start = [] {
        if (++frames_seen == 3) flight_exit = 2;
    };
    on_keys = [] {
        // Waiting for the last step puts the ticks in directly before the wait being measured.
        // With compression the first frame can have several steps, and ticks added in each would
        // spoil the count.
        if (frames_seen == 1 && last_step_of_frame) {
            tick_count += added_ticks;
            tick_mark = tick_count;
        }
    };
    flight_calls.control_update = [](int32_t step) {
        rendered_n.push_back(step / 100);
        tick_changes.push_back(tick_count - tick_mark);
    };
    flight_loop();
    // An ASSERT, because the second element of both lists is read next.
    ASSERT_EQ(rendered_n.size(), 2u);
    EXPECT_EQ(rendered_n[1], c.steps);
    EXPECT_EQ(tick_changes[1], c.tick_change);
}

// 7 ticks give 5 steps and 2 are lost; x4 turns 1 tick into 4 steps; /4
// waits for 3 more ticks and runs 1 step.
INSTANTIATE_TEST_SUITE_P(Compression, FlightWait,
                         ::testing::Values(WaitCase{0, 7, 5, -2}, WaitCase{0, 3, 3, 0},
                                           WaitCase{2, 1, 4, 0}, WaitCase{-2, 1, 1, 3}));

// ---------------------------------------------------------- the call order
int32_t frame_count = 0;
int32_t keys_count = 0;

// One run of the loop: setup runs after the fixture's defaults and overrides them, and expected is
// the complete journal, so an extra call fails the case as well as a lost one.
struct OrderCase {
    const char* name;
    void (*setup)();
    std::vector<std::string> expected;
};

// Most lists end with a second frame head because the exit is set in that frame's message line and
// the loop still updates the sound before it leaves. While paused, steps serve keys and systems
// alone and the control update is skipped.
TEST_F(FlightLoop, FrameAndStepsInTheirOrder) {
    const std::vector<std::string> frame_head = {"message_line", "sound_update"};
    const std::vector<std::string> render = {"ship_loops", "scene_render", "control_update 200"};
    const std::vector<OrderCase> cases = {
        {"two steps", [] {}, join({frame_head, render, step_calls(), step_calls(), frame_head})},
        {"paused", [] { game_paused = 1; },
         join({frame_head,
               {"ship_loops", "scene_render", "keys", "systems x14", "keys", "systems x14"},
               frame_head})},
        {"automatic sequence", [] { auto_sequence = 1; },
         join(
             {frame_head, render, step_calls(false, false), step_calls(false, false), frame_head})},
        {"leaving in the first step",
         [] {
             // The exit set in the first keys call lets the systems tick finish and drops the rest
             // of the step, the second step and the next frame.
             on_keys = [] {
                 if (++keys_count == 1) flight_exit = 2;
             };
         },
         join({frame_head, render, {"keys", "systems x14"}})},
        {"a screen set in a step",
         [] {
             frontend_result = 2;
             on_keys = [] {
                 if (++keys_count == 1) state_current = SCREEN_COMMLINK;
             };
         },
         // The step finishes; the next one skips what only flight runs.
         join({frame_head,
               render,
               step_calls(),
               step_calls(false, true, false),
               frame_head,
               {"screens 17"}})},
        {"no craft after the restart",
         [] {
             commanded_craft = nullptr;
             frontend_result = 1;
         },
         {"restart", "screens 11"}},
        {"the launch bit", [] { setup_options[SETUP_HANDOVER] = START_LAUNCH_FROM_STATION | 4; },
         join({frame_head,
               {"launch_from_station"},
               render,
               step_calls(),
               step_calls(),
               frame_head})},
    };
    for (const OrderCase& c : cases) {
        SetUp();
        time_compression = 1;  // the first tick gives two steps
        // Keeps the periodic elapse calls out of the lists: two steps take 200 ms of the 12000.
        // SetUp leaves the countdown at 0.
        elapse_countdown_ms = 12000;
        frame_count = keys_count = 0;
        on_frame_start = [] {
            // Ends the loop at the second frame, unless the case has already set an exit of its
            // own.
            if (++frame_count == 2 && flight_exit == 0) flight_exit = 2;
        };
        c.setup();
        flight_loop();
        EXPECT_EQ(calls, c.expected) << c.name;
    }
    // Reads what the last case left in the option, so the launch bit case must stay at the end of
    // the table.
    EXPECT_EQ(setup_options[SETUP_HANDOVER], 4) << "the launch bit is cleared, the rest kept";
}

// ------------------------------------------------------------------- steps
TEST_F(FlightLoop, WeaponRequestsAreServedOnTheLastStepOnly) {
    struct Case {
        bool armed, jumping;
        std::vector<std::string> launched;
    } cases[] = {{true, false, {"weapon_launch 1", "weapon_launch 4"}},
                 {true, true, {"weapon_launch 1"}},
                 {false, false, {}}};
    for (const Case& c : cases) {
        craft_table[0].weapons_armed = c.armed;
        // Any non-null pointer marks the ship as jumping; there is no Anomaly behind it. With it
        // set, the launch of kind 4 is held back and that of kind 1 still goes out.
        craft_table[0].anomaly = c.jumping ? reinterpret_cast<Anomaly*>(&region) : nullptr;
        launch_request = LAUNCH_GUNS | LAUNCH_HARDPOINT;
        calls.clear();
        flight_step(0);
        EXPECT_EQ(launch_request, LAUNCH_GUNS | LAUNCH_HARDPOINT) << "kept until the last step";
        flight_step(1);
        std::vector<std::string> launched;
        for (const std::string& call : calls)
            if (call.rfind("weapon_launch", 0) == 0) launched.push_back(call);
        EXPECT_EQ(launched, c.launched);
        EXPECT_EQ(launch_request, 0);
    }
    craft_table[0].anomaly = nullptr;
}

// Shift+T skips one minute, with Ctrl 10, with Alt 60, with both 600. An elapse cycle covers 12000
// ms, so a minute takes 5 cycles and 600 minutes take 3000.
TEST_F(FlightLoop, DebugTimeSkip) {
    struct Case {
        bool ctrl, alt;
        int32_t cycles, minutes;
    } cases[] = {{false, false, 5, 1},
                 {true, false, 50, 10},
                 {false, true, 300, 60},
                 {true, true, 3000, 600}};
    // An open log is what enables the skip keys; a temporary file is enough.
    log_file = std::tmpfile();
    ASSERT_NE(log_file, nullptr);
    for (const Case& c : cases) {
        std::memset(keyboard_state.key_down, 0, sizeof keyboard_state.key_down);
        keyboard_state.key_down[20] = keyboard_state.key_down[42] = 255;  // T, left Shift
        keyboard_state.key_down[29] = c.ctrl ? 255 : 0;
        keyboard_state.key_down[56] = c.alt ? 255 : 0;
        // The clock and the countdown start far enough from zero that the step's own 100 ms adds
        // neither a minute nor a cycle to the counts.
        world_minutes = 100;
        minute_ms_left = 30000;
        elapse_countdown_ms = 12000;
        calls.clear();
        flight_step(1);
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "elapse_time"), c.cycles);
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "elapse_time_after"), c.cycles);
        EXPECT_EQ(world_minutes, 100 + c.minutes) << c.cycles;
    }
    // Without the log the keys do nothing.
    std::fclose(log_file);
    // Cleared after the close, so that TearDown does not close the file a second time.
    log_file = nullptr;
    calls.clear();
    // T, Shift, Ctrl and Alt are still held from the last case, so the missing log is what makes
    // the difference.
    flight_step(1);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "elapse_time"), 0);
}

// The tow is announced once the clock is past the arrival minute: at 99 for an arrival at 99
// nothing is posted, at 100 the three lines are. State 1 asks for the fee and state 2 ends
// silently; both reset state and minute to 0.
TEST_F(FlightLoop, TowArrival) {
    gamer->tow_state = 1;
    gamer->tow_arrival_minute = 99;
    world_minutes = 99;
    flight_step(1);
    EXPECT_TRUE(posts.empty()) << "not before the minute has passed";
    world_minutes = 100;
    flight_step(1);
    ASSERT_EQ(posts.size(), 3u);
    EXPECT_EQ(posts[0].text, "YOUR TOW HAS ARRIVED!");
    EXPECT_EQ(posts[1].text, "PLEASE CONFIRM TRANSFER FEE OF");
    EXPECT_EQ(posts[2].text, "500,000 GALCREDS (Y/N)");
    EXPECT_EQ(posts[2].voice, "BAT22.WAV");
    EXPECT_EQ(posts[2].ms, 0);
    EXPECT_EQ(posts[2].kind, 3);
    for (const Post& p : posts) EXPECT_EQ(p.speaker, -1);
    EXPECT_EQ(gamer->tow_state, 0);
    EXPECT_EQ(gamer->tow_arrival_minute, 0);
    // No ship available: the state lapses without a word.
    posts.clear();
    gamer->tow_state = 2;
    gamer->tow_arrival_minute = 50;
    flight_step(1);
    EXPECT_TRUE(posts.empty());
    EXPECT_EQ(gamer->tow_state, 0);
    EXPECT_EQ(gamer->tow_arrival_minute, 0);
}

// The countdown loses 100 ms a step, so 11000 ms runs out on step 110. That step destroys the ship
// and leaves -1 in the timer. The next step finds the ship inactive, recovers at headquarters
// because of the -1, opens the comm link and sets the timer to 0.
TEST_F(FlightLoop, SelfDestructAndTheLossOfTheShip) {
    for (int16_t status : {CAREER_ACTIVE, CAREER_KILLED_IN_ACTION}) {
        SetUp();
        gamer->career_status = status;
        self_destruct_ms = 11000;
        for (int step = 1; step <= 109; ++step) flight_step(1);
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "destroy 1"), 0);
        flight_step(1);
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "destroy 1"), 1) << "on the 110th step";
        EXPECT_EQ(self_destruct_ms, -1);
        EXPECT_EQ(state_current, SCREEN_FLIGHT);
        calls.clear();
        flight_step(1);
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "recover_at_hq"), 1);
        EXPECT_STREQ(screen_param_text, status == CAREER_KILLED_IN_ACTION ? "d" : "e");
        EXPECT_EQ(state_current, SCREEN_COMMLINK);
        EXPECT_EQ(state_previous, SCREEN_FLIGHT);
        EXPECT_EQ(self_destruct_ms, 0);
    }
    // Lost in battle: killed in action, without a recovery.
    SetUp();
    // Inactive with the timer at 0, so the loss does not count as a self-destruct: the loop itself
    // sets the career to killed in action.
    craft_table[0].active = 0;
    flight_step(1);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "recover_at_hq"), 0);
    EXPECT_STREQ(screen_param_text, "d");
    EXPECT_EQ(state_current, SCREEN_COMMLINK);
    EXPECT_EQ(gamer->career_status, CAREER_KILLED_IN_ACTION);
}

// The phase is a single bit whose number is the time left in hundreds of milliseconds, modulo 16:
// 1550 gives bit 15, 1600 wraps to bit 0, and 59999 gives 599, which is bit 7.
TEST_F(FlightLoop, BlinkFlagsFromTheMinute) {
    struct Case {
        int32_t left_after_step, on, phase;
    } cases[] = {{700, 1, 1 << 7},   {600, 0, 1 << 6},  {1450, 1, 1 << 14},
                 {1550, 0, 1 << 15}, {1600, 0, 1 << 0}, {59999, 1, 1 << 7}};
    for (const Case& c : cases) {
        // The step takes its 100 ms off before it sets the flags, so that much is added to reach
        // the value in the table.
        minute_ms_left = c.left_after_step + 100;
        flight_step(1);
        EXPECT_EQ(blink_on, c.on) << c.left_after_step;
        EXPECT_EQ(blink_phase, c.phase) << c.left_after_step;
    }
}

// The overshoot carries into the new minute: 50 - 100 + 60000 = 59950. The events get the player's
// clock, not world_minutes. At INT32_MAX the minute stays put, as one more would overflow.
TEST_F(FlightLoop, ClockFiresTheEventsForThePlayersClock) {
    gamer->clock = 4321;
    minute_ms_left = 50;
    flight_step(1);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "events 4321"), 1);
    EXPECT_EQ(world_minutes, 101);
    EXPECT_EQ(minute_ms_left, 59950);
    // The clock stops at its last minute.
    world_minutes = INT32_MAX;
    minute_ms_left = 50;
    flight_step(1);
    EXPECT_EQ(world_minutes, INT32_MAX);
}

// One step's upkeep of the capital ship's stores.
struct UpkeepCase {
    // One row of the table below: the state before the step, the fuels after it, and the upkeep
    // calls and messages it must cause. d goes into both reactor divisors.
    const char* name;
    int8_t cloak;
    int16_t cloak_power, tractor_power, shields;
    int32_t cloak_fuel, shield_fuel, fuel, d;
    bool tractoring;
    int16_t stock58, stock333, stock67, stock332, stock71;
    int32_t cloak_fuel_after, shield_fuel_after, fuel_after;
    std::vector<std::string> calls;
    std::vector<std::string> texts;
};

// A step takes 100 of cloak fuel: 50 falls to -50, and a unit of stock 58 adds 6000, or 12000 if
// stock 333 is held, giving 5950 or 11950. Full shields take 3, so 2 becomes -1 and a refill of
// 10000 gives 9999; stock 332 stops that use. With divisors of 100 the reactor takes 20, or 45
// while towing, and 5 - 20 + 10000 = 9985. An empty reactor is set to 0, while the other two stay
// negative.
TEST_F(FlightLoop, CapitalShipStores) {
    // clang-format off
    const UpkeepCase cases[] = {
        // name, cloak state, cloak and tractor power, shields; cloak, shield and
        // reactor fuel, divisors, tractoring; stocks of 58, 333, 67, 332, 71;
        // the three fuels after; the calls and the texts.
        {"cloak refilled", 64, 10, 5, 0, 50, 100, 1000, 20000, false, 2, 0, 0, 0, 0,
         5950, 100, 1000, {}, {}},
        {"cloak refilled longer", 64, 10, 5, 0, 50, 100, 1000, 20000, false, 2, 1, 0, 0, 0,
         11950, 100, 1000, {}, {}},
        {"cloak fuel out", 64, 10, 5, 0, 50, 100, 1000, 20000, false, 0, 0, 0, 0, 0,
         -50, 100, 1000, {"cloak_deactivate"}, {"CLOAKING FUEL DEPLETED"}},
        {"cloak without power", 64, 9, 5, 0, 50, 100, 1000, 20000, false, 2, 0, 0, 0, 0,
         50, 100, 1000, {"cloak_deactivate"}, {"POWER DIVERTED FROM CLOAKING SYSTEM"}},
        {"shield fuel", 0, 10, 5, 32767, 0, 10, 1000, 20000, false, 0, 0, 0, 0, 0,
         0, 7, 1000, {}, {}},
        {"shield refilled", 0, 10, 5, 32767, 0, 2, 1000, 20000, false, 0, 0, 1, 0, 0,
         0, 9999, 1000, {}, {}},
        {"shields dropped", 0, 10, 5, 32767, 0, 2, 1000, 20000, false, 0, 0, 0, 0, 0,
         0, -1, 1000, {"shields_drop"}, {"SHIELD FUEL DEPLETED"}},
        {"shield upgrade", 0, 10, 5, 32767, 0, 2, 1000, 20000, false, 0, 0, 0, 1, 0,
         0, 2, 1000, {}, {}},
        {"reactor refilled", 0, 10, 5, 0, 0, 100, 5, 100, false, 0, 0, 0, 0, 1,
         0, 100, 9985, {}, {}},
        {"reactor with tractor", 0, 10, 5, 0, 0, 100, 1000, 100, true, 0, 0, 0, 0, 0,
         0, 100, 955, {}, {}},
        {"reactor out", 0, 10, 5, 0, 0, 100, 5, 100, false, 0, 0, 0, 0, 0,
         0, 100, 0, {"reactor_shutdown", "tractor_disengage", "engines_stop"},
         {"REACTOR FUEL DEPLETED"}},
        {"tractor without power", 0, 10, 4, 0, 0, 100, 1000, 20000, true, 0, 0, 0, 0, 0,
         0, 100, 1000, {"tractor_disengage"}, {"POWER DIVERTED FROM TRACTOR SYSTEM"}},
    };
    // clang-format on
    static const char* const upkeep[] = {"cloak_deactivate", "shields_drop", "reactor_shutdown",
                                         "tractor_disengage", "engines_stop"};
    for (const UpkeepCase& c : cases) {
        SetUp();
        elapse_countdown_ms = 12000;
        CraftRecord& s = craft_table[0];
        s.cloak_level = c.cloak;
        s.cloak_fuel = c.cloak_fuel;
        s.shield_fuel = c.shield_fuel;
        s.shields = c.shields;
        s.fuel = c.fuel;
        s.reactor_divisor1 = s.reactor_divisor2 = c.d;
        s.tractor_target = c.tractoring ? &craft_table[5] : nullptr;
        // The cases sit on either side of the limits: 10 keeps the cloak up and 9 does not, 5
        // keeps the tractor and 4 does not.
        gamer->power_allocation[13] = c.cloak_power;
        gamer->power_allocation[17] = c.tractor_power;
        gamer->stock[58] = c.stock58;
        gamer->stock[333] = c.stock333;
        gamer->stock[67] = c.stock67;
        gamer->stock[332] = c.stock332;
        gamer->stock[71] = c.stock71;
        flight_step(1);
        EXPECT_EQ(s.cloak_fuel, c.cloak_fuel_after) << c.name;
        EXPECT_EQ(s.shield_fuel, c.shield_fuel_after) << c.name;
        EXPECT_EQ(s.fuel, c.fuel_after) << c.name;
        // The journal also holds the routine calls of the step, so the upkeep calls are picked
        // out, in order, before comparing.
        std::vector<std::string> made;
        for (const std::string& call : calls)
            for (const char* u : upkeep)
                if (call == u) made.push_back(call);
        EXPECT_EQ(made, c.calls) << c.name;
        std::vector<std::string> texts;
        for (const Post& p : posts) {
            texts.push_back(p.text);
            EXPECT_EQ(p.speaker, 1);
            EXPECT_EQ(p.ms, 1000);
            EXPECT_EQ(p.kind, 4);
        }
        EXPECT_EQ(texts, c.texts) << c.name;
        // A unit taken from the stock for each refill.
        if (c.cloak_fuel_after > c.cloak_fuel) {
            EXPECT_EQ(gamer->stock[58], c.stock58 - 1) << c.name;
        }
        if (c.shield_fuel_after > c.shield_fuel) {
            EXPECT_EQ(gamer->stock[67], c.stock67 - 1);
        }
        if (c.fuel_after > c.fuel) {
            EXPECT_EQ(gamer->stock[71], c.stock71 - 1) << c.name;
        }
    }
    // A lost capital ship keeps its stores.
    SetUp();
    craft_table[0].active = 0;
    // The same fuel and divisors as in the case where the reactor runs out, so an active ship
    // would have lost its 5.
    craft_table[0].fuel = 5;
    craft_table[0].reactor_divisor1 = craft_table[0].reactor_divisor2 = 100;
    flight_step(1);
    EXPECT_EQ(craft_table[0].fuel, 5);
}

TEST_F(FlightLoop, CommListDrainedWithItsLogLine) {
    // The test owns this list: it deletes it at the end and clears the pointer before the player
    // record goes.
    gamer->comm_log = new List<CommLogEntry>(0);
    comlst_post(gamer, 3, 210);
    comlst_post(gamer, 5, 402);
    log_file = std::tmpfile();
    ASSERT_NE(log_file, nullptr);
    // One step empties the whole list, in the order of posting, and writes a log line for each
    // entry.
    flight_step(1);
    EXPECT_EQ(comlst_count(gamer), 0);
    ASSERT_EQ(posts.size(), 2u);
    EXPECT_EQ(posts[0].speaker, 3);
    EXPECT_EQ(posts[0].text, "COMMS OFFICER ON STATION");
    EXPECT_EQ(posts[0].voice, "MSG210");
    EXPECT_EQ(posts[0].ms, 1000);
    EXPECT_EQ(posts[0].kind, 0);
    EXPECT_EQ(posts[1].speaker, 5);
    // The loop has just written to the file, so the stream must be repositioned before it can be
    // read from the start.
    std::rewind(log_file);
    char text[256] = {};
    const size_t got = std::fread(text, 1, sizeof text - 1, log_file);
    EXPECT_EQ(std::string(text, got),
              "msg:3:COMMS OFFICER ON STATION:MSG210::\nmsg:5:MORE MARINES ARE READY:MSG402::\n");
    delete gamer->comm_log;
    gamer->comm_log = nullptr;
}

}  // namespace
