// The span drawers: one horizontal run per row between the two sides of the
// edge tables. Each orders its two ends itself, and writes only the columns
// and rows of the screen.
#include <algorithm>
#include <array>
#include <cstring>

#include "core/profiler.h"
#include "core/satdiv.h"
#include "gfx2d/poly.h"
#include "gfx2d/poly_dda.h"
#include "gfx2d/ramp.h"
#include "gfx2d/screen.h"
#include "scene/texture.h"

namespace {

constexpr std::array<uint64_t, SMALL_DIVISOR_MAX + 1> make_small_reciprocals() {
    std::array<uint64_t, SMALL_DIVISOR_MAX + 1> table{};
    // ceil(2^64 / n) = floor((2^64 - 1) / n) + 1 for every n >= 2.
    for (uint64_t n = 2; n <= uint64_t(SMALL_DIVISOR_MAX); ++n) table[n] = UINT64_MAX / n + 1;
    return table;
}

}  // namespace

constinit const std::array<uint64_t, SMALL_DIVISOR_MAX + 1> small_reciprocals =
    make_small_reciprocals();

namespace {

int32_t first_row(int32_t top) {
    return std::max(top, 0);
}
int32_t final_row(int32_t bottom) {
    int32_t limit =
        std::min<int32_t>(std::min<int32_t>(screen_height, SCREEN_MAX_HEIGHT), EDGE_ROWS);
    return std::min(bottom, limit - 1);
}

// The two ends of a shaded span on row y, left end first, each with its
// shade.
struct ShadedSpan {
    int32_t left, right, shade_left, shade_right;
};

ShadedSpan shaded_span(int32_t y) {
    ShadedSpan s{edge_tables[EDGE_A_X][y], edge_tables[EDGE_B_X][y], edge_tables[EDGE_A_SHADE][y],
                 edge_tables[EDGE_B_SHADE][y]};
    if (s.left > s.right) {
        std::swap(s.left, s.right);
        std::swap(s.shade_left, s.shade_right);
    }
    return s;
}

// One end of a textured span.
struct TexEnd {
    int32_t x;  // whole pixels
    int32_t inv_depth, u_over_depth, v_over_depth;
    int32_t brightness;  // 0..127
};

TexEnd tex_end(int side, int32_t y) {
    const int b = side ? EDGE_B_X : EDGE_A_X;
    TexEnd e;
    e.x = edge_tables[b][y] >> 4;
    e.inv_depth = edge_tables[b + 1][y];
    e.u_over_depth = edge_tables[b + 2][y];
    e.v_over_depth = edge_tables[b + 3][y];
    int32_t level = std::max(edge_tables[b + 4][y], edge_tables[b + 5][y]);
    e.brightness = std::clamp(level, 0, 127);
    return e;
}

// One row's textured span: its ends left first, its length in pixels and
// its brightness (8.8) at the left end with the step per pixel.
struct TexSpan {
    TexEnd left, right;
    int32_t length;
    int32_t brightness, brightness_step;
};

// False when the row's span lies wholly off the screen.
bool tex_span(int32_t y, TexSpan& span) {
    span.left = tex_end(0, y);
    span.right = tex_end(1, y);
    if (span.left.x > span.right.x) std::swap(span.left, span.right);
    if (span.left.x >= screen_width || span.right.x < 0) return false;
    span.length = span.right.x - span.left.x + 1;
    span.brightness = span.left.brightness * 128;
    span.brightness_step =
        int32_t(div_small((span.right.brightness - span.left.brightness) * 128, span.length));
    return true;
}

// The constants of one run of texels: linear from (u0, v0) over n pixels
// toward (u1, v1), 16.16 accumulators.
struct TexRun {
    int64_t u, v, du, dv;
};

TexRun tex_run(uint32_t u0, uint32_t v0, uint32_t u1, uint32_t v1, int32_t n) {
    TexRun r;
    r.u = int64_t(u0) << 16;
    r.v = int64_t(v0) << 16;
    r.du = div_small((int64_t(u1) - int64_t(u0)) * 65536, n);
    r.dv = div_small((int64_t(v1) - int64_t(v0)) * 65536, n);
    return r;
}

// n pixels from column x of row dst; skip leading pixels left of the screen
// and stop at its right edge. brightness is 8.8 (high byte the shade row).
// The 64 x 64 tile has its mask and shift built in.
template <bool Opaque, bool Tile64 = false>
inline __attribute__((always_inline)) void draw_texels(uint8_t* dst, int32_t x, int32_t n,
                                                       TexRun run, int32_t& brightness,
                                                       int32_t brightness_step,
                                                       const uint8_t* texels, uint64_t mask,
                                                       int32_t shift) {
    if constexpr (Tile64) {
        mask = 4095;
        shift = 6;
    }
    int32_t width = screen_width;
    int32_t skip = x < 0 ? std::min(-x, n) : 0;
    int32_t end = std::min(n, width - x);  // pixels before the right edge
    if (skip > 0) {
        run.u += run.du * skip;
        run.v += run.dv * skip;
    }
    int32_t b = brightness + brightness_step * skip;
    for (int32_t i = skip; i < end; ++i) {
        uint64_t address = ((uint64_t(run.v >> 16) << shift) + uint64_t(run.u >> 16)) & mask;
        uint8_t texel = texels[address];
        if (Opaque || texel) dst[x + i] = shade_table[b >> 8][texel];
        run.u += run.du;
        run.v += run.dv;
        b += brightness_step;
    }
    brightness += brightness_step * n;
}

// The perspective pieces of one subdivided span, left to right.
struct PieceEnd {
    int32_t x;
    int64_t inv_depth, u_over_depth, v_over_depth;
};

// A piece end with its texel position, worked out once and shared by the two
// pieces that meet there.
struct PieceTexel {
    PieceEnd end;
    bool known;
    uint32_t u, v;

