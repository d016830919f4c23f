/*
 * Draws shapes into the back buffer as one-byte pixels stored through row_table. Horizontal runs
 * end in span, sloped lines go through one of two walkers, and circles, discs and ellipses share
 * circle_walk; a visitor passed to the walker does the storing. For lines with a clip flag,
 * clip_ends cuts first and the screen test follows separately. Polygons are instead turned into
 * vertices for poly_draw. Entry points that store pixels themselves return while back_buffer is
 * null, because row_table is built from it.
 */
#include "gfx2d/primitives.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "gfx2d/clip.h"
#include "gfx2d/poly.h"
#include "gfx2d/screen.h"
#include "gfx2d/texture.h"

namespace {

bool on_screen(int64_t x, int64_t y) {
    return x >= 0 && x < screen_width && y >= 0 && y < screen_height;
}

// Both limits are inclusive, unlike the screen's width and height. Nothing here keeps clip_rect
// within the screen, so pixel writers test on_screen as well.
bool inside_clip(int64_t x, int64_t y) {
    return x >= clip_rect.xmin && x <= clip_rect.xmax && y >= clip_rect.ymin && y <= clip_rect.ymax;
}

// Writes a pixel; when the caller's line may leave the screen, pixels off it
// are dropped.
struct Plotter {
    uint8_t colour;
    bool guarded;
    void operator()(int32_t x, int32_t y) const {
        if (guarded && !on_screen(x, y)) return;
        row_table[y][x] = colour;
    }
};

// A span of the screen's columns on a screen row, ends in order.
void span(int64_t x0, int64_t x1, int64_t y, uint8_t colour, bool halftone) {
    if (y < 0 || y >= screen_height) return;
    if (x0 > x1) std::swap(x0, x1);
    x0 = std::max<int64_t>(x0, 0);
    x1 = std::min<int64_t>(x1, screen_width - 1);
    // A span wholly off one side ends up reversed: 330..340 on a 320-wide screen becomes 330..319.
    // Without this return the memset length would be wrong.
    if (x0 > x1) return;
    uint8_t* row = row_table[y];
    if (!halftone) {
        std::memset(row + x0, colour, size_t(x1 - x0 + 1));
        return;
    }
    // Starts on the first column where x + y is even: x0 = 3 on row 2 moves to 4. Tying the
    // pattern to the screen makes neighbouring rows interlock wherever their spans begin.
    for (int64_t x = x0 + ((x0 + y) & 1); x <= x1; x += 2) row[x] = colour;
}

// The digital straight line from (x0, y0) to (x1, y1), y0 < y1 or a
// horizontal line, walked from the first end; visit gets every pixel in
// order.
template <class Visit>
void bresenham(int32_t x0, int32_t y0, int32_t x1, int32_t y1, Visit visit) {
    int64_t dx = int64_t(x1) - x0, dy = int64_t(y1) - y0;
    int32_t sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -1 : 1;
    int64_t adx = std::llabs(dx), ady = std::llabs(dy);
    int64_t x = x0, y = y0, e = 0;
    if (adx >= ady) {
        for (int64_t i = 0; i <= adx; ++i) {
            visit(int32_t(x), int32_t(y));
            x += sx;
            // e holds the drift from the ideal line, scaled by 2 * adx; y steps once it passes
            // half a pixel, and an exact half waits. (0,0) to (4,2) gives (0,0), (1,0), (2,1),
            // (3,1), (4,2).
            e += 2 * ady;
            if (e > adx) {
                y += sy;
                e -= 2 * adx;
            }
        }
    } else {
        for (int64_t i = 0; i <= ady; ++i) {
            visit(int32_t(x), int32_t(y));
            y += sy;
            e += 2 * adx;
            if (e > ady) {
                x += sx;
                e -= 2 * ady;
            }
        }
    }
}

// The same line walked from both ends at once toward the middle: each step
// of the walk from the first end is mirrored at the other.
template <class Visit>
void bresenham_symmetric(int32_t x0, int32_t y0, int32_t x1, int32_t y1, Visit visit) {
    int64_t dx = int64_t(x1) - x0, dy = int64_t(y1) - y0;
    int32_t sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -1 : 1;
    int64_t adx = std::llabs(dx), ady = std::llabs(dy);
    int64_t major = std::max(adx, ady), minor = std::min(adx, ady);
    int64_t along = 0, across = 0, e = 0;
    // Exact halves favour the nearer end, so (0,0) to (4,2) gives the pairs (0,0)/(4,2) and
    // (1,0)/(3,2), then (2,1) alone. The one-way walk puts (3,1) where this has (3,2).
    for (int64_t i = 0; 2 * i <= major; ++i) {
        int64_t ox = adx >= ady ? along : across, oy = adx >= ady ? across : along;
        visit(int32_t(x0 + sx * ox), int32_t(y0 + sy * oy));
        // The middle pixel of an even walk is reached from both ends; the
        // first walk places it.
        if (2 * i != major) visit(int32_t(x1 - sx * ox), int32_t(y1 - sy * oy));
        ++along;
        e += 2 * minor;
        if (e > major) {
            ++across;
            e -= 2 * major;
        }
    }
}

// Clips with clip_rect when asked; false when nothing is left.
bool clip_ends(int32_t& x0, int32_t& y0, int32_t& x1, int32_t& y1, int32_t clip) {
    if (!clip) return true;
    if (clip_line(x0, y0, x1, y1)) return false;
    x0 = line_clip_out[0];
    y0 = line_clip_out[1];
    x1 = line_clip_out[2];
    y1 = line_clip_out[3];
    return true;
}

// Midpoint circle walk: visit(i, r, d_was_negative) before each update.
template <class Visit>
void circle_walk(int64_t r, Visit visit) {
    // The sign of d decides whether the radius shrinks after a step. r = 3 visits (0,3), (1,3),
    // (2,2) and stops when i passes r, one eighth of the circle; a negative r visits nothing.
    int64_t d = 3 - 2 * r;
    for (int64_t i = 0; i <= r; ++i) {
        bool negative = d < 0;
        visit(i, r, negative);
        if (negative) {
            d += 4 * i + 6;
        } else {
            d += 4 * (i - r) + 10;
            --r;
        }
    }
}

// The eight symmetric points of one step of the circle walk.
template <class Plot>
void plot_octants(int64_t cx, int64_t cy, int64_t i, int64_t radius, Plot plot) {
    plot(cx + i, cy + radius);
    plot(cx - i, cy + radius);
    plot(cx + i, cy - radius);
    plot(cx - i, cy - radius);
    plot(cx + radius, cy + i);
    plot(cx - radius, cy + i);
    plot(cx + radius, cy - i);
    plot(cx - radius, cy - i);
}

}  // namespace

