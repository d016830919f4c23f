/*
 * Does the integer arithmetic for positions and directions: roots, table sines and arc sines,
 * vectors and 3 x 4 matrices. Directions and matrix elements count 0x40000000 as 1.0, unshifted
 * sines 0x7FFFFFFF, and a full turn is 0x10000. Matrix products keep the high part of each
 * product, sum in 64 bits, scale back and wrap to 32, so low bits are lost. The angle functions
 * read sintab, which has to be filled first, while sqrt_table fills itself at start-up. The fast
 * variants give up accuracy for 16-bit operands or a table root.
 */
#include "core/fixed.h"

#include "core/fatal.h"
#include "core/satdiv.h"
#include "platform/byte_order.h"

int32_t sintab[SINTAB_ENTRIES];
uint8_t sqrt_table[256];

namespace {

// High 32 bits of the signed 64-bit product: floor(p * q / 2^32).
inline int32_t H(int32_t p, int32_t q) {
    return static_cast<int32_t>((static_cast<int64_t>(p) * q) >> 32);
}

// 32-bit wrapping arithmetic, as the registers did it.
inline int32_t wrap(int64_t v) {
    return static_cast<int32_t>(static_cast<uint32_t>(v));
}
// Restores the scale after H when both factors count 0x40000000 as 1.0: 1.0 squared has the high
// half 0x10000000, and four times that is 0x40000000. The two lowest bits of the result are always
// 0.
inline int32_t times4(int64_t sum) {
    return wrap(sum * 4);
}
// The same for an element times a 31-bit sine, where one doubling is enough.
inline int32_t times2(int64_t sum) {
    return wrap(sum * 2);
}

// High 16 bits of a 32-bit value, signed.
inline int32_t hi16(int32_t v) {
    return v >> 16;
}
// floor(ah * bh / 2^16) for the low-precision products.
inline int32_t fast_product(int32_t a, int32_t b) {
    // This is about a * b / 2^48, so callers multiply their sums by 2^18 to reach the scale of
    // times4: 1.0 squared gives 0x1000, then 0x40000000.
    return (hi16(a) * hi16(b)) >> 16;
}

inline int32_t angle16(int32_t angle) {
    return angle & 0xFFFF;
}

// Shift by 31 - bits as the processor did: the count taken modulo 32.
inline int32_t table_shift(int32_t value, int32_t bits) {
    // With bits = 31 the entry stays whole; bits = 14 shifts by 17 and turns 0x7FFFFFFF into
    // 0x3FFF.
    return value >> ((31 - bits) & 31);
}

struct SqrtTableInit {
    // isqrt32 needs no table, so it can fill this one before main. Static initialisers in other
    // files may run earlier and still find zeros.
    SqrtTableInit() { sqrt_table_init(); }
} sqrt_table_init_at_start;

// Index of the highest set bit of a non-zero value.
inline int top_bit(uint64_t v) {
    return 63 - __builtin_clzll(v);
}

// Newton's iteration on the integer quotient, from the first guess g:
// q = v / g; q == g gives g, q == g - 1 gives q, else g := ceil((g + q) / 2).
uint32_t newton_root(uint64_t v, uint32_t g) {
    // Each pass at least halves the error once the guess is above the root;
    // the bound only keeps a value outside the defined range from spinning.
    for (int pass = 0; pass < 96; ++pass) {
        // For v = 10 and g = 2, q is 5 and g becomes 4; then q = 2 makes g 3, and q = 3 ends it.
        uint32_t q = div_u64_u32(v, g);
        if (q == g) return g;
        // Without this exit v = 8 would stay at g = 3, q = 2 until the bound, because the mean is
        // rounded up. The smaller value is the floor of the root.
        if (q == g - 1) return q;
        // Added in 64 bits, as the sum of two 32-bit values can carry out.
        g = static_cast<uint32_t>((static_cast<uint64_t>(g) + q + 1) >> 1);
    }
    return g;
}

// The largest index i in 1..511 with T[i] < m, or 0 when there is none:
// nine bisection steps.
int sintab_search(uint32_t m) {
    int index = 0;
    for (int step = 256; step >= 1; step >>= 1) {
        // Strictly less, so a magnitude equal to entry i stops at i - 1. The steps add up to 511,
        // so entry 512 is never read.
        if (static_cast<uint32_t>(sintab[index + step]) < m) index += step;
    }
    return index;
}

// Arc sine of a magnitude found at table index i (> 0): interpolated along
// the interval below i.
int32_t asin_at(int i, uint32_t m) {
    // The search leaves m above entry i, so the slope of the interval below is carried on past it.
    // With entries 1000 and 1100 and m = 1150, 150 * 32 / 100 = 48 is added to (i - 1) * 32.
    uint32_t low = static_cast<uint32_t>(sintab[i - 1]);
    int32_t result = (i - 1) * 32;
    if (m == low) return result;
    uint32_t span = static_cast<uint32_t>(sintab[i]) - low;
    uint64_t scaled = static_cast<uint64_t>(m - low) * 32;
    return result + static_cast<int32_t>(div_u64_u32(scaled, span));
}

inline uint32_t magnitude(int32_t a) {
    // Negated as unsigned, so INT32_MIN gives 0x80000000 without overflow.
    return a < 0 ? 0u - static_cast<uint32_t>(a) : static_cast<uint32_t>(a);
}

inline uint64_t square(int32_t d) {
    // One square reaches 2^62. Three of them exceed the signed range but fit unsigned 64 bits,
    // which the length and distance sums rely on.
    return static_cast<uint64_t>(static_cast<int64_t>(d) * d);
}

uint64_t distance_squared(const Vec3& a, const Vec3& b) {
    // Each difference wraps to 32 bits, so coordinates more than 2^31 apart count as closer:
    // 0xC0000000 apart is measured as 0x40000000.
    return square(wrap(static_cast<int64_t>(a.x) - b.x)) +
           square(wrap(static_cast<int64_t>(a.y) - b.y)) +
           square(wrap(static_cast<int64_t>(a.z) - b.z));
}

}  // namespace