    void need() {
        if (known) return;
        u = div_u32(uint32_t(end.u_over_depth), uint32_t(end.inv_depth));
        v = div_u32(uint32_t(end.v_over_depth), uint32_t(end.inv_depth));
        known = true;
    }
};

// The span from a to b is halved at the mean of its ends until each piece is
// shorter than 64 pixels (2048 where the depth does not change), and each
// piece is drawn linearly between its exact ends: the halving in the same
// order as a recursion would, left half first, on an explicit stack.
void draw_pieces(uint8_t* dst, const PieceEnd& a, const PieceEnd& b, int32_t& brightness,
                 int32_t brightness_step, const uint8_t* texels) {
    PieceTexel stack[40];  // each level halves a span of at most 2^16 pixels
    int depth = 0;
    stack[depth++] = PieceTexel{b, false, 0, 0};
    PieceTexel left{a, false, 0, 0};
    int32_t width = screen_width;
    while (depth > 0) {
        PieceTexel& right = stack[depth - 1];
        int32_t n = right.end.x - left.end.x;
        if (n <= 0) {
            left = right;
            --depth;
            continue;
        }
        int32_t limit = left.end.inv_depth == right.end.inv_depth ? 2048 : 64;
        if (n >= limit && depth < 40) {
            PieceTexel m{{}, false, 0, 0};
            m.end.x = (left.end.x + right.end.x) >> 1;
            m.end.inv_depth = (left.end.inv_depth + right.end.inv_depth) / 2;
            m.end.u_over_depth = (left.end.u_over_depth + right.end.u_over_depth) / 2;
            m.end.v_over_depth = (left.end.v_over_depth + right.end.v_over_depth) / 2;
            stack[depth++] = m;
            continue;
        }
        if (left.end.x >= width || right.end.x <= 0) {
            brightness += brightness_step * n;
        } else {
            left.need();
            right.need();
            TexRun run = tex_run(left.u, left.v, right.u, right.v, n);
            draw_texels<true, true>(dst, left.end.x, n, run, brightness, brightness_step, texels,
                                    4095, 6);
        }
        left = right;
        --depth;
    }
}

// A run of per-pixel values between the two ends of a fade span.
uint8_t fade_run[4096 + 16];

}  // namespace

void fill_span_flat(int32_t top, int32_t bottom, int32_t colour, const int32_t* side_a_x,
                    const int32_t* side_b_x, uint8_t* const* rows) {
    int32_t width = screen_width;
    uint8_t c = uint8_t(colour);
    for (int32_t y = first_row(top), last = final_row(bottom); y <= last; ++y) {
        int32_t l = side_a_x[y], r = side_b_x[y];
        if (l > r) std::swap(l, r);
        l = std::max(l, 0);
        r = std::min(r, width - 1);
        if (l <= r) std::memset(rows[y] + l, c, size_t(r - l + 1));
    }
}

void fill_edge_spans(int32_t top, int32_t bottom, const uint8_t* column_base) {
    int32_t width = screen_width;
    for (int32_t y = first_row(top), last = final_row(bottom); y <= last; ++y) {
        auto [l, r, sl, sr] = shaded_span(y);
        int32_t n = r - l + 1;
        int32_t first = std::max(l, 0), final = std::min(r, width - 1);
        if (first > final || n > 65536) continue;  // no span of 12.4 columns is wider
        sl = std::clamp(sl, 0, 63);
        sr = std::clamp(sr, 0, 63);
        uint8_t* dst = row_table[y];
        if (sl == sr) {
            std::memset(dst + first, column_base[sl * 256], size_t(final - first + 1));
            continue;
        }
        int32_t steps = n - 1;
        if (steps >= 1 && 2 * steps <= SMALL_DIVISOR_MAX) {
            // The stepper's shades in closed form, sl + round(i (sr - sl) /
            // (n - 1)), each pixel alone, so none waits on the carry of the
            // one before.
            int32_t d = sr - sl;
            uint64_t twice = uint64_t(d < 0 ? -d : d) * 2;
            int32_t negate = d < 0 ? -1 : 0;
            uint64_t numerator = twice * uint64_t(first - l) + uint64_t(steps);
            uint64_t reciprocal = small_reciprocals[size_t(2 * steps)];
            for (int32_t x = first; x <= final; ++x) {
                auto q = int32_t(times_reciprocal(numerator, reciprocal));
                dst[x] = column_base[(sl + ((q ^ negate) - negate)) * 256];
                numerator += twice;
            }
            continue;
        }
        ShortLineStepper shade;  // shades 0..63 over at most 4096 pixels
        shade.start(sl, sr, n, first - l);
        for (int32_t x = first; x <= final; ++x) {
            dst[x] = column_base[shade.get() * 256];
            shade.step();
        }
    }
}

