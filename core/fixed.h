// The integer arithmetic kernel under all of the game's geometry.
//
// Formats (signed 32-bit unless noted):
//   2.30   n / 2^30: rotation parts of matrices, unit vectors (1.0 = 0x40000000,
//          the identity diagonal 0x3FFFFFFF)
//   1.31   n / 2^31: the sine table, fix_sincos at 31 bits (1.0 held as 0x7FFFFFFF)
//   16.16  n / 2^16: speeds and scale factors for fix_mul16
//   angle  16 bits, 0x10000 a full turn, 0x4000 a quarter; wider values are
//          taken modulo 0x10000
//
// H(p, q) below is the high 32 bits of the signed 64-bit product,
// floor(p * q / 2^32). Most 2.30 products are 4 * H(p, q), so their two low
// bits are zero; the last bits of every result are part of the behaviour and
// other code depends on them. Results wrap modulo 2^32 wherever 32 bits are
// kept. Divisions never trap: a zero divisor or a quotient that does not fit
// saturates as core/satdiv.h describes.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/vector.h"

// ---------------------------------------------------------------- tables
// The quarter-wave sine table: T[i] = sin(i * 90 degrees / 512) in 1.31,
// strictly increasing from 0 to 0x7FFFFFFF. It is data (the "sintab" entry
// of the fourth library); it holds zeros until start-up loads it. Tests
// fill it with sintab_set(databuild::sintab_values().data())
// (tools/databuild/sintab.h).
inline constexpr int SINTAB_ENTRIES = 513;
inline constexpr size_t SINTAB_BYTES = SINTAB_ENTRIES * 4;  // 2052
extern int32_t sintab[SINTAB_ENTRIES];
// Copies 513 little-endian int32 values from the entry's bytes into sintab.
// False (the table unchanged) when fewer than SINTAB_BYTES are given. A table
// that is not strictly rising from 0 to 0x7FFFFFFF, or whose arc sine
// interpolation would reach past a quarter turn, ends through fatal_error
// naming sintab.
bool sintab_load(const uint8_t* bytes, size_t size);
void sintab_set(const int32_t values[SINTAB_ENTRIES]);

// The root table: R[i] = floor(sqrt(256 * i)), filled by sqrt_table_init
// during static initialisation.
extern uint8_t sqrt_table[256];
void sqrt_table_init();

// ---------------------------------------------------------------- scalars
// (a * 2^n) / b; a is sign-extended to 64 bits, n taken modulo 32, the
// quotient truncated toward zero.
int32_t fix_shl_div(int32_t a, int32_t b, int32_t n);
// floor(a * b / 2^30), low 32 bits (2.30 multiply).
int32_t fix_mul30(int32_t a, int32_t b);
// floor(a * b / 2^16): bits 16..47 of the product (16.16 multiply).
int32_t fix_mul16(int32_t a, int32_t b);
// a * b / c with the whole 64-bit product as dividend, truncated toward zero.
int32_t fix_muldiv(int32_t a, int32_t b, int32_t c);

// floor(sqrt(v)), 0..0xFFFF.
uint32_t isqrt32(uint32_t v);
// isqrt32 for callers holding a plain int (taken as unsigned).
int32_t fix_isqrt(int32_t v);
// floor(sqrt(v)); exact while the high 32 bits of v are below 2^32 - 2^17
// (every sum of three squared 32-bit values is).
uint32_t isqrt64(uint64_t v);
// About 8 significant bits of sqrt(v), from the root table.
uint32_t isqrt64_table(uint64_t v);

// cos_out := cosine, sin_out := sine of angle, each a table entry (no
// interpolation: the low five bits of the angle are ignored) shifted
// arithmetically right by 31 - bits before its sign is applied: bits 31 gives
// 1.31, 30 gives 2.30, 15 a 16-bit-range value.
void fix_sincos(int32_t& cos_out, int32_t& sin_out, int32_t angle, int32_t bits);
// Arc sine of a 1.31 value in angle units, the sign of a restored; every
// magnitude up to T[1] gives 0.
int32_t fix_asin(int32_t a);
// A 2.30 sine held to +-(2^30 - 1): a quotient of two rounded values can
// pass one a little.
int32_t clamp_unit(int32_t v);
// Arc sine of a 2.30 value (fix_asin takes 1.31), as a 16-bit angle.
int16_t asin30(int32_t v);
// Arc cosine of |a| (1.31) in angle units, 0..0x4000; magnitudes up to T[1]
// give 0x3FFF.
int32_t fix_acos(int32_t a);

