// The HUD flight instruments that the cockpits place: tapes, the flight-path
// marker with its ladder, the VTOL frame and the jump gauge.
#pragma once
#include <cstdint>

// Heading readout and tape centred on x; angle the 16-bit heading.
void hud_heading_tape(int32_t x, int32_t y, int32_t half_width, int32_t angle);
// Flight-path or aim marker and the pitch ladder inside the box.
void hud_flight_path(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
// Altitude readout and tape (planet surface only).
void hud_altitude_tape(int32_t x, int32_t y, int32_t half_height);
// Forward speed readout and tape with the commanded-speed caret.
void hud_speed_tape(int32_t x, int32_t y, int32_t half_height);
// The VTOL frame with its carets (only in vertical flight).
void hud_vtol_display(int32_t left, int32_t right, int32_t top, int32_t bottom);
// Ten jump readiness pips from (x0, y0) to (x1, y1).
void hud_jump_gauge(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
