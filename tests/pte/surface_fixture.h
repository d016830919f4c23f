// The terrain engine's game side on mkdata's whole data directory: the
// world's tables (object types, classes, regions with EARTHS) and the
// terrain engine started as start-up starts it, for surface frames over the
// sample planet "earths".
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>

#include "core/fixed.h"
#include "core/mfs.h"
#include "core/vector.h"
#include "flight/tacscope_region.h"
#include "gfx2d/screen.h"
#include "player/craft_table.h"
#include "player/setup_file.h"
#include "pte/pte_enter.h"
#include "pte/pte_game.h"
#include "pte/pte_lifecycle.h"
#include "pte/pte_reload.h"
#include "pte/surface_node.h"
#include "pte/terrain_mesh.h"
#include "scene/view.h"
#include "tests/gfx2d/draw_fixture.h"
#include "tests/pte/pte_fixture.h"
#include "tests/world/world_files.h"
#include "tools/databuild/sample.h"
#include "world/model_group.h"
#include "world/objclass.h"
#include "world/placement.h"
#include "world/region.h"

class SurfaceTest : public PteTest {
   protected:
    void SetUp() override {
        PteTest::SetUp();
        draw_setup(0);
        ASSERT_TRUE(databuild::write_sample_data(dir.path()));
        mfs_reset();
        mfs_fatal_flag = 0;
        MfsSetLimits(128, 0);
        for (int i = 0; i < LIB_SLOT_COUNT; ++i) lib_ids[i] = MFS_INIT(0, library_file_names[i]);
        class_load("objclass.dat");
        ASSERT_TRUE(objects_load());
        ASSERT_TRUE(connect_load());
        setenv("AUTOGEN", "0", 1);  // the terrain files' objects only
        setup_options[SETUP_VISIBILITY] = 0;
        pteGameInit();
        // Loaded as a craft landing there loads it.
        surface = region_load(&region_table[databuild::SAMPLE_REGION_EARTH_SURFACE], 1);
        ASSERT_NE(surface, nullptr);
        scope_region = surface;  // a surface on show: its palette is merged
        matrix_identity(camera);
    }
    void TearDown() override {
        unsetenv("AUTOGEN");
        autogen_enabled = 1;
        active_regions = nullptr;
        scope_region = nullptr;
        world_tables_free();
        pteGameFree();
        height_layer = nullptr;
        visibility_distance = 60.0;
        visibility_changed = 0;
        camera_position = {0, 0, 0};
        mfs_reset();
        PteTest::TearDown();
    }
    // One surface frame with the camera at the game position.
    int32_t frame(const Vec3& at) {
        camera_position = at;
        return pteUpdateSurface(surface, camera);
    }
    // The game x of a planet y (and the game y of a planet x) on earths.
    static int32_t game_x(int32_t gy) { return -(gy - 2040000) * 100 / 32; }
    static int32_t game_y(int32_t gx) { return (gx - 2040000) * 100 / 32; }
    int count_nodes() const {
        int n = 0;
        for (const SurfaceNode* s = surface->surface_nodes; s; s = s->next) ++n;
        return n;
    }
    Region* surface = nullptr;
    Matrix34 camera{};
};