void draw_hline(int32_t x0, int32_t x1, int32_t y, int32_t colour) {
    if (!back_buffer) return;  // no screen yet
    span(x0, x1, y, uint8_t(colour), false);
}

void draw_hline_halftone(int32_t x0, int32_t x1, int32_t y, int32_t colour) {
    if (!back_buffer) return;  // no screen yet
    span(x0, x1, y, uint8_t(colour), true);
}

void draw_line(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t colour, int32_t clip) {
    if (!back_buffer) return;  // no screen yet
    if (!clip_ends(x0, y0, x1, y1, clip)) return;
    uint8_t c = uint8_t(colour);
    if (y0 == y1) {
        span(x0, x1, y0, c, false);
        return;
    }
    // Both walkers depend on which end comes first when a pixel is an exact tie, so ordering by y
    // makes a sloped line look the same drawn either way.
    if (y0 > y1) {
        std::swap(x0, x1);
        std::swap(y0, y1);
    }
    // If both ends are on the screen, so is everything between them, and the per-pixel test can be
    // skipped.
    Plotter plot{c, !(on_screen(x0, y0) && on_screen(x1, y1))};
    if (x0 == x1) {
        for (int64_t y = y0; y <= y1; ++y) plot(x0, int32_t(y));
        return;
    }
    if (hires)
        bresenham(x0, y0, x1, y1, plot);
    else
        bresenham_symmetric(x0, y0, x1, y1, plot);
}

