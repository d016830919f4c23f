#include "scene/planet_sphere.h"

#include <new>

#include "core/fatal.h"
#include "core/fixed.h"
#include "scene/drawing_form.h"
#include "scene/model_face.h"
#include "scene/pack.h"
#include "world/model_group.h"

ModelGroup* planet_sphere = nullptr;

namespace {

template <class T>
T* sphere_array(size_t n) {
    T* p = new (std::nothrow) T[n]();
    if (!p) alloc_failed("clouds", __LINE__);
    return p;
}

// r x a 2.30 factor.
int32_t scaled(int32_t r, int32_t f) {
    return int32_t((int64_t(r) * f) >> 30);
}

int16_t clamped(int32_t v, int32_t most) {
    return int16_t(v > most ? most : v);
}

}  // namespace

void planet_sphere_build(const Vec3& origin, int32_t radius) {
    if (planet_sphere) return;
    auto* g = new (std::nothrow) ModelGroup{};
    if (!g) alloc_failed("clouds", __LINE__);
    g->vertex_count = SPHERE_VERTICES;
    g->object_count = SPHERE_FACES;
    g->origin = origin;
    g->centre = origin;
    g->size = radius;
    g->scale = 0x40000000;
    g->flags = 0x0080;
    g->one = 1;
    g->name = sphere_array<char>(7);
    for (int i = 0; i < 6; ++i) g->name[i] = "PLANET"[i];

    MeshVertex* v = g->mesh_vertices = sphere_array<MeshVertex>(SPHERE_VERTICES);
    for (int m = 0; m < SPHERE_MERIDIANS; ++m) {
        int32_t c, s;
        fix_sincos(c, s, 0x8000 - m * 0x800, 30);
        MeshVertex* meridian = v + SPHERE_MERIDIAN_VERTICES * m;
        meridian[0] = MeshVertex{0, 0, -radius, 0, 0, 0, 0};
        for (int k = 1; k < SPHERE_MERIDIAN_VERTICES - 1; ++k) {
            int32_t cos_a, sin_a;
            fix_sincos(cos_a, sin_a, -0x4000 + k * 0x800, 30);
            const int32_t e = scaled(radius, cos_a), h = scaled(radius, sin_a);
            // x from the cosine and y from the sine: the meridians then run
            // clockwise about z seen from the north, so every face's normal
            // points into the sphere, as the back-face test needs of a
            // closed model (with x from the sine the sphere showed the inside
            // of its far half, its map mirrored).
            meridian[k] = MeshVertex{
                origin.x + scaled(e, c), origin.y + scaled(e, s), origin.z + h, 0, 0, 0, 0};
        }
        meridian[SPHERE_MERIDIAN_VERTICES - 1] = MeshVertex{0, 0, radius, 0, 0, 0, 0};
    }
    // The seam: the first meridian once more.
    for (int k = 0; k < SPHERE_MERIDIAN_VERTICES; ++k)
        v[SPHERE_MERIDIANS * SPHERE_MERIDIAN_VERTICES + k] = v[k];

    // Per meridian: a triangle of 4 indices and 4 pairs, and 15 quadrilaterals
    // of 5 indices and 5 pairs.
    constexpr int per_meridian = 3 * 4 + 15 * 3 * 5;
    ModelFace* face = g->face_records = sphere_array<ModelFace>(SPHERE_FACES);
    int16_t* data = g->face_indices = sphere_array<int16_t>(SPHERE_MERIDIANS * per_meridian);
    WorldObject** link = &g->nodes;
    for (int m = 0; m < SPHERE_MERIDIANS; ++m) {
        const int a = SPHERE_MERIDIAN_VERTICES * m, b = a + SPHERE_MERIDIAN_VERTICES;
        const int u0 = 16 * m, u1 = clamped(16 * (m + 1), PLANET_MAP_U_MOST);
        for (int band = 0; band < SPHERE_BANDS; ++band) {
            ModelFace& f = *face++;
            f.flags = FACE_SMOOTH | FACE_TEXTURED;
            f.colour = 176;
            f.texture_slot = 1;
            f.points = data;
            if (band == 0) {
                for (int p : {a, b + 1, a + 1, a}) *data++ = int16_t(p);
                f.point_count = 4;
                f.texture_coords = data;
                for (int t : {u0, 0, u1, 16, u0, 16, u0, 0}) *data++ = int16_t(t);
            } else {
                for (int p : {a + band, b + band, b + band + 1, a + band + 1, a + band})
                    *data++ = int16_t(p);
                f.point_count = 5;
                f.texture_coords = data;
                const int v0 = clamped(16 * band, PLANET_MAP_V_MOST);
                const int v1 = clamped(16 * (band + 1), PLANET_MAP_V_MOST);
                for (int t : {u0, v0, u1, v0, u1, v1, u0, v1, u0, v0}) *data++ = int16_t(t);
            }
            // Centre: halfway along the first edge; radius: from the first
            // point to it, in world units.
            const MeshVertex& p0 = v[f.points[0]];
            const MeshVertex& p1 = v[f.points[1]];
            f.position =
                Vec3{int32_t((int64_t(p0.x) + p1.x) / 2), int32_t((int64_t(p0.y) + p1.y) / 2),
                     int32_t((int64_t(p0.z) + p1.z) / 2)};
            f.radius = vec_distance(Vec3{p0.x, p0.y, p0.z}, f.position) >> 5;
            *link = &f;
            link = &f.next;
        }
    }
    group_face_normals(g);
    group_vertex_normals(g);
    pack_vertices(g);
    planet_sphere = g;
}

void planet_sphere_free() {
    if (!planet_sphere) return;
    group_free_tree(planet_sphere);
    planet_sphere = nullptr;
}
