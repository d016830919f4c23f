// A test with a new career on the index tables the fixture installed,
// freed with the tables after the test.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/random.h"
#include "player/comm_log.h"
#include "player/idx_tables.h"
#include "player/location.h"
#include "player/player_record.h"

class NewGameTest : public ::testing::Test {
   protected:
    // The seed decides the identity and the other draws of the new game.
    void start_new_game(uint32_t seed) {
        game_srand(seed);
        p = player_construct();
        player_new_game(p, 0);
    }
    void TearDown() override {
        player_delete(p);
        p = nullptr;
        idx_tables_free();
    }
    Location* at(int id) { return player_location(p, id); }
    // The message numbers posted since the last drain, in order.
    std::vector<int> drain() {
        std::vector<int> posted;
        while (comlst_count(p) > 0) {
            posted.push_back(p->comm_log->current()->message);
            comlst_drop_head(p);
        }
        return posted;
    }
    PLAYER* p = nullptr;
};