// ---------------------------------------------------------------- vectors
// out = (fix_mul30(x, s), fix_mul30(y, s), fix_mul30(z, s)).
void vec_scale30(Vec3& out, int32_t x, int32_t y, int32_t z, int32_t s);
// 4 * (H(ax, bx) + H(ay, by) + H(az, bz)).
int32_t vec_dot30(int32_t ax, int32_t ay, int32_t az, int32_t bx, int32_t by, int32_t bz);
// 1 when vec_dot30 of the same vectors is negative, else 0.
int32_t vec_dot30_negative(int32_t ax, int32_t ay, int32_t az, int32_t bx, int32_t by, int32_t bz);
// out.x = 4 * (H(ay, bz) - H(az, by)), and so on round.
void vec_cross30(Vec3& out, int32_t ax, int32_t ay, int32_t az, int32_t bx, int32_t by, int32_t bz);
// isqrt64 of the exact x^2 + y^2 + z^2. The root can exceed 0x7FFFFFFF only
// for vectors beyond any world; it is returned as its 32 bits.
int32_t vec_length(int32_t x, int32_t y, int32_t z);
// A 2.30 vector just under unit length: each component v * 2^29 / d with
// d = (length + 4) >> 1. The zero vector gives (0, 0, 0).
void vec_normalize30(Vec3& out, int32_t x, int32_t y, int32_t z);
// vec_normalize30, vec_scale30 and vec_cross30 as values.
inline Vec3 vec3_unit30(const Vec3& v) {
    Vec3 out;
    vec_normalize30(out, v.x, v.y, v.z);
    return out;
}
inline Vec3 vec3_scaled30(const Vec3& v, int32_t s) {
    Vec3 out;
    vec_scale30(out, v.x, v.y, v.z, s);
    return out;
}
inline Vec3 vec3_cross30(const Vec3& a, const Vec3& b) {
    Vec3 out;
    vec_cross30(out, a.x, a.y, a.z, b.x, b.y, b.z);
    return out;
}
// isqrt64 of the sum of squared differences (differences taken in 32 bits).
int32_t vec_distance(const Vec3& a, const Vec3& b);
// The same two through the root table (about 8 significant bits).
int32_t vec_distance_fast(const Vec3& a, const Vec3& b);
int32_t vec_length_fast(const Vec3& v);
// 1 when |a - b|^2 <= r^2 (equal counts as inside), else 0.
int32_t vec_within_radius(int32_t r, const Vec3& a, const Vec3& b);
// The exact dot product when it fits in 32 signed bits; otherwise, with h the
// high 32 bits of the 64-bit sum, 0x7FFFFFFF - h for a positive sum and
// 0x80000000 + (-1 - h) for a negative one.
int32_t vec_dot_sat(const Vec3& a, const Vec3& b);
// How far a must turn to point along b: 0..2048 (1024 a right angle); dir_out
// gets +1024 or -1024 for the side of a x b relative to ref, or 0 (and the
// result is 0) when a and b are parallel, opposite or zero.
int32_t vec_turn_amount(int32_t& dir_out, Vec3 a, Vec3 b, Vec3 ref);

// ---------------------------------------------------------------- matrices
// Column i (0..3; 3 is the translation) of m.
void mat_set_column(Matrix34& m, int i, int32_t x, int32_t y, int32_t z);
void mat_get_column(Vec3& out, const Matrix34& m, int i);
// Rotation part times v: out_r = 4 * sum_k H(m[r][k], v_k); no translation.
void mat_mul_vec(Vec3& out, int32_t x, int32_t y, int32_t z, const Matrix34& m);
// Transposed rotation part times v: out_c = 4 * sum_k H(m[k][c], v_k).
void mat_mul_vec_transposed(Vec3& out, int32_t x, int32_t y, int32_t z, const Matrix34& m);
// Low precision for the star field: on the high 16 bits of elements and
// coordinates, each row sum of floor(mh * vh / 2^16) times 2^18.
void mat_mul_vec_fast(Vec3& out, int32_t x, int32_t y, int32_t z, const Matrix34& m);
// out = a * b as affine transforms: out[r][c] = 4 * sum_k H(a[r][k], b[k][c]),
// plus a[r][3] in column 3. out may be a or b.
void mat_concat(Matrix34& out, const Matrix34& a, const Matrix34& b);
// The same on the high 16 bits of every element: each sum of
// floor(ah * bh / 2^16) times 2^18, the full a[r][3] added in column 3.
void mat_concat_fast(Matrix34& out, const Matrix34& a, const Matrix34& b);
// Turn m in place by angle about its X (columns 1 and 2 change), Y (0 and 2)
// or Z (0 and 1) axis, with 31-bit sine and cosine; the translation stays.
void mat_rotate_x(Matrix34& m, int32_t angle);
void mat_rotate_y(Matrix34& m, int32_t angle);
void mat_rotate_z(Matrix34& m, int32_t angle);
// A turn matrix about the 2.30 axis (ax, ay, az): for a unit axis
// c I + (1 - c)/2 a a^T + (s/4) [a]x, with the one-half and one-quarter
// weights the steering code is tuned to. An axis with every component within
// -512..512 gives the identity (translation zeroed too); otherwise the
// translation column is left as it was.
void mat_rotation_axis(Matrix34& m, int32_t ax, int32_t ay, int32_t az, int32_t angle);
