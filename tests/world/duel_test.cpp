// End to end: an armed raider and a military ship in the sample world's
// space region, flown by the region step under a fixed seed until one is
// destroyed. The log tells the fight's story in order, and a second run
// from the same seed tells it again word for word.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/world/combat_fixture.h"
#include "world/alliance.h"
#include "world/manoeuvre.h"
#include "world/region_step.h"

namespace {

using namespace combat_test;

constexpr int32_t DT = 50;
constexpr int MAX_STEPS = 6000;

class Duel : public Combat {
   protected:
    // Shots and guided missiles at about 1500 units a step, so that a step
    // is short beside the gap it closes.
    Duel() {
        types[SAMPLE_LASER].record.vmax = 40;
        types[SAMPLE_MISSILE].record.vmax = 4000;
    }
    void SetUp() override {
        Combat::SetUp();
        enemies = std::make_unique<EnemyTables>(false);
        class_engagement[22][22] = 1;  // raiders and zodiacs fight each other
    }
    void TearDown() override {
        enemies.reset();
        Combat::TearDown();
    }
    struct Outcome {
        std::string log;
        int destroyed_at = -1;
        std::string trace;
    };
    Outcome fight(uint32_t seed) {
        watch_space();
        game_srand(seed);
        DynObject* raider = make(SAMPLE_RAIDER, {0, 0, 0});
        raider->role = ROLE_RAIDER;
        raider->orders = ORDERS_SAD;
        raider->retarget_timer = 0;
        raider->skill = 5;
        DynObject* target = make(SAMPLE_ZODIAC, {30000, 0, 0});
        target->role = ROLE_MILITARY;
        target->orders = ORDERS_HOLD;
        target->manoeuvre = MANOEUVRE_HALT;
        target->shields = 20;
        target->hull = 30;
        Outcome out;
        for (int step = 0; step < MAX_STEPS && out.destroyed_at < 0; ++step) {
            region_update_objects(DT, space);
            if (target->destruction != DESTRUCTION_INTACT) out.destroyed_at = step;
            if (step % 50 == 0)
                out.trace += std::to_string(raider->position.x) + "," +
                             std::to_string(raider->position.y) + ";";
        }
        out.log = log_text();
        return out;
    }
    std::unique_ptr<EnemyTables> enemies;
};

TEST_F(Duel, TheRaiderDestroysItsTargetAndTheLogTellsItInOrder) {
    const Outcome first = fight(4242);
    ASSERT_GE(first.destroyed_at, 0) << first.log.substr(0, 2000);
    const auto at = [&](const std::string& what) { return first.log.find(what); };
    const size_t gunfire = at("RAIDER gunfire\n");
    const size_t destroyed = at("ZODIAC destroyed\n");
    const size_t exploded = at("ZODIAC exploded\n");
    ASSERT_NE(gunfire, std::string::npos) << first.log.substr(0, 2000);
    ASSERT_NE(destroyed, std::string::npos);
    ASSERT_NE(exploded, std::string::npos);
    EXPECT_LT(gunfire, destroyed);
    EXPECT_LT(destroyed, exploded);
    const size_t turret = at("RAIDER turret open fire\n");
    const size_t missile = at("MISSILE launched from RAIDER at ZODIAC\n");
    if (turret != std::string::npos) {
        EXPECT_LT(turret, destroyed);
    }
    if (missile != std::string::npos) {
        EXPECT_LT(missile, destroyed);
    }
    const std::vector<std::string> reports = probe_reports();
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.back().rfind("ZODIAC destroyed", 0), 0u);

    // The same fight again in a world built afresh.
    TearDown();
    SetUp();
    const Outcome second = fight(4242);
    EXPECT_EQ(second.log, first.log);
    EXPECT_EQ(second.trace, first.trace);
    EXPECT_EQ(second.destroyed_at, first.destroyed_at);
}

}  // namespace