// Null or too few bytes return false and leave the current table alone, while bad contents end the
// program. The table is replaced only after every check has passed.
bool sintab_load(const uint8_t* bytes, size_t size) {
    if (!bytes || size < SINTAB_BYTES) return false;
    int32_t loaded[SINTAB_ENTRIES];
    for (int i = 0; i < SINTAB_ENTRIES; ++i) {
        loaded[i] = le_s32(bytes + 4 * i);
    }
    // The sine code negates entries and the arc sine interpolates across the
    // gap below the entry it finds: only a strictly rising table from 0 to
    // 1.0 whose interpolation stays inside a quarter turn keeps that
    // arithmetic inside 32 bits.
    if (loaded[0] != 0 || loaded[SINTAB_ENTRIES - 1] != 0x7FFFFFFF)
        fatal_error("sintab: the table does not run from 0 to 0x7FFFFFFF");
    for (int i = 1; i < SINTAB_ENTRIES; ++i) {
        if (loaded[i] <= loaded[i - 1])
            fatal_error("sintab: entry %d does not rise above the one before", i);
    }
    for (int i = 1; i < SINTAB_ENTRIES - 1; ++i) {
        // The largest magnitude the search can hand to this interval.
        uint64_t top = i == SINTAB_ENTRIES - 2 ? 0x80000000u : uint64_t(loaded[i + 1]);
        // Above 0 because the loop before demanded a rising table; the division below depends on
        // that order.
        uint64_t span = uint64_t(loaded[i] - loaded[i - 1]);
        // The formula of asin_at, run on the largest input of the interval; 0x4000 is the quarter
        // turn it may not pass.
        uint64_t reach = uint64_t(i - 1) * 32 + (top - uint64_t(loaded[i - 1])) * 32 / span;
        if (reach > 0x4000)
            fatal_error("sintab: entry %d rises too steeply after the one before", i + 1);
    }
    sintab_set(loaded);
    return true;
}

void sintab_set(const int32_t values[SINTAB_ENTRIES]) {
    for (int i = 0; i < SINTAB_ENTRIES; ++i) sintab[i] = values[i];
}

void sqrt_table_init() {
    // Holds 16 times the root of i, rounded down: entry 100 is isqrt32(25600) = 160. Entry 255 is
    // 255, so a byte is enough.
    for (uint32_t i = 0; i < 256; ++i) sqrt_table[i] = static_cast<uint8_t>(isqrt32(i * 256));
}

// ---------------------------------------------------------------- scalars

