/*
 * Does the 3D library's vector and frame arithmetic in 16.16 fixed point. v3dUpdateFrame moves and
 * turns a frame and derives its camera rows; v3dComputeInstance3D turns an object's points into
 * world points, normals, centres and brightness. v3dTransformPoints3D brings points into camera
 * space, where v3dClassifyPoly3D and v3dBackFacing judge faces by them. Rotations read the sine
 * and cosine tables, which hold zeros until v3d_start has filled them, so it has to run first.
 */
#include "pte/v3d/geometry.h"

#include <cmath>
#include <cstdlib>

#include "core/satdiv.h"
#include "pte/v3d/palette.h"
#include "pte/v3d/polyclip.h"

int32_t v3d_sin_table[V3D_TRIG_ENTRIES];
int32_t v3d_cos_table[V3D_TRIG_ENTRIES];
int32_t v3d_acos_table[V3D_ACOS_ENTRIES];
// Multiplies the pitch, yaw and roll steps in v3dUpdateFrame; 1.0 leaves them as they are.
int32_t v3d_angle_scale = V3D_ONE;
int32_t v3d_view_distance = V3D_DEFAULT_VIEW_DISTANCE;
int32_t v3d_fog_band = 10 * V3D_ONE;

namespace {

constexpr int32_t FULL_TURN = 360 * V3D_ONE;

int32_t held32(int64_t v) {
    if (v > INT32_MAX) return INT32_MAX;
    if (v < INT32_MIN) return INT32_MIN;
    return int32_t(v);
}

// x axis x a + y axis x b + z axis x c, the rotation part of a frame.
void rotate(const V3dFrame* f, const int32_t* v, int32_t* out) {
    for (int i = 0; i < 3; ++i)
        out[i] = int32_t(int64_t(v3d_mul(f->axis_x[i], v[0])) + v3d_mul(f->axis_y[i], v[1]) +
                         v3d_mul(f->axis_z[i], v[2]));
}

int32_t dot(const int32_t* a, const int32_t* b) {
    return int32_t(int64_t(v3d_mul(a[0], b[0])) + v3d_mul(a[1], b[1]) + v3d_mul(a[2], b[2]));
}

// Takes the offset from the camera along each camera row, which undoes a rotation whose axes are
// orthonormal. out[2] is the depth along the viewing direction.
void to_camera(const V3dFrame* cam, const int32_t* p, int32_t* out) {
    int32_t d[3];
    for (int i = 0; i < 3; ++i) d[i] = int32_t(int64_t(p[i]) - cam->position[i]);
    out[0] = dot(d, cam->view_x);
    out[1] = dot(d, cam->view_y);
    out[2] = dot(d, cam->view_z);
}

// Shifts the point by the sub-instance's own position, then turns it about the parent's position;
// the sub-instance's own axes are not used. With the parent at 10, its own position at 12 and p =
// 1, the offset 3 is turned and 10 is added back.
void place_sub(const V3dFrame* parent, const V3dFrame* own, const int32_t* p, int32_t* out) {
    int32_t d[3];
    for (int i = 0; i < 3; ++i)
        d[i] = int32_t(int64_t(p[i]) + own->position[i] - parent->position[i]);
    rotate(parent, d, out);
    for (int i = 0; i < 3; ++i) out[i] = int32_t(int64_t(out[i]) + parent->position[i]);
}

void place(const V3dFrame* f, const int32_t* p, int32_t* out) {
    rotate(f, p, out);
    for (int i = 0; i < 3; ++i) out[i] = int32_t(int64_t(out[i]) + f->position[i]);
}

// Sum of the face's points over the point count.
void centre_of(const V3dPoly* face, const int32_t (*points)[4], int32_t* out) {
    int64_t sum[3] = {0, 0, 0};
    for (int i = 0; i < face->point_count; ++i)
        for (int k = 0; k < 3; ++k) sum[k] += points[face->index[i]][k];
    // A face without points gets (0, 0, 0) instead of a division by zero.
    int64_t n = face->point_count > 0 ? face->point_count : 1;
    for (int k = 0; k < 3; ++k) out[k] = held32(sum[k] / n);
}

}  // namespace

// The product is formed in 64 bits and the shift rounds down: 1.5 x 2.0 is 98304 x 131072 >> 16 =
// 196608, but raw -1 x 1 gives -1 and not 0.
int32_t v3d_mul(int32_t a, int32_t b) {
    return int32_t((int64_t(a) * b) >> 16);
}

