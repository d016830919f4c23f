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
#include "gfx2d/texture.h"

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

// Made from its own copy of the small table: a constinit variable is not a
// constant expression, so reading small_reciprocals here would not build
// with every compiler.
constinit const std::array<uint64_t, SMALL_DIVISOR_MAX + 1> narrow_reciprocals = [] {
    const std::array<uint64_t, SMALL_DIVISOR_MAX + 1> small = make_small_reciprocals();
    std::array<uint64_t, SMALL_DIVISOR_MAX + 1> table{};
    table[1] = uint64_t{1} << NARROW_SHIFT;
    for (size_t n = 2; n < table.size(); ++n) table[n] = narrow_reciprocal(small[n]);
    return table;
}();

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

// One row's textured span: its ends left first, its length in pixels and
// its brightness (8.8) at the left end with the step per pixel. The right
// end's values are the edge-table entries of its side.
struct TexSpan {
    int32_t left_x, right_x;        // whole pixels
    int32_t left_side, right_side;  // EDGE_A_X or EDGE_B_X
    int32_t length;
    int32_t brightness, brightness_step;
};

inline __attribute__((always_inline)) int32_t end_brightness(int side, int32_t y) {
    int32_t level = std::max(edge_tables[side + 4][y], edge_tables[side + 5][y]);
    return std::clamp(level, 0, 127);
}

// False when the row's span lies wholly off the screen.
inline __attribute__((always_inline)) bool tex_span(int32_t y, TexSpan& span) {
    int32_t a = edge_tables[EDGE_A_X][y] >> 4, b = edge_tables[EDGE_B_X][y] >> 4;
    bool swap = a > b;
    span.left_x = swap ? b : a;
    span.right_x = swap ? a : b;
    span.left_side = swap ? EDGE_B_X : EDGE_A_X;
    span.right_side = swap ? EDGE_A_X : EDGE_B_X;
    if (span.left_x >= screen_width || span.right_x < 0) return false;
    span.length = span.right_x - span.left_x + 1;
    int32_t left = end_brightness(span.left_side, y);
    int32_t right = end_brightness(span.right_side, y);
    span.brightness = left * 128;
    // |right - left| x 128 is below 2^14.
    span.brightness_step =
        int32_t(span.length <= SMALL_DIVISOR_MAX
                    ? div_narrow_signed((right - left) * 128, narrow_reciprocals[span.length])
                    : div_small((right - left) * 128, span.length));
    return true;
}

// floor(a / b) as div_u32 gives it, the small divisors through the table
// of exact reciprocals (a is below 2^32, inside the table's range).
inline uint32_t texel_div(uint32_t a, uint32_t b) {
    if (b - 2 <= uint32_t(SMALL_DIVISOR_MAX - 2))
        return uint32_t(div_small_unsigned(a, int32_t(b)));
    return div_u32(a, b);
}

// The step of a run of n >= 1 pixels from texel t0 to t1, 16.16: the
// quotient truncated toward zero (|t1 - t0| x 65536 is below 2^48, inside
// the reciprocals' range).
inline int64_t texel_step(uint32_t t0, uint32_t t1, int32_t n) {
    return div_small((int64_t(t1) - int64_t(t0)) * 65536, n);
}

// texel_step for both texel axes; texel distances below 512 make step
// numerators below 2^25, which one 64-bit product divides.
inline __attribute__((always_inline)) void texel_steps(uint32_t u0, uint32_t v0, uint32_t u1,
                                                       uint32_t v1, int32_t n, int64_t& du,
                                                       int64_t& dv) {
    int64_t su = int64_t(u1) - int64_t(u0), sv = int64_t(v1) - int64_t(v0);
    if (n <= SMALL_DIVISOR_MAX && uint64_t(su + 511) <= 1022 && uint64_t(sv + 511) <= 1022) {
        uint64_t reciprocal = narrow_reciprocals[size_t(n)];
        du = div_narrow_signed(su * 65536, reciprocal);
        dv = div_narrow_signed(sv * 65536, reciprocal);
    } else {
        du = texel_step(u0, u1, n);
        dv = texel_step(v0, v1, n);
    }
}

// The texels at the two ends of a run of n pixels, from their depth and
// depth-divided texel values, and the steps from the first to the last.
struct RunTexels {
    uint32_t u0, v0;
    int64_t du, dv;
};

