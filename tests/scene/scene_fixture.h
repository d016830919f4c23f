// Model groups built in code for the renderer's tests: faces with their own
// point lists, a cube, and a small drawer that takes a group through the
// stages and the polygon filler as the region drawer does.
#pragma once
#include <gtest/gtest.h>

#include <array>
#include <deque>
#include <vector>

#include "core/fixed.h"
#include "gfx2d/poly.h"
#include "gfx2d/screen.h"
#include "player/craft_table.h"
#include "scene/anim_texture.h"
#include "scene/draw_grp.h"
#include "scene/model_face.h"
#include "scene/stages.h"
#include "scene/stars.h"
#include "scene/view.h"
#include "tests/gfx2d/draw_fixture.h"
#include "tools/databuild/sintab.h"
#include "world/model_group.h"

namespace scene_test {

// The rotations and arc sines read the game's sine table.
inline void load_sine_table() {
    sintab_set(databuild::sintab_values().data());
}

// A cleared 320 x 200 back buffer for drawing a model: the view centred, a
// light from the side and above, the animation clock at its start.
inline void model_view_setup() {
    draw_setup(0);
    view_centre_x = view_scale_x = 160;
    view_centre_y = view_scale_y = 100;
    light_vector = vec3_unit30(Vec3{1, 2, -3});
    render_light = &light_vector;
    anim_object_clock = -128;
}

// Faces and vertices a test owns; the group points into them.
struct TestGroup {
    ModelGroup group{};
    std::deque<ModelFace> faces;
    std::deque<std::vector<int16_t>> points;
    std::vector<PackedVertex> vertices;

    TestGroup() {
        group.size = 0x7FFFFFFF;
        group.vertex_shift = 0;
    }
    TestGroup(const TestGroup&) = delete;
    TestGroup& operator=(const TestGroup&) = delete;

    void set_vertices(std::vector<PackedVertex> v) {
        vertices = std::move(v);
        group.vertex_count = int16_t(vertices.size());
        group.packed_vertices = vertices.data();
    }
    // A face appended to the node list, visible-marked.
    ModelFace& add_face(uint32_t flags, std::vector<int16_t> pts, Vec3 centre, int32_t radius,
                        int16_t colour = 15, std::array<int16_t, 3> normal = {0, 0, 0}) {
        points.push_back(std::move(pts));
        faces.emplace_back();
        ModelFace& f = faces.back();
        f.flags = flags | FACE_VISIBLE;
        f.position = centre;
        f.radius = radius;
        f.colour = colour;
        f.normal[0] = normal[0];
        f.normal[1] = normal[1];
        f.normal[2] = normal[2];
        f.point_count = int16_t(points.back().size());
        f.points = points.back().data();
        relink();
        return f;
    }
    void relink() {
        WorldObject* next = nullptr;
        for (auto it = faces.rbegin(); it != faces.rend(); ++it) {
            it->next = next;
            next = &*it;
        }
        group.nodes = next;
    }
    void mark_all() {
        for (ModelFace& f : faces) f.flags |= FACE_VISIBLE;
    }
};

// A cube of half-size h (world units) centred on c, as a region group: six
// four-point faces, each kept when seen from outside (its normal points
// away from an eye outside the cube, which is what the back-face test
// keeps), each in its own colour.
inline void build_cube(TestGroup& t, Vec3 c, int16_t h, int32_t face_radius) {
    std::vector<PackedVertex> v;
    for (int i = 0; i < 8; ++i) {
        PackedVertex p{};
        p.x = int16_t(c.x + ((i & 1) ? h : -h));
        p.y = int16_t(c.y + ((i & 2) ? h : -h));
        p.z = int16_t(c.z + ((i & 4) ? h : -h));
        v.push_back(p);
    }
    t.set_vertices(v);
    struct Side {
        std::vector<int16_t> pts;
        Vec3 offset;
        std::array<int16_t, 3> normal;  // into the cube
        int16_t colour;
    };
    const Side sides[6] = {
        {{1, 3, 7, 5}, {h, 0, 0}, {-0x4000, 0, 0}, 40},
        {{0, 4, 6, 2}, {-h, 0, 0}, {0x4000, 0, 0}, 60},
        {{2, 6, 7, 3}, {0, h, 0}, {0, -0x4000, 0}, 80},
        {{0, 1, 5, 4}, {0, -h, 0}, {0, 0x4000, 0}, 100},
        {{4, 5, 7, 6}, {0, 0, h}, {0, 0, -0x4000}, 120},
        {{0, 2, 3, 1}, {0, 0, -h}, {0, 0, 0x4000}, 140},
    };
    for (const Side& s : sides)
        t.add_face(0, s.pts, vec3_plus(c, s.offset), face_radius, s.colour, s.normal);
}

// The faces of a region group through the stages, the depth sort and the
// polygon drawer, as the region drawer hands them on.
inline int draw_group(TestGroup& t, const Matrix34& view) {
    t.mark_all();
    xform_faces(nullptr, &t.group, vertex_buffer, view, view, view_scale_x, view_scale_y, 0,
                t.group.vertex_shift + 2, 0);
    int32_t n = 0;
    for (WorldObject* f = t.group.nodes; f; f = f->next)
        if (f->flags & FACE_VISIBLE) draw_list[n++] = f;
    depth_sort(draw_list, n);
    int drawn = 0;
    for (int32_t i = 0; i < n; ++i) {
        ModelFace* f = static_cast<ModelFace*>(draw_list[i]);
        ScreenVertex** list = poly_clip3d(f, vertex_buffer, t.group.vertex_count + 5, 0);
        if (!list) continue;
        const FaceMaterial m = face_material(*f);
        face_poly_draw(list, clip_count, f->shade, &m, 3);
        ++drawn;
    }
    return drawn;
}

// The craft table and the view after a test that pointed them at its own
// records.
inline void release_craft_and_view() {
    for (CraftRecord& c : craft_table) {
        c.type = nullptr;
        c.turrets = nullptr;
        c.target = nullptr;
        c.region = nullptr;
    }
    craft_table_free_pods();
    commanded_craft = nullptr;
    view_object = nullptr;
    camera_external = 0;
}

// A point written straight into a record, as the billboards write them.
inline ScreenVertex& put_point(int32_t i, int32_t x, int32_t y, int32_t z) {
    ScreenVertex& v = vertex_buffer[i];
    v = ScreenVertex{};
    v.cam_x = x;
    v.cam_y = y;
    v.depth = z;
    return v;
}

// Looking along world +x from eye (camera rows: world y, z and x).
inline Matrix34 view_along_x(Vec3 eye = {0, 0, 0}) {
    constexpr int32_t one = 0x40000000;
    Matrix34 m{};
    m.m[0][1] = one;
    m.m[1][2] = one;
    m.m[2][0] = one;
    m.m[0][3] = -eye.y;
    m.m[1][3] = -eye.z;
    m.m[2][3] = -eye.x;
    return m;
}

// The identity rotation with translation p.
inline Matrix34 placed_at(Vec3 p) {
    constexpr int32_t one = 0x40000000;
    Matrix34 m{};
    m.m[0][0] = m.m[1][1] = m.m[2][2] = one;
    m.m[0][3] = p.x;
    m.m[1][3] = p.y;
    m.m[2][3] = p.z;
    return m;
}

// A model group seen from this far along x, turned a little so that three
// sides of a box show.
inline Matrix34 view_turned(int32_t distance) {
    Matrix34 view = view_along_x();
    mat_rotate_z(view, 0x1400);
    mat_rotate_y(view, 0x0C00);
    view.m[2][3] = distance;
    return view;
}

}  // namespace scene_test