int32_t v3d_div(int32_t a, int32_t b) {
    return div_s64_s32(int64_t(a) * 65536, b);
}

void v3d_set_view_distance(int32_t distance) {
    if (distance < V3D_MIN_VIEW_DISTANCE) distance = V3D_MIN_VIEW_DISTANCE;
    if (distance > V3D_MAX_VIEW_DISTANCE) distance = V3D_MAX_VIEW_DISTANCE;
    v3d_view_distance = distance;
}

// The largest component plus half the sum of the other two, which needs no square root. (3, 4, 0)
// gives 5.5 instead of 5; the estimate can be over 20% too long. Working in 64 bits lets INT32_MIN
// be negated, and the result is held at INT32_MAX.
int32_t v3dApproxLength(const int32_t* v) {
    int64_t a[3] = {std::llabs(v[0]), std::llabs(v[1]), std::llabs(v[2])};
    int big = 0;
    for (int i = 1; i < 3; ++i)
        if (a[i] > a[big]) big = i;
    int64_t rest = a[0] + a[1] + a[2] - a[big];
    int64_t length = a[big] + (rest >> 1);
    return length > INT32_MAX ? INT32_MAX : int32_t(length);
}

void v3dNormalize(int32_t* v) {
    int32_t length = v3dApproxLength(v);
    // Vectors this short stay as they are. For a raw length of 1 or 2 the reciprocal would not fit
    // in 16.16.
    if (length >= -5 && length <= 5) return;
    // Because the length is an estimate, the result can fall short of 1.0: (3, 4, 0) comes out
    // about 0.91 long. v3dNormalizePrecise takes the true root.
    int32_t reciprocal = v3d_div(V3D_ONE, length);
    for (int i = 0; i < 3; ++i) v[i] = v3d_mul(v[i], reciprocal);
}

void v3dNormalizePrecise(int32_t* v) {
    double d[3] = {v[0] / 65536.0, v[1] / 65536.0, v[2] / 65536.0};
    double length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    if (length == 0.0) return;
    for (int i = 0; i < 3; ++i) v[i] = int32_t(d[i] / length * 65536.0);
}

void v3dNormalizeDouble(double* v) {
    double length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (length == 0.0) return;
    for (int i = 0; i < 3; ++i) v[i] /= length;
}

// Corrects a vector that is already close to unit length. 1 / ((s + 1) / 2), with s the squared
// length, approximates 1 / length there: a length of 1.1 becomes about 0.995, but a length of 2
// becomes 0.8.
void v3dRenormalize(int32_t* v) {
    int32_t s = dot(v, v);
    int32_t f = v3d_div(V3D_ONE, v3d_mul(s, V3D_ONE / 2) + V3D_ONE / 2);
    for (int i = 0; i < 3; ++i) v[i] = v3d_mul(v[i], f);
}

int v3dVectorEqual(const int32_t* a, const int32_t* b) {
    return a[0] == b[0] && a[1] == b[1] && a[2] == b[2];
}

// The cross product of the edges from the first point to the second and third, so the face needs
// at least three points and further ones are ignored. Points (0, 0), (1, 0), (0, 1) give +z. If
// the three lie on a line, the result stays zero.
void v3dFaceNormal(const V3dPoly* face, const int32_t (*points)[4], int32_t* out) {
    const int32_t* p0 = points[face->index[0]];
    const int32_t* p1 = points[face->index[1]];
    const int32_t* p2 = points[face->index[2]];
    int32_t a[3], b[3];
    for (int i = 0; i < 3; ++i) {
        a[i] = int32_t(int64_t(p1[i]) - p0[i]);
        b[i] = int32_t(int64_t(p2[i]) - p0[i]);
    }
    out[0] = int32_t(int64_t(v3d_mul(a[1], b[2])) - v3d_mul(a[2], b[1]));
    out[1] = int32_t(int64_t(v3d_mul(a[2], b[0])) - v3d_mul(a[0], b[2]));
    out[2] = int32_t(int64_t(v3d_mul(a[0], b[1])) - v3d_mul(a[1], b[0]));
    v3dNormalizePrecise(out);
}

