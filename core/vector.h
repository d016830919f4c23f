// Three-component vectors and 3x4 matrices of 32-bit integers.
//
// A Vec3 holds world coordinates, or a direction in 2.30 fixed point
// (1.0 = 0x40000000). A Matrix34 is three rows of four: columns 0..2 of the
// rows are the rotation in 2.30, column 3 the translation in world units;
// element [r][c] is m[r][c]. The arithmetic on them is in core/fixed.h.
#pragma once
#include <cstdint>

struct Vec3 {
    int32_t x, y, z;
};

struct Matrix34 {
    int32_t m[3][4];
};

// The identity's diagonal: just under 1.0, so that products never reach the
// top bit.
inline constexpr int32_t MATRIX_ONE = 0x3FFFFFFF;

// Sums and differences that wrap in 32 bits, as positions far apart do.
inline Vec3 vec3_plus(const Vec3& a, const Vec3& b) {
    return {static_cast<int32_t>(uint32_t(a.x) + uint32_t(b.x)),
            static_cast<int32_t>(uint32_t(a.y) + uint32_t(b.y)),
            static_cast<int32_t>(uint32_t(a.z) + uint32_t(b.z))};
}
inline Vec3 vec3_minus(const Vec3& a, const Vec3& b) {
    return {static_cast<int32_t>(uint32_t(a.x) - uint32_t(b.x)),
            static_cast<int32_t>(uint32_t(a.y) - uint32_t(b.y)),
            static_cast<int32_t>(uint32_t(a.z) - uint32_t(b.z))};
}

void vec3_init(Vec3& v);                                   // (0, 0, 0)
void vec3_copy_init(Vec3& v, const Vec3& other);           // a copy of other
void vec3_destroy(Vec3& v);                                // nothing to free
Vec3& vec3_copy(Vec3& dst, const Vec3& src);               // dst := src, returns dst
Vec3& vec3_set(Vec3& v, int32_t x, int32_t y, int32_t z);  // returns v

// 0x3FFFFFFF on the diagonal, every other element (the translation too) 0.
void matrix_identity(Matrix34& m);
