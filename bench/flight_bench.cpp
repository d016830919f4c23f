// The flight deck's per-frame work: one flight-dynamics step of a craft with
// its stick deflected (realistic handling, a turret camera seat too), one
// frame of the message line with messages in several queues, and one
// simulation step of the in-flight loop with the capital ship flying in an
// empty region, beside a 640 x 480 frame copy as the reference.
#include <benchmark/benchmark.h>

#include <cstring>

#include "bench/bench_support.h"
#include "flight/crew_messages.h"
#include "flight/flight_loop.h"
#include "flight/player_flight.h"
#include "gfx2d/clip.h"
#include "gfx2d/screen.h"
#include "player/craft_table.h"
#include "player/player_record.h"
#include "player/setup_file.h"
#include "scene/view.h"
#include "shell/handover.h"
#include "world/events.h"
#include "world/objtypes.h"
#include "world/region.h"

namespace {

void BM_FrameCopyReference(benchmark::State& state) {
    bench_frame_copy(state);
}
BENCHMARK(BM_FrameCopyReference);

void BM_PlayerFlightStep(benchmark::State& state) {
    bench_sine_table();
    static ObjectType type{};
    static Region space{};
    static TurretSlot turrets[3]{};
    static MountPoint mounts[3] = {
        {{0, 0, 0}, {0, 0, 1000000}}, {{0, 0, 0}, {0, 0, 1000000}}, {{0, 0, 0}, {0, 0, 1000000}}};
    type.acc = 50000;
    type.turrets = mounts;
    CraftRecord& c = craft_table[0];
    c.type = &type;
    c.region = &space;
    c.is_capital_ship = 1;
    c.turrets = turrets;
    for (TurretSlot& t : turrets) matrix_identity(t.orientation);
    matrix_identity(c.orientation);
    setup_options[SETUP_FLIGHT_DYNAMICS] = 1;
    c.camera_seat = static_cast<uint8_t>(state.range(0));
    c.pitch_input = 300;
    c.roll_input = -200;
    c.yaw_input = 100;
    c.throttle = 900;
    for (auto _ : state) {
        c.velocity = {200000, 10000, -5000};
        player_flight_step(&c, 100);
        benchmark::DoNotOptimize(c.turn_setting);
    }
    c.turrets = nullptr;
    c.type = nullptr;
    c.region = nullptr;
}
BENCHMARK(BM_PlayerFlightStep)->Arg(0)->Arg(1);

void BM_MessageLineFrame(benchmark::State& state) {
    bench_screen_up();
    init_graph_mode();
    clip_reset();
    state_current = SCREEN_FLIGHT;
    CraftRecord& ic = craft_table[1];
    ic.is_interceptor = 1;
    ic.drive_running = 1;
    commanded_craft = &ic;
    view_kind = 0;
    sim_step_ms = 100;
    for (auto _ : state) {
        if (!crew_queue_head(0)) {
            state.PauseTiming();
            for (int i = 0; i < 4; ++i)
                crew_message_post(i == 3 ? -1 : 0, "INCOMING TRANSMISSION FROM HEADQUARTERS",
                                  nullptr, nullptr, 2000, 15, 0);
            state.ResumeTiming();
        }
        message_line_draw(0, screen_width - 1, screen_height - 12, screen_height - 1);
        message_line_draw(0, 0, 0, 0);
        frame_parity ^= 1;
    }
    crew_message_flush();
    commanded_craft = nullptr;
    state_current = 0;
}
BENCHMARK(BM_MessageLineFrame)->Unit(benchmark::kMicrosecond);

// The 18 steps with the real operations behind them: the systems of the 14
// craft records, the region step of an empty region, the clock, the elapse
// countdown, the capital ship's stores and an empty comm list.
void BM_FlightStep(benchmark::State& state) {
    bench_sine_table();
    static Region space{};
    static PLAYER player{};
    CraftRecord& c = craft_table[0];
    c.region = &space;
    c.is_capital_ship = 1;
    c.active = 1;
    c.fuel = 100000000;
    c.reactor_divisor1 = c.reactor_divisor2 = 100;
    matrix_identity(c.orientation);
    commanded_craft = &c;
    active_regions = &space;
    gamer = &player;
    state_current = SCREEN_FLIGHT;
    elapse_countdown_ms = 1 << 30;  // the elapse cycle is measured on its own
    minute_ms_left = 60000;
    for (auto _ : state) {
        flight_step(1);
        if (minute_ms_left < 1000) minute_ms_left = 60000;
        benchmark::DoNotOptimize(c.fuel);
    }
    gamer = nullptr;
    active_regions = nullptr;
    commanded_craft = nullptr;
    c.region = nullptr;
    c.active = 0;
    state_current = 0;
}
BENCHMARK(BM_FlightStep);

}  // namespace