// Each point is computed in a local array, so src and dst may be the same. The fourth word is
// carried over unchanged.
void v3dTransformByFrame(const int32_t (*src)[4], int32_t (*dst)[4], int count,
                         const V3dFrame* frame) {
    for (int i = 0; i < count; ++i) {
        int32_t out[3];
        place(frame, src[i], out);
        dst[i][0] = out[0];
        dst[i][1] = out[1];
        dst[i][2] = out[2];
        dst[i][3] = src[i][3];
    }
}

void v3dTransformBySubFrame(const int32_t (*src)[4], int32_t (*dst)[4], int count,
                            const V3dFrame* parent, const V3dFrame* own) {
    for (int i = 0; i < count; ++i) {
        int32_t out[3];
        place_sub(parent, own, src[i], out);
        dst[i][0] = out[0];
        dst[i][1] = out[1];
        dst[i][2] = out[2];
        dst[i][3] = src[i][3];
    }
}

void v3dRotateByFrame(const int32_t* src, int32_t* dst, const V3dFrame* frame) {
    int32_t out[3];
    rotate(frame, src, out);
    dst[0] = out[0];
    dst[1] = out[1];
    dst[2] = out[2];
}

int v3dTransformPoints3D(const int32_t (*src)[4], int32_t (*dst)[4], int count,
                         const V3dFrame* camera) {
    for (int i = 0; i < count; ++i) {
        int32_t out[3];
        to_camera(camera, src[i], out);
        dst[i][0] = out[0];
        dst[i][1] = out[1];
        dst[i][2] = out[2];
        dst[i][3] = src[i][3];
    }
    return count;
}

// Turns a direction, such as a normal, into camera space; the camera's position plays no part.
void v3dRotateToCamera(const int32_t* src, int32_t* dst, const V3dFrame* camera) {
    int32_t out[3] = {dot(src, camera->view_x), dot(src, camera->view_y), dot(src, camera->view_z)};
    dst[0] = out[0];
    dst[1] = out[1];
    dst[2] = out[2];
}

// Turns v in place about an axis that should be a unit vector, using the axis-angle matrix. The
// angle is in degrees, 16.16. With positive angles, (1, 0, 0) turned by 90 about z becomes (0, 1,
// 0).
void v3dRotateAboutAxis(const int32_t* axis, int32_t* v, int32_t angle) {
    // Frame steps times the angle scale can pass a full turn.
    angle %= FULL_TURN;
    if (angle < 0) angle += FULL_TURN;
    // The tables have ten entries a degree, so 90.0 gives index 900. Anything finer is cut off,
    // and a turn of less than 0.1 degree does nothing.
    int index = int((int64_t(angle) * 10) >> 16);
    if (index >= V3D_TRIG_ENTRIES) index = V3D_TRIG_ENTRIES - 1;
    int32_t c = v3d_cos_table[index], s = v3d_sin_table[index];
    int32_t t = V3D_ONE - c;
    int32_t a = axis[0], b = axis[1], k = axis[2];
    auto m = v3d_mul;
    // Sums in 64 bits: an axis that is not a unit vector must not overflow.
    auto sum = [](int64_t x, int64_t y) { return int32_t(x + y); };
    int32_t r[3][3] = {
        {sum(m(m(t, a), a), c), sum(m(m(t, a), b), -int64_t(m(k, s))), sum(m(m(t, a), k), m(b, s))},
        {sum(m(m(t, a), b), m(k, s)), sum(m(m(t, b), b), c), sum(m(m(t, b), k), -int64_t(m(a, s)))},
        {sum(m(m(t, a), k), -int64_t(m(b, s))), sum(m(m(t, b), k), m(a, s)), sum(m(m(t, k), k), c)},
    };
    // Copies, because v is overwritten while the rows are still being applied.
    int32_t x = v[0], y = v[1], z = v[2];
    for (int i = 0; i < 3; ++i)
        v[i] = int32_t(int64_t(m(x, r[i][0])) + m(y, r[i][1]) + m(z, r[i][2]));
}

