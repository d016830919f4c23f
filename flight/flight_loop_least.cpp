// Not yet: nothing flies. The loop keeps only its hand-over: the ticker held
// and released, enter_frontend for every screen number but 20, restart when
// there is no commanded craft and screen 11 when there is still none. A test
// object run with no craft to fly ends at once with 1 (quit), since the world
// it needs cannot be built yet. With a commanded craft it only waits.
// The blink flag and the time compression are only held, never stepped
// (flight_state_least.cpp holds them, so that code that only reads them
// does not bring the loop and the shell with it).
#include "core/interrupts.h"
#include "core/switches.h"
#include "flight/flight_loop.h"
#include "gfx2d/screen.h"
#include "platform/platform.h"
#include "player/craft_table.h"
#include "shell/handover.h"
#include "world/restart.h"

int32_t flight_loop() {
    tick_hold = 1;
    ticker_start();
    flight_exit = 0;
    sim_step_ms = 100;
    while (flight_exit != 1 && flight_exit != 2) {
        if (state_current != SCREEN_FLIGHT) {
            tick_hold = 1;
            flight_exit = enter_frontend();
            if (flight_exit == 1) break;
            continue;
        }
        if (!commanded_craft) {
            restart();
            if (!commanded_craft) {
                if (test_object) {
                    flight_exit = 1;
                    break;
                }
                state_current = SCREEN_ROSTER;
                continue;
            }
        }
        plat_sleep_ms(10);
    }
    clear_back_buffer(0);
    ticker_stop();
    return flight_exit;
}