int32_t fix_shl_div(int32_t a, int32_t b, int32_t n) {
    // Multiplied, not shifted, because a may be negative. The count is taken modulo 32, so n = 32
    // leaves a unscaled.
    int64_t dividend = static_cast<int64_t>(a) * (int64_t{1} << (n & 31));
    return div_s64_s32(dividend, b);
}

int32_t fix_mul30(int32_t a, int32_t b) {
    // Keeps all 64 bits until the shift, so it is more exact than times4 of H, and it rounds
    // negative products down too.
    return wrap((static_cast<int64_t>(a) * b) >> 30);
}

int32_t fix_mul16(int32_t a, int32_t b) {
    return wrap((static_cast<int64_t>(a) * b) >> 16);
}

int32_t fix_muldiv(int32_t a, int32_t b, int32_t c) {
    return div_s64_s32(static_cast<int64_t>(a) * b, c);
}

uint32_t isqrt32(uint32_t v) {
    if (v == 0) return 0;
    if (v < 4) return 1;
    if (v >= 0xFFFF0000u) return 0xFFFF;
    uint32_t g;
    if (v >= 0x80000000u) {
        g = 0xFFFF;
    } else if (v >> 16) {
        // The guess is a power of two no larger than the root and more than half of it: 0x90000
        // gives 512 for a root of 768.
        g = (1u << (top_bit(v >> 16) / 2)) * 256;
    } else {
        g = 1u << (top_bit(v) / 2);
    }
    return newton_root(v, g);
}

int32_t fix_isqrt(int32_t v) {
    return static_cast<int32_t>(isqrt32(static_cast<uint32_t>(v)));
}

uint32_t isqrt64(uint64_t v) {
    uint32_t high = static_cast<uint32_t>(v >> 32);
    if (high == 0) return isqrt32(static_cast<uint32_t>(v));
    // The root of the high word, moved up 16 bits, is at or below the true root. The high word is
    // at least 1 here, so the first divisor is not 0.
    return newton_root(v, isqrt32(high) << 16);
}

uint32_t isqrt64_table(uint64_t v) {
    if (v == 0) return 0;
    // v lies in [4^k, 4^(k+1)); the index v / 2^(2k - 6) then lies in 64..255.
    int k = top_bit(v) / 2;
    int s = 2 * k - 6;
    // For v = 1000000, k = 9 and s = 12 give index 244 and table value 249; scale 2 makes that
    // 996, where the true root is 1000.
    uint32_t index = static_cast<uint32_t>(s >= 0 ? v >> s : v << -s);
    uint32_t root = sqrt_table[index];
    int scale = s / 2 - 4;
    return scale >= 0 ? root << scale : root >> -scale;
}

// Folds the angle into the first quarter and reads both values from the one sine table, dropping
// the low five bits. Angle 0x5000 with 31 bits gives cos = -sintab[128] and sin = sintab[384].
// Angles on a quarter turn need entry 512.
void fix_sincos(int32_t& cos_out, int32_t& sin_out, int32_t angle, int32_t bits) {
    const int32_t a = angle16(angle);
    int32_t c, s;
    if (a <= 0x4000) {
        c = table_shift(sintab[(0x4000 - a) >> 5], bits);
        s = table_shift(sintab[a >> 5], bits);
    } else if (a < 0x8000) {
        c = -table_shift(sintab[(a - 0x4000) >> 5], bits);
        s = table_shift(sintab[(0x8000 - a) >> 5], bits);
    } else if (a < 0xC000) {
        c = -table_shift(sintab[(0xC000 - a) >> 5], bits);
        s = -table_shift(sintab[(a - 0x8000) >> 5], bits);
    } else {
        c = table_shift(sintab[(a - 0xC000) >> 5], bits);
        s = -table_shift(sintab[(0x10000 - a) >> 5], bits);
    }
    cos_out = c;
    sin_out = s;
}

int32_t fix_asin(int32_t a) {
    const uint32_t m = magnitude(a);
    const int i = sintab_search(m);
    // Magnitudes up to and including entry 1 have index 0 and give angle 0.
    const int32_t result = i == 0 ? 0 : asin_at(i, m);
    return a < 0 ? -result : result;
}

