// Instrument gauges drawn with the 2D primitives: the segment gauge, the
// three-colour bar and the seven-segment digit.
#pragma once
#include <cstdint>

// Gauge colours: the part up to the first percentage, the part up to the
// second, the rest.
constexpr int32_t GAUGE_COLOUR_FIRST = 10;
constexpr int32_t GAUGE_COLOUR_SECOND = 95;
constexpr int32_t GAUGE_COLOUR_REST = 64;

// A segment gauge record: { n, w, h, x0, y0, x1, y1, ... } with n corner
// pairs (top-left of each segment). Segments below the first percentage
// take the first colour, up to the second the second, the rest the third.
void draw_bar_gauge(const int32_t* gauge, int32_t p1, int32_t p2);
// A filled bar split at p1 and p2 percent of its width into the three
// gauge colours.
void draw_tricolour_bar(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t p1, int32_t p2);

constexpr int32_t SEGMENT_LIT = 79;
constexpr int32_t SEGMENT_UNLIT = 64;
// Segment bits of the digits 0..9: 0x01 top, 0x02 upper right, 0x04 lower
// right, 0x08 bottom, 0x10 lower left, 0x20 upper left, 0x40 middle.
extern const uint8_t seven_segment_masks[10];
// One digit centred on (cx, cy), w wide and h high; a digit outside 0..9
// shows every segment unlit.
void draw_seven_segment(int32_t cx, int32_t cy, int32_t w, int32_t h, int32_t digit);
