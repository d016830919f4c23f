// Restocking the market of the current place: the stock drawn for every
// kind from its base and the place's tech level, and the prices that follow
// the place's class level and influence.
#include "computers/market.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include "computers/interface.h"
#include "core/random.h"
#include "player/idx_tables.h"
#include "player/player_record.h"
#include "tests/player/idx_fixture.h"

namespace {

class MarketTest : public ::testing::Test {
   protected:
    void SetUp() override {
        install_sample_idx_tables();
        // Every kind alike (a small base, the place's code, price 1000), so
        // that each draws once, in kind order.
        for (int k = 0; k < ITEMS_RECORDS; ++k) set_item(k, 5, "EA", 1000);
        player = std::make_unique<PLAYER>();
        gamer = player.get();
        place(9, "EA", 0, 0);
    }
    void TearDown() override {
        gamer = nullptr;
        current_planet = current_star = nullptr;
        idx_tables_free();
    }
    static void set_item(int kind, int16_t base, const char* code, int32_t price) {
        uint8_t* rec = items_table + size_t(kind) * ITEMS_RECORD_SIZE;
        ItemRecord r = item_record_fields(rec);
        std::memset(r.origin, 0, sizeof r.origin);
        std::memcpy(r.origin, code, std::strlen(code));
        r.market_quantity = base;
        r.price = price;
        image_write(item_record_layout, &r, rec);
    }
    static int32_t price(int kind) { return item_price(item_record(kind)); }
    void place(uint8_t tech, const char* class_level, uint8_t influence, uint8_t security) {
        PlanetRecord r{};
        std::memcpy(r.name, "TESTPLACE", 9);
        std::memcpy(r.class_level, class_level, std::strlen(class_level));
        r.tech_level = tech;
        r.influence = influence;
        r.security = security;
        image_write(planet_record_layout, &r, planet_image);
        current_planet = planet_image;
    }
    uint16_t stock(int kind) const { return uint16_t(player->market_stock[kind]); }
    // The generator's draws from a seed.
    static std::vector<uint32_t> draws(uint32_t seed, int n) {
        game_srand(seed);
        std::vector<uint32_t> r;
        for (int i = 0; i < n; ++i) r.push_back(uint32_t(game_rand()));
        return r;
    }
    uint8_t planet_image[PLANET_RECORD_SIZE] = {};
    std::unique_ptr<PLAYER> player;
};

TEST_F(MarketTest, StockFromBaseTechLevelAndCode) {
    set_item(10, 5, "ZZ", 1000);      // a rare item made elsewhere: at least 1
    set_item(20, 5, "", 1000);        // no code is always made elsewhere
    set_item(30, 30000, "EA", 1000);  // 3000 x 19 is held at 50000: two draws
    set_item(40, -100, "EA", 1000);   // a negative cap, taken unsigned, is held too
    set_item(50, 1000, "EA", 1000);   // 100 x 19 = 1900
    set_item(60, 1000, "EB", 1000);   // one character differs: x 5 / 4
    player->market_stock[357] = 777;
    const std::vector<uint32_t> r = draws(1234, 400);
    game_srand(1234);
    market_restock();

    // Kinds 0..30 draw one each, 30 and 40 two each; 311..330 none at
    // security 0.
    auto draw_index = [](int kind) {
        int i = kind;
        if (kind > 30) ++i;
        if (kind > 40) ++i;
        if (kind > 330) i -= 20;
        return i;
    };
    for (int k : {0, 1, 29, 355, 356}) EXPECT_EQ(stock(k), (r[draw_index(k)] * 2) >> 15) << k;
    EXPECT_EQ(stock(10), 1u);
    EXPECT_EQ(stock(20), 1u);
    const int i30 = draw_index(30), i40 = draw_index(40);
    EXPECT_EQ(stock(30), ((r[i30] * (50000 - 32767)) >> 15) + ((r[i30 + 1] * 32767) >> 15));
    EXPECT_EQ(stock(40), ((r[i40] * (50000 - 32767)) >> 15) + ((r[i40 + 1] * 32767) >> 15));
    EXPECT_EQ(stock(50), (r[draw_index(50)] * 1900) >> 15);
    const uint32_t sixty = (r[draw_index(60)] * 1900) >> 15;
    EXPECT_EQ(stock(60), sixty * 5 / 4 == 0 ? 1 : sixty * 5 / 4);
    for (int k = 311; k <= 330; ++k) {
        EXPECT_EQ(stock(k), 0u) << k;
        EXPECT_EQ(price(k), 1000) << "illegal goods keep their price";
    }
    EXPECT_EQ(stock(357), 777u);
}

TEST_F(MarketTest, TheGeneratorEndsWhereTheDrawsSay) {
    struct Case {
        uint8_t security;
        int draws;
    } cases[] = {{0, 357 - 20}, {1, 357}, {5, 357}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.security));
        place(9, "EA", 0, c.security);
        draws(99, c.draws);
        const uint32_t expected = game_rand_state();
        game_srand(99);
        market_restock();
        EXPECT_EQ(game_rand_state(), expected);
        // Where illegal goods are traded they are priced like the others.
        EXPECT_EQ(price(320), c.security ? 900 : 1000);
        set_item(320, 5, "EA", 1000);
    }
}

TEST_F(MarketTest, PricesFollowCodeAndInfluenceAndAccumulate) {
    set_item(1, 5, "EA", 999);          // made here: x 0.9 each time
    set_item(2, 5, "LU", 999);          // made elsewhere: x 1.1 each time
    set_item(3, 5, "LU", 2000000000);   // x 1.1 would leave 32 bits: held
    set_item(4, 5, "LU", -2000000000);  // a damaged price, held the other way
    set_item(5, 5, "LU", 7);            // 7.7 truncated to 7
    set_item(6, 5, "EA", 1);            // 0.9 falls to 0 and stays
    market_restock();
    EXPECT_EQ(price(1), 899);
    EXPECT_EQ(price(2), 1098);
    EXPECT_EQ(price(3), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(price(4), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(price(5), 7);
    EXPECT_EQ(price(6), 0);
    market_restock();
    EXPECT_EQ(price(1), 809) << "0.81, truncated at each step";
    EXPECT_EQ(price(2), 1207) << "1.21, truncated at each step (not 1208)";
    EXPECT_EQ(price(6), 0);

    // Influence adds to the factor: (11 + 3) / 10 and (9 + 3) / 10.
    set_item(1, 5, "EA", 1000);
    set_item(2, 5, "LU", 1000);
    place(9, "EA", 3, 0);
    market_restock();
    EXPECT_EQ(price(1), 1200);
    EXPECT_EQ(price(2), 1400);
}

TEST_F(MarketTest, NothingWithoutAPlaceOrAPlayer) {
    for (int k = 0; k < 360; ++k) player->market_stock[k] = int16_t(k);
    current_planet = nullptr;
    game_srand(5);
    const uint32_t seeded = game_rand_state();
    market_restock();
    EXPECT_EQ(game_rand_state(), seeded);
    for (int k = 0; k < 360; ++k) ASSERT_EQ(player->market_stock[k], k);
    EXPECT_EQ(price(0), 1000);
    place(9, "EA", 0, 0);
    gamer = nullptr;
    market_restock();
    EXPECT_EQ(price(0), 1000);
}

}  // namespace