// The reciprocal of an end's depth where its divisions take one 64-bit
// product: a small divisor with both numerators below 2^26, or 65536 (the
// depth of every vertex of an uncorrected face), which is exactly x 2^23
// over 2^39 for any 32-bit numerator.
inline __attribute__((always_inline)) bool narrow_end(uint32_t d, uint32_t uz, uint32_t vz,
                                                      uint64_t& reciprocal) {
    constexpr uint32_t UNCORRECTED = 65536;
    reciprocal = d == UNCORRECTED ? uint64_t{1} << (NARROW_SHIFT - 16)
                                  : narrow_reciprocals[std::min<uint32_t>(d, SMALL_DIVISOR_MAX)];
    return d == UNCORRECTED ||
           (d - 2 <= uint32_t(SMALL_DIVISOR_MAX - 2) && (uz | vz) < NARROW_NUMERATOR_LIMIT);
}

inline __attribute__((always_inline)) RunTexels run_texels(uint32_t d0, uint32_t uz0, uint32_t vz0,
                                                           uint32_t d1, uint32_t uz1, uint32_t vz1,
                                                           int32_t n) {
    RunTexels t;
    uint32_t u1, v1;
    uint64_t r0, r1;
    if (narrow_end(d0, uz0, vz0, r0) & narrow_end(d1, uz1, vz1, r1)) {
        t.u0 = uint32_t((uz0 * r0) >> NARROW_SHIFT);
        t.v0 = uint32_t((vz0 * r0) >> NARROW_SHIFT);
        u1 = uint32_t((uz1 * r1) >> NARROW_SHIFT);
        v1 = uint32_t((vz1 * r1) >> NARROW_SHIFT);
    } else {
        t.u0 = texel_div(uz0, d0);
        t.v0 = texel_div(vz0, d0);
        u1 = texel_div(uz1, d1);
        v1 = texel_div(vz1, d1);
    }
    texel_steps(t.u0, t.v0, u1, v1, n, t.du, t.dv);
    return t;
}

// A mask below 2^16 takes only bits 16..31 of the 16.16 accumulators into
// the address, and those bits of a 32-bit sum are the 64-bit sum's, so such
// runs step 32-bit values that wrap freely.
constexpr uint32_t NARROW_MASK_MAX = 0xFFFF;
// Up to this mask (the planet's 512 x 256 map) a run whose accumulators
// stay within 32 bits takes the same lanes.
constexpr uint32_t WIDE_MASK_MAX = 0xFFFFFF;

using Lanes = uint32_t __attribute__((vector_size(16)));  // four 32-bit lanes
using Pairs = uint64_t __attribute__((vector_size(16)));  // the same as two 64-bit lanes

