// The HUD flight instruments that the cockpits place: tapes, the flight-path
// marker with its ladder, the VTOL frame and the jump gauge, and the small
// scale carets and the rotated line they are built from.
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
// Vertical angle scale at column x, half height h, with a moving readout
// box for the 16-bit angle.
void hud_elevation_dial(int32_t x, int32_t half_height, int32_t angle);

// Scale carets with the tip at (x, y): down and up clamp x to min..max,
// left and right clamp y. A clamped caret is not drawn on frame_parity
// frames, so a pinned caret blinks.
void hud_caret_down(int32_t x, int32_t y, int32_t min, int32_t max);
void hud_caret_up(int32_t x, int32_t y, int32_t min, int32_t max);
void hud_caret_left(int32_t x, int32_t y, int32_t min, int32_t max);
void hud_caret_right(int32_t x, int32_t y, int32_t min, int32_t max);
// A line in ladder coordinates, turned by (cosine, sine) (2.30) about the
// ladder centre; dashed draws five dashes.
void hud_rotated_line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t cosine, int32_t sine,
                      int32_t dashed);

// The point the pitch ladder turns about (written by hud_flight_path).
extern int32_t ladder_centre_x, ladder_centre_y;
// The gun energy hud_flight_path saw on the previous frame.
extern int32_t gun_ready_last;
