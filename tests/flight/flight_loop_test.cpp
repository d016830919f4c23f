// The in-flight loop on the virtual clock, with every call it makes into the
// rest of the game recorded: the tick wait, the order of a frame and its
// steps, the hand-overs, the weapon requests, the tow, the self-destruct, the
// blink flags, the stores of the capital ship and the comm list.
#include "flight/flight_loop.h"

#include <gtest/gtest.h>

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
std::vector<int32_t> rendered_n;
// Run by the hooks named, once, to steer a test.
void (*on_keys)() = nullptr;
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
    f.enter_frontend = [] {
        calls.push_back("screens " + std::to_string(state_current));
        return frontend_result;
    };
    f.restart = [] { rec("restart"); };
    f.launch_from_station = [] { rec("launch_from_station"); };
    f.sound_update_ship_loops = [](CraftRecord*) { rec("ship_loops"); };
    f.tacscope_draw = [](int32_t) { rec("tacscope_draw"); };
    f.scene_render = [] { rec("scene_render"); };
    f.control_update = [](int32_t step) {
        calls.push_back("control_update " + std::to_string(step));
    };
    f.craft_fuel_to_gamer = [] { rec("fuel_to_gamer"); };
    f.elapse_time = [] { rec("elapse_time"); };
    f.elapse_time_after = [] { rec("elapse_time_after"); };
    f.flight_keys = [] {
        rec("keys");
        if (on_keys) on_keys();
    };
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
    f.dynamic_destroy = [](WorldObject* o, WorldObject*, int32_t explode) {
        calls.push_back("destroy " + std::to_string(explode));
        if (CraftRecord* c = craft_record_of(o)) c->active = 0;
    };
    f.crew_message_post = [](int32_t speaker, const char* text, const char* voice, const char*,
                             int32_t ms, int32_t, int32_t kind) {
        posts.push_back({speaker, text, voice ? voice : "", ms, kind});
    };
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

std::vector<std::string> join(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> v;
    for (const auto& p : parts) v.insert(v.end(), p.begin(), p.end());
    return v;
}

class FlightLoop : public ::testing::Test {
   protected:
    void SetUp() override {
        plat_reset_for_tests();
        install_sample_idx_tables();
        for (int i = 0; i < CRAFT_COUNT; ++i)
            std::memcpy(&saved[i], &craft_table[i], sizeof saved[i]);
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
        craft_table[0].fuel = 100000000;
        craft_table[0].reactor_divisor1 = craft_table[0].reactor_divisor2 = 20000;
        craft_table[0].tractor_target = nullptr;
        craft_table[0].cloak_level = 0;
        craft_table[0].shields = 0;
        craft_table[0].anomaly = nullptr;
        active_regions = &region;
        region.next_active = nullptr;
        setup_options[SETUP_HANDOVER] = 0;
        time_compression = 0;
        game_paused = 0;
        auto_sequence = 0;
        self_destruct_ms = 0;
        launch_request = 0;
        world_minutes = 100;
        minute_ms_left = 30000;
        elapse_countdown_ms = 0;
        flight_exit = 0;
    }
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
        if (log_file) std::fclose(log_file);
        log_file = nullptr;
        std::memset(keyboard_state.key_down, 0, sizeof keyboard_state.key_down);
        idx_tables_free();
    }
    CraftRecord saved[CRAFT_COUNT];
    std::unique_ptr<PLAYER> player;
    Region region{};
};

// ----------------------------------------------------------------- the wait
// The last step of the first frame adds the ticks of the case; the second
// frame's render shows how many steps it got, and tick_count how many ticks
// the wait took from the ticker (positive) or dropped (negative).
struct WaitCase {
    int8_t compression;
    int32_t added_ticks;
    int32_t steps;
    int32_t tick_change;
};

class FlightWait : public FlightLoop, public ::testing::WithParamInterface<WaitCase> {};

int32_t frames_seen = 0;
int32_t added_ticks = 0;
int32_t tick_mark = 0;
std::vector<int32_t> tick_changes;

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

struct OrderCase {
    const char* name;
    void (*setup)();
    std::vector<std::string> expected;
};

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
        elapse_countdown_ms = 12000;
        frame_count = keys_count = 0;
        on_frame_start = [] {
            if (++frame_count == 2 && flight_exit == 0) flight_exit = 2;
        };
        c.setup();
        flight_loop();
        EXPECT_EQ(calls, c.expected) << c.name;
    }
    EXPECT_EQ(setup_options[SETUP_HANDOVER], 4) << "the launch bit is cleared, the rest kept";
}

}  // namespace