// The m pixels of a run from out[0], pixel i at u + i du, v + i dv and
// brightness b + i step (8.8; within a span it stays in 0..127 x 128, so
// the shade row's offset is b & 0xFF00). Four pixels a turn: their texel
// addresses and shade rows side by side in lanes, then the lookups. The
// last four end on the run's last pixel and may go over pixels already
// drawn, with the same values, so a run has one loop whatever its length.
// Wide: the address may reach 2^24 (the mask's bits 16..23 then share the
// lane with the shade row above them).
template <bool Opaque, int32_t Shift, uint32_t Mask, bool Wide = false>
inline __attribute__((always_inline)) void narrow_run(uint8_t* out, int32_t m, uint32_t u,
                                                      uint32_t v, uint32_t du, uint32_t dv,
                                                      int32_t b, int32_t step,
                                                      const uint8_t* texels, int32_t shift,
                                                      uint32_t mask) {
    if constexpr (Mask != 0) {
        shift = Shift;
        mask = Mask;
    }
    const uint8_t* shades = &shade_table[0][0];
    auto db = uint32_t(step);
    if (m < 4) {
        // One to three pixels without a loop: the later ones repeat the last.
        auto pixel = [&](int32_t i) {
            uint32_t ui = u + du * uint32_t(i), vi = v + dv * uint32_t(i);
            uint8_t texel = texels[(((vi >> 16) << shift) + (ui >> 16)) & mask];
            if (Opaque || texel)
                out[i] = shades[((uint32_t(b) + db * uint32_t(i)) & 0xFF00u) + texel];
        };
        pixel(0);
        pixel(std::min(1, m - 1));
        pixel(std::min(2, m - 1));
        return;
    }
    // Each lane's offset from the first pixel of a turn.
    const Lanes u_lanes{0, du, du + du, du + du + du};
    const Lanes v_lanes{0, dv, dv + dv, dv + dv + dv};
    const Lanes b_lanes{0, db, db + db, db + db + db};
    auto group = [&](Lanes us, Lanes vs, Lanes bs, int32_t g) {
        // Address (below 2^16, or 2^24 when wide) and shade row side by side
        // in one lane, and
        // the lanes taken out two at a time: fewer moves out of the vector
        // than a value at a time.
        Lanes packed = ((((vs >> 16) << shift) + (us >> 16)) & mask) | ((bs & 0xFF00u) << 16);
        Pairs pairs = Pairs(packed);
#pragma GCC unroll 4
        for (int j = 0; j < 4; ++j) {
            auto lane = uint32_t(pairs[j / 2] >> (32 * (j % 2)));
            uint8_t texel = texels[lane & (Wide ? 0xFFFFFFu : 0xFFFFu)];
            if (Opaque || texel)
                out[g + j] = shades[(Wide ? (lane >> 16) & 0xFF00u : lane >> 16) + texel];
        }
    };
    Lanes us = u_lanes + u, vs = v_lanes + v, bs = b_lanes + uint32_t(b);
    int32_t g = 0;
    // Two turns a loop: fewer loop steps, more lookups under way at once.
    for (; g < m - 8; g += 8) {
        group(us, vs, bs, g);
        group(us + du * 4, vs + dv * 4, bs + db * 4, g + 4);
        us += du * 8;
        vs += dv * 8;
        bs += db * 8;
    }
    for (; g < m - 4; g += 4) {
        group(us, vs, bs, g);
        us += du * 4;
        vs += dv * 4;
        bs += db * 4;
    }
    auto last = uint32_t(m - 4);
    group(u_lanes + (u + du * last), v_lanes + (v + dv * last), b_lanes + (uint32_t(b) + db * last),
          m - 4);
}

// n pixels from column x of row dst, the run's texel at its left end (u0,
// v0) and its steps du, dv (16.16); skip leading pixels left of the screen
// and stop at its right edge. brightness is 8.8 at the run's left end. The
// 64 x 64 tile has its mask and shift built in.
template <bool Opaque, bool Tile64 = false>
inline __attribute__((always_inline)) void draw_texels(uint8_t* dst, int32_t x, int32_t n,
                                                       uint32_t u0, uint32_t v0, int64_t du,
                                                       int64_t dv, int32_t brightness,
                                                       int32_t brightness_step,
                                                       const uint8_t* texels, uint32_t mask,
                                                       int32_t shift) {
    int32_t width = screen_width;
    int32_t skip = x < 0 ? std::min(-x, n) : 0;
    int32_t end = std::min(n, width - x);  // pixels before the right edge
    if (skip >= end) return;
    int32_t b = brightness + brightness_step * skip;
    if (!Tile64 && mask > NARROW_MASK_MAX) {
        const uint8_t* shades = &shade_table[0][0];
        int64_t u = (int64_t(u0) << 16) + du * skip, v = (int64_t(v0) << 16) + dv * skip;
        if (mask <= WIDE_MASK_MAX) {
            // Both accumulators in 0..2^32 - 1 from the first pixel to the
            // last (they change linearly, so the ends tell) are their 32-bit
            // values: the 32-bit lanes then give the same addresses.
            auto fits = [](int64_t a) { return a >= 0 && a <= int64_t(UINT32_MAX); };
            const int32_t count = end - skip;
            if (fits(u) && fits(v) && fits(u + du * (count - 1)) && fits(v + dv * (count - 1))) {
                narrow_run<Opaque, 0, 0, true>(dst + x + skip, count, uint32_t(u), uint32_t(v),
                                               uint32_t(du), uint32_t(dv), b, brightness_step,
                                               texels, shift, mask);
                return;
            }
        }
        for (int32_t i = skip; i < end; ++i) {
            uint64_t address = ((uint64_t(v >> 16) << shift) + uint64_t(u >> 16)) & mask;
            uint8_t texel = texels[address];
            if (Opaque || texel) dst[x + i] = shades[(b & 0xFF00) + texel];
            u += du;
            v += dv;
            b += brightness_step;
        }
        return;
    }
    uint32_t u = (u0 << 16) + uint32_t(du) * uint32_t(skip);
    uint32_t v = (v0 << 16) + uint32_t(dv) * uint32_t(skip);
    if constexpr (Tile64)
        narrow_run<Opaque, 6, 4095>(dst + x + skip, end - skip, u, v, uint32_t(du), uint32_t(dv), b,
                                    brightness_step, texels, 6, 4095);
    else
        narrow_run<Opaque, 0, 0>(dst + x + skip, end - skip, u, v, uint32_t(du), uint32_t(dv), b,
                                 brightness_step, texels, shift, mask);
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
        auto d = uint32_t(end.inv_depth);
        auto uz = uint32_t(end.u_over_depth), vz = uint32_t(end.v_over_depth);
        if (d - 2 <= uint32_t(SMALL_DIVISOR_MAX - 2)) {
            uint64_t reciprocal = small_reciprocals[d];
            if ((uz | vz) < NARROW_NUMERATOR_LIMIT) {
                reciprocal = narrow_reciprocal(reciprocal);
                u = uint32_t((uz * reciprocal) >> NARROW_SHIFT);
                v = uint32_t((vz * reciprocal) >> NARROW_SHIFT);
            } else {
                u = uint32_t(times_reciprocal(uz, reciprocal));
                v = uint32_t(times_reciprocal(vz, reciprocal));
            }
        } else {
            u = div_u32(uz, d);
            v = div_u32(vz, d);
        }
        known = true;
    }
};

