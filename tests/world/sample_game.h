// A game on the sample world, for the tests of restart and of the flight
// loop: the world tables loaded from the open WorldFiles, the craft table
// and the index tables set up, and a PLAYER constructed (the caller starts
// its game); sample_game_end puts back what a game leaves behind.
#pragma once
#include <gtest/gtest.h>

#include "player/craft_table.h"
#include "player/idx_tables.h"
#include "player/player_record.h"
#include "player/setup_file.h"
#include "scene/view.h"
#include "tests/player/idx_fixture.h"
#include "world/approach.h"
#include "world/objclass.h"
#include "world/objtypes.h"
#include "world/region.h"

inline void sample_game_begin() {
    class_load("objclass.dat");
    ASSERT_TRUE(objects_load());
    ASSERT_TRUE(connect_load());
    ASSERT_TRUE(stations_load());
    craft_table_setup();
    install_sample_idx_tables();
    gamer = player_construct();
}

inline void sample_game_end() {
    commanded_craft = nullptr;
    player_delete(gamer);
    gamer = nullptr;
    idx_tables_free();
    setup_options[SETUP_HANDOVER] = 0;
    auto_sequence = 0;
    view_object = nullptr;
    camera_external = 0;
}
