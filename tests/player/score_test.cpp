// What destroying and delivering objects is worth.
#include "player/score.h"

#include <gtest/gtest.h>

#include <cstring>

#include "player/craft_table.h"
#include "player/player_record.h"
#include "world/alliance.h"
#include "world/dynobject.h"
#include "world/objtypes.h"
#include "world/region.h"

namespace {

// How a victim stands toward the commanded craft. FRIENDLY has no branch in victim(): it is what
// the default race TERRAN and role MILITARY give, and each other side changes one of the two.
enum Side { NEUTRAL, HOSTILE, FRIENDLY, GAMMULAN, INSURGENT };

// Role MILITARY regards the ship's role MILITARY with code 1 (races decide),
// role MERCENARY with code 0 (neutral). Race TERRAN is friendly toward the
// ship's TERRAN, race ZELON hostile.
class Score : public ::testing::Test {
   protected:
    void SetUp() override {
        std::memset(race_relations, 100, sizeof race_relations);
        // Cleared first so that a role pair not set below has code 0, which is what makes
        // ROLE_MERCENARY neutral toward the ship.
        std::memset(role_relations, 0, sizeof role_relations);
        role_relations[ROLE_MILITARY][ROLE_MILITARY] = 1;
        role_relations[ROLE_INSURGENT][ROLE_MILITARY] = 1;
        race_relations[RACE_TERRAN][RACE_TERRAN] = 200;
        race_relations[RACE_ZELON][RACE_TERRAN] = 10;
        race_relations[RACE_GAMMULAN][RACE_TERRAN] = 100;
        ship = &craft_table[CRAFT_CAPITAL_SHIP];
        ship->race = RACE_TERRAN;
        ship->role = ROLE_MILITARY;
        // craft_table outlives the test while protected_list is a member of the fixture, so the
        // real list and count are kept here and put back in TearDown; otherwise the craft would be
        // left pointing into a destroyed object.
        kept_list = ship->region_list;
        kept_count = ship->region_list_count;
        ship->region_list = protected_list;
        ship->region_list_count = 1;
        commanded_craft = ship;
        std::memset(&player, 0, sizeof player);
        gamer = &player;
        protected_region.index = 7;
        open_region.index = 3;
        for (auto& o : objects) o = {};
    }
    void TearDown() override {
        ship->region_list = kept_list;
        ship->region_list_count = kept_count;
        commanded_craft = nullptr;
        gamer = nullptr;
    }
    // Builds a victim in one of four slots used in rotation, so a pointer stays good only until
    // the fourth later call. used is raised before the type and name slots are picked, so these
    // run one ahead: the first victim has objects[0] with types[1], the fourth objects[3] with
    // types[0]. The pairing stays one to one.
    DynObject* victim(int16_t type_class, Side side, bool in_protected, const char* name = "X") {
        DynObject& o = objects[used++ % 4];
        types[used % 4] = {};
        types[used % 4].type_class = type_class;
        o.flags = OBJ_DYNAMIC;
        o.type = &types[used % 4];
        o.identification = 0x7FFFFFFF;
        o.person_place = -1;
        o.condition = 100;
        std::strncpy(name_text[used % 4], name, sizeof name_text[0] - 1);
        o.texts[2] = name_text[used % 4];
        o.region = in_protected ? &protected_region : &open_region;
        o.race = RACE_TERRAN;
        o.role = ROLE_MILITARY;
        if (side == NEUTRAL) o.role = ROLE_MERCENARY;
        if (side == HOSTILE) o.race = RACE_ZELON;
        if (side == GAMMULAN) o.race = RACE_GAMMULAN;
        if (side == INSURGENT) o.role = ROLE_INSURGENT;
        return &o;
    }
    // Returns the change in experience, not the total. There is no floor at zero: from 1000, a
    // loss of 100000 leaves -99000 and comes back as -100000.
    int32_t destroyed(DynObject* v, WorldObject* killer) {
        player.experience = 1000;
        score_object_destroyed(v, killer);
        return player.experience - 1000;
    }
    int32_t delivered(DynObject* v) {
        player.experience = 1000;
        score_object_delivered(v);
        return player.experience - 1000;
    }

