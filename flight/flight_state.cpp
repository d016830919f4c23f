// The in-flight loop's state, apart from the loop itself, so that code which
// only reads the step length or the blink flags does not bring the loop, the
// ticker and the shell with it.
#include "flight/flight_keys.h"
#include "flight/flight_loop.h"
#include "flight/self_destruct.h"

int32_t sim_step_ms = 100;
int32_t blink_on = 0;
int32_t blink_phase = 1;
int8_t time_compression = 0;
uint8_t launch_request = 0;
uint8_t last_step_of_frame = 0;
int32_t game_paused = 0;
int32_t elapse_countdown_ms = 0;
int32_t film_capture = 0;
int32_t film_frame_number = 0;
int32_t self_destruct_ms = 0;
int32_t evacuation_automatic = 0;
int32_t fps_readout = 0;
