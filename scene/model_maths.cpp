/*
 * Does double-precision vector and 4x4 matrix arithmetic, with conversions to and from integer
 * vectors. Matrices act on column vectors, with the translation in the fourth column. The rotate,
 * translate and scale calls multiply from the left into the matrix they are given, so a later call
 * acts after the earlier ones and the matrix must be initialised first. Inversion factors a copy
 * and then solves once per column of the identity. Results go to the first argument, which most
 * functions also return so that calls can be nested.
 */
#include "scene/model_maths.h"

#include <bit>
#include <cmath>
#include <numbers>
#include <utility>

namespace {

// Serves both as the limit below which a matrix row counts as zero and as the replacement for a
// zero pivot.
constexpr double TINY = 1.0e-12;

// The decomposition's zero tests look only at the upper half of the
// double: positive zero, or a positive value too small to matter (below
// 2^-1042). Negative zero has its sign bit set and does not count.
bool upper_half_zero(double d) {
    return (std::bit_cast<uint64_t>(d) >> 32) == 0;
}

double degrees(double d) {
    return d * std::numbers::pi / 180.0;
}

// m := r x m.
DMatrix& premultiply(DMatrix& m, const DMatrix& r) {
    // The product needs its own storage because dmat_multiply writes its output while still
    // reading its inputs.
    DMatrix product;
    dmat_multiply(product, r, m);
    return dmat_copy(m, product);
}

}  // namespace

