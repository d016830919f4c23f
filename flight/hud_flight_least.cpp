// Not yet: none of the flight instruments is drawn; each only records its
// call in the cockpit call log.
#include "flight/cockpit_calls_least.h"
#include "flight/hud_flight.h"

void hud_heading_tape(int32_t x, int32_t y, int32_t half_width, int32_t angle) {
    cockpit_call("hud_heading_tape", {x, y, half_width, angle});
}
void hud_flight_path(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    cockpit_call("hud_flight_path", {x0, y0, x1, y1});
}
void hud_altitude_tape(int32_t x, int32_t y, int32_t half_height) {
    cockpit_call("hud_altitude_tape", {x, y, half_height});
}
void hud_speed_tape(int32_t x, int32_t y, int32_t half_height) {
    cockpit_call("hud_speed_tape", {x, y, half_height});
}
void hud_vtol_display(int32_t left, int32_t right, int32_t top, int32_t bottom) {
    cockpit_call("hud_vtol_display", {left, right, top, bottom});
}
void hud_jump_gauge(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    cockpit_call("hud_jump_gauge", {x0, y0, x1, y1});
}