void draw_line_textured(int32_t x0, int32_t y0, int32_t x1, int32_t y1, const uint8_t* pixels,
                        int32_t clip) {
    if (!back_buffer) return;  // no screen yet
    if (!pixels) return;
    // Taken before clipping, so that a horizontal line whose ends come back reversed can be turned
    // to the caller's direction again.
    bool leftward = x1 < x0;
    if (!clip_ends(x0, y0, x1, y1, clip)) return;
    if (y0 > y1 || (y0 == y1 && (x1 < x0) != leftward)) {
        std::swap(x0, x1);
        std::swap(y0, y1);
    }
    bool guarded = !(on_screen(x0, y0) && on_screen(x1, y1));
    const uint8_t* next = pixels;
    // The one-way walk is needed here: the symmetric one alternates between the ends and would
    // hand out the bytes out of order.
    bresenham(x0, y0, x1, y1, [&](int32_t x, int32_t y) {
        // The byte is consumed even for a pixel off the screen, keeping later pixels in step with
        // the texture.
        uint8_t c = *next++;
        if (!guarded || on_screen(x, y)) row_table[y][x] = c;
    });
}

void draw_rect(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t colour, int32_t clip) {
    draw_line(x0, y0, x1, y0, colour, clip);
    draw_line(x0, y1, x1, y1, colour, clip);
    draw_line(x0, y0, x0, y1, colour, clip);
    draw_line(x1, y0, x1, y1, colour, clip);
}

void draw_corner_brackets(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t colour,
                          int32_t clip) {
    uint32_t width = uint32_t(x1) - uint32_t(x0);
    // Width 100 gives ticks of 3. With x1 left of x0 the signed shift makes t negative, so the
    // ticks still point inward.
    int32_t t = int32_t(width) >> 5;
    if (width < 32) t += 1;
    draw_line(x0, y0, x0, y1, colour, clip);
    draw_line(x1, y0, x1, y1, colour, clip);
    draw_line(x0, y0, x0 + t, y0, colour, clip);
    draw_line(x1 - t, y0, x1, y0, colour, clip);
    draw_line(x0, y1, x0 + t, y1, colour, clip);
    draw_line(x1 - t, y1, x1, y1, colour, clip);
}

void fill_rect(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t colour, int32_t clip) {
    if (!back_buffer) return;  // no screen yet
    if (y0 > y1) return;
    int64_t left = std::min(x0, x1), right = std::max(x0, x1);
    int64_t top = y0, bottom = y1;
    if (clip) {
        left = std::max<int64_t>(left, clip_rect.xmin);
        right = std::min<int64_t>(right, clip_rect.xmax);
        top = std::max<int64_t>(top, clip_rect.ymin);
        bottom = std::min<int64_t>(bottom, clip_rect.ymax);
    }
    // Bounding the rows here spares a loop over rows that span would only reject.
    top = std::max<int64_t>(top, 0);
    bottom = std::min<int64_t>(bottom, screen_height - 1);
    for (int64_t y = top; y <= bottom; ++y) span(left, right, y, uint8_t(colour), false);
}

void draw_circle(int32_t cx, int32_t cy, int32_t r, int32_t colour) {
    if (!back_buffer) return;  // no screen yet
    uint8_t c = uint8_t(colour);
    auto plot = [&](int64_t x, int64_t y) {
        if (inside_clip(x, y) && on_screen(x, y)) row_table[y][x] = c;
    };
    circle_walk(r, [&](int64_t i, int64_t radius, bool) { plot_octants(cx, cy, i, radius, plot); });
}