// The limit stays one below 1.0 because asin30 doubles its input, and 0x40000000 doubled would
// turn negative.
int32_t clamp_unit(int32_t v) {
    return v > 0x3FFFFFFF ? 0x3FFFFFFF : v < -0x3FFFFFFF ? -0x3FFFFFFF : v;
}

int16_t asin30(int32_t v) {
    return int16_t(fix_asin(int32_t(uint32_t(v) << 1)));
}

// Uses the magnitude alone, so a and -a give the same angle within the first quarter. Where
// fix_asin gives 0, this gives 0x3FFF, one short of the quarter turn.
int32_t fix_acos(int32_t a) {
    const uint32_t m = magnitude(a);
    const int i = sintab_search(m);
    if (i == 0) return 0x3FFF;
    return 0x4000 - asin_at(i, m);
}

// ---------------------------------------------------------------- vectors

void vec_scale30(Vec3& out, int32_t x, int32_t y, int32_t z, int32_t s) {
    out.x = fix_mul30(x, s);
    out.y = fix_mul30(y, s);
    out.z = fix_mul30(z, s);
}

int32_t vec_dot30(int32_t ax, int32_t ay, int32_t az, int32_t bx, int32_t by, int32_t bz) {
    return times4(int64_t{H(ax, bx)} + H(ay, by) + H(az, bz));
}

int32_t vec_dot30_negative(int32_t ax, int32_t ay, int32_t az, int32_t bx, int32_t by, int32_t bz) {
    return vec_dot30(ax, ay, az, bx, by, bz) < 0 ? 1 : 0;
}

void vec_cross30(Vec3& out, int32_t ax, int32_t ay, int32_t az, int32_t bx, int32_t by,
                 int32_t bz) {
    const int32_t x = times4(int64_t{H(ay, bz)} - H(az, by));
    const int32_t y = times4(int64_t{H(az, bx)} - H(ax, bz));
    const int32_t z = times4(int64_t{H(ax, by)} - H(ay, bx));
    out = Vec3{x, y, z};
}

int32_t vec_length(int32_t x, int32_t y, int32_t z) {
    // Three full-range components give up to about 1.73 * 2^31, which is negative as a signed
    // result; vec_normalize30 therefore reads it back as unsigned.
    return static_cast<int32_t>(isqrt64(square(x) + square(y) + square(z)));
}

void vec_normalize30(Vec3& out, int32_t x, int32_t y, int32_t z) {
    const uint32_t length = static_cast<uint32_t>(vec_length(x, y, z));
    if (length == 0) {
        out = Vec3{0, 0, 0};
        return;
    }
    // Half of length + 4 under a factor of 2^29 makes each component about x * 2^30 / (length +
    // 4), which stays below 1.0 with a divisor that is never 0. Short vectors lose by it: 1000
    // along one axis comes out as 1000 / 1004 of 1.0.
    const int32_t d = static_cast<int32_t>((length + 4) >> 1);
    out = Vec3{div_s64_s32(int64_t{x} * (1 << 29), d), div_s64_s32(int64_t{y} * (1 << 29), d),
               div_s64_s32(int64_t{z} * (1 << 29), d)};
}

int32_t vec_distance(const Vec3& a, const Vec3& b) {
    return static_cast<int32_t>(isqrt64(distance_squared(a, b)));
}

int32_t vec_distance_fast(const Vec3& a, const Vec3& b) {
    return static_cast<int32_t>(isqrt64_table(distance_squared(a, b)));
}

int32_t vec_length_fast(const Vec3& v) {
    return static_cast<int32_t>(isqrt64_table(square(v.x) + square(v.y) + square(v.z)));
}

int32_t vec_within_radius(int32_t r, const Vec3& a, const Vec3& b) {
    // Comparing squares saves the root. The boundary counts as inside, and the sign of r does not
    // matter.
    return distance_squared(a, b) <= square(r) ? 1 : 0;
}

int32_t vec_dot_sat(const Vec3& a, const Vec3& b) {
    // The sum wraps in 64 bits, as the register pair did.
    const uint64_t sum = static_cast<uint64_t>(int64_t{a.x} * b.x) +
                         static_cast<uint64_t>(int64_t{a.y} * b.y) +
                         static_cast<uint64_t>(int64_t{a.z} * b.z);
    const int64_t value = static_cast<int64_t>(sum);
    if (value >= INT32_MIN && value <= INT32_MAX) return static_cast<int32_t>(value);
    // Outside 32 bits the high word is taken off the limit: a sum of 2^33 has h = 2 and gives
    // 0x7FFFFFFD.
    const int32_t h = static_cast<int32_t>(value >> 32);
    if (value > 0) return wrap(int64_t{0x7FFFFFFF} - h);
    return wrap(int64_t{INT32_MIN} + (int64_t{-1} - h));
}