// The span from a to b is halved at the mean of its ends until each piece is
// shorter than 64 pixels (2048 where the depth does not change), and each
// piece is drawn linearly between its exact ends: the halving in the same
// order as a recursion would, left half first, on an explicit stack.
// brightness is the span's at a; each pixel's is brightness plus its
// distance from a times the step.
__attribute__((noinline)) void draw_pieces(uint8_t* dst, const PieceEnd& a, const PieceEnd& b,
                                           int32_t brightness, int32_t brightness_step,
                                           const uint8_t* texels) {
    int32_t width = screen_width;
    PieceTexel stack[40];  // each level halves a span of at most 2^16 pixels
    int depth = 0;
    stack[depth++] = PieceTexel{b, false, 0, 0};
    PieceTexel left{a, false, 0, 0};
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
        if (left.end.x < width && right.end.x > 0) {
            left.need();
            right.need();
            int64_t du, dv;
            texel_steps(left.u, left.v, right.u, right.v, n, du, dv);
            draw_texels<true, true>(dst, left.end.x, n, left.u, left.v, du, dv,
                                    brightness + brightness_step * (left.end.x - a.x),
                                    brightness_step, texels, 4095, 6);
        }
        left = right;
        --depth;
    }
}

// ---- Textured rows four at a time ----
// The set-up of a textured row (its ends, brightness and texel steps) is a
// handful of divisions. Four rows side by side in vector lanes take them as
// double products with biased reciprocals (exact below 2^39). Lanes whose
// values lie outside that (a depth below 2, texel distances of 2^15 or
// more, spans of more than one piece) take the row-by-row set-up.

using Words = int32_t __attribute__((vector_size(16)));   // four 32-bit lanes
using Doubles = double __attribute__((vector_size(16)));  // two doubles
using WordPair = int32_t __attribute__((vector_size(8)));

struct RowSetups {
    Words left, length, brightness, brightness_step, du, dv;
    Words u, v;           // whole texels, below 2^31
    Words visible, fast;  // all ones or zero per lane
};

inline __attribute__((always_inline)) Words load_words(const int32_t* p) {
    Words w;
    std::memcpy(&w, p, sizeof w);
    return w;
}

inline __attribute__((always_inline)) Words pick(Words mask, Words a, Words b) {
    return (a & mask) | (b & ~mask);
}

// Lanes 0, 1 (half 0) or 2, 3 (half 1), read as unsigned.
template <int Half>
inline __attribute__((always_inline)) Doubles unsigned_doubles(Words w) {
    auto biased = __builtin_shufflevector(w, w, 2 * Half, 2 * Half + 1) ^ INT32_MIN;
    return __builtin_convertvector(biased, Doubles) + 2147483648.0;
}

template <int Half>
inline __attribute__((always_inline)) Doubles signed_doubles(Words w) {
    return __builtin_convertvector(__builtin_shufflevector(w, w, 2 * Half, 2 * Half + 1), Doubles);
}