// The move comes before the turns, so it follows the heading of the previous step. Each turn then
// uses the axes as the turn before it left them, so the order pitch, yaw, roll affects the result.
void v3dUpdateFrame(V3dFrame* f) {
    if (f->speed != 0) {
        // fine counts whole units, 1000 to one unit of position. A speed of 0.5 along an axis of
        // 1.0 adds 32768 to position and 500 to fine.
        int64_t fine_speed = int64_t(f->speed) * 1000;
        for (int i = 0; i < 3; ++i) {
            f->position[i] = int32_t(int64_t(f->position[i]) + v3d_mul(f->axis_z[i], f->speed));
            int64_t moved = (int64_t(f->axis_z[i]) * fine_speed) >> 16;
            f->fine[i] = int32_t(int64_t(f->fine[i]) + (moved >> 16));
        }
    }
    if (f->pitch != 0) {
        int32_t angle = v3d_mul(f->pitch, v3d_angle_scale);
        v3dRotateAboutAxis(f->axis_x, f->axis_y, angle);
        v3dRotateAboutAxis(f->axis_x, f->axis_z, angle);
    }
    if (f->yaw != 0) {
        int32_t angle = v3d_mul(f->yaw, v3d_angle_scale);
        v3dRotateAboutAxis(f->axis_y, f->axis_x, angle);
        v3dRotateAboutAxis(f->axis_y, f->axis_z, angle);
    }
    if (f->roll != 0) {
        int32_t angle = v3d_mul(f->roll, v3d_angle_scale);
        v3dRotateAboutAxis(f->axis_z, f->axis_y, angle);
        v3dRotateAboutAxis(f->axis_z, f->axis_x, angle);
    }
    // The camera rows are copied afresh from the axes before they are tilted, so the tilt does not
    // build up from step to step. The axes stay untouched and the direction of flight is not
    // tilted.
    for (int i = 0; i < 4; ++i) {
        f->view_z[i] = f->axis_z[i];
        f->view_x[i] = f->axis_x[i];
        f->view_y[i] = f->axis_y[i];
    }
    v3dRotateAboutAxis(f->axis_x, f->view_y, V3D_VIEW_TILT);
    v3dRotateAboutAxis(f->axis_x, f->view_z, V3D_VIEW_TILT);
}

// Moves along the tilted viewing direction, unlike v3dUpdateFrame, which follows axis_z. fine is
// not changed.
void v3dAdvanceFrame(V3dFrame* f, int32_t distance) {
    for (int i = 0; i < 3; ++i)
        f->position[i] = int32_t(int64_t(f->position[i]) + v3d_mul(f->view_z[i], distance));
}

// Works in stages that depend on each other: world points, then face normals and centres, then
// point normals summed from the faces, then brightness. Hidden faces are skipped in all of them
// and do not influence the point normals.
void v3dComputeInstance3D(V3dObject* o) {
    const int32_t k = o->kind;
    const bool placed = k & V3D_KIND_PLACED;
    const bool world = k & V3D_KIND_WORLD;
    const bool object_space = k & (V3D_KIND_NORMALS | V3D_KIND_PLACED);
    // A sub-instance whose top instance went without it is placed by its own frame.
    const V3dFrame* parent = (k & V3D_KIND_SUB_INSTANCE) && o->parent ? &o->parent->frame : nullptr;
    if (placed) {
        if (parent)
            v3dTransformBySubFrame(o->object_points, o->world_points, o->point_count, parent,
                                   &o->frame);
        else
            v3dTransformByFrame(o->object_points, o->world_points, o->point_count, &o->frame);
    }
    for (int f = 0; f < o->face_count; ++f) {
        V3dPoly* face = o->faces[f];
        if (!face || (face->flags & V3D_FACE_HIDDEN)) continue;
        if (world) v3dFaceNormal(face, o->world_points, face->world_normal);
        if (object_space) v3dFaceNormal(face, o->object_points, face->object_normal);
        // The object normal was computed just above, so it only needs turning into world space.
        if (placed) v3dRotateByFrame(face->object_normal, face->world_normal, &o->frame);
        if (world) centre_of(face, o->world_points, face->world_centre);
        if (object_space) {
            centre_of(face, o->object_points, face->object_centre);
            if (placed) {
                if (parent)
                    place_sub(parent, &o->frame, face->object_centre, face->world_centre);
                else
                    place(&o->frame, face->object_centre, face->world_centre);
            }
        }
    }
    // An object with only world points collects its point normals directly in world_normals.
    // Otherwise they are collected in object space, and for a placed object they are turned into
    // world_normals below.
    int32_t(*normals)[4] =
        (world && !(k & V3D_KIND_NORMALS)) ? o->world_normals : o->object_normals;
    for (int i = 0; i < o->point_count; ++i) normals[i][0] = normals[i][1] = normals[i][2] = 0;
    for (int f = 0; f < o->face_count; ++f) {
        const V3dPoly* face = o->faces[f];
        if (!face || (face->flags & V3D_FACE_HIDDEN)) continue;
        for (int p = 0; p < face->point_count; ++p) {
            int32_t* n = normals[face->index[p]];
            for (int i = 0; i < 3; ++i) {
                int64_t sum = n[i];
                if (world) sum += face->world_normal[i];
                if (object_space) sum += face->object_normal[i];
                n[i] = int32_t(sum);
            }
        }
    }
    // A point that no visible face uses has a zero sum, which v3dNormalize leaves at zero.
    for (int i = 0; i < o->point_count; ++i) v3dNormalize(normals[i]);
    if (placed)
        for (int i = 0; i < o->point_count; ++i)
            v3dRotateByFrame(o->object_normals[i], o->world_normals[i], &o->frame);
    for (int f = 0; f < o->face_count; ++f) {
        V3dPoly* face = o->faces[f];
        if (face && !(face->flags & V3D_FACE_HIDDEN)) face->brightness = v3dFaceLight(face);
    }
    // Comes last because the light is taken from the finished world normals.
    for (int i = 0; i < o->point_count; ++i) o->brightness[i] = v3dPointLight(o->world_normals[i]);
}