int32_t vec_turn_amount(int32_t& dir_out, Vec3 a, Vec3 b, Vec3 ref) {
    dir_out = 0;
    Vec3 n;
    vec_cross30(n, a.x, a.y, a.z, b.x, b.y, b.z);
    const int32_t length = vec_length(n.x, n.y, n.z);
    // Equal and opposite directions both have no normal, so either gives 0 and no direction.
    if (length == 0) return 0;
    const int32_t side = wrap(int64_t{H(n.x, ref.x)} + H(n.y, ref.y) + H(n.z, ref.z));
    dir_out = side < 0 ? -1024 : 1024;
    // For unit vectors length is the sine times 2^30, so t reaches 1024 at a right angle. The sign
    // of dot tells the two halves apart: 30 degrees gives about 512, 150 degrees about 1536.
    const int32_t t = length >> 20;
    const int32_t dot = times2(int64_t{H(a.x, b.x)} + H(a.y, b.y) + H(a.z, b.z));
    return dot < 0 ? 2048 - t : t;
}

// ---------------------------------------------------------------- matrices

void mat_set_column(Matrix34& m, int i, int32_t x, int32_t y, int32_t z) {
    m.m[0][i] = x;
    m.m[1][i] = y;
    m.m[2][i] = z;
}

void mat_get_column(Vec3& out, const Matrix34& m, int i) {
    out = Vec3{m.m[0][i], m.m[1][i], m.m[2][i]};
}

void mat_mul_vec(Vec3& out, int32_t x, int32_t y, int32_t z, const Matrix34& m) {
    int32_t r[3];
    for (int row = 0; row < 3; ++row) {
        // Column 3 is left out, so this turns a direction; a point still needs the translation
        // added.
        r[row] = times4(int64_t{H(m.m[row][0], x)} + H(m.m[row][1], y) + H(m.m[row][2], z));
    }
    out = Vec3{r[0], r[1], r[2]};
}

void mat_mul_vec_transposed(Vec3& out, int32_t x, int32_t y, int32_t z, const Matrix34& m) {
    int32_t r[3];
    for (int c = 0; c < 3; ++c) {
        // Rows and columns trade places, which undoes mat_mul_vec when m is a pure rotation, up to
        // rounding.
        r[c] = times4(int64_t{H(m.m[0][c], x)} + H(m.m[1][c], y) + H(m.m[2][c], z));
    }
    out = Vec3{r[0], r[1], r[2]};
}

void mat_mul_vec_fast(Vec3& out, int32_t x, int32_t y, int32_t z, const Matrix34& m) {
    int32_t r[3];
    for (int row = 0; row < 3; ++row) {
        const int64_t sum = int64_t{fast_product(m.m[row][0], x)} + fast_product(m.m[row][1], y) +
                            fast_product(m.m[row][2], z);
        r[row] = wrap(sum * (1 << 18));
    }
    out = Vec3{r[0], r[1], r[2]};
}

namespace {

// The affine composition both concatenations share: each element the
// row-column sum of product(a[r][k], b[k][c]) scaled to 32 bits, with a's
// translation added in column 3. Works into a temporary, so out may alias.
template <class Product, class Scale>
void concat_with(Matrix34& out, const Matrix34& a, const Matrix34& b, Product product,
                 Scale scale) {
    Matrix34 result;
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 4; ++c) {
            int64_t sum = int64_t{product(a.m[r][0], b.m[0][c])} + product(a.m[r][1], b.m[1][c]) +
                          product(a.m[r][2], b.m[2][c]);
            int32_t v = scale(sum);
            // b acts first: its translation is turned by a, then a's own is added unscaled.
            if (c == 3) v = wrap(int64_t{v} + a.m[r][3]);
            result.m[r][c] = v;
        }
    }
    out = result;
}

}  // namespace

