// 2D drawing primitives into the back buffer, through row_table: spans,
// lines, rectangles, circles, ellipses, filled polygons from points and
// one-bit masks. The cockpit instruments, head-up displays, scope, bridge
// menus and debug overlays draw with them.
//
// Colours are palette indices in the low byte. Primitives with a clip flag
// clip to clip_rect when it is non-zero; the unclipped ones leave it to the
// caller to stay on the screen, and as a guard never write outside it.
#pragma once
#include <cstdint>

// Every pixel from min(x0, x1) to max(x0, x1) on row y.
void draw_hline(int32_t x0, int32_t x1, int32_t y, int32_t colour);
// The pixels of that span whose x + y is even.
void draw_hline_halftone(int32_t x0, int32_t x1, int32_t y, int32_t colour);
// A straight line, both ends included.
void draw_line(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t colour, int32_t clip);
// A line whose successive pixels take successive bytes of pixels, the first
// at the end with the smaller y (for a horizontal line, the end given first).
// pixels must hold one byte per pixel of the line.
void draw_line_textured(int32_t x0, int32_t y0, int32_t x1, int32_t y1, const uint8_t* pixels,
                        int32_t clip);
// The four sides as four lines: top, bottom, left, right.
void draw_rect(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t colour, int32_t clip);
// Both vertical sides and, at each corner, a horizontal tick reaching
// (x1 - x0) / 32 pixels inward (one more when the width is under 32).
void draw_corner_brackets(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t colour,
                          int32_t clip);
// One horizontal line per row from y0 to y1 inclusive (nothing when y0 > y1).
void fill_rect(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t colour, int32_t clip);
// Circle outline, each pixel against clip_rect; nothing for a negative radius.
void draw_circle(int32_t cx, int32_t cy, int32_t r, int32_t colour);
// Filled disc of spans cut to clip_rect; colour bit 0x100 draws it half-tone.
constexpr int32_t FILL_HALFTONE = 0x100;
void fill_circle(int32_t cx, int32_t cy, int32_t r, int32_t colour);
// Outline of an ellipse 2r wide and r high (radii), against clip_rect.
void draw_ellipse_wide(int32_t cx, int32_t cy, int32_t r, int32_t colour);
// A filled polygon of count points (at most FILL_POLYGON_MAX; more draws
// nothing), each given row first, then column: points[2i] the row,
// points[2i + 1] the column. Unshaded: colours 1..15 draw entry 32 of their
// ramp. The caller keeps the points on the screen.
constexpr int32_t FILL_POLYGON_MAX = 6;
void fill_polygon_xy(int32_t count, int32_t colour, const int32_t* points);
// A one-bit mask 32 pixels wide: mask[0] the row count (signed), then one
// word per row, bit 31 leftmost. Clipped to the screen edges. doubled draws
// every bit as 2 x 2 pixels (the caller keeps a doubled mask on the screen).
void draw_mask32(int32_t x, int32_t y, int32_t colour, const uint32_t* mask, int32_t doubled);
