// One model written both as a model-editor file and as a compiled model
// file: the two loads give the renderer the same group, and the same frame.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/testsupport.h"
#include "scene/draw_grp.h"
#include "scene/model_face.h"
#include "scene/stages.h"
#include "scene/stars.h"
#include "scene/texture_cache.h"
#include "scene/view.h"
#include "tests/gfx2d/draw_fixture.h"
#include "tests/scene/scene_fixture.h"
#include "tests/world/world_files.h"
#include "tools/databuild/model3d_writer.h"
#include "tools/databuild/model_writer.h"
#include "world/model_group.h"

using namespace scene_test;

namespace {

// Loads one ship through two model file formats and requires equal group trees and equal frames,
// then draws a sample ship and feeds hand-built face nodes to the parser. Both writers encode the
// single description from ship_spec, expect_same_group walks the two loaded trees in step, and
// draw turns a group into a frame to compare. Loading and drawing work on shared globals such as
// the texture list and the back buffer, so the fixture prepares them before a test and empties the
// texture list before the platform is reset.
constexpr int32_t ONE = 0x40000000;

// A ship of the sample kind, large enough to need a vertex shift, with a
// textured face, a smooth face and an inline sub-group.
databuild::Model3dSpec ship_spec() {
    databuild::Model3dSpec s = databuild::sample_ship_spec(100000, 40);
    s.version = 10;
    s.subs[0].body[0].version = 10;
    s.records[1].texture = "HULL.PCX";
    // Five u, v pairs round a square from 0 to 63; the last pair repeats the first, so the outline
    // is closed.
    s.records[1].uv = {0, 0, 63, 0, 63, 63, 0, 63, 0, 0};
    return s;
}

// Recurses into sub-groups, with where growing into a path such as "root node 2". A failed ASSERT
// returns from the current call only, so the calling level still goes on to its next node.
void expect_same_group(const ModelGroup* a, const ModelGroup* b, const std::string& where) {
    ASSERT_NE(a, nullptr) << where;
    ASSERT_NE(b, nullptr) << where;
    EXPECT_EQ(a->vertex_count, b->vertex_count) << where;
    EXPECT_EQ(a->object_count, b->object_count) << where;
    EXPECT_EQ(a->child_count, b->child_count) << where;
    EXPECT_EQ(a->texture_count, b->texture_count) << where;
    EXPECT_EQ(a->vertex_shift, b->vertex_shift) << where;
    EXPECT_EQ(a->size, b->size) << where;
    EXPECT_EQ(a->centre.x, b->centre.x) << where;
    EXPECT_EQ(a->centre.z, b->centre.z) << where;
    EXPECT_EQ(a->origin.y, b->origin.y) << where;
    EXPECT_EQ(a->scale, b->scale) << where;
    EXPECT_EQ(a->flags, b->flags) << where;
    EXPECT_EQ(a->one, b->one) << where;
    // Bounded by both counts, so a mismatch already reported above does not turn into a read past
    // the shorter array.
    for (int i = 0; i < a->vertex_count && i < b->vertex_count; ++i) {
        const PackedVertex &p = a->packed_vertices[i], &q = b->packed_vertices[i];
        EXPECT_TRUE(p.x == q.x && p.y == q.y && p.z == q.z) << where << " vertex " << i;
        EXPECT_TRUE(p.nx == q.nx && p.ny == q.ny && p.nz == q.nz) << where << " normal " << i;
    }
    for (int i = 0; i < a->texture_count && i < b->texture_count; ++i)
        EXPECT_STREQ(a->texture_names[i], b->texture_names[i]) << where;
    // Both node lists are walked in step and the loop stops at the shorter one; the two null
    // checks after it are what catch a difference in length.
    const WorldObject *m = a->nodes, *n = b->nodes;
    for (int k = 0; m && n; ++k, m = m->next, n = n->next) {
        const std::string at = where + " node " + std::to_string(k);
        // Has to hold before anything below: the kind decides whether a node is entered as a
        // sub-group or cast to ModelFace.
        ASSERT_EQ(node_is_object(m), node_is_object(n)) << at;
        EXPECT_EQ(m->flags, n->flags) << at;
        EXPECT_EQ(m->radius, n->radius) << at;
        EXPECT_EQ(m->position.x, n->position.x) << at;
        EXPECT_EQ(m->position.z, n->position.z) << at;
        if (node_is_object(m)) {
            EXPECT_EQ(std::memcmp(&m->orientation, &n->orientation, sizeof(Matrix34)), 0) << at;
            expect_same_group(m->group, n->group, at);
            continue;
        }
        const ModelFace& f = *static_cast<const ModelFace*>(m);
        const ModelFace& g = *static_cast<const ModelFace*>(n);
        EXPECT_EQ(f.point_count, g.point_count) << at;
        EXPECT_EQ(f.colour, g.colour) << at;
        EXPECT_EQ(std::memcmp(f.normal, g.normal, sizeof f.normal), 0) << at;
        EXPECT_EQ(f.texture_slot, g.texture_slot) << at;
        for (int i = 0; i < f.point_count && i < g.point_count; ++i)
            EXPECT_EQ(f.points[i], g.points[i]) << at;
        // Either both faces have coordinates or neither has, so the loop below need test only one
        // pointer. Each point has two values: 5 points give 10.
        ASSERT_EQ(f.texture_coords == nullptr, g.texture_coords == nullptr) << at;
        for (int i = 0; f.texture_coords && i < 2 * f.point_count; ++i)
            EXPECT_EQ(f.texture_coords[i], g.texture_coords[i]) << at;
    }
    EXPECT_EQ(m, nullptr) << where;
    EXPECT_EQ(n, nullptr) << where;
}

class CompiledModel : public ::testing::Test {
   protected:
    void SetUp() override {
        load_sine_table();
        ASSERT_TRUE(plat_init());
        model_view_setup();
    }
    void TearDown() override {
        while (texture_list) texture_free(texture_list);
        // Comes after the texture loop, so textures are released while the platform is still up.
        // That loop ends only if texture_free unlinks the head of the list.
        plat_reset_for_tests();
    }
    GoldenFrame draw(ModelGroup* g, int32_t distance) {
        // Starting from a plain background keeps the previous frame out of this one and lets
        // drawn_pixels count only what this call drew.
        std::memset(back_buffer, DRAW_BACKGROUND, BACK_BUFFER_SIZE);
        const Matrix34 view = view_turned(distance);
        draw_mesh_group(nullptr, g, 0, view, view, 3, 0);
        return golden_from_back_buffer();
    }
};

TEST_F(CompiledModel, OneModelBothWays) {
    const databuild::Model3dSpec spec = ship_spec();
    WorldFiles files({{"SHIP.3DC", databuild::model_build_from(spec)}});
    files.dir.write("SHIP.3D", databuild::model3d_build(spec));
    ModelGroup* edited = group_find_or_load("SHIP.3D");
    ModelGroup* compiled = group_find_or_load("SHIP.3DC");
    ASSERT_NE(compiled, nullptr);
    // Two distinct groups prove that the second name was not answered with the first load, which
    // would make the comparison below meaningless.
    EXPECT_NE(edited, compiled);
    // A shift above zero means the coordinates did not fit sixteen bits, so the scaling path of
    // both loaders is really exercised.
    EXPECT_GT(compiled->vertex_shift, 0);
    EXPECT_EQ(compiled->child_count, 1);
    expect_same_group(edited, compiled, "root");
    const GoldenFrame a = draw(edited, 12000);
    // Counted before the second draw clears the buffer. Without it two blank frames would also
    // compare equal.
    EXPECT_GT(drawn_pixels().size(), 500u);
    const GoldenFrame b = draw(compiled, 12000);
    // The frames are compared with each other first, then one is pinned, so a change that affects
    // both loads alike is still noticed.
    EXPECT_FRAMES_EQUAL(b, a, "compiled_ship");
    EXPECT_GOLDEN(b, "compiled_ship", 0x6ef124cdu);
}

TEST_F(CompiledModel, TheSampleCapitalShipDraws) {
    WorldFiles files(sample_world_entries());
    ModelGroup* ship = group_find_or_load("SBASTMK2.3DC");
    ASSERT_NE(ship, nullptr);
    ASSERT_NE(ship->face_records, nullptr);
    EXPECT_EQ(ship->child_count, 1);
    const GoldenFrame f = draw(ship, 2500);
    EXPECT_GT(drawn_pixels().size(), 500u);
    EXPECT_GOLDEN(f, "sample_capital_ship", 0x2a5f3f16u);
}

TEST_F(CompiledModel, BadFaceNodesEndTheProgram) {
    const int16_t normal[3] = {0, 0, 0};
    struct Case {
        std::vector<uint8_t> node;
        const char* message;
    } cases[] = {
        {databuild::node_face(0x1000, {0, 0, 0}, 32, {3, 0}), "face node cut short"},
        {databuild::node_face(0x1000, {0, 0, 0}, 32, {3, 0, 15, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}),
         "face node too short for its points"},
        {databuild::node_model_face(0x1000, {0, 0, 0}, 32, 15, normal, {0, 1, 3}),
         "face names a vertex the group does not have"},
        {databuild::node_model_face(0x1004, {0, 0, 0}, 32, 15, normal, {0, 1, 0}),
         ""},  // textured, and its coordinates are there: no fault
    };
    for (const Case& c : cases) {
        databuild::GroupSpec g;
        // Three vertices make 0 to 2 the valid indexes, so the case that names 0, 1, 3 goes
        // exactly one past the end.
        g.vertices = {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}};
        g.nodes.push_back(c.node);
        std::vector<uint8_t> bytes = databuild::model_build(g);
        // A case without a message is expected to load, so it is parsed in this process and its
        // group is freed here.
        if (!*c.message) {
            ModelGroup* ok = group_parse(bytes.data(), bytes.size(), "OK.3DC");
            ASSERT_NE(ok, nullptr);
            EXPECT_EQ(static_cast<ModelFace*>(ok->nodes)->texture_coords[1], 0);
            group_free_tree(ok);
            continue;
        }
        // The parser ends the program on bad data, so the call runs in a child process. The
        // expected text is a regular expression matched against the child's stderr, hence the
        // redirected stdout and the escaped dot.
        EXPECT_EXIT(
            {
                stdout_to_stderr();
                group_parse(bytes.data(), bytes.size(), "BAD.3DC");
            },
            ::testing::ExitedWithCode(1), std::string("Bad data in BAD\\.3DC: ") + c.message)
            << c.message;
    }
}

}  // namespace