void fade_spans(int32_t top, int32_t bottom, int32_t ramp, int32_t mask, int32_t& noise,
                int32_t level) {
    if (ramp < 0 || ramp >= RAMP_COUNT) return;
    const uint8_t* colours = ramp_table[ramp];
    int32_t width = screen_width;
    if (noise < 0 || noise > 96) noise = 0;
    for (int32_t y = first_row(top), last = final_row(bottom); y <= last; ++y) {
        auto [l, r, sl, sr] = shaded_span(y);
        int32_t n = r - l + 1;
        if (n > int32_t(sizeof fade_run)) continue;  // wider than any screen
        // The run is signed (the level pushes it below zero); the byte ramp
        // is built on values biased by 128 so it interpolates in that order.
        int32_t a = std::clamp((sl & 0xFF) / 2 - level, -128, 127);
        int32_t b = std::clamp((sr & 0xFF) / 2 - level, -128, 127);
        ramp_bytes(fade_run, uint8_t(a + 128), uint8_t(b + 128), n);
        uint8_t* dst = row_table[y];
        // The position in a local: the pixel stores could otherwise alias it
        // and force it through memory at every pixel.
        int32_t at = noise;
        for (int32_t i = 0; i < n; ++i) {
            at = at == 0 ? 96 : at - 1;
            int32_t sum = int32_t(fade_run[i]) - 128 + ((noise_table[at] & 0xFF) & mask);
            int32_t x = l + i;
            if (sum < 0 || x < 0 || x >= width) continue;
            dst[x] = colours[std::min(sum, RAMP_LENGTH - 1)];
        }
        noise = at;
    }
}

void tmap_spans(int32_t top, int32_t bottom, const Texture* texture, uint8_t* const* rows) {
    if (!texture || !texture->rows || !texture->rows[0] || !rows) return;
    int16_t saved_stage = render_stage;
    render_stage = RENDER_STAGE_TMAP;
    const uint8_t* texels = texture->rows[0];
    uint64_t mask = texture->size_mask;
    int32_t shift = std::clamp(texture->width_log2, 0, 31);
    bool opaque = texture->flags & TEXTURE_OPAQUE;
    for (int32_t y = first_row(top), last = final_row(bottom); y <= last; ++y) {
        TexSpan span;
        if (!tex_span(y, span)) continue;
        const TexEnd &a = span.left, &b = span.right;
        int32_t n = span.length, brightness = span.brightness;
        int32_t brightness_step = span.brightness_step;
        // Perspective is exact at both ends of the span, linear between.
        TexRun run = tex_run(div_u32(uint32_t(a.u_over_depth), uint32_t(a.inv_depth)),
                             div_u32(uint32_t(a.v_over_depth), uint32_t(a.inv_depth)),
                             div_u32(uint32_t(b.u_over_depth), uint32_t(b.inv_depth)),
                             div_u32(uint32_t(b.v_over_depth), uint32_t(b.inv_depth)), n);
        if (opaque)
            draw_texels<true>(rows[y], a.x, n, run, brightness, brightness_step, texels, mask,
                              shift);
        else
            draw_texels<false>(rows[y], a.x, n, run, brightness, brightness_step, texels, mask,
                               shift);
    }
    render_stage = saved_stage;
}

void tmap_spans_alt(int32_t top, int32_t bottom, const Texture* texture, uint8_t* const* rows) {
    if (!texture || !texture->rows || !texture->rows[0] || !rows) return;
    // The subdivided drawer addresses a 64 x 64 tile; anything else takes
    // the plain one rather than reading past its pixels.
    if (texture->width != 64 || texture->height != 64) {
        tmap_spans(top, bottom, texture, rows);
        return;
    }
    int16_t saved_stage = render_stage;
    render_stage = RENDER_STAGE_TMAP;
    const uint8_t* texels = texture->rows[0];
    for (int32_t y = first_row(top), last = final_row(bottom); y <= last; ++y) {
        TexSpan span;
        if (!tex_span(y, span)) continue;
        const TexEnd &a = span.left, &b = span.right;
        int32_t brightness = span.brightness;
        int32_t brightness_step = span.brightness_step;
        PieceEnd left{a.x, a.inv_depth, a.u_over_depth, a.v_over_depth};
        PieceEnd right{b.x + 1, b.inv_depth, b.u_over_depth, b.v_over_depth};
        draw_pieces(rows[y], left, right, brightness, brightness_step, texels);
    }
    render_stage = saved_stage;
}
