// The model editor's files read into groups: number widths, record names,
// animated faces, compaction, scaling calls, placement and bounds, normals,
// packing, referenced files and the fatal paths.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/testsupport.h"
#include "scene/model_face.h"
#include "scene/model_maths.h"
#include "scene/olm_model.h"
#include "tests/support/temp_dir.h"
#include "tools/databuild/model3d_writer.h"
#include "world/model_group.h"

namespace {

using databuild::Model3dRecord;
using databuild::Model3dSpec;
using databuild::Model3dSub;

Model3dRecord face(std::vector<int32_t> points, std::string name = "hull", int32_t colour = 40) {
    return databuild::model3d_face(std::move(points), colour, std::move(name));
}

Model3dRecord call(std::string called, int32_t position, int32_t scale = 0,
                   std::vector<int32_t> angles = {0, 0, 0}, std::string name = "mount") {
    Model3dRecord r = databuild::model3d_call(std::move(called), position, std::move(name));
    for (int i = 0; i < 3; ++i) r.scale[i] = scale, r.angle[i] = angles[size_t(i)];
    return r;
}

// A unit-ish square in z = 0 and a raised point.
Model3dSpec square(uint16_t version = 10) {
    Model3dSpec s;
    s.version = version;
    s.full_calls = true;
    s.points = {{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0}, {0, 0, 50}};
    s.records = {face({0, 1, 2, 3})};
    return s;
}

class OlmReader : public ::testing::Test {
   protected:
    void SetUp() override {
        ASSERT_TRUE(plat_init());
        plat_reset_for_tests();
    }
    void TearDown() override { plat_reset_for_tests(); }
    std::unique_ptr<OlmGroup> read(const Model3dSpec& spec, const std::string& name = "M.3D") {
        dir.write(name, databuild::model3d_build(spec));
        return olm_read_model(name.c_str());
    }
    TempDir dir;
};

TEST_F(OlmReader, NumberWidthsFollowTheVersion) {
    for (uint16_t version : {7, 8, 9, 10}) {
        auto g = read(square(version));
        EXPECT_EQ(g->name, "MAIN");
        ASSERT_EQ(g->nodes.size(), 1u) << version;
        EXPECT_EQ(g->vertices.size(), 4u) << version;  // the raised point is not used
        EXPECT_EQ(g->nodes[0].points, (std::vector<int16_t>{0, 1, 2, 3, 0})) << version;
        EXPECT_EQ(g->nodes[0].colour, 40);
    }
    // Only the low 16 bits of a 4-byte number count: 65537 records is one.
    Model3dSpec s = square(9);
    s.override_records = true;
    s.record_count_override = 65537;
    auto g = read(s);
    EXPECT_EQ(g->nodes.size(), 1u);
}

TEST_F(OlmReader, RecordNames) {
    struct Case {
        const char* name;
        uint32_t flags;  // of the face, besides closed
        bool kept;
    } cases[] = {
        {"belt-patch", OLM_LINE | OLM_EQUALS, true},  // the first keyword wins
        {"Ring-one*", OLM_LINE | OLM_EQUALS | OLM_SMOOTH, true},
        {"hull*=!^@", OLM_SMOOTH | OLM_EQUALS | OLM_BANG | OLM_GROUND_FIRST | OLM_WRECK, true},
        {"big+patch", OLM_LINE | OLM_PATCH, true},
        {"strobe,3", OLM_LIGHT, true},
        {"strobe", 0, true},
        {"orbit-x", 0, false},
        {"lane-x", 0, false},
        {"&hidden", 0, false},
        {"/comment", 0, false},
    };
    for (const Case& c : cases) {
        Model3dSpec s = square();
        s.records = {face({0, 1, 2, 3}, c.name), face({0, 1, 4}, "keep")};
        auto g = read(s);
        // A dropped record lowers the count: the list is as long as it.
        ASSERT_EQ(g->nodes.size(), c.kept ? 2u : 1u) << c.name;
        if (!c.kept) continue;
        EXPECT_EQ(g->nodes[0].flags & ~(OLM_CLOSED | OLM_FLAT_GROUND), c.flags) << c.name;
    }
    Model3dSpec s = square();
    s.records = {face({0, 1, 2, 3}, "strobe,3", 5)};
    EXPECT_EQ(read(s)->nodes[0].colour, 5 | (3 << 8));
    // A group call named with '&' is read over field by field.
    s.records = {call("SUB", 4, 0, {0, 0, 0}, "&skip"), face({0, 1, 2})};
    s.subs = {{"SUB", {square()}}};
    auto g = read(s);
    ASSERT_EQ(g->nodes.size(), 1u);
    EXPECT_FALSE(g->nodes[0].call);
}

TEST_F(OlmReader, AnimatedFaces) {
    struct Case {
        const char* name;
        size_t points;   // without the closing repeat
        int16_t colour;  // the table index, or the colour when not animated
        int16_t third, mode, start;
    } cases[] = {
        {"animate-iod,5,7,2", 4, 0, 2, 5, 7}, {"animate-iod", 4, 0, 1, -1, 0},
        {"animate-xpl10", 4, 35, 1, -1, 0},  // not taken by xpl1
        {"animate-xpl1,3", 4, 25, 1, 3, 0},   {"animate-iodx", 4, 40, 0, 0, 0},
        {"animate-iod", 3, 40, 0, 0, 0},  // four points with the repeat: no effect
    };
    for (const Case& c : cases) {
        Model3dSpec s = square();
        std::vector<int32_t> points = {0, 1, 2, 3};
        points.resize(c.points);
        s.records = {face(points, c.name)};
        auto g = read(s);
        const OlmNode& f = g->nodes[0];
        bool animated = c.colour != 40;
        EXPECT_EQ((f.flags & 0x2C) == 0x2C, animated) << c.name;
        EXPECT_EQ(f.colour, c.colour) << c.name;
        if (!animated) continue;
        EXPECT_EQ(f.values[0], c.third) << c.name;
        EXPECT_EQ(f.values[1], c.mode) << c.name;
        EXPECT_EQ(f.values[2], c.start) << c.name;
        EXPECT_EQ(f.texture_slot, 0);
        int16_t side = c.colour == 0 ? 63 : 127;
        EXPECT_EQ(f.uv, (std::vector<int16_t>{0, 0, side, 0, side, side, 0, side, 0, 0}));
    }
}

TEST_F(OlmReader, TexturesAndSlots) {
    Model3dSpec s = square();
    Model3dRecord a = face({0, 1, 2}, "a"), b = face({0, 2, 3}, "b"), c = face({1, 2, 3}, "c");
    a.texture = "ROCK.PCX";
    a.uv = {1, 2, 3, 4, 5, 6, 7, 8};
    b.texture = "rock.pcx";
    c.texture = "SAND.PCX";
    s.records = {a, b, c, face({0, 1, 3}, "plain")};
    auto g = read(s);
    EXPECT_EQ(g->texture_names, (std::vector<std::string>{"ROCK.PCX", "SAND.PCX"}));
    EXPECT_EQ(g->nodes[0].texture_slot, 1);
    EXPECT_EQ(g->nodes[1].texture_slot, 1);  // letter case ignored
    EXPECT_EQ(g->nodes[2].texture_slot, 2);
    EXPECT_EQ(g->nodes[0].uv, (std::vector<int16_t>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_TRUE(g->nodes[0].flags & OLM_TEXTURED);
    EXPECT_TRUE(g->nodes[3].uv.empty());
    EXPECT_FALSE(g->nodes[3].flags & OLM_TEXTURED);
}

TEST_F(OlmReader, Compaction) {
    // Vertices renumbered in order of first use.
    Model3dSpec s = square();
    s.records = {face({4, 2, 0})};
    auto g = read(s);
    ASSERT_EQ(g->vertices.size(), 3u);
    EXPECT_EQ(g->vertices[0].z, 50);
    EXPECT_EQ(g->nodes[0].points, (std::vector<int16_t>{0, 1, 2, 0}));
    // Records but no used vertex: the vertices stay. Vertices but no
    // records: they go.
    OlmGroup calls_only;
    calls_only.vertices = {{1, 2, 3, {}}, {4, 5, 6, {}}};
    calls_only.nodes.push_back(OlmNode{});
    calls_only.nodes.back().call = true;
    olm_compact_vertices(calls_only);
    EXPECT_EQ(calls_only.vertices.size(), 2u);
    OlmGroup bare;
    bare.vertices = {{1, 2, 3, {}}};
    olm_compact_vertices(bare);
    EXPECT_TRUE(bare.vertices.empty());
}

TEST_F(OlmReader, ScaledCallsScaleTheSubGroup) {
    Model3dSpec sub = square();
    sub.origin = {10, 0, 0};
    Model3dSpec s = square();
    s.records = {face({0, 1, 2, 3}), call("SUB", 4, 40), call("SUB", 4, 100)};
    s.subs = {{"sub", {sub}}};
    auto g = read(s);
    ASSERT_EQ(g->subs.size(), 1u);
    EXPECT_EQ(g->subs[0]->name, "SUB");
    double f = std::pow(10.0, 101 / 100.0);
    // About the sub-group's own origin, truncated, then packed.
    int32_t x = 10 + int32_t((100.0 - 10.0) * f);
    int16_t shift = g->subs[0]->vertex_shift;
    EXPECT_EQ(g->subs[0]->vertices[1].x, x >> shift);
    auto rest = [&](double v) {
        return int16_t(int32_t(100.0 * std::log10(std::pow(10.0, v / 100.0) / f)));
    };
    EXPECT_EQ(g->nodes[1].scale[0], rest(40));
    EXPECT_EQ(g->nodes[2].scale[2], rest(100));
    EXPECT_EQ(g->nodes[1].sub_index, 0);
    EXPECT_TRUE(g->nodes[1].flags & OLM_BANG);  // still a scale after linking
}

TEST_F(OlmReader, PlacementAndBounds) {
    Model3dSpec sub = square();
    Model3dSpec s = square();
    s.records = {face({0, 1, 2, 3}), call("SUB", 4, 0, {0, 0, 90})};
    s.subs = {{"SUB", {sub}}};
    auto g = read(s);
    const OlmNode& placed = g->nodes[1];
    EXPECT_TRUE(placed.call);
    EXPECT_EQ(placed.flags & OLM_CALL_BITS, OLM_CALL_BITS);
    EXPECT_FALSE(placed.flags & OLM_PLAIN_CALL);
    // Turned about z by 90 degrees and moved to the position vertex (0, 0,
    // 50): the sub-group's centre (50, 50, 0) goes to (50, -50, 50).
    EXPECT_EQ(placed.centre.x, 50);
    EXPECT_EQ(placed.centre.y, -50);
    EXPECT_EQ(placed.centre.z, 50);
    EXPECT_EQ(placed.orientation.m[0][3], 0);
    EXPECT_EQ(placed.orientation.m[2][3], 50);
    EXPECT_NEAR(placed.orientation.m[0][1], 1 << 30, 2);
    // Radii in world units: model units / 32.
    // The square's own sphere has radius 71; the group's box round it
    // (centre +- 71 on every axis) gives the group sqrt(3) x 71 + 1.
    int32_t face_radius = int32_t(std::sqrt(50.0 * 50 * 2)) + 1;
    int32_t sub_radius = int32_t(std::sqrt(3.0 * face_radius * face_radius)) + 1;
    EXPECT_EQ(g->subs[0]->radius, sub_radius);  // groups keep model units
    EXPECT_EQ(placed.radius, (sub_radius + 1) >> 5);
    EXPECT_EQ(g->nodes[0].radius, face_radius >> 5);
    EXPECT_EQ(g->nodes[0].centre.x, 50);
    // A call with neither scale nor turn is plain.
    s.records = {face({0, 1, 2, 3}), call("SUB", 4)};
    EXPECT_TRUE(read(s)->nodes[1].flags & OLM_PLAIN_CALL);
    // A group without nodes is a point at its origin.
    Model3dSpec empty;
    empty.origin = {7, 8, 9};
    auto e = read(empty);
    EXPECT_EQ(e->centre.x, 7);
    EXPECT_EQ(e->radius, 1);
}

TEST_F(OlmReader, NormalsAndFlags) {
    Model3dSpec s = square();
    Model3dRecord open = face({0, 1, 4}, "open");
    open.as_given = true;  // no closing repeat
    s.records = {face({0, 1, 2, 3}, "floor*"), face({0, 3, 4}, "wall*"), open};
    auto g = read(s);
    const OlmNode& floor = g->nodes[0];
    EXPECT_TRUE(floor.flags & OLM_FLAT_GROUND);
    EXPECT_TRUE(floor.flags & OLM_CLOSED);
    EXPECT_FALSE(floor.flags & OLM_LINE);
    EXPECT_EQ(floor.values[0], 0);
    EXPECT_EQ(floor.values[1], 0);
    EXPECT_GT(floor.values[2], 32700);  // +z, just under 1.0 = 32768
    EXPECT_FALSE(g->nodes[1].flags & OLM_FLAT_GROUND);
    EXPECT_TRUE(g->nodes[2].flags & OLM_LINE);  // not closed
    // Vertex 0 is shared by the two smooth faces: its normal leans
    // between theirs; vertex 2 has the floor's alone.
    const OlmVertex& corner = g->vertices[0];
    EXPECT_GT(corner.normal[2], 0);
    EXPECT_NE(corner.normal[0], 0);
    EXPECT_EQ(g->vertices[2].normal[2], 127);
}

TEST_F(OlmReader, PackingShift) {
    Model3dSpec s = square();
    s.points[1].x = 0x12345;
    auto g = read(s);
    EXPECT_TRUE(g->packed);
    EXPECT_EQ(g->vertex_shift, 2);
    EXPECT_EQ(g->vertices[1].x, 0x12345 >> 2);
    EXPECT_EQ(read(square())->vertex_shift, 0);
    s.points[1].x = -0x8000;
    EXPECT_EQ(read(s)->vertex_shift, 1);
}

TEST_F(OlmReader, ReferencedFiles) {
    // Version 8 reads a sub-group named *.3D from its file; version 7 reads
    // the same name inline.
    Model3dSpec part = square(8);
    part.points[2] = {200, 200, 0};
    dir.write("PART.3D", databuild::model3d_build(part));
    dir.write("PART.3DC", std::vector<uint8_t>{0});
    Model3dSpec s = square(8);
    s.records = {face({0, 1, 2, 3}), call("PART.3D", 4)};
    s.references = {"part.3d"};
    auto g = read(s);
    ASSERT_EQ(g->subs.size(), 1u);
    EXPECT_TRUE(g->subs[0]->from_file);
    EXPECT_EQ(g->subs[0]->name, "PART.3D");
    EXPECT_EQ(g->subs[0]->vertices[2].x, 200);
    EXPECT_TRUE(g->subs[0]->packed);

    Model3dSpec inline_part = square(7);
    inline_part.points[2] = {300, 300, 0};
    Model3dSpec s7 = square(7);
    s7.records = {face({0, 1, 2, 3}), call("PART.3D", 4)};
    s7.subs = {{"PART.3D", {inline_part}}};
    auto g7 = read(s7);
    EXPECT_FALSE(g7->subs[0]->from_file);
    EXPECT_EQ(g7->subs[0]->vertices[2].x, 300);

    // A referenced file that is not a model leaves its sub-group empty; its
    // missing compiled twin is only a warning.
    dir.write("JUNK.3D", std::vector<uint8_t>{1, 2, 3, 4, 5, 6});
    Model3dSpec j = square(8);
    j.references = {"JUNK.3D"};
    testing::internal::CaptureStderr();
    auto gj = read(j);
    std::string warned = testing::internal::GetCapturedStderr();
    ASSERT_EQ(gj->subs.size(), 1u);
    EXPECT_TRUE(gj->subs[0]->vertices.empty());
    EXPECT_TRUE(gj->subs[0]->nodes.empty());
    EXPECT_EQ(warned, "\n M.3D: WARNING: JUNK.3DC does not exist\n");
}

// A message as a death test's pattern.
std::string literal(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (std::string("\\.^$|()[]{}*+?").find(c) != std::string::npos) out += '\\';
        out += c;
    }
    return out;
}

TEST_F(OlmReader, FatalPaths) {
    auto dies = [&](const std::vector<uint8_t>& bytes, const std::string& message) {
        dir.write("BAD.3D", bytes);
        EXPECT_EXIT(olm_read_model("BAD.3D"), ::testing::ExitedWithCode(1), literal(message))
            << message;
    };
    EXPECT_EXIT(olm_read_model("NONE.3D"), ::testing::ExitedWithCode(1),
                literal("\nNONE.3D: ERROR: NONE.3D does not exist\n"));
    dies({1, 2, 3, 4, 7, 0}, "\n Open of BAD.3D failed:Not a OLM file\n");
    std::vector<uint8_t> old = databuild::model3d_build(square(8));
    old[4] = 6;
    dies(old, "\n Open of BAD.3D failed:Old file format\n");
    // The second header string's length made -1 (version 8: the magic, the
    // version, the units and "orbitane" come first).
    std::vector<uint8_t> minus = databuild::model3d_build(square(8));
    minus[19] = minus[20] = 0xFF;
    dies(minus, "Zero byte alloc request\n");
    std::vector<uint8_t> cut = databuild::model3d_build(square(10));
    cut.resize(cut.size() - 10);
    dies(cut, "\nBAD.3D: ERROR: BAD.3D is damaged\n");
    Model3dSpec far = square();
    far.records = {face({0, 1, 9})};
    dies(databuild::model3d_build(far), "is damaged");
    Model3dSpec nobody = square();
    nobody.records = {face({0, 1, 2}), call("GHOST", 4)};
    dies(databuild::model3d_build(nobody), "\nBAD.3D:ERROR invalid group call 'GHOST' in MAIN\n");
    Model3dSpec hash = square();
    hash.records = {face({0, 1, 2}, "rock#1")};
    dies(databuild::model3d_build(hash), "\nVersion 9 texture mapping name convention");
}

}  // namespace

namespace {

TEST_F(OlmReader, DrawableGroupThroughTheCache) {
    Model3dSpec sub = square();
    Model3dSpec s = square();
    Model3dRecord textured = face({0, 1, 2, 3}, "deck*");
    textured.texture = "HULL.PCX";
    textured.uv = {0, 0, 63, 0, 63, 63, 0, 63, 0, 0};
    s.records = {textured, call("SUB", 4), face({0, 1, 4}, "fin")};
    s.subs = {{"SUB", {sub}}};
    s.points[1].x = 0x12345;
    dir.write("SHIP.3D", databuild::model3d_build(s));
    ModelGroup* g = group_find_or_load("SHIP.3D");
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(group_find_or_load("ship.3d"), g);  // cached under its file's name
    EXPECT_STREQ(g->name, "SHIP.3D");
    EXPECT_EQ(g->vertex_count, 5);
    EXPECT_EQ(g->object_count, 3);
    EXPECT_EQ(g->child_count, 1);
    EXPECT_EQ(g->texture_count, 1);
    EXPECT_STREQ(g->texture_names[0], "HULL.PCX");
    EXPECT_EQ(g->scale, 0x40000000);
    EXPECT_EQ(g->flags & 0x0080, 0x0080);
    EXPECT_EQ(g->one, 1);
    EXPECT_EQ(g->vertex_shift, 2);
    EXPECT_EQ(g->packed_vertices[1].x, 0x12345 >> 2);
    EXPECT_GT(g->packed_vertices[0].nz, 100);  // the smooth deck's normal
    // The nodes in file order: a face, a placement, a face.
    const WorldObject* n = g->nodes;
    ASSERT_TRUE(n && !node_is_object(n));
    const auto* deck = static_cast<const ModelFace*>(n);
    EXPECT_EQ(deck->point_count, 5);
    EXPECT_EQ(deck->points[4], deck->points[0]);
    EXPECT_EQ(deck->texture_slot, 1);
    EXPECT_EQ(deck->texture_coords[2], 63);
    EXPECT_TRUE(deck->flags & FACE_CLOSED);
    n = n->next;
    ASSERT_TRUE(n && node_is_object(n));
    EXPECT_EQ(n->group, g->children[0]);
    EXPECT_EQ(n->destruction, 128);
    EXPECT_EQ(n->hit_points, 255);
    EXPECT_EQ(n->orientation.m[0][0], 1 << 30);
    n = n->next;
    ASSERT_TRUE(n && !node_is_object(n));
    EXPECT_EQ(n->flags & (FACE_CLOSED | FACE_LINE), FACE_CLOSED);  // the writer closes it
    EXPECT_EQ(n->next, nullptr);
    EXPECT_STREQ(g->children[0]->name, "SUB");
    EXPECT_EQ(g->children[0]->flags & 0x0080, 0x0080);
    while (group_flush_one()) {
    }
}

}  // namespace