void mat_concat(Matrix34& out, const Matrix34& a, const Matrix34& b) {
    // Lambdas, not function pointers, so each product is inlined.
    concat_with(
        out, a, b, [](int32_t p, int32_t q) { return H(p, q); },
        [](int64_t sum) { return times4(sum); });
}

void mat_concat_fast(Matrix34& out, const Matrix34& a, const Matrix34& b) {
    // Only the high halves take part, so a positive translation in b below 0x10000 counts as 0.
    concat_with(
        out, a, b, [](int32_t p, int32_t q) { return fast_product(p, q); },
        [](int64_t sum) { return wrap(sum * (1 << 18)); });
}

void mat_rotate_x(Matrix34& m, int32_t angle) {
    int32_t c, s;
    // 31 bits is the sine scale that times2 expects. On an identity matrix this turn puts the sine
    // at [1][2] and its negative at [2][1]; column 3 is untouched.
    fix_sincos(c, s, angle, 31);
    for (auto& row : m.m) {
        // Both old values are saved, because each new element needs the two of them.
        const int32_t e1 = row[1], e2 = row[2];
        // Cosine 1.0 is held as 0x7FFFFFFF, so even angle 0 takes 0x40000000 to 0x3FFFFFFE. Long
        // chains of turns on one matrix slowly shrink it.
        row[1] = times2(int64_t{H(e1, c)} - H(e2, s));
        row[2] = times2(int64_t{H(e1, s)} + H(e2, c));
    }
}

void mat_rotate_y(Matrix34& m, int32_t angle) {
    int32_t c, s;
    fix_sincos(c, s, angle, 31);
    for (auto& row : m.m) {
        const int32_t e0 = row[0], e2 = row[2];
        // The signs are the reverse of the x and z turns: on an identity matrix the sine goes to
        // [2][0] and its negative to [0][2].
        row[0] = times2(int64_t{H(e0, c)} + H(e2, s));
        row[2] = times2(int64_t{H(e2, c)} - H(e0, s));
    }
}

void mat_rotate_z(Matrix34& m, int32_t angle) {
    int32_t c, s;
    fix_sincos(c, s, angle, 31);
    for (auto& row : m.m) {
        const int32_t e0 = row[0], e1 = row[1];
        // On an identity matrix the sine goes to [0][1] and its negative to [1][0].
        row[0] = times2(int64_t{H(e0, c)} - H(e1, s));
        row[1] = times2(int64_t{H(e0, s)} + H(e1, c));
    }
}

void mat_rotation_axis(Matrix34& m, int32_t ax, int32_t ay, int32_t az, int32_t angle) {
    // An axis whose components all lie within 512 of 0 is treated as having no direction and gives
    // the identity.
    auto small = [](int32_t v) { return v >= -512 && v <= 512; };
    if (small(ax) && small(ay) && small(az)) {
        matrix_identity(m);
        return;
    }
    int32_t c, s;
    fix_sincos(c, s, angle, 31);
    // 32 bits, as the register held it: past a quarter turn k wraps negative.
    const int32_t k = wrap(int64_t{0x7FFFFFFF} - c);
    auto P = [k](int32_t i, int32_t j) { return H(times4(H(i, j)), k); };
    auto S = [s](int32_t i) { return H(s, i) >> 1; };
    const int32_t half_c = c >> 1;
    const int32_t pxy = P(ax, ay), pxz = P(ax, az), pyz = P(ay, az);
    const int32_t sx = S(ax), sy = S(ay), sz = S(az);
    // Column 3 is not written from here on, so a translation already in m stays.
    m.m[0][0] = wrap(int64_t{P(ax, ax)} + half_c);
    m.m[1][1] = wrap(int64_t{P(ay, ay)} + half_c);
    m.m[2][2] = wrap(int64_t{P(az, az)} + half_c);
    // The two elements of a mirrored pair share their product and differ only in the sign of the
    // sine term.
    m.m[0][1] = wrap(int64_t{pxy} - sz);
    m.m[1][0] = wrap(int64_t{pxy} + sz);
    m.m[0][2] = wrap(int64_t{pxz} + sy);
    m.m[2][0] = wrap(int64_t{pxz} - sy);
    m.m[1][2] = wrap(int64_t{pyz} - sx);
    m.m[2][1] = wrap(int64_t{pyz} + sx);
}
