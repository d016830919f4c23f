// The model maths: rotation senses, pre-multiplication, the scale exponents,
// and the LU inversion with its singular and tiny-pivot paths.
#include "scene/model_maths.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

namespace {

constexpr double EPS = 1e-12;

DVec3 apply(const DMatrix& m, DVec3 v) {
    DVec3 out;
    return dmat_transform(out, m, v);
}

void expect_near(const DVec3& a, const DVec3& b, double eps = EPS) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

void expect_identity(const DMatrix& m, double eps = 1e-9) {
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) EXPECT_NEAR(m.m[i][j], i == j ? 1.0 : 0.0, eps) << i << j;
}

TEST(ModelMaths, RotationSenses) {
    DMatrix m;
    dmat_identity(m);
    dmat_rotate_axis(m, 2, std::numbers::pi / 2);
    expect_near(apply(m, {1, 0, 0}), {0, -1, 0});
    expect_near(apply(m, {0, 1, 0}), {1, 0, 0});
    // About x: y goes toward -z; about y: z goes toward -x.
    dmat_identity(m);
    dmat_rotate_axis(m, 0, std::numbers::pi / 2);
    expect_near(apply(m, {0, 1, 0}), {0, 0, -1});
    dmat_identity(m);
    dmat_rotate_axis(m, 1, std::numbers::pi / 2);
    expect_near(apply(m, {0, 0, 1}), {-1, 0, 0});
    // The arbitrary-axis rotation turns the other way.
    dmat_identity(m);
    dmat_rotate_about(m, {0, 0, 1}, std::numbers::pi / 2);
    expect_near(apply(m, {1, 0, 0}), {0, 1, 0});
}

TEST(ModelMaths, OperationsPreMultiply) {
    DMatrix m;
    dmat_identity(m);
    dmat_translate(m, {1, 2, 3});
    dmat_scale(m, 2, 3, 4);
    // The scale applies after the translation, so it scales it too.
    expect_near(apply(m, {0, 0, 0}), {2, 6, 12});
    expect_near(apply(m, {1, 1, 1}), {4, 9, 16});

    // Rotation then translation: the point turns first.
    dmat_identity(m);
    dmat_rotate_axis(m, 2, std::numbers::pi / 2);
    dmat_translate(m, {10, 0, 0});
    expect_near(apply(m, {1, 0, 0}), {10, -1, 0});
}

TEST(ModelMaths, ScaleRotateFromExponentsAndDegrees) {
    DMatrix m;
    dmat_scale_rotate(m, {0, 0, 0}, {0, 0, 0});
    expect_identity(m, 0.0);
    dmat_scale_rotate(m, {100, 0, 0}, {0, 0, 0});
    expect_near(apply(m, {1, 1, 1}), {10, 1, 1});
    // Ry x Rx x Rz x S: z turns first, then x, then y.
    dmat_scale_rotate(m, {0, 0, 0}, {90, 90, 90});
    DMatrix expected;
    dmat_identity(expected);
    dmat_rotate_axis(expected, 2, std::numbers::pi / 2);
    dmat_rotate_axis(expected, 0, std::numbers::pi / 2);
    dmat_rotate_axis(expected, 1, std::numbers::pi / 2);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) EXPECT_DOUBLE_EQ(m.m[i][j], expected.m[i][j]);

    EXPECT_DOUBLE_EQ(log_scale_factor(100), 10.0);
    EXPECT_DOUBLE_EQ(log_scale_factor(0), 1.0);
    EXPECT_EQ(log_scale_value(10.0), 100);
    EXPECT_EQ(log_scale_value(1.0), 0);
    // Truncated toward zero, not rounded.
    EXPECT_EQ(log_scale_value(0.5), int32_t(100.0 * std::log10(0.5)));
}

