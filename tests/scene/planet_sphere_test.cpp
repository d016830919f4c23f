// The planet sphere as built at start-up, and the normal routines it is made
// with.
#include "scene/planet_sphere.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/fixed.h"
#include "scene/drawing_form.h"
#include "scene/model_face.h"
#include "tests/scene/scene_fixture.h"
#include "world/model_group.h"

namespace {

constexpr int32_t R = 1 << 27;

class Sphere : public ::testing::Test {
   protected:
    void SetUp() override {
        scene_test::load_sine_table();
        planet_sphere_build(Vec3{0, 0, 0}, R);
        ASSERT_NE(planet_sphere, nullptr);
        for (WorldObject* n = planet_sphere->nodes; n; n = n->next)
            faces.push_back(static_cast<ModelFace*>(n));
    }
    void TearDown() override {
        planet_sphere_free();
        EXPECT_EQ(planet_sphere, nullptr);
    }
    const PackedVertex& vertex(int i) const { return planet_sphere->packed_vertices[i]; }
    static std::vector<int16_t> points(const ModelFace* f) {
        return std::vector<int16_t>(f->points, f->points + f->point_count);
    }
    static std::vector<int16_t> coords(const ModelFace* f) {
        return std::vector<int16_t>(f->texture_coords, f->texture_coords + 2 * f->point_count);
    }
    std::vector<ModelFace*> faces;
};

TEST_F(Sphere, GroupAndCounts) {
    const ModelGroup& g = *planet_sphere;
    EXPECT_EQ(g.vertex_count, 561);
    EXPECT_EQ(g.object_count, 512);
    EXPECT_EQ(faces.size(), 512u);
    EXPECT_EQ(g.size, R);
    EXPECT_EQ(g.scale, 0x40000000);
    EXPECT_EQ(g.one, 1);
    // 2^27 needs 13 halvings to fit 16 bits.
    EXPECT_EQ(g.vertex_shift, 13);
    EXPECT_EQ(g.mesh_vertices, nullptr);
    // A second build keeps the first sphere.
    ModelGroup* first = planet_sphere;
    planet_sphere_build(Vec3{0, 0, 0}, 5);
    EXPECT_EQ(planet_sphere, first);
}

TEST_F(Sphere, VerticesPolesAndSeam) {
    struct Case {
        int index;
        int16_t x, y, z;
    } cases[] = {
        {0, 0, 0, -16384},           // south pole of meridian 0
        {16, 0, 0, 16384},           // north pole
        {17 * 5, 0, 0, -16384},      // every meridian has its own poles
        {8, -16384, 0, 0},           // meridian 0 is at 180 degrees: along -x
        {17 * 8 + 8, 0, 16383, 0},   // meridian 8 at 90 degrees: along +y
        {17 * 16 + 8, 16383, 0, 0},  // meridian 16 at 0 degrees: along +x
    };
    for (const Case& c : cases) {
        EXPECT_EQ(vertex(c.index).x, c.x) << c.index;
        EXPECT_EQ(vertex(c.index).y, c.y) << c.index;
        EXPECT_EQ(vertex(c.index).z, c.z) << c.index;
    }
    // Latitude k is at -90 + 11.25k degrees on every meridian.
    for (int k = 1; k < 16; ++k) {
        const double a = (-90 + 11.25 * k) * M_PI / 180;
        EXPECT_NEAR(vertex(17 * 8 + k).y, 16384 * std::cos(a), 2) << k;
        EXPECT_NEAR(vertex(17 * 8 + k).z, 16384 * std::sin(a), 2) << k;
    }
    for (int k = 0; k < 17; ++k) {
        EXPECT_EQ(vertex(544 + k).x, vertex(k).x);
        EXPECT_EQ(vertex(544 + k).y, vertex(k).y);
        EXPECT_EQ(vertex(544 + k).z, vertex(k).z);
    }
}

TEST_F(Sphere, FacesIndicesAndTextureCoordinates) {
    struct Case {
        int face;
        std::vector<int16_t> points, uv;
    } cases[] = {
        {0, {0, 18, 1, 0}, {0, 0, 16, 16, 0, 16, 0, 0}},
        {1, {1, 18, 19, 2, 1}, {0, 16, 16, 16, 16, 32, 0, 32, 0, 16}},
        {16 + 3, {20, 37, 38, 21, 20}, {16, 48, 32, 48, 32, 64, 16, 64, 16, 48}},
        // The last meridian: u clamped at 511; the last band: v at 255, and
        // its upper points both the north pole.
        {511, {542, 559, 560, 543, 542}, {496, 240, 511, 240, 511, 255, 496, 255, 496, 240}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(points(faces[size_t(c.face)]), c.points) << c.face;
        EXPECT_EQ(coords(faces[size_t(c.face)]), c.uv) << c.face;
    }
    for (const ModelFace* f : faces) {
        EXPECT_EQ(f->flags, FACE_SMOOTH | FACE_TEXTURED | FACE_CLOSED);
        EXPECT_EQ(f->colour, 176);
        EXPECT_EQ(f->texture_slot, 1);
    }
}

TEST_F(Sphere, FaceCentreRadiusAndNormals) {
    // Face 0's first edge runs from the south pole to meridian 1 at
    // latitude -78.75 degrees, 168.75 degrees round.
    const double a = -78.75 * M_PI / 180, m = 168.75 * M_PI / 180;
    const double p[3] = {R * std::cos(a) * std::cos(m), R * std::cos(a) * std::sin(m),
                         R * std::sin(a)};
    const ModelFace* f = faces[0];
    EXPECT_NEAR(f->position.x, p[0] / 2, 4);
    EXPECT_NEAR(f->position.y, p[1] / 2, 4);
    EXPECT_NEAR(f->position.z, (p[2] - R) / 2, 4);
    const double half = std::sqrt(p[0] * p[0] + p[1] * p[1] + (p[2] + R) * (p[2] + R)) / 2;
    EXPECT_NEAR(f->radius, half / 32, 2);
    // The normals point into the sphere, as the back-face test needs of a
    // closed model seen from outside: at the equator of meridian 0 (along -x)
    // and of meridian 8 (along +y).
    const ModelFace* e0 = faces[8];
    const ModelFace* e8 = faces[8 * 16 + 8];
    EXPECT_GT(e0->normal[0], 32000);
    EXPECT_LT(e8->normal[1], -32000);
    EXPECT_EQ(vertex(8).nx, 127);
    EXPECT_EQ(vertex(17 * 8 + 8).ny, -128);  // the shift rounds a negative unit down
    for (const PackedVertex& v : std::vector<PackedVertex>(planet_sphere->packed_vertices,
                                                           planet_sphere->packed_vertices + 561))
        EXPECT_EQ(v.shade, 0);
}

// The vertex normals over a small group: the closing repeat counts once,
// flat faces not at all, and a sum shorter than 10 leaves no normal.
TEST(VertexNormals, SumsOfSmoothFaces) {
    ModelGroup g{};
    MeshVertex v[4]{};
    g.mesh_vertices = v;
    g.vertex_count = 4;
    int16_t closed[4] = {0, 1, 2, 0}, open[3] = {0, 2, 3}, cancel[3] = {3, 1, 2};
    ModelFace faces[4]{};
    auto face = [&](ModelFace& f, int16_t* pts, int16_t n, uint32_t flags,
                    std::array<int16_t, 3> normal) {
        f.points = pts;
        f.point_count = n;
        f.flags = flags;
        for (int k = 0; k < 3; ++k) f.normal[k] = normal[k];
    };
    face(faces[0], closed, 4, FACE_SMOOTH | FACE_CLOSED, {32000, 0, 0});
    face(faces[1], open, 3, FACE_SMOOTH, {0, 32000, 0});
    face(faces[2], cancel, 3, FACE_SMOOTH, {-32000, 4, 0});  // cancels face 0 at 1 and 2
    face(faces[3], closed, 4, FACE_CLOSED, {0, 0, 32000});   // flat: not counted
    for (int i = 0; i < 3; ++i) faces[i].next = &faces[i + 1];
    g.nodes = &faces[0];
    group_vertex_normals(&g);
    // Vertex 0: faces 0 and 1 equally, so 45 degrees.
    EXPECT_EQ(v[0].nx, v[0].ny);
    EXPECT_GT(v[0].nx, 80);
    EXPECT_EQ(v[0].nz, 0);
    // Vertex 1: a sum of (0, 4, 0), under 10.
    EXPECT_EQ(v[1].nx, 0);
    EXPECT_EQ(v[1].ny, 0);
    // Vertex 2: (0, 32004, 0) after the cancelling.
    EXPECT_EQ(v[2].ny, 127);
    // Vertex 3: faces 1 and 2.
    EXPECT_LT(v[3].nx, -80);
    EXPECT_GT(v[3].ny, 80);
    g.mesh_vertices = nullptr;
}

}  // namespace