void fill_circle(int32_t cx, int32_t cy, int32_t r, int32_t colour) {
    if (!back_buffer) return;  // no screen yet
    uint8_t c = uint8_t(colour);
    // The flag lies above the low byte, so c loses it: 0x10F is colour 0x0F, half-tone.
    bool halftone = colour & FILL_HALFTONE;
    auto clipped_span = [&](int64_t y, int64_t half_width) {
        if (y < clip_rect.ymin || y > clip_rect.ymax) return;
        int64_t x0 = std::max<int64_t>(cx - half_width, clip_rect.xmin);
        int64_t x1 = std::min<int64_t>(cx + half_width, clip_rect.xmax);
        // span puts reversed ends in order, so an empty clipped range has to be stopped here.
        if (x0 <= x1) span(x0, x1, y, c, halftone);
    };
    circle_walk(r, [&](int64_t i, int64_t radius, bool negative) {
        clipped_span(int64_t(cy) + i, radius);
        clipped_span(int64_t(cy) - i, radius);
        // The row at distance radius is drawn only when the radius is about to shrink, since i is
        // then its widest half-width. For r = 3, rows 3 away get half-width 1. Rows drawn twice
        // are harmless, as the half-tone pattern depends only on position.
        if (!negative) {
            clipped_span(int64_t(cy) + radius, i);
            clipped_span(int64_t(cy) - radius, i);
        }
    });
}

void draw_ellipse_wide(int32_t cx, int32_t cy, int32_t r, int32_t colour) {
    if (!back_buffer) return;  // no screen yet
    uint8_t c = uint8_t(colour);
    int64_t cy2 = 2 * int64_t(cy);
    auto plot = [&](int64_t x, int64_t y2) {
        // The walk is a circle of radius 2r in doubled rows; halving them gives the height r. With
        // cy = 100 and r = 10, rows 180..220 become 90..110. The shift rounds down, so -1 stays
        // off the screen instead of becoming row 0.
        int64_t y = y2 >> 1;
        if (inside_clip(x, y) && on_screen(x, y)) row_table[y][x] = c;
    };
    circle_walk(2 * int64_t(r),
                [&](int64_t i, int64_t radius, bool) { plot_octants(cx, cy2, i, radius, plot); });
}

void fill_polygon_xy(int32_t count, int32_t colour, const int32_t* points) {
    if (count <= 0 || count > FILL_POLYGON_MAX || !points) return;
    ScreenVertex vertices[FILL_POLYGON_MAX] = {};
    ScreenVertex* ring[FILL_POLYGON_MAX + 1];
    for (int32_t i = 0; i < count; ++i) {
        // Coordinates are scaled by 16 into 16 bits, so 2047 is the largest that fits.
        vertices[i].y = int16_t(points[2 * i] * 16);
        vertices[i].x = int16_t(points[2 * i + 1] * 16);
        vertices[i].shade = 64;
        ring[i] = &vertices[i];
    }
    FaceMaterial material{0, int32_t(uint32_t(colour) << 16)};
    poly_draw(ring, count, 64, &material, 0);
}

void draw_mask32(int32_t x, int32_t y, int32_t colour, const uint32_t* mask, int32_t doubled) {
    if (!back_buffer) return;  // no screen yet
    if (!mask || x <= -32 || x >= screen_width) return;
    uint32_t columns = 0xFFFFFFFFu;
    // The early return leaves -x at 31 or less, a valid shift; x = -5 drops the five leftmost
    // bits.
    if (x < 0) columns >>= -x;
    int32_t beyond = x + 32 - screen_width;
    // On a 320-wide screen x = 300 gives beyond = 12, and the low 12 bits are cleared.
    if (beyond > 0) columns &= ~(0xFFFFFFFFu >> (32 - beyond));
    int32_t rows = int32_t(mask[0]);
    uint8_t c = uint8_t(colour);
    int32_t scale = doubled ? 2 : 1;
    for (int32_t k = 0; k < rows; ++k) {
        uint32_t bits = mask[1 + k] & columns;
        for (int32_t copy = 0; copy < scale; ++copy) {
            int64_t row = int64_t(y) + int64_t(k) * scale + copy;
            // Rows only go down, so the first one below the screen ends the mask.
            if (row >= screen_height) return;
            if (row < 0 || !bits) continue;
            uint8_t* dst = row_table[row];
            for (int32_t b = 0; b < 32; ++b) {
                if (!(bits & (0x80000000u >> b))) continue;
                for (int32_t p = 0; p < scale; ++p) {
                    int64_t px = int64_t(x) + int64_t(b) * scale + p;
                    // columns assumes single-width bits; a doubled row at x = 270 reaches 333 and
                    // is cut here.
                    if (px >= 0 && px < screen_width) dst[px] = c;
                }
            }
        }
    }
}
