// Vectors and 4 x 4 matrices in doubles, for the model reader's placement
// matrices and bounding spheres before they are stored in fixed point.
//
// DMatrix is row-major (m[i][j] is row i, column j). Points are column
// vectors (x, y, z, 1), so a transform applies as M x p and the translation
// sits in column 3; row 3 is carried along but never divides. Every
// operation writes its result into the caller's record and returns it; the
// inputs may be the output except for dmat_multiply.
#pragma once
#include <cstdint>

#include "core/vector.h"

struct DVec3 {
    double x, y, z;
};

struct DMatrix {
    double m[4][4];
};

double dvec_length(const DVec3& v);
DVec3& dvec_add(DVec3& out, const DVec3& a, const DVec3& b);
DVec3& dvec_sub(DVec3& out, const DVec3& a, const DVec3& b);
DVec3& dvec_cross(DVec3& out, const DVec3& a, const DVec3& b);
// Divides v itself by its length, then copies it to out. The zero vector
// stays zero.
DVec3& dvec_normalize(DVec3& out, DVec3& v);
double dvec_dot(const DVec3& a, const DVec3& b);
DVec3& dvec_copy(DVec3& dst, const DVec3& src);
DVec3& dvec_set(DVec3& out, double x, double y, double z);
// Each component truncated toward zero.
Vec3& dvec_to_vec3(Vec3& out, const DVec3& v);
DVec3& vec3_to_dvec(DVec3& out, const Vec3& p);
Vec3& vec3_negate(Vec3& out, const Vec3& p);

// out_i = m[i][0] v.x + m[i][1] v.y + m[i][2] v.z + m[i][3], rows 0 to 2.
DVec3& dmat_transform(DVec3& out, const DMatrix& m, const DVec3& v);
// out = a x b; out must not be a or b.
DMatrix& dmat_multiply(DMatrix& out, const DMatrix& a, const DMatrix& b);
DMatrix& dmat_identity(DMatrix& m);
DMatrix& dmat_copy(DMatrix& dst, const DMatrix& src);

// Each of these pre-multiplies: m := R x m (T x m, S x m).
// About axis 0 (x), 1 (y) or 2 (z), radians; about z, (1, 0, 0) goes to
// (cos, -sin, 0).
DMatrix& dmat_rotate_axis(DMatrix& m, int32_t axis, double angle);
DMatrix& dmat_translate(DMatrix& m, const DVec3& v);
DMatrix& dmat_scale(DMatrix& m, double sx, double sy, double sz);
// About a unit axis, radians, in the right-handed sense: about (0, 0, 1),
// (1, 0, 0) goes to (0, 1, 0).
DMatrix& dmat_rotate_about(DMatrix& m, const DVec3& axis, double angle);
// m := Ry x Rx x Rz x S: S from scale exponents in hundredths of a decade
// (100 is a factor of 10), the rotations from angles in degrees.
DMatrix& dmat_scale_rotate(DMatrix& m, const DVec3& exponents, const DVec3& angles);

// LU decomposition in place (Crout, implicit partial pivoting); index gets
// the pivot rows. 1, or 0 when the matrix is singular.
int32_t dmat_lu_decompose(DMatrix& m, int32_t index[4]);
// Solves m x = b in place in b, from a decomposition.
void dmat_lu_solve(const DMatrix& m, const int32_t index[4], double b[4]);
// out = the inverse of m: 1, or 0 when m is singular (out is then the
// identity).
int32_t dmat_invert(DMatrix& out, const DMatrix& m);

// 10^(v / 100), and 100 x log10(f) truncated: the scale exponents of the
// model files.
double log_scale_factor(double v);
int32_t log_scale_value(double f);
