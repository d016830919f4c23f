#include "scene/stages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/profiler.h"
#include "gfx2d/screen.h"
#include "pte/terrain_mesh.h"
#include "scene/model_face.h"
#include "scene/stars.h"
#include "tests/scene/scene_fixture.h"

using namespace scene_test;

namespace {

class Stages : public ::testing::Test {
   protected:
    void SetUp() override {
        hires = 0;
        init_graph_mode();
        view_centre_x = view_scale_x = 160;
        view_centre_y = view_scale_y = 100;
        haze_enable = 1;
        haze_start = 0x3FFF0000;
        haze_end = 0x3FFFFFFF;
        render_light = &light_vector;
        render_stage = RENDER_STAGE_OTHER;
    }
    void TearDown() override {
        render_light = &light_vector;
        haze_start = 0x3FFF0000;
        haze_end = 0x3FFFFFFF;
    }
    // A face over records 0..n-1 with the given camera-space points.
    ModelFace& face_of(TestGroup& t, const std::vector<Vec3>& pts, uint32_t flags = 0) {
        std::vector<int16_t> idx;
        for (size_t i = 0; i < pts.size(); ++i) {
            put_point(int32_t(i), pts[i].x, pts[i].y, pts[i].z);
            idx.push_back(int16_t(i));
        }
        ModelFace& f = t.add_face(flags, idx, {0, 0, 0}, 1);
        EXPECT_EQ(vertex_outcodes(&f, vertex_buffer), int32_t(pts.size()));
        return f;
    }
};

TEST(Outcodes, EachPlane) {
    struct Case {
        int32_t x, s, z;
        uint8_t code;
    };
    const Case cases[] = {
        {0, 0, 8, 0},           // depth 8 is inside the near plane
        {0, 0, 7, OUT_NEAR},    // in front of it
        {8, -8, 8, 0},          // on the right and lower planes: inside
        {9, 0, 8, OUT_RIGHT},   //
        {-9, 0, 8, OUT_LEFT},   //
        {0, 9, 8, OUT_ABOVE},   //
        {0, -9, 8, OUT_BELOW},  //
        {100, 0, -5, OUT_NEAR | OUT_RIGHT | OUT_ABOVE | OUT_BELOW},
        {0, 0, INT32_MIN, 0x1F},  // no overflow in -z
    };
    for (const Case& c : cases)
        EXPECT_EQ(vertex_outcode(c.x, c.s, c.z), c.code) << c.x << "," << c.s << "," << c.z;
}

TEST_F(Stages, VertexOutcodesScaleYAndMarkThePoints) {
    TestGroup t;
    view_scale_x = 160;
    view_scale_y = 100;
    ModelFace& f = face_of(t, {{0, 50, 100}, {0, 70, 100}});
    EXPECT_EQ(vertex_buffer[0].cam_scaled_y, 80);
    EXPECT_EQ(vertex_buffer[0].outcode, 0);
    EXPECT_EQ(vertex_buffer[1].cam_scaled_y, 112);
    EXPECT_EQ(vertex_buffer[1].outcode, OUT_ABOVE);
    EXPECT_EQ(vertex_buffer[1].vertex_flags, VERTEX_USED);
    f.points[1] = VERTEX_BUFFER_SIZE;  // outside the buffer: the face is not drawn
    EXPECT_EQ(vertex_outcodes(&f, vertex_buffer), 0);
}

TEST_F(Stages, ClipperDropsSharedOutcodesAndProjectsWithoutClipping) {
    TestGroup t;
    clip_count = -1;
    ModelFace& right = face_of(t, {{200, 0, 100}, {300, 0, 100}, {250, 50, 100}});
    EXPECT_EQ(poly_clip3d(&right, vertex_buffer, 10, 0), nullptr);
    EXPECT_EQ(clip_count, -1);

    ModelFace& inside = face_of(t, {{0, 0, 100}, {50, 0, 100}, {0, 50, 100}});
    ScreenVertex** list = poly_clip3d(&inside, vertex_buffer, 10, 0);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(clip_count, 3);
    EXPECT_EQ(list[0], &vertex_buffer[0]);  // the records themselves, no copies
    EXPECT_EQ(list[3], list[0]);            // closed for the filler
    EXPECT_EQ(vertex_buffer[0].x, 160 * 16);
    EXPECT_EQ(vertex_buffer[0].y, 100 * 16);
    EXPECT_EQ(vertex_buffer[1].x, 160 * 16 + 50 * 2560 / 100);
    EXPECT_EQ(vertex_buffer[2].y, 100 * 16 - 80 * 1600 / 100);
    EXPECT_TRUE(vertex_buffer[2].vertex_flags & VERTEX_PROJECTED);
    // Projected once a frame: a second face over the same record keeps it.
    vertex_buffer[0].cam_x = 40;
    poly_clip3d(&inside, vertex_buffer, 10, 0);
    EXPECT_EQ(vertex_buffer[0].x, 160 * 16);
}

TEST_F(Stages, NearPlaneMakesAQuadrilateralWithTwoDepth8Vertices) {
    TestGroup t;
    ModelFace& f = face_of(t, {{0, 0, 100}, {10, 0, 100}, {0, 0, -92}});
    ScreenVertex** list = poly_clip3d(&f, vertex_buffer, 10, 0);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(clip_count, 4);
    std::vector<int32_t> xs;
    for (int i = 0; i < 4; ++i)
        if (list[i]->depth == 8) {
            EXPECT_GE(list[i] - vertex_buffer, 10) << "new vertices come from the spares";
            xs.push_back(list[i]->cam_x);
        }
    std::sort(xs.begin(), xs.end());
    // From (0, 0, -92) to (0, 0, 100) and to (10, 0, 100): 100/192 of the way.
    EXPECT_EQ(xs, (std::vector<int32_t>{0, 10 * 100 / 192}));
}

TEST_F(Stages, DepthBelowOneProjectsAsOne) {
    TestGroup t;
    ModelFace& f = face_of(t, {{0, 0, 8}, {4, 0, 8}, {0, 4, 8}});
    ScreenVertex** list = poly_clip3d(&f, vertex_buffer, 10, 0);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(clip_count, 3);  // depth 8 is inside
    // A record at depth 0 that reaches the projection (its outcode clear)
    // is given depth 1 in the record itself.
    f.flags = 0;
    put_point(0, 0, 0, 0);
    vertex_buffer[0].outcode = 0;
    vertex_buffer[1].vertex_flags = vertex_buffer[2].vertex_flags = VERTEX_PROJECTED;
    ASSERT_NE(poly_clip3d(&f, vertex_buffer, 10, 0), nullptr);
    EXPECT_EQ(vertex_buffer[0].depth, 1);
    EXPECT_EQ(vertex_buffer[0].x, 160 * 16);
}

TEST_F(Stages, CrossingsOfEachPlaneLieOnThePlane) {
    struct Case {
        const char* name;
        Vec3 outside;
        int axis;  // 0: x, 1: scaled y
        int sign;  // the side of the plane
    };
    view_scale_x = view_scale_y = 100;  // scaled y = y
    const Case cases[] = {
        {"right", {300, 0, 100}, 0, 1},
        {"left", {-300, 0, 100}, 0, -1},
        {"above", {0, 300, 100}, 1, 1},
        {"below", {0, -300, 100}, 1, -1},
    };
    for (const Case& c : cases) {
        TestGroup t;
        ModelFace& f = face_of(t, {{-10, -10, 100}, c.outside, {10, 10, 100}});
        ScreenVertex** list = poly_clip3d(&f, vertex_buffer, 10, 0);
        ASSERT_NE(list, nullptr) << c.name;
        EXPECT_EQ(clip_count, 4) << c.name;
        int on_plane = 0;
        for (int i = 0; i < clip_count; ++i) {
            const ScreenVertex& v = *list[i];
            const int32_t a = c.axis == 0 ? v.cam_x : v.cam_scaled_y;
            if (list[i] - vertex_buffer >= 10) {
                EXPECT_EQ(a * c.sign, v.depth) << c.name;
                ++on_plane;
            }
            EXPECT_LE(v.x, (160 + 100 - 1) * 16) << c.name;
            EXPECT_LE(v.y, (100 + 100 - 1) * 16) << c.name;
        }
        EXPECT_EQ(on_plane, 2) << c.name;
    }
}

TEST_F(Stages, ScreenCoordinatesStayOnTheScreen) {
    // A record left one unit outside the left and upper planes (as a
    // rounded crossing is) projects to the edge instead of wrapping to the
    // far side.
    TestGroup t;
    ModelFace& f = face_of(t, {{0, 0, 100}, {20, 0, 100}, {0, 20, 100}});
    put_point(1, -101, 0, 100);
    put_point(2, 0, 63, 100);  // scaled 100.8 -> 100, then 101 after rounding
    vertex_buffer[2].cam_scaled_y = 101;
    for (int i = 0; i < 3; ++i) vertex_buffer[i].outcode = 0;
    ASSERT_NE(poly_clip3d(&f, vertex_buffer, 10, 0), nullptr);
    EXPECT_EQ(vertex_buffer[1].x, 0);
    EXPECT_EQ(vertex_buffer[2].y, 0);
    // Far beyond the right and lower edges: the upper limits.
    put_point(1, 1000, 0, 100);
    put_point(2, 0, -1000, 100);
    vertex_buffer[2].cam_scaled_y = -1600;
    for (int i = 1; i < 3; ++i) vertex_buffer[i].outcode = 0;
    ASSERT_NE(poly_clip3d(&f, vertex_buffer, 10, 0), nullptr);
    EXPECT_EQ(vertex_buffer[1].x, (160 + 160 - 1) * 16);
    EXPECT_EQ(vertex_buffer[2].y, (100 + 100 - 1) * 16);
}

int32_t haze_of(int32_t d) {
    if (d <= haze_start) return 0;
    if (d >= haze_end) return 127;
    return 64 + (d - haze_start) * 63 / (haze_end - haze_start);
}

TEST_F(Stages, HazeLevels) {
    haze_start = 1000;
    haze_end = 2000;
    struct Case {
        int32_t depth;
        int32_t level;
    };
    const Case cases[] = {
        {1000, 0},   {1001, 64}, {1500, 64 + 500 * 63 / 1000}, {1999, 64 + 999 * 63 / 1000},
        {2000, 127}, {5000, 127}};
    for (const Case& c : cases) {
        TestGroup t;
        // d = z + (|x| + |y|) / 2 while z is the largest; else the larger of
        // |x| and |y| plus half the other two: (a, 0, a) is at a + a / 2.
        const int32_t a = c.depth * 2 / 3;
        ModelFace& f = face_of(t, {{0, 0, c.depth}, {a, 0, a}, {0, 1, c.depth}});
        ASSERT_NE(poly_clip3d(&f, vertex_buffer, 10, 1), nullptr);
        EXPECT_EQ(vertex_buffer[0].glow, c.level << 16) << c.depth;
        EXPECT_EQ(vertex_buffer[1].glow >> 16, haze_of(a + a / 2)) << c.depth;
    }
    // Only bit 0 of the flag counts, and haze_enable 0 turns it off.
    TestGroup t;
    ModelFace& f = face_of(t, {{0, 0, 1500}, {1, 0, 1500}, {0, 1, 1500}});
    poly_clip3d(&f, vertex_buffer, 10, 2);
    EXPECT_EQ(vertex_buffer[0].glow, 0);
    haze_enable = 0;
    face_of(t, {{0, 0, 1500}, {1, 0, 1500}, {0, 1, 1500}});
    poly_clip3d(&f, vertex_buffer, 10, 1);
    EXPECT_EQ(vertex_buffer[0].glow, 0);
}

TEST_F(Stages, ClippersSetAndRestoreTheirStage) {
    TestGroup t;
    ModelFace& f = face_of(t, {{0, 0, 100}, {10, 0, 100}, {0, 0, -92}});
    render_stage = RENDER_STAGE_HUD;
    poly_clip3d(&f, vertex_buffer, 10, 0);
    EXPECT_EQ(render_stage, RENDER_STAGE_HUD);
    std::vector<WorldObject*> none;
    depth_sort(none.data(), 0);
    EXPECT_EQ(render_stage, RENDER_STAGE_HUD);
}

TEST_F(Stages, EdgeClipperCutsEachEdgeAlone) {
    TestGroup t;
    // Three points: an edge crossing the near plane, then one wholly to the
    // right of the view.
    ModelFace& f = face_of(t, {{0, 0, -92}, {0, 0, 100}, {500, 0, 100}}, FACE_LINE);
    ScreenVertex** pairs = poly_clip3d_edges(&f, vertex_buffer, 10);
    ASSERT_NE(pairs, nullptr);
    ASSERT_EQ(clip_count, 2);
    EXPECT_EQ(pairs[0]->depth, 8);
    EXPECT_EQ(pairs[1], &vertex_buffer[1]);
    EXPECT_EQ(pairs[2], &vertex_buffer[1]);
    EXPECT_EQ(pairs[3]->cam_x, pairs[3]->depth);  // cut at the right plane
    EXPECT_EQ(pairs[3]->x, 320 * 16 - 1);         // the screen's limit
    // Both ends behind the near plane: nothing.
    ModelFace& behind = face_of(t, {{0, 0, -5}, {0, 0, -50}}, FACE_LINE);
    EXPECT_EQ(poly_clip3d_edges(&behind, vertex_buffer, 10), nullptr);
}

TEST_F(Stages, ClippingNeverWritesPastTheBuffer) {
    TestGroup t;
    std::vector<int16_t> idx = {VERTEX_BUFFER_SIZE - 3, VERTEX_BUFFER_SIZE - 2,
                                VERTEX_BUFFER_SIZE - 1};
    put_point(VERTEX_BUFFER_SIZE - 3, 0, 0, 100);
    put_point(VERTEX_BUFFER_SIZE - 2, 10, 0, 100);
    put_point(VERTEX_BUFFER_SIZE - 1, 0, 0, -92);
    ModelFace& f = t.add_face(0, idx, {0, 0, 0}, 1);
    vertex_outcodes(&f, vertex_buffer);
    // The spares would start beyond the end: the face is dropped.
    EXPECT_EQ(poly_clip3d(&f, vertex_buffer, VERTEX_BUFFER_SIZE, 0), nullptr);
    EXPECT_EQ(poly_clip3d_edges(&f, vertex_buffer, VERTEX_BUFFER_SIZE), nullptr);
    f.points[0] = -1;
    EXPECT_EQ(poly_clip3d(&f, vertex_buffer, 0, 0), nullptr);
}

// ---- Depth sort ------------------------------------------------------------------------

struct SortNode {
    const char* name;
    int32_t depth;
    int32_t radius;
    bool object;
};

std::vector<const char*> sorted(const std::vector<SortNode>& nodes) {
    std::vector<WorldObject> store(nodes.size());
    std::vector<WorldObject*> list;
    for (size_t i = 0; i < nodes.size(); ++i) {
        const SortNode& n = nodes[i];
        WorldObject& o = store[i];
        o.header_vector.z = n.depth;
        o.radius = n.radius;
        o.flags = n.object ? FACE_OBJECT_NODE : 0;
        list.push_back(&o);
    }
    depth_sort(list.data(), int32_t(list.size()));
    std::vector<const char*> out;
    for (WorldObject* o : list) out.push_back(nodes[size_t(o - store.data())].name);
    return out;
}

TEST(DepthSort, HandWorkedLists) {
    using Names = std::vector<const char*>;
    // Far to near; equal depths swap when they meet.
    EXPECT_EQ(sorted({{"near", 10, 0, false}, {"far", 100, 0, false}}), (Names{"far", "near"}));
    EXPECT_EQ(sorted({{"a", 50, 0, false}, {"b", 50, 0, false}}), (Names{"b", "a"}));
    // An object in a face's overlap band follows the face, on either side.
    EXPECT_EQ(sorted({{"object", 60, 5, true}, {"face", 50, 20, false}}),
              (Names{"face", "object"}));
    EXPECT_EQ(sorted({{"face", 60, 20, false}, {"object", 50, 5, true}}),
              (Names{"face", "object"}));
    // Clear of the band, depth decides.
    EXPECT_EQ(sorted({{"object", 100, 5, true}, {"face", 50, 20, false}}),
              (Names{"object", "face"}));
    // Seven mixed nodes, gaps 3 then 1. After gap 3 (with back-steps):
    //   G O1 F D O2 C A. Gap 1 then sorts by depth, except that O1 (80, r 2)
    //   overlaps G (78, r 10), so the object stays after the face.
    const Names expected = {"G", "O1", "O2", "D", "A", "F", "C"};
    EXPECT_EQ(sorted({{"A", 30, 1, false},
                      {"O1", 80, 2, true},
                      {"C", 10, 1, false},
                      {"D", 55, 1, false},
                      {"O2", 75, 2, true},
                      {"F", 20, 1, false},
                      {"G", 78, 10, false}}),
              expected);
}

// ---- Transform pass ----------------------------------------------------------------------

// Looking along world +x from the origin: the camera rows are the world's
// y (sideways), z (up) and x (forward) axes, with an exact 1.0 (2^30) so
// that the expected values stay round.
constexpr int32_t ONE = 0x40000000;
Matrix34 view_along_x() {
    Matrix34 m{};
    m.m[0][1] = ONE;
    m.m[1][2] = ONE;
    m.m[2][0] = ONE;
    return m;
}

TEST_F(Stages, CubeKeepsItsNearFaceAndCullsTheOthersByFacing) {
    TestGroup t;
    build_cube(t, {3000, 0, 0}, 500, 8);
    t.mark_all();
    xform_faces(nullptr, &t.group, vertex_buffer, view_along_x(), view_along_x(), 160, 100, 0, 2,
                0);
    std::vector<int16_t> seen;
    for (const ModelFace& f : t.faces)
        if (f.flags & FACE_VISIBLE) seen.push_back(f.colour);
    // Seen from the origin, between the cube's y and z extents, only the -x
    // face (colour 60) faces the eye.
    EXPECT_EQ(seen, (std::vector<int16_t>{60}));
    const ModelFace& front = t.faces[1];
    EXPECT_EQ(front.header_vector.z, 2500);  // the face centre's camera depth
    // The vertices of kept faces are transformed, the far face's own not.
    EXPECT_EQ(vertex_buffer[0].depth, 2500);
    EXPECT_EQ(vertex_buffer[0].cam_x, -500);
    EXPECT_EQ(vertex_buffer[0].cam_y, -500);
    EXPECT_EQ(vertex_buffer[0].cam_scaled_y, -800);
    EXPECT_EQ(vertex_buffer[0].outcode, 0);
    EXPECT_TRUE(vertex_buffer[0].vertex_flags & VERTEX_USED);
}

TEST_F(Stages, BackFacesCulledUnlessDoubleSidedThenLitReversed) {
    static const Vec3 light = {0, 0, -0x40000000 + 1};  // toward the eye
    render_light = &light;
    for (const bool double_sided : {false, true}) {
        TestGroup t;
        t.set_vertices({{0, 0, 0, 0, 0, 0, 0}, {0, 10, 0, 0, 0, 0, 0}, {0, 0, 10, 0, 0, 0, 0}});
        // Normal toward the eye: a back face by the facing rule.
        ModelFace& f = t.add_face(double_sided ? FACE_DOUBLE_SIDED : 0, {0, 1, 2}, {1000, 0, 0}, 4,
                                  15, {-0x4000, 0, 0});
        xform_faces(nullptr, &t.group, vertex_buffer, view_along_x(), view_along_x(), 160, 100, 0,
                    2, 0);
        EXPECT_EQ(bool(f.flags & FACE_VISIBLE), double_sided);
        if (double_sided) {
            // Reversed normal (0x1000 along depth, hi16 of 0x3FFF x 0x4000)
            // against the light -0x4000: 64 - (-0x400 >> 5) = 96.
            EXPECT_EQ(f.shade, 96);
        }
    }
}

TEST_F(Stages, NodeShiftScalesValuesAndTheDistanceLimit) {
    struct Case {
        int32_t node_shift;
        uint32_t flags;
        int32_t distance;  // node centre along x
        bool visible;
        int32_t depth;
    };
    // radius 1: node shift 0 gives r = 128, limit 192 r = 24576 for a face;
    // node shift 5 scales values by 1/8 and r by 4.
    const Case cases[] = {
        {0, 0, 24576, true, 24576},
        {0, 0, 24580, false, 24580},
        {5, 0, 768 * 32, true, 768},  // r = 4: 192 x 4
        {5, 0, 769 * 32, false, 769},
        // An object node: 24 r; a dynamic one 8 times further.
        {0, FACE_OBJECT_NODE, 3072, true, 3072},
        {0, FACE_OBJECT_NODE, 3076, false, 3076},
        {0, FACE_OBJECT_NODE | FACE_DYNAMIC, 3072 * 8 + 4, true, 3072 * 8 + 4},
        {0, FACE_OBJECT_NODE | FACE_DYNAMIC, 3072 * 8 + 8, false, 3072 * 8 + 8},
        // A light has no distance limit.
        {0, FACE_LIGHT, 1000000, true, 1000000},
    };
    for (const Case& c : cases) {
        TestGroup t;
        t.set_vertices({});
        ModelFace& f = t.add_face(FACE_ANIMATED, {}, {c.distance, 0, 0}, 1);
        f.flags = c.flags | FACE_ANIMATED | FACE_VISIBLE;
        xform_faces(nullptr, &t.group, vertex_buffer, view_along_x(), view_along_x(), 160, 100,
                    c.node_shift, 0, 0);
        EXPECT_EQ(f.header_vector.z, c.depth) << c.node_shift << " " << c.distance;
        EXPECT_EQ(bool(f.flags & FACE_VISIBLE), c.visible) << c.node_shift << " " << c.distance;
    }
    // The group's bounding radius limits a light only across the view.
    TestGroup t;
    t.group.size = 5000;
    ModelFace& f = t.add_face(FACE_LIGHT | FACE_ANIMATED, {}, {100000, 0, 0}, 1);
    ModelFace& g = t.add_face(FACE_LIGHT | FACE_ANIMATED, {}, {100000, 0, 5004}, 1);
    xform_faces(nullptr, &t.group, vertex_buffer, view_along_x(), view_along_x(), 160, 100, 0, 0,
                0);
    EXPECT_TRUE(f.flags & FACE_VISIBLE);
    EXPECT_FALSE(g.flags & FACE_VISIBLE);
}

TEST_F(Stages, FlatAndSmoothShades) {
    static const Vec3 light = {0, 0, 0x40000000 - 1};  // along the view axis
    render_light = &light;
    TestGroup t;
    // Normal byte 127 along +x (forward after the view): 127 x 256 = 0x7F00.
    t.set_vertices({{0, 0, 0, 127, 0, 0, 0}, {0, 10, 0, 127, 0, 0, 0}, {0, 0, 10, 0, 127, 0, 0}});
    ModelFace& flat = t.add_face(0, {0, 1, 2}, {1000, 0, 0}, 4, 15, {0x4000, 0, 0});
    ModelFace& smooth = t.add_face(FACE_SMOOTH, {0, 1, 2}, {1000, 0, 0}, 4, 15, {0x4000, 0, 0});
    xform_faces(nullptr, &t.group, vertex_buffer, view_along_x(), view_along_x(), 160, 100, 0, 2,
                1);
    // n' depth component 0x0FFF (hi16 of 0x3FFF x 0x4000); with the light
    // 0x3FFF: hi16 = 0x03FF, >> 5 = 31.
    EXPECT_EQ(flat.shade, 64 - 31);
    EXPECT_EQ(smooth.shade, 0);  // left to its vertices with the light flag set
    // Vertex 0: normal (0x7F00, 0, 0) in group axes; the light in group axes
    // is (hi16(0x3FFF x 0x4000), 0, 0) = (0x0FFF, 0, 0); hi16(0x7F00 x
    // 0x0FFF) = 2031, >> 5 = 63.
    EXPECT_EQ(vertex_buffer[0].shade, 64 - 63);
    EXPECT_EQ(t.vertices[0].shade, vertex_buffer[0].shade);
    EXPECT_EQ(vertex_buffer[2].shade, 64);  // its normal is side-on to the light
    // Without the light flag the smooth face is shaded flat as well.
    t.mark_all();
    xform_faces(nullptr, &t.group, vertex_buffer, view_along_x(), view_along_x(), 160, 100, 0, 2,
                0);
    EXPECT_EQ(smooth.shade, 64 - 31);
}

TEST_F(Stages, TransformSetsAndRestoresItsStage) {
    TestGroup t;
    build_cube(t, {3000, 0, 0}, 500, 8);
    render_stage = RENDER_STAGE_DRAWGRP;
    xform_faces(nullptr, &t.group, vertex_buffer, view_along_x(), view_along_x(), 160, 100, 0, 2,
                0);
    EXPECT_EQ(render_stage, RENDER_STAGE_DRAWGRP);
}

}  // namespace
