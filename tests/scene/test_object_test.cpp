// The builder's test-object model, read from the data directory mkdata
// writes, draws as the renderer's group.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/platform.h"
#include "platform/testsupport.h"
#include "scene/draw_grp.h"
#include "scene/model_face.h"
#include "scene/stages.h"
#include "scene/stars.h"
#include "scene/texture_cache.h"
#include "tests/gfx2d/draw_fixture.h"
#include "tests/scene/scene_fixture.h"
#include "tests/support/temp_dir.h"
#include "tools/databuild/sample.h"
#include "world/model_group.h"

using namespace scene_test;

namespace {

TEST(TestObject, LoadsFromTheBuildersDataAndDraws) {
    TempDir dir;
    ASSERT_TRUE(databuild::write_sample_data(dir.path()));
    ASSERT_TRUE(plat_init());
    load_sine_table();
    ModelGroup* g = group_find_or_load("TESTOBJ.3D");
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->vertex_count, 8);
    // Each face's normal points into the box, so that the faces a viewer
    // outside sees are the ones the transform pass keeps.
    int faces = 0;
    for (WorldObject* node = g->nodes; node; node = node->next) {
        if (node_is_object(node)) continue;
        const auto* f = static_cast<const ModelFace*>(node);
        const int64_t out = int64_t(f->normal[0]) * (f->position.x - g->centre.x) +
                            int64_t(f->normal[1]) * (f->position.y - g->centre.y) +
                            int64_t(f->normal[2]) * (f->position.z - g->centre.z);
        EXPECT_LT(out, 0) << "face " << faces;
        ++faces;
    }
    EXPECT_EQ(faces, 6);
    model_view_setup();
    const Matrix34 view = view_turned(150);
    draw_mesh_group(nullptr, g, 0, view, view, 3, 0);
    EXPECT_GT(drawn_pixels().size(), 300u);
    EXPECT_GOLDEN(golden_from_back_buffer(), "test_object", 0x2f562eb0u);
    while (group_cache_head) {
        group_unlock_all();
        if (!group_flush_one()) break;
    }
    while (texture_list) texture_free(texture_list);
    plat_reset_for_tests();
}

}  // namespace
