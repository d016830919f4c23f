// The clip rectangle of the 2D layer and the line clipper.
#pragma once
#include <cstdint>

// Inclusive bounds; every clipped primitive and the text drawer read them.
struct ClipRect {
    int32_t xmin, xmax, ymin, ymax;
};
extern ClipRect clip_rect;

// End points of the last line handed to clip_line, after clipping:
// x0, y0, x1, y1.
extern int32_t line_clip_out[4];

// Outcode bits of a point against clip_rect.
enum : int32_t { CLIP_BELOW = 1, CLIP_ABOVE = 2, CLIP_RIGHT = 4, CLIP_LEFT = 8 };
int32_t clip_outcode(int32_t x, int32_t y);

// 1 when the line lies wholly outside clip_rect (nothing to draw), 0 when a
// piece remains; that piece is left in line_clip_out. The end points may come
// back exchanged: once the first point is inside, the clipper swaps the two
// and clips the other, and callers rely on that order.
int32_t clip_line(int32_t x0, int32_t y0, int32_t x1, int32_t y1);

// The whole screen: 0 .. screen_width - 1 by 0 .. screen_height - 1.
void clip_reset();
// Four int32 in the order xmin, xmax, ymin, ymax.
void clip_save(int32_t* destination);
void clip_restore(const int32_t* source);
