#include "core/random.h"

#include <gtest/gtest.h>

namespace {

TEST(Random, RuntimeSequence) {
    struct Case {
        uint32_t seed;
        int32_t first[4];
    } cases[] = {
        {4, {1817, 24166, 10491, 3711}},
        {1817, {22658, 18422, 9076, 17024}},
    };
    for (const Case& c : cases) {
        game_srand(c.seed);
        EXPECT_EQ(game_rand_state(), c.seed);
        for (int32_t expected : c.first) EXPECT_EQ(game_rand(), expected) << c.seed;
    }
    // The state is the whole 32 bits: state * 1103515245 + 12345.
    game_srand(0xFFFFFFFFu);
    game_rand();
    EXPECT_EQ(game_rand_state(), 0xFFFFFFFFu * 1103515245u + 12345u);
    // Results stay in 0..32767.
    for (int i = 0; i < 10000; ++i) {
        int32_t r = game_rand();
        ASSERT_GE(r, 0);
        ASSERT_LE(r, 32767);
    }
}

TEST(Random, StartUpSeeding) {
    game_srand(12345);
    int32_t a = -1, b = -1;
    random_seeds_pick(a, b);
    EXPECT_EQ(a, 1817);
    EXPECT_EQ(b, 24166);
    random_init(a, b);
    EXPECT_EQ(game_rand_state(), 1817u);
    EXPECT_EQ(game_rand(), 22658);
    EXPECT_EQ(game_rand(), 18422);
}

}  // namespace
