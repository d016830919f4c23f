// A new career for the crew computers' tests: the builder's index tables,
// a new game in space, and helpers that set a person's state directly.
#pragma once
#include <gtest/gtest.h>

#include "core/random.h"
#include "player/component.h"
#include "player/crew_member.h"
#include "player/player_record.h"
#include "tests/player/idx_fixture.h"

class CrewCareerTest : public ::testing::Test {
   public:
    void SetUp() override {
        install_sample_idx_tables();
        game_srand(5);
        p = player_construct();
        player_new_game(p, 0);
        player_set_text(p->docked_place, "");
        gamer = p;
    }
    void TearDown() override {
        gamer = nullptr;
        player_delete(p);
        idx_tables_free();
    }
    CrewMember* m(int index) { return crew_member(p, index); }
    void set(int index, uint16_t flags, int16_t duty, int16_t location = -1) {
        m(index)->flags = flags;
        m(index)->duty = duty;
        m(index)->current_location_id = location;
    }
    void destroy_slot(int slot) {
        component_of_slot(p, slot)->integrity = 0;
    }
    PLAYER* p = nullptr;
};
