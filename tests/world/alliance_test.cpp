// Races, roles and alliances, with the game's random source.
#include "world/alliance.h"

#include <gtest/gtest.h>

#include "core/random.h"
#include "world/world_object.h"

namespace {

// Makes an object with only race and role set and all else zero. Both are stored as bytes, so the
// out-of-range numbers used below, up to 200, arrive unchanged.
WorldObject who(int race, int role) {
    WorldObject o{};
    o.race = static_cast<uint8_t>(race);
    o.role = static_cast<uint8_t>(role);
    return o;
}

class Alliance : public ::testing::Test {
   protected:
    void SetUp() override {
        // The seed comes before alliance_init because the spread in the relations is random. SetUp
        // runs before each test, so a test may overwrite race_relations.
        game_srand(4);
        alliance_init();
    }
};

TEST_F(Alliance, TablesAfterInit) {
    EXPECT_STREQ(race_names[RACE_GALAXIAN], "GALAXIAN");
    EXPECT_STREQ(role_names[ROLE_HAZARD], "HAZARD");
    for (int r = 0; r < RACE_COUNT; ++r) EXPECT_EQ(race_relations[r][r], 200);
    EXPECT_EQ(race_relations[RACE_TERRAN][RACE_GAMMULAN], 0);
    EXPECT_EQ(race_relations[RACE_GAMMULAN][RACE_TERRAN], 0);
    // The spread leaves row and column 13 alone and moves the others by
    // less than 25.
    for (int c = 0; c < RACE_COUNT; ++c) {
        // The diagonal is skipped: the race's relation to itself is 200, as checked above, not
        // 100.
        if (c != RACE_GALAXIAN) {
            EXPECT_EQ(race_relations[RACE_GALAXIAN][c], 100);
            EXPECT_EQ(race_relations[c][RACE_GALAXIAN], 100);
        }
    }
    const struct {
        int row, column, fixed;
    } spread[] = {{RACE_TERRAN, RACE_EMPIRIAN, 166}, {RACE_TERRAN, RACE_CREDIAN, 33},
                  {RACE_ZELON, RACE_VESPERON, 166},  {RACE_GAMMULAN, RACE_DROIDAN, 33},
                  {RACE_TERRAN, RACE_ZELON, 100},    {RACE_MULTINATIONAL, RACE_TERRAN, 100}};
    for (const auto& s : spread) {
        // Only a range is checked, so the test does not depend on the exact draws: 166 may come
        // out anywhere from 142 to 190.
        int v = race_relations[s.row][s.column];
        EXPECT_GE(v, s.fixed - 24);
        EXPECT_LE(v, s.fixed + 24);
    }
    EXPECT_EQ(role_relations[ROLE_MILITARY][ROLE_MILITARY], 1);
    EXPECT_EQ(role_relations[ROLE_EXPLORER][ROLE_EXPLORER], 2);
    EXPECT_EQ(role_relations[ROLE_POLICE][ROLE_POLICE], 4);
    EXPECT_EQ(role_relations[ROLE_POLICE][ROLE_EARTHCOM], 0);
    EXPECT_EQ(role_relations[ROLE_INSURGENT][ROLE_INSURGENT], 2);
    EXPECT_EQ(role_relations[ROLE_CRIMINAL][ROLE_TOURIST], 6);
    EXPECT_EQ(role_relations[ROLE_EXPLORER][ROLE_RAIDER], 0);
    // The order of the arguments matters: class 1 engages class 26, but not the other way round.
    EXPECT_EQ(class_engages(1, 26), 1);
    EXPECT_EQ(class_engages(26, 1), 0);
    EXPECT_EQ(class_engages(22, 21), 1);
    EXPECT_EQ(class_engages(24, 25), 0);
    EXPECT_EQ(class_engages(28, 1), 0);  // outside the table
    EXPECT_EQ(class_engages(-1, 1), 0);
    EXPECT_EQ(role_skill[ROLE_EARTHCOM], 5);
    EXPECT_EQ(role_skill[ROLE_HACKER], 2);
}

TEST_F(Alliance, FriendsAndFoes) {
    // These four values sit on both sides of the two limits: 65 is still hostile, 66 and 165 are
    // neither, and 166 is the first friendly one.
    race_relations[RACE_TERRAN][RACE_CREDIAN] = 65;
    race_relations[RACE_TERRAN][RACE_ZELON] = 66;
    race_relations[RACE_TERRAN][RACE_VESPERON] = 166;
    race_relations[RACE_TERRAN][RACE_EMPIRIAN] = 165;
    // Two military objects are judged by their race relation, which the four values above
    // exercise. Other role pairs override it: two Terran raiders are hostile in spite of a
    // relation of 200, and a Terran paramedic and a Gammulan raider are not hostile although
    // theirs is 0.
    const struct {
        int race_a, role_a, race_b, role_b, friendly, hostile;
    } cases[] = {
        {RACE_TERRAN, ROLE_TRADER, RACE_TERRAN, ROLE_TRADER, 1, 0},
        {RACE_TERRAN, ROLE_POLICE, RACE_TERRAN, ROLE_POLICE, 1, 0},
        {RACE_TERRAN, ROLE_EXPLORER, RACE_TERRAN, ROLE_EXPLORER, 1, 0},
        {RACE_TERRAN, ROLE_RAIDER, RACE_TERRAN, ROLE_RAIDER, 0, 1},
        {RACE_TERRAN, ROLE_RAIDER, RACE_TERRAN, ROLE_MILITARY, 0, 1},
        {RACE_TERRAN, ROLE_MILITARY, RACE_CREDIAN, ROLE_MILITARY, 0, 1},
        {RACE_TERRAN, ROLE_MILITARY, RACE_ZELON, ROLE_MILITARY, 0, 0},
        {RACE_TERRAN, ROLE_MILITARY, RACE_VESPERON, ROLE_MILITARY, 1, 0},
        {RACE_TERRAN, ROLE_MILITARY, RACE_EMPIRIAN, ROLE_MILITARY, 0, 0},
        {RACE_TERRAN, ROLE_PARAMEDIC, RACE_GAMMULAN, ROLE_RAIDER, 0, 0},
        {RACE_TERRAN, ROLE_TRADER, RACE_GAMMULAN, ROLE_CRIMINAL, 0, 0},
        {RACE_TERRAN, ROLE_MILITARY, RACE_TERRAN, ROLE_CRIMINAL, 0, 1},
        // Numbers outside the tables: no relation.
        {19, ROLE_MILITARY, RACE_TERRAN, ROLE_MILITARY, 0, 0},
        {RACE_TERRAN, 25, RACE_TERRAN, ROLE_RAIDER, 0, 0},
        {RACE_TERRAN, ROLE_RAIDER, RACE_TERRAN, 200, 0, 0},
    };
    for (const auto& c : cases) {
        WorldObject a = who(c.race_a, c.role_a), b = who(c.race_b, c.role_b);
        EXPECT_EQ(alliance_is_friendly(&a, &b), c.friendly)
            << c.race_a << "/" << c.role_a << " " << c.race_b << "/" << c.role_b;
        EXPECT_EQ(alliance_is_hostile(&a, &b), c.hostile)
            << c.race_a << "/" << c.role_a << " " << c.race_b << "/" << c.role_b;
    }
}

TEST_F(Alliance, PickersDrawFromTheGameGenerator) {
    const uint32_t seed = 12345;
    game_srand(seed);
    // The expected draws are taken first, in the order of the picks below, and the generator is
    // then seeded again. Each pick must use exactly one draw, or the later ones would no longer
    // match.
    int32_t any = game_rand() % 12 + 1;
    int32_t civil = game_rand() % 11;
    int32_t armed = game_rand() % 8;
    int32_t role = game_rand() % 20;
    game_srand(seed);
    EXPECT_EQ(race_pick(0), any);
    // The draw is an index into these lists, so their order is part of what is tested, not just
    // their members.
    const Role civil_roles[] = {ROLE_EXPLORER,   ROLE_COLONIST, ROLE_SCIENTIST, ROLE_DIPLOMAT,
                                ROLE_PARAMEDIC,  ROLE_HACKER,   ROLE_TRADER,    ROLE_COMMERCIAL,
                                ROLE_JOURNALIST, ROLE_WORKER,   ROLE_TOURIST};
    const Role armed_roles[] = {ROLE_MILITARY,  ROLE_EARTHCOM, ROLE_POLICE,    ROLE_RAIDER,
                                ROLE_INSURGENT, ROLE_ASSASSIN, ROLE_MERCENARY, ROLE_CRIMINAL};
    EXPECT_EQ(role_pick(20), civil_roles[civil]);
    EXPECT_EQ(role_pick(21), armed_roles[armed]);
    // Code 22 picks among all 20 roles, so the draw itself is the role.
    EXPECT_EQ(role_pick(22), role);
    const uint32_t before = game_rand_state();
    // Codes that ask for no pick come back as they are, even numbers such as 40 or -1 that name no
    // race or role.
    for (int32_t code : {1, 13, 14, 19, 40}) EXPECT_EQ(race_pick(code), code);
    for (int32_t code : {0, 5, 19, 23, -1}) EXPECT_EQ(role_pick(code), code);
    EXPECT_EQ(game_rand_state(), before);  // no draws for codes passed through
}

TEST_F(Alliance, PickersByRelationTowardTerran) {
    for (int r = 1; r <= 12; ++r)
        race_relations[r][RACE_TERRAN] = race_relations[RACE_TERRAN][r] = 100;
    // The loop has also set the Terran relation to itself to 100, which would make race 1 neutral;
    // 200 puts it back among the friendly ones.
    race_relations[RACE_TERRAN][RACE_TERRAN] = 200;
    // A relation in one direction is enough for a race to be sorted: here it is toward Terran, for
    // Credian from Terran.
    race_relations[RACE_ZELON][RACE_TERRAN] = 166;   // friendly one way only
    race_relations[RACE_TERRAN][RACE_CREDIAN] = 65;  // hostile one way only
    race_relations[RACE_GAMMULAN][RACE_TERRAN] = 0;
    game_srand(99);
    // Candidates in ascending order: friendly {1, 7}; hostile {4, 10};
    // neutral: 2 3 5 6 8 9 11 12.
    const int32_t friendly[] = {1, 7};
    const int32_t hostile[] = {4, 10};
    const int32_t neutral[] = {2, 3, 5, 6, 8, 9, 11, 12};
    // Declarators are evaluated from left to right, so the draws go to friendly, hostile, neutral.
    // The picks below must keep that order, codes 15, 17, 16.
    int32_t f = game_rand() % 2, h = game_rand() % 2, n = game_rand() % 8;
    game_srand(99);
    EXPECT_EQ(race_pick(15), friendly[f]);
    EXPECT_EQ(race_pick(17), hostile[h]);
    EXPECT_EQ(race_pick(16), neutral[n]);

    // No neutral race at all: any race, drawn as for code 0.
    for (int r = 1; r <= 12; ++r) race_relations[r][RACE_TERRAN] = 200;
    game_srand(5);
    // The fallback is the first draw after the seed, so finding no neutral race must not have used
    // one up.
    int32_t fallback = game_rand() % 12 + 1;
    game_srand(5);
    EXPECT_EQ(race_pick(16), fallback);
}

TEST_F(Alliance, SkillFallsBackToTheRole) {
    // Apart from race and role everything in this object is zero, so the skill can come only from
    // the role.
    WorldObject o = who(RACE_TERRAN, ROLE_ASSASSIN);
    EXPECT_EQ(object_skill(&o), 5);  // a bare header carries no skill of its own
}

}  // namespace