    PLAYER player;
    CraftRecord* ship = nullptr;
    int16_t protected_list[1] = {7};
    int16_t* kept_list = nullptr;
    int16_t kept_count = 0;
    Region protected_region{};
    Region open_region{};
    DynObject objects[4];
    ObjectType types[4];
    char name_text[4][16];
    int used = 0;
    DynObject other{};  // a killer that is not the commanded craft
};

// A friend lost in a protected region costs points even when another craft did it, and that loss
// can differ from our own doing: class 15 costs 50 by us in the open and 100 by another inside.
TEST_F(Score, DestroyTableByClassAndColumn) {
    struct Case {
        int16_t type_class;
        Side side;
        bool by_us, in_protected;
        int32_t points;
    } cases[] = {
        {3, GAMMULAN, true, false, 10},     {9, INSURGENT, true, false, 20},
        {9, HOSTILE, true, false, 15},      {9, FRIENDLY, true, false, -50},
        {9, FRIENDLY, false, true, -50},    {15, INSURGENT, true, false, 100},
        {15, FRIENDLY, false, true, -100},  {15, FRIENDLY, true, false, -50},
        {19, HOSTILE, true, false, 10},     {21, GAMMULAN, true, false, 20},
        {22, FRIENDLY, false, true, -25},   {24, GAMMULAN, true, false, 350},
        {24, FRIENDLY, true, false, -250},  {25, INSURGENT, true, false, 750},
        {25, FRIENDLY, true, false, -3500}, {26, HOSTILE, true, false, 1000},
        {4, HOSTILE, true, false, 0},       {4, FRIENDLY, true, false, -50},
        {12, GAMMULAN, true, false, 0},     {27, FRIENDLY, true, false, -50},
        {2, FRIENDLY, false, true, -50},    {2, HOSTILE, true, false, 0},
        {13, NEUTRAL, true, false, 0},      {13, NEUTRAL, false, true, 0},
        {13, HOSTILE, false, true, 0},      {13, HOSTILE, false, false, 0},
    };
    for (const Case& c : cases) {
        DynObject* v = victim(c.type_class, c.side, c.in_protected);
        EXPECT_EQ(destroyed(v, c.by_us ? ship : &other), c.points)
            << "class " << c.type_class << " side " << c.side << " by us " << c.by_us;
    }
    // No killer at all scores like another craft.
    EXPECT_EQ(destroyed(victim(26, FRIENDLY, true), nullptr), -1500);
}

TEST_F(Score, RulesInOrder) {
    // Headquarters: ordinary rules outside, -100000 inside whoever did it.
    EXPECT_EQ(destroyed(victim(26, FRIENDLY, false, "ruzorihq"), ship), -5000);
    EXPECT_EQ(destroyed(victim(26, FRIENDLY, true, "RuzoriHQ"), &other), -100000);
    // RuzoriHQ and RUZORIHQ match alike, and the rule goes before the pay for a hostile class 26,
    // which would be 1000.
    EXPECT_EQ(destroyed(victim(26, HOSTILE, true, "RUZORIHQ"), ship), -100000);
    // GAMMULA pays only to the commanded craft; others fall through.
    EXPECT_EQ(destroyed(victim(26, GAMMULAN, false, "gammula"), ship), 150000);
    EXPECT_EQ(destroyed(victim(26, GAMMULAN, false, "GAMMULA"), &other), 0);
    // Falling through means the ordinary table still applies: -1500 is also the loss for a
    // friendly class 26 with another name.
    EXPECT_EQ(destroyed(victim(26, FRIENDLY, true, "GAMMULA"), &other), -1500);
    // A diplomat in a protected region, even hostile and by us.
    DynObject* d = victim(13, HOSTILE, true);
    d->role = ROLE_DIPLOMAT;
    EXPECT_EQ(destroyed(d, ship), -500);
    // Only the region changes on the same object, so the step from -500 to 0 is the region's
    // doing.
    d->region = &open_region;
    EXPECT_EQ(destroyed(d, ship), 0);  // race ZELON, role DIPLOMAT: no relation code
    // A friendly class 26 three ways.
    EXPECT_EQ(destroyed(victim(26, FRIENDLY, false), ship), -5000);
    EXPECT_EQ(destroyed(victim(26, FRIENDLY, true), &other), -1500);
    EXPECT_EQ(destroyed(victim(26, FRIENDLY, false), &other), 0);
    // Nothing without a career.
    gamer = nullptr;
    // No value is expected here: the test passes if the call returns without using the null gamer.
    score_object_destroyed(victim(26, FRIENDLY, false), ship);
    gamer = &player;
}

// A friendly object pays only when its condition is low: class 21 gives 15 at condition 15 and
// nothing at 16. Gammulan, insurgent and hostile ones are paid at condition 100 as well.
TEST_F(Score, DeliveryTable) {
    struct Case {
        int16_t type_class;
        Side side;
        int16_t condition;
        int32_t points;
    } cases[] = {
        {21, GAMMULAN, 100, 50}, {21, INSURGENT, 100, 20}, {21, HOSTILE, 100, 15},
        {21, FRIENDLY, 15, 15},  {21, FRIENDLY, 16, 0},    {22, NEUTRAL, 0, 25},
        {23, HOSTILE, 100, 55},  {23, GAMMULAN, 0, 100},   {24, INSURGENT, 100, 350},
        {24, FRIENDLY, 10, 135}, {20, HOSTILE, 100, 0},    {25, GAMMULAN, 0, 0},
    };
    for (const Case& c : cases) {
        DynObject* v = victim(c.type_class, c.side, false);
        v->condition = c.condition;
        EXPECT_EQ(delivered(v), c.points) << "class " << c.type_class << " side " << c.side;
    }
}

TEST_F(Score, ProtectedRegionsAreTheGivenCraftsList) {
    EXPECT_EQ(region_is_protected(7, ship), 1);
    EXPECT_EQ(region_is_protected(3, ship), 0);
    // The list still holds 7; the count of 0 alone makes it empty.
    ship->region_list_count = 0;
    EXPECT_EQ(region_is_protected(7, ship), 0);
    EXPECT_EQ(region_is_protected(7, nullptr), 0);
}

}  // namespace
