#include "gfx2d/clip.h"

#include "gfx2d/screen.h"

ClipRect clip_rect = {0, 319, 0, 199};
int32_t line_clip_out[4] = {0, 0, 0, 0};

int32_t clip_outcode(int32_t x, int32_t y) {
    int32_t code = 0;
    if (x < clip_rect.xmin) code |= CLIP_LEFT;
    if (x > clip_rect.xmax) code |= CLIP_RIGHT;
    if (y < clip_rect.ymin) code |= CLIP_ABOVE;
    if (y > clip_rect.ymax) code |= CLIP_BELOW;
    return code;
}

namespace {

// a + (edge - from) x (b - a) / (to - from), truncated toward zero. The
// product of two 33-bit differences needs more than 64 bits for points far
// off the screen, so it is taken in 128. The caller guarantees to != from
// (the two points lie on either side of the edge); the guard only keeps a
// corrupt call from trapping.
int32_t intercept(int32_t a, int32_t b, int32_t edge, int32_t from, int32_t to) {
    __extension__ typedef __int128 wide;
    wide divisor = wide(to) - wide(from);
    if (divisor == 0) return a;
    wide value = wide(a) + (wide(edge) - from) * (wide(b) - a) / divisor;
    if (value > INT32_MAX) return INT32_MAX;
    if (value < INT32_MIN) return INT32_MIN;
    return int32_t(value);
}

}  // namespace

int32_t clip_line(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    int32_t* p = line_clip_out;
    p[0] = x0;
    p[1] = y0;
    p[2] = x1;
    p[3] = y1;
    // Each pass moves the first point onto an edge or swaps the points, so
    // a handful of passes always settles; the bound only guards the loop.
    for (int pass = 0; pass < 64; ++pass) {
        int32_t c0 = clip_outcode(p[0], p[1]);
        int32_t c1 = clip_outcode(p[2], p[3]);
        if (c0 & c1) return 1;
        if (c0 == 0 && c1 == 0) return 0;
        if (c0 == 0) {
            int32_t tx = p[0], ty = p[1];
            p[0] = p[2];
            p[1] = p[3];
            p[2] = tx;
            p[3] = ty;
            continue;
        }
        if (c0 & CLIP_BELOW) {
            p[0] = intercept(p[0], p[2], clip_rect.ymax, p[1], p[3]);
            p[1] = clip_rect.ymax;
        } else if (c0 & CLIP_ABOVE) {
            p[0] = intercept(p[0], p[2], clip_rect.ymin, p[1], p[3]);
            p[1] = clip_rect.ymin;
        } else if (c0 & CLIP_RIGHT) {
            p[1] = intercept(p[1], p[3], clip_rect.xmax, p[0], p[2]);
            p[0] = clip_rect.xmax;
        } else {
            p[1] = intercept(p[1], p[3], clip_rect.xmin, p[0], p[2]);
            p[0] = clip_rect.xmin;
        }
    }
    return 1;
}

void clip_reset() {
    clip_rect.xmin = 0;
    clip_rect.xmax = screen_width - 1;
    clip_rect.ymin = 0;
    clip_rect.ymax = screen_height - 1;
}

void clip_save(int32_t* destination) {
    destination[0] = clip_rect.xmin;
    destination[1] = clip_rect.xmax;
    destination[2] = clip_rect.ymin;
    destination[3] = clip_rect.ymax;
}

void clip_restore(const int32_t* source) {
    clip_rect.xmin = source[0];
    clip_rect.xmax = source[1];
    clip_rect.ymin = source[2];
    clip_rect.ymax = source[3];
}