TEST(ModelMaths, VectorsAndTruncation) {
    DVec3 a{3, 0, 4}, out;
    EXPECT_DOUBLE_EQ(dvec_length(a), 5.0);
    dvec_normalize(out, a);
    expect_near(out, {0.6, 0, 0.8});
    expect_near(a, out, 0.0);  // the input itself is normalised
    DVec3 zero{0, 0, 0};
    dvec_normalize(out, zero);
    expect_near(out, {0, 0, 0}, 0.0);
    dvec_cross(out, {1, 0, 0}, {0, 1, 0});
    expect_near(out, {0, 0, 1}, 0.0);
    EXPECT_DOUBLE_EQ(dvec_dot({1, 2, 3}, {4, 5, 6}), 32.0);

    Vec3 v;
    dvec_to_vec3(v, {2.9, -2.9, 1e20});
    EXPECT_EQ(v.x, 2);
    EXPECT_EQ(v.y, -2);
    EXPECT_EQ(v.z, INT32_MAX);  // out of range saturates rather than being undefined
    vec3_negate(v, {1, -2, INT32_MIN});
    EXPECT_EQ(v.x, -1);
    EXPECT_EQ(v.y, 2);
    EXPECT_EQ(v.z, INT32_MIN);
}

TEST(ModelMaths, InvertsFixedMatrices) {
    DMatrix cases[3];
    dmat_scale_rotate(cases[0], {40, -30, 100}, {15, 70, -120});
    dmat_translate(cases[0], {100, -50, 7});
    // Needs a row swap: the first pivot is zero.
    cases[1] = {{{0, 2, 0, 0}, {1, 0, 0, 5}, {0, 0, 3, 0}, {0, 0, 0, 1}}};
    cases[2] = {{{4, 3, 2, 1}, {3, 4, 3, 2}, {2, 3, 4, 3}, {1, 2, 3, 4}}};
    for (const DMatrix& m : cases) {
        DMatrix inverse, product;
        ASSERT_EQ(dmat_invert(inverse, m), 1);
        dmat_multiply(product, m, inverse);
        expect_identity(product);
        dmat_multiply(product, inverse, m);
        expect_identity(product);
    }
    // The output may be the input.
    DMatrix m = cases[2], inverse;
    dmat_invert(inverse, m);
    ASSERT_EQ(dmat_invert(m, m), 1);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) EXPECT_DOUBLE_EQ(m.m[i][j], inverse.m[i][j]);
}

TEST(ModelMaths, SingularMatricesGiveZeroAndTheIdentity) {
    DMatrix zero_row = {{{1, 2, 3, 4}, {0, 0, 0, 0}, {5, 6, 7, 8}, {0, 0, 0, 1}}};
    DMatrix tiny_row = {{{1, 2, 3, 4}, {1e-13, -1e-13, 0, 5e-13}, {5, 6, 7, 8}, {0, 0, 0, 1}}};
    for (const DMatrix& m : {zero_row, tiny_row}) {
        DMatrix out;
        out.m[2][1] = 99;
        EXPECT_EQ(dmat_invert(out, m), 0);
        expect_identity(out, 0.0);
    }
}

TEST(ModelMaths, ZeroPivotBecomesTiny) {
    // Rows 0 and 1 are equal: after the first column the second one has
    // nothing left to pivot on, and its positive-zero pivot is replaced
    // instead of dividing by zero.
    DMatrix m = {{{1, 1, 0, 0}, {1, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
    int32_t index[4];
    ASSERT_EQ(dmat_lu_decompose(m, index), 1);
    EXPECT_EQ(m.m[1][1], 1.0e-12);
    EXPECT_EQ(index[0], 1);  // a later row wins a tie
    EXPECT_EQ(index[1], 3);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) EXPECT_TRUE(std::isfinite(m.m[i][j])) << i << j;
    // The last pivot has its own test.
    DMatrix e = {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 1}, {0, 0, 1, 1}}};
    ASSERT_EQ(dmat_lu_decompose(e, index), 1);
    EXPECT_EQ(e.m[3][3], 1.0e-12);
}

}  // namespace
