/*
 * Fills and copies vectors and matrices in place; the copy and set forms return their destination,
 * so a call can be used inside another expression.
 */
#include "core/vector.h"

void vec3_init(Vec3& v) {
    v = Vec3{0, 0, 0};
}
void vec3_copy_init(Vec3& v, const Vec3& other) {
    v = other;
}
void vec3_destroy(Vec3&) {}

Vec3& vec3_copy(Vec3& dst, const Vec3& src) {
    dst = src;
    return dst;
}

Vec3& vec3_set(Vec3& v, int32_t x, int32_t y, int32_t z) {
    v.x = x;
    v.y = y;
    v.z = z;
    return v;
}

void matrix_identity(Matrix34& m) {
    for (auto& row : m.m)
        for (int32_t& e : row) e = 0;
    m.m[0][0] = m.m[1][1] = m.m[2][2] = MATRIX_ONE;
}