double dvec_length(const DVec3& v) {
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

DVec3& dvec_add(DVec3& out, const DVec3& a, const DVec3& b) {
    out = {a.x + b.x, a.y + b.y, a.z + b.z};
    return out;
}

DVec3& dvec_sub(DVec3& out, const DVec3& a, const DVec3& b) {
    out = {a.x - b.x, a.y - b.y, a.z - b.z};
    return out;
}

DVec3& dvec_cross(DVec3& out, const DVec3& a, const DVec3& b) {
    out = {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    return out;
}

// Normalises v in place as well as filling out: (3, 0, 4) has length 5 and both end as (0.6, 0,
// 0.8). A zero vector is passed on unchanged.
DVec3& dvec_normalize(DVec3& out, DVec3& v) {
    double length = dvec_length(v);
    if (length != 0.0) {
        v.x /= length;
        v.y /= length;
        v.z /= length;
    }
    out = v;
    return out;
}

double dvec_dot(const DVec3& a, const DVec3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

DVec3& dvec_copy(DVec3& dst, const DVec3& src) {
    dst = src;
    return dst;
}

DVec3& dvec_set(DVec3& out, double x, double y, double z) {
    out = {x, y, z};
    return out;
}

namespace {
// Truncation toward zero, saturating where a double leaves the 32-bit range
// (the conversion would otherwise be undefined).
int32_t truncate_to_int(double d) {
    // NaN fails both comparisons below, so it has to be caught before the cast.
    if (std::isnan(d)) return 0;
    if (d >= 2147483647.0) return INT32_MAX;
    if (d <= -2147483648.0) return INT32_MIN;
    return int32_t(d);
}
}  // namespace

Vec3& dvec_to_vec3(Vec3& out, const DVec3& v) {
    out.x = truncate_to_int(v.x);
    out.y = truncate_to_int(v.y);
    out.z = truncate_to_int(v.z);
    return out;
}

DVec3& vec3_to_dvec(DVec3& out, const Vec3& p) {
    out = {double(p.x), double(p.y), double(p.z)};
    return out;
}

Vec3& vec3_negate(Vec3& out, const Vec3& p) {
    // Wrapping negation: -INT32_MIN stays INT32_MIN, as the processor's does.
    out.x = int32_t(0u - uint32_t(p.x));
    out.y = int32_t(0u - uint32_t(p.y));
    out.z = int32_t(0u - uint32_t(p.z));
    return out;
}

// Treats v as a point with fourth coordinate 1, so the translation applies; the bottom row of m is
// not used.
DVec3& dmat_transform(DVec3& out, const DMatrix& m, const DVec3& v) {
    double r[3];
    for (int i = 0; i < 3; ++i)
        r[i] = m.m[i][0] * v.x + m.m[i][1] * v.y + m.m[i][2] * v.z + m.m[i][3];
    out = {r[0], r[1], r[2]};
    return out;
}

// out must be neither a nor b, since its elements are written while later sums still read the
// inputs.
DMatrix& dmat_multiply(DMatrix& out, const DMatrix& a, const DMatrix& b) {
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            double sum = 0.0;
            for (int k = 0; k < 4; ++k) sum += a.m[i][k] * b.m[k][j];
            out.m[i][j] = sum;
        }
    return out;
}

DMatrix& dmat_identity(DMatrix& m) {
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) m.m[i][j] = i == j ? 1.0 : 0.0;
    return m;
}

DMatrix& dmat_copy(DMatrix& dst, const DMatrix& src) {
    dst = src;
    return dst;
}

// The angle is in radians, and any axis other than 0 or 1 means the third. A positive quarter turn
// about axis 2 takes (1, 0, 0) to (0, -1, 0), the opposite sense to dmat_rotate_about.
DMatrix& dmat_rotate_axis(DMatrix& m, int32_t axis, double angle) {
    int c, d;
    switch (axis) {
        case 0:
            c = 1, d = 2;
            break;
        case 1:
            c = 2, d = 0;
            break;
        default:
            c = 0, d = 1;
            break;
    }
    DMatrix r;
    dmat_identity(r);
    double cs = std::cos(angle), sn = std::sin(angle);
    r.m[c][c] = r.m[d][d] = cs;
    r.m[c][d] = sn;
    r.m[d][c] = -sn;
    return premultiply(m, r);
}

DMatrix& dmat_translate(DMatrix& m, const DVec3& v) {
    DMatrix t;
    dmat_identity(t);
    t.m[0][3] = v.x;
    t.m[1][3] = v.y;
    t.m[2][3] = v.z;
    return premultiply(m, t);
}

DMatrix& dmat_scale(DMatrix& m, double sx, double sy, double sz) {
    DMatrix s;
    dmat_identity(s);
    s.m[0][0] = sx;
    s.m[1][1] = sy;
    s.m[2][2] = sz;
    return premultiply(m, s);
}

// The axis must have unit length, as it is not normalised here and any other length distorts the
// result. A positive quarter turn about (0, 0, 1) takes (1, 0, 0) to (0, 1, 0).
DMatrix& dmat_rotate_about(DMatrix& m, const DVec3& axis, double angle) {
    double x = axis.x, y = axis.y, z = axis.z;
    double c = std::cos(angle), s = std::sin(angle), t = 1.0 - c;
    DMatrix r;
    dmat_identity(r);
    r.m[0][0] = t * x * x + c;
    r.m[0][1] = t * x * y - s * z;
    r.m[0][2] = t * x * z + s * y;
    r.m[1][0] = t * x * y + s * z;
    r.m[1][1] = t * y * y + c;
    r.m[1][2] = t * y * z - s * x;
    r.m[2][0] = t * x * z - s * y;
    r.m[2][1] = t * y * z + s * x;
    r.m[2][2] = t * z * z + c;
    return premultiply(m, r);
}

// Discards the old contents of m, then scales and turns about axis 2, axis 0 and axis 1 in that
// order. Angles are in degrees, and an exponent of 0 leaves its axis unscaled.
DMatrix& dmat_scale_rotate(DMatrix& m, const DVec3& exponents, const DVec3& angles) {
    dmat_identity(m);
    dmat_scale(m, log_scale_factor(exponents.x), log_scale_factor(exponents.y),
               log_scale_factor(exponents.z));
    dmat_rotate_axis(m, 2, degrees(angles.z));
    dmat_rotate_axis(m, 0, degrees(angles.x));
    return dmat_rotate_axis(m, 1, degrees(angles.y));
}

// Replaces m by its triangular factors: the multipliers below the diagonal, whose own diagonal of
// ones is not stored, and the upper factor on and above it. Returns 0, with m untouched, only when
// a row is nearly zero; a matrix with two equal rows still returns 1 because a zero pivot is
// replaced.
int32_t dmat_lu_decompose(DMatrix& m, int32_t index[4]) {
    double scale[4];
    for (int i = 0; i < 4; ++i) {
        double largest = 0.0;
        for (int j = 0; j < 4; ++j) largest = std::max(largest, std::fabs(m.m[i][j]));
        if (largest < TINY) return 0;
        // Pivots are compared relative to the largest element of their row, so a row of merely
        // large numbers does not win by its scale.
        scale[i] = 1.0 / largest;
    }
    for (int j = 0; j < 4; ++j) {
        for (int i = 0; i < j; ++i) {
            double sum = m.m[i][j];
            for (int k = 0; k < i; ++k) sum -= m.m[i][k] * m.m[k][j];
            m.m[i][j] = sum;
        }
        double largest = 0.0;
        int pivot = j;
        for (int i = j; i < 4; ++i) {
            double sum = m.m[i][j];
            for (int k = 0; k < j; ++k) sum -= m.m[i][k] * m.m[k][j];
            m.m[i][j] = sum;
            double merit = scale[i] * std::fabs(sum);
            if (merit >= largest) {  // a later row wins a tie
                largest = merit;
                pivot = i;
            }
        }
        if (pivot != j) {
            for (int k = 0; k < 4; ++k) std::swap(m.m[pivot][k], m.m[j][k]);
            // Row j is finished, so only the scale of the row moved down to pivot is still needed.
            scale[pivot] = scale[j];
        }
        // Records the swap made at this step so that dmat_lu_solve can repeat it on the right-hand
        // side.
        index[j] = pivot;
        // The last column has nothing below its diagonal to divide, so its pivot is only checked
        // after the loop.
        if (j < 3) {
            if (upper_half_zero(m.m[j][j])) m.m[j][j] = TINY;
            double inverse = 1.0 / m.m[j][j];
            for (int i = j + 1; i < 4; ++i) m.m[i][j] *= inverse;
        }
    }
    if (upper_half_zero(m.m[3][3])) m.m[3][3] = TINY;
    return 1;
}

// Takes the factors and swaps from dmat_lu_decompose and overwrites b with the solution, first
// substituting forward, then backward.
void dmat_lu_solve(const DMatrix& m, const int32_t index[4], double b[4]) {
    int first = -1;  // the first row with a non-zero sum
    for (int i = 0; i < 4; ++i) {
        // The mask keeps the row inside b; the lines below replay the recorded swap while
        // eliminating.
        int row = index[i] & 3;
        double sum = b[row];
        b[row] = b[i];
        if (first >= 0) {
            // Leading zeros of b contribute nothing, so the sum starts at the first non-zero row.
            // No division follows because the lower factor has ones on its diagonal.
            for (int k = first; k < i; ++k) sum -= m.m[i][k] * b[k];
        } else if (!upper_half_zero(sum)) {
            first = i;
        }
        b[i] = sum;
    }
    for (int i = 3; i >= 0; --i) {
        double sum = b[i];
        for (int k = i + 1; k < 4; ++k) sum -= m.m[i][k] * b[k];
        b[i] = sum / m.m[i][i];
    }
}

// On failure out is left as the identity. out may be m itself, since the factors are made in a
// copy taken first.
int32_t dmat_invert(DMatrix& out, const DMatrix& m) {
    DMatrix lu = m;
    dmat_identity(out);
    int32_t index[4];
    if (!dmat_lu_decompose(lu, index)) return 0;
    for (int j = 0; j < 4; ++j) {
        double column[4] = {0.0, 0.0, 0.0, 0.0};
        column[j] = 1.0;
        dmat_lu_solve(lu, index, column);
        for (int i = 0; i < 4; ++i) out.m[i][j] = column[i];
    }
    return 1;
}

// A hundred units are one power of ten: 0 gives 1, 100 gives 10 and -100 gives 0.1.
double log_scale_factor(double v) {
    return std::pow(10.0, v / 100.0);
}

// The inverse of log_scale_factor, cut toward zero: 2 gives 30 and 0.5 gives -30. A factor of 0
// gives INT32_MIN and a negative one gives 0, through the limits in truncate_to_int.
int32_t log_scale_value(double f) {
    return truncate_to_int(100.0 * std::log10(f));
}
