// The interceptors' fuel copied into the PLAYER, the star-system stems and
// the mission stepping at its wraps.
#include "flight/elapse.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "player/carried_craft.h"
#include "player/craft_table.h"
#include "player/player_record.h"

namespace {

class Elapse : public ::testing::Test {
   protected:
    void SetUp() override {
        for (int i = 0; i < CRAFT_COUNT; ++i)
            std::memcpy(&saved[i], &craft_table[i], sizeof saved[i]);
        player = std::make_unique<PLAYER>();
        gamer = player.get();
    }
    void TearDown() override {
        for (int i = 0; i < CRAFT_COUNT; ++i)
            std::memcpy(&craft_table[i], &saved[i], sizeof saved[i]);
        gamer = nullptr;
    }
    CraftRecord saved[CRAFT_COUNT];
    std::unique_ptr<PLAYER> player;
};

TEST_F(Elapse, FuelOfTheInterceptorsPresent) {
    for (int n = 0; n < 4; ++n) gamer->interceptors[n].reactor_power = -1;
    craft_table[1].active = 1;
    craft_table[1].fuel = 57999999;
    craft_table[2].active = 0;
    craft_table[2].fuel = 90000000;
    craft_table[3].active = 0;
    craft_table[4].active = 2;
    craft_table[4].fuel = 999999;
    craft_table[5].active = 1;  // a shuttle: not copied
    craft_fuel_to_gamer();
    EXPECT_EQ(gamer->interceptors[0].reactor_power, 57);
    EXPECT_EQ(gamer->interceptors[1].reactor_power, -1);
    EXPECT_EQ(gamer->interceptors[3].reactor_power, 0);
}

TEST_F(Elapse, StarSystemStems) {
    EXPECT_STREQ(star_system_stem("Alpha Centauri"), "ALPHACEN");
    EXPECT_STREQ(star_system_stem("Sol"), "SOL");
    EXPECT_STREQ(star_system_stem("Lanix V"), "LANIXV");
    EXPECT_STREQ(star_system_stem("Xyon"), "XYON");
    EXPECT_EQ(star_system_stem("sol"), nullptr);
    EXPECT_EQ(star_system_stem("Nowhere"), nullptr);
    EXPECT_EQ(star_system_stem(nullptr), nullptr);
}

TEST_F(Elapse, MissionStepping) {
    struct Case {
        int16_t from, prev, next;
    } cases[] = {{0, 9, 1},  {1, 0, 2},  {5, 4, 6},     {9, 8, 0},
                 {10, 9, 0}, {-3, 9, 0}, {0x7fff, 9, 0}};
    for (const Case& k : cases) {
        gamer->interceptors[2].mission = k.from;
        interceptor_mission_prev(2);
        EXPECT_EQ(gamer->interceptors[2].mission, k.prev) << k.from;
        gamer->interceptors[2].mission = k.from;
        interceptor_mission_next(2);
        EXPECT_EQ(gamer->interceptors[2].mission, k.next) << k.from;
    }
    interceptor_mission_next(4);  // no such interceptor: nothing
}

}  // namespace