// Returns 0 as soon as one point lies beyond the near plane and within the view distance, 1 if all
// points are in front of the near plane or behind the camera, and 2 if the rest are too far away.
// A face without points gives 1.
int v3dClassifyPoly3D(const V3dPoly* face) {
    const V3dObject* o = face->owner;
    int behind = 0;
    for (int i = 0; i < face->point_count; ++i) {
        const int32_t* p = o->camera_points[face->index[i]];
        if (p[2] < V3D_NEAR_Z)
            ++behind;
        else if (v3dApproxLength(p) < v3d_view_distance)
            return 0;
    }
    return behind == face->point_count ? 1 : 2;
}

// In camera space the eye is at the origin, so -p points from the face to the eye. The sum is
// positive when the normal leans towards the eye. In a flat face any point would serve, so the
// first is taken.
int v3dBackFacing(const V3dPoly* face, const V3dFrame* /*camera*/) {
    const int32_t* p = face->owner->camera_points[face->index[0]];
    const int32_t* n = face->camera_normal;
    int64_t sum = int64_t(v3d_mul(n[0], -p[0])) + v3d_mul(n[1], -p[1]) + v3d_mul(n[2], -p[2]);
    return sum >= V3D_BACK_FACE_BOUND;
}

// Treats the instance as a sphere about its position and returns 1 when it lies wholly beyond the
// view distance or wholly behind the camera. With r = 5, a depth of -4 is kept and a depth of -6
// is culled.
int v3dCullInstance(const V3dObject* instance, const V3dFrame* camera) {
    int32_t maxima[3] = {instance->extent[1], instance->extent[3], instance->extent[5]};
    int64_t r = v3dApproxLength(maxima);
    int32_t c[3];
    to_camera(camera, instance->frame.position, c);
    if (int64_t(v3dApproxLength(c)) - r > v3d_view_distance) return 1;
    return int64_t(c[2]) + r < 0;
}

// Sines and cosines are stored for each tenth of a degree, arc cosines for each thousandth from 0
// upwards in 16.16 radians: entry 0 is half of pi, 102943. Values are cut towards zero, not
// rounded.
void v3dBuildTrigTables() {
    const double to_radians = 3.14159265358979323846 / 180.0;
    double angle = 0.0;
    for (int i = 0; i < V3D_TRIG_ENTRIES; ++i) {
        v3d_sin_table[i] = int32_t(std::sin(angle * to_radians) * 65536.0);
        v3d_cos_table[i] = int32_t(std::cos(angle * to_radians) * 65536.0);
        angle += 0.1;
    }
    double x = 0.0;
    for (int i = 0; i < V3D_ACOS_ENTRIES; ++i) {
        v3d_acos_table[i] = int32_t(std::acos(x) * 65536.0);
        x += 0.001;
    }
}

// Further calls return at once, so each user of the library can call it before its first use.
void v3d_start() {
    static bool started = false;
    if (started) return;
    started = true;
    v3dBuildTrigTables();
    v3dInitFogTable();
    v3dInitColourRanges();
}