// floor(x / d) per lane from the halves' x and biased reciprocals; every
// quotient below 2^31.
inline __attribute__((always_inline)) Words quotients(Doubles x0, Doubles r0, Doubles x1,
                                                      Doubles r1) {
    return __builtin_shufflevector(__builtin_convertvector(x0 * r0, WordPair),
                                   __builtin_convertvector(x1 * r1, WordPair), 0, 1, 2, 3);
}

// x / n truncated toward zero, |x| below 2^31.
inline __attribute__((always_inline)) Words signed_quotients(Words x, Doubles r0, Doubles r1) {
    Words negate = x >> 31;
    Words magnitude = (x ^ negate) - negate;
    Words q = quotients(signed_doubles<0>(magnitude), r0, signed_doubles<1>(magnitude), r1);
    return (q ^ negate) - negate;
}

// Rows y .. y + 3 (all inside the edge tables). A lane is fast when one
// run, no longer than its piece limit, covers its span: shorter than
// same_limit where both ends have one depth, else than other_limit.
inline __attribute__((always_inline)) RowSetups row_setups(int32_t y, int32_t width,
                                                           int32_t same_limit,
                                                           int32_t other_limit) {
    auto at = [y](int table) { return load_words(&edge_tables[table][y]); };
    RowSetups s;
    Words a = at(EDGE_A_X) >> 4, b = at(EDGE_B_X) >> 4;
    Words a_left = a <= b;
    s.left = pick(a_left, a, b);
    Words right = pick(a_left, b, a);
    s.visible = (s.left < width) & (right >= 0);
    s.length = right - s.left + 1;
    auto end = [&](int value, bool left_end) {
        Words from_a = at(EDGE_A_X + value), from_b = at(EDGE_B_X + value);
        return left_end ? pick(a_left, from_a, from_b) : pick(a_left, from_b, from_a);
    };
    auto brightness = [&](bool left_end) {
        Words shade = end(4, left_end), glow = end(5, left_end);
        Words level = pick(shade > glow, shade, glow);
        level = pick(level < 0, Words{} + 0, level);
        return pick(level > 127, Words{} + 127, level);
    };
    Words bl = brightness(true), br = brightness(false);
    s.brightness = bl * 128;
    Words dl = end(1, true), dr = end(1, false);
    Words limit = pick(dl == dr, Words{} + same_limit, Words{} + other_limit);
    Words depths_ok = (dl >= 2) & (dr >= 2);
    dl = pick(depths_ok, dl, Words{} + 2);
    dr = pick(depths_ok, dr, Words{} + 2);
    Doubles rl0 = biased_reciprocal(signed_doubles<0>(dl));
    Doubles rl1 = biased_reciprocal(signed_doubles<1>(dl));
    Doubles rr0 = biased_reciprocal(signed_doubles<0>(dr));
    Doubles rr1 = biased_reciprocal(signed_doubles<1>(dr));
    auto texels = [&](Words z, Doubles r0, Doubles r1) {
        return quotients(unsigned_doubles<0>(z), r0, unsigned_doubles<1>(z), r1);
    };
    s.u = texels(end(2, true), rl0, rl1);
    s.v = texels(end(3, true), rl0, rl1);
    Words su = texels(end(2, false), rr0, rr1) - s.u;
    Words sv = texels(end(3, false), rr0, rr1) - s.v;
    // Distances below 2^15 keep the step numerators below 2^31.
    Words near = (su > -32768) & (su < 32768) & (sv > -32768) & (sv < 32768);
    su = pick(near, su, Words{});
    sv = pick(near, sv, Words{});
    Doubles rn0 = biased_reciprocal(signed_doubles<0>(s.length));
    Doubles rn1 = biased_reciprocal(signed_doubles<1>(s.length));
    s.du = signed_quotients(su * 65536, rn0, rn1);
    s.dv = signed_quotients(sv * 65536, rn0, rn1);
    s.brightness_step = signed_quotients((br - bl) * 128, rn0, rn1);
    s.fast = depths_ok & near & (s.length < limit);
    return s;
}

