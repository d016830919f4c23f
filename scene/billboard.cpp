/*
 * Turns a centre and a radius, or two world points, into records of the shared vertex buffer that
 * the clipper can take. The two square builders write four corners through the face's five point
 * indices and hand back the outcode result, leaving clipping and filling to the caller. The beam
 * goes the whole way itself: camera transform, outcodes, edge clip, then a plain or patterned
 * screen line. A zero result means there is nothing to clip, so callers must stop there.
 */
#include "scene/billboard.h"

#include "core/fixed.h"
#include "core/random.h"
#include "gfx2d/primitives.h"
#include "gfx2d/screen.h"
#include "scene/model_face.h"
#include "scene/stages.h"
#include "scene/view.h"
#include "world/model_group.h"

namespace {

constexpr int32_t BEAM_COLOUR_BASE = 102;
constexpr int32_t BEAM_COLOUR_COUNT = 10;

// The five corner indices of a square face, checked against the buffer.
bool square_points(const ModelFace* face, const ScreenVertex* base) {
    // Five indices are needed because the outline is closed: the last point names the first corner
    // again.
    if (face->point_count < 5 || !face->points) return false;
    if (base < vertex_buffer || base >= vertex_buffer + VERTEX_BUFFER_SIZE) return false;
    // Indices count from base, so a base 100 records into the buffer leaves 100 fewer valid ones.
    const int32_t room = VERTEX_BUFFER_SIZE - int32_t(base - vertex_buffer);
    for (int i = 0; i < 5; ++i)
        if (face->points[i] < 0 || face->points[i] >= room) return false;
    return true;
}

void put(ScreenVertex& v, int32_t x, int32_t y, int32_t z) {
    v.cam_x = x;
    v.cam_y = y;
    v.depth = z;
}

// Adding as unsigned makes an overflow wrap, where a signed overflow would be undefined.
int32_t wrap_add(int32_t a, int32_t b) {
    return int32_t(uint32_t(a) + uint32_t(b));
}

}  // namespace

int32_t billboard_square(ScreenVertex* base, const ModelFace* face, int32_t unscaled) {
    if (!square_points(face, base)) return 0;
    const int32_t cx = face->header_vector.x;
    const int32_t cy = face->header_vector.y;
    const int32_t cz = face->header_vector.z;
    // A radius of 10 gives a half side of 320 scaled, or 10 unscaled.
    const int32_t d = unscaled ? face->radius : int32_t(uint32_t(face->radius) << 5);
    const int32_t left = wrap_add(cx, -d), right = wrap_add(cx, d);
    const int32_t top = wrap_add(cy, d), bottom = wrap_add(cy, -d);
    const int32_t corners[5][2] = {
        {left, top}, {right, top}, {right, bottom}, {left, bottom}, {left, top}};
    for (int i = 0; i < 5; ++i) put(base[face->points[i]], corners[i][0], corners[i][1], cz);
    return vertex_outcodes(face, base);
}

int32_t sprite_square(ScreenVertex* base, const ModelFace* face, const Matrix34& view) {
    if (!square_points(face, base)) return 0;
    // The half side is 9/8 of the radius, so 320 becomes 360; the product is taken in 64 bits
    // because radius x 36 may not fit in 32.
    const int32_t size = int32_t(int64_t(face->radius) * 36 / 32);
    const Vec3& p = face->position;
    const Vec3 n = vec3_unit30(vec3_minus(p, camera_position));
    const Vec3 r = vec3_unit30(vec3_cross30(Vec3{0, 0, MATRIX_ONE}, n));
    const Vec3 u = vec3_cross30(n, r);
    Vec3 rs, us;
    vec_scale30(rs, r.x, r.y, r.z, size);
    vec_scale30(us, u.x, u.y, u.z, size);
    const Vec3 corners[4] = {vec3_minus(vec3_minus(p, rs), us), vec3_minus(vec3_plus(p, rs), us),
                             vec3_plus(vec3_plus(p, rs), us), vec3_plus(vec3_minus(p, rs), us)};
    for (int i = 0; i < 5; ++i) {
        const Vec3& c = corners[i % 4];
        Vec3 v;
        mat_mul_vec(v, c.x, c.y, c.z, view);
        // Corners share the centre's depth instead of their own, which keeps the square flat to
        // the clipper.
        put(base[face->points[i]], wrap_add(v.x, view.m[0][3]), wrap_add(v.y, view.m[1][3]),
            face->header_vector.z);
    }
    return vertex_outcodes(face, base);
}

void draw_beam_3d(ScreenVertex* buffer, const ModelGroup* group, const Matrix34& view,
                  const Vec3& p0, const Vec3& p1, int32_t colour, int32_t random) {
    const int16_t n = group ? group->vertex_count : 0;
    int16_t points[2] = {n, int16_t(n + 1)};
    ModelFace face{};
    face.flags = FACE_VISIBLE | FACE_DOUBLE_SIDED | FACE_LINE;
    face.point_count = 2;
    face.colour = int16_t(colour);
    face.points = points;
    const Vec3* ends[2] = {&p0, &p1};
    // Nothing is written before this test. A group of 40 vertices puts the ends in records 40 and
    // 41 and the clipper's spares from 45.
    if (n < 0 || n + 1 >= VERTEX_BUFFER_SIZE || buffer != vertex_buffer) return;
    for (int i = 0; i < 2; ++i) {
        const Vec3 d = vec3_minus(*ends[i], camera_position);
        Vec3 v;
        mat_mul_vec(v, d.x, d.y, d.z, view);
        put(buffer[points[i]], v.x >> 4, v.y >> 4, v.z >> 4);
    }
    if (!vertex_outcodes(&face, buffer)) return;
    ScreenVertex** edges = poly_clip3d_edges(&face, buffer, n + 5);
    if (!edges) return;
    // Clipped coordinates carry four fraction bits: 1607 is pixel 100.
    const int32_t x0 = edges[0]->x >> 4, y0 = edges[0]->y >> 4;
    const int32_t x1 = edges[1]->x >> 4, y1 = edges[1]->y >> 4;
    if (random) {
        scratch_bitmap_alloc();
        // One number per byte of the pattern: the count moves the game's
        // shared random sequence.
        for (int32_t i = 0; i < screen_width; ++i)
            scratch_bitmap[i] = uint8_t(BEAM_COLOUR_BASE + game_rand() % BEAM_COLOUR_COUNT);
        draw_line_textured(x0, y0, x1, y1, scratch_bitmap, 0);
    } else {
        draw_line(x0, y0, x1, y1, colour, 0);
    }
}