// Every visible row of top..bottom: fast(y, setups, lane) for the rows the
// lanes set up, slow(y) for the rest.
template <class Fast, class Slow>
inline __attribute__((always_inline)) void texture_rows(int32_t top, int32_t bottom,
                                                        int32_t same_limit, int32_t other_limit,
                                                        Fast fast, Slow slow) {
    int32_t width = screen_width;
    int32_t y = first_row(top), last = final_row(bottom);
    for (; y + 3 <= last && y + 3 < EDGE_ROWS; y += 4) {
        RowSetups s = row_setups(y, width, same_limit, other_limit);
        for (int k = 0; k < 4; ++k) {
            if (!s.visible[k]) continue;
            if (s.fast[k])
                fast(y + k, s, k);
            else
                slow(y + k);
        }
    }
    for (; y <= last; ++y) slow(y);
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
            // Shades of 0..63 over at most 4096 pixels: numerators below 2^19.
            uint64_t numerator = twice * uint64_t(first - l) + uint64_t(steps);
            uint64_t reciprocal = narrow_reciprocal(small_reciprocals[size_t(2 * steps)]);
            for (int32_t x = first; x <= final; ++x) {
                auto q = int32_t((numerator * reciprocal) >> NARROW_SHIFT);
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
    uint32_t mask = texture->size_mask;
    int32_t shift = std::clamp(texture->width_log2, 0, 31);
    bool opaque = texture->flags & TEXTURE_OPAQUE;
    auto draw = [&](int32_t y, int32_t left, int32_t n, uint32_t u0, uint32_t v0, int64_t du,
                    int64_t dv, int32_t brightness, int32_t brightness_step) {
        if (opaque)
            draw_texels<true>(rows[y], left, n, u0, v0, du, dv, brightness, brightness_step, texels,
                              mask, shift);
        else
            draw_texels<false>(rows[y], left, n, u0, v0, du, dv, brightness, brightness_step,
                               texels, mask, shift);
    };
    auto fast = [&](int32_t y, const RowSetups& s, int k) {
        draw(y, s.left[k], s.length[k], uint32_t(s.u[k]), uint32_t(s.v[k]), s.du[k], s.dv[k],
             s.brightness[k], s.brightness_step[k]);
    };
    auto slow = [&](int32_t y) {
        TexSpan span;
        if (!tex_span(y, span)) return;
        int32_t a = span.left_side, b = span.right_side, n = span.length;
        // Perspective is exact at both ends of the span, linear between.
        RunTexels t =
            run_texels(uint32_t(edge_tables[a + 1][y]), uint32_t(edge_tables[a + 2][y]),
                       uint32_t(edge_tables[a + 3][y]), uint32_t(edge_tables[b + 1][y]),
                       uint32_t(edge_tables[b + 2][y]), uint32_t(edge_tables[b + 3][y]), n);
        draw(y, span.left_x, n, t.u0, t.v0, t.du, t.dv, span.brightness, span.brightness_step);
    };
    // One run per span, however long.
    texture_rows(top, bottom, INT32_MAX, INT32_MAX, fast, slow);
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
    auto fast = [&](int32_t y, const RowSetups& s, int k) {
        draw_texels<true, true>(rows[y], s.left[k], s.length[k], uint32_t(s.u[k]), uint32_t(s.v[k]),
                                s.du[k], s.dv[k], s.brightness[k], s.brightness_step[k], texels,
                                4095, 6);
    };
    auto slow = [&](int32_t y) {
        TexSpan span;
        if (!tex_span(y, span)) return;
        int32_t a = span.left_side, b = span.right_side;
        int32_t a_depth = edge_tables[a + 1][y], b_depth = edge_tables[b + 1][y];
        int32_t n = span.length;
        if (n < (a_depth == b_depth ? 2048 : 64)) {
            RunTexels t =
                run_texels(uint32_t(a_depth), uint32_t(edge_tables[a + 2][y]),
                           uint32_t(edge_tables[a + 3][y]), uint32_t(b_depth),
                           uint32_t(edge_tables[b + 2][y]), uint32_t(edge_tables[b + 3][y]), n);
            draw_texels<true, true>(rows[y], span.left_x, n, t.u0, t.v0, t.du, t.dv,
                                    span.brightness, span.brightness_step, texels, 4095, 6);
            return;
        }
        PieceEnd left{span.left_x, a_depth, edge_tables[a + 2][y], edge_tables[a + 3][y]};
        PieceEnd right{span.right_x + 1, b_depth, edge_tables[b + 2][y], edge_tables[b + 3][y]};
        draw_pieces(rows[y], left, right, span.brightness, span.brightness_step, texels);
    };
    // Most spans are one piece.
    texture_rows(top, bottom, 2048, 64, fast, slow);
    render_stage = saved_stage;
}
