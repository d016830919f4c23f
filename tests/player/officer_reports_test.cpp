/*
 * Runs the officers' periodic update on a new ship and checks which messages it posts and which
 * checklist keys stay set. A message goes out when its condition begins and its key is not yet
 * standing; the key then holds back repeats until it is withdrawn. Tests change one thing in the
 * record, call run, and compare the drained messages with the standing keys. Draining empties the
 * log but leaves the checklist, so the order of runs and drains decides what each check sees.
 */
#include "player/officer_reports.h"

#include <gtest/gtest.h>

#include <vector>

#include "player/comm_log.h"
#include "player/component.h"
#include "player/crew_classes.h"
#include "player/crew_member.h"
#include "player/player_record.h"
#include "player/ship_layout.h"
#include "tests/player/idx_fixture.h"
#include "tests/player/new_game_fixture.h"

namespace {

class OfficerReports : public NewGameTest {
   protected:
    void SetUp() override {
        install_sample_idx_tables();
        start_new_game(8);
        // Stocks at plenty, so that only what a test sets is reported.
        for (int kind : {9, 25, 26, 38, 58, 67, 71}) p->stock[kind] = 500;
        // The first update of a new ship sets its opening keys. Draining afterwards lets each test
        // start with an empty log but with those keys standing.
        run();
        drain();
    }
    void run() { officer_reports_update(p); }
    std::vector<int> standing(std::initializer_list<int> among) {
        std::vector<int> found;
        // Looks up just the numbers asked for and keeps their order, so the result can be compared
        // with a plain list.
        for (int n : among)
            if (chklst_has(p, static_cast<int16_t>(n))) found.push_back(n);
        return found;
    }
};

TEST_F(OfficerReports, ANewShipReportsNothing) {
    run();
    EXPECT_EQ(drain(), std::vector<int>{});
    EXPECT_EQ(p->checklist->count(), 8);
}

TEST_F(OfficerReports, AnOfficerElsewhereChangesNothing) {
    const uint16_t keys = p->checklist->count();
    // A duty elsewhere is neither on station nor off duty: no key is added or withdrawn, and the
    // empty stock below goes unnoticed.
    for (int place = 1; place <= 8; ++place) p->roster[place]->duty = DUTY_MEDIBAY;
    p->stock[71] = 0;  // would be reported on station
    run();
    EXPECT_EQ(drain(), std::vector<int>{});
    EXPECT_EQ(p->checklist->count(), keys);
}

TEST_F(OfficerReports, OffAndBackOnStation) {
    // Off for two runs: the off message, then the on key is withdrawn, so
    // coming back is reported.
    p->roster[2]->duty = DUTY_NONE;
    // The on key 165 is still standing after this run and goes in the next one. That delay is what
    // tells a short absence from a long one.
    run();
    EXPECT_EQ(drain(), std::vector<int>{164});
    EXPECT_EQ(standing({164, 165}), (std::vector<int>{164, 165}));
    run();
    EXPECT_EQ(standing({164, 165}), std::vector<int>{164});
    p->roster[2]->duty = DUTY_ON_STATION;
    run();
    EXPECT_EQ(drain(), std::vector<int>{165});
    // The return is handled the same way: 165 is posted first and the off key 164 goes one run
    // later.
    run();
    EXPECT_EQ(standing({164, 165}), std::vector<int>{165});
    EXPECT_EQ(drain(), std::vector<int>{});

    // Off for a single run: back on station only withdraws the off key.
    p->roster[4]->duty = DUTY_NONE;
    run();
    EXPECT_EQ(drain(), std::vector<int>{183});
    p->roster[4]->duty = DUTY_ON_STATION;
    // Key 184 was never withdrawn during the single run off, so the return finds it standing and
    // posts nothing.
    run();
    EXPECT_EQ(drain(), std::vector<int>{});
    EXPECT_EQ(standing({183, 184}), std::vector<int>{184});
}

TEST_F(OfficerReports, StockLevels) {
    struct Case {
        int kind;
        int16_t stock;
        std::vector<int> standing;
        std::initializer_list<int> among;
    } cases[] = {
        {71, 0, {529}, {523, 526, 529}},  {71, 24, {526}, {523, 526, 529}},
        {71, 30, {523}, {523, 526, 529}}, {71, 99, {523}, {523, 526, 529}},
        {71, 100, {}, {523, 526, 529}},   {67, 1, {527}, {524, 527, 530}},
        {58, 25, {525}, {525, 528, 531}}, {26, 0, {418}, {416, 417, 418}},
        {26, 24, {417}, {416, 417, 418}}, {26, 25, {416}, {416, 417, 418}},
        {26, 100, {}, {416, 417, 418}},   {25, 9, {420}, {419, 420, 421}},
        {25, 10, {419}, {419, 420, 421}}, {25, 25, {}, {419, 420, 421}},
        {38, 0, {424}, {422, 423, 424}},  {9, 0, {392}, {391, 392}},
        {9, 9, {391}, {391, 392}},        {9, 10, {}, {391, 392}},
    };
    // With 25 points of experience the medical officer just qualifies to watch the stocks.
    p->roster[PLACE_MEDICAL_OFFICER]->experience = 25;
    // For kind 71, 0 gives the empty message, 24 the middle one, 30 and 99 the low one, and 100
    // none. Kind 25 has lower limits: 9 gives 420, 10 gives 419 and 25 nothing. Kind 9 has just
    // two levels, empty and below 10.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " stock " << c.stock);
        p->stock[c.kind] = c.stock;
        run();
        // The second run must not repeat the message of the first.
        run();
        EXPECT_EQ(standing(c.among), c.standing);
        const std::vector<int> posted = drain();
        EXPECT_LE(posted.size(), 1u);  // a level is reported once
        // Back to plenty with a run and a drain, so that the level's key is gone before the next
        // case. Otherwise a case could find its key already standing.
        p->stock[c.kind] = 500;
        run();
        drain();
    }

    // 30 units of reactor fuel: exactly the low message, posted once.
    p->stock[71] = 30;
    run();
    run();
    run();
    EXPECT_EQ(drain(), std::vector<int>{523});

    // A medical officer with too little experience does not watch the stocks.
    p->roster[PLACE_MEDICAL_OFFICER]->experience = 24;
    p->stock[26] = 0;
    run();
    EXPECT_EQ(drain(), std::vector<int>{});
}

TEST_F(OfficerReports, CraftOutOfContact) {
    p->interceptors[1].state = 10;
    // The limit lies between 14 and 15: at 14 craft 1 is reported as 198, and at 15 its key is
    // withdrawn.
    p->interceptors[1].components[4].integrity = 14;
    p->shuttles[3].state = 10;
    p->shuttles[3].components[2].integrity = 0;
    p->atvs[0].state = 6;  // aboard: not reported
    p->atvs[0].components[3].integrity = 0;
    run();
    EXPECT_EQ(drain(), (std::vector<int>{198, 204}));
    run();
    EXPECT_EQ(drain(), std::vector<int>{});
    p->interceptors[1].components[4].integrity = 15;
    run();
    EXPECT_EQ(standing({198, 204}), std::vector<int>{204});
    // Off station, nothing is watched.
    p->roster[PLACE_COMMS_OFFICER]->duty = DUTY_NONE;
    // This craft is now out with a dead component, yet the one message is 209, for the officer
    // leaving the station.
    p->atvs[0].state = 10;
    run();
    EXPECT_EQ(drain(), std::vector<int>{209});
}

TEST_F(OfficerReports, FindsAreReportedOnceAndStay) {
    p->stock[331] = 1;
    p->stock[340] = 2;
    run();
    EXPECT_EQ(drain(), (std::vector<int>{556, 564}));
    // Using up a find does not withdraw its key, so the same find is not announced again.
    p->stock[331] = 0;
    run();
    EXPECT_EQ(drain(), std::vector<int>{});
    EXPECT_TRUE(chklst_has(p, 556));
}

TEST_F(OfficerReports, TheCombatOfficerSignalsRunningCountdowns) {
    // The cast holds because places 80 and 81 are filled by marines, the class that carries the
    // countdown.
    auto* waiting = static_cast<Marine*>(p->roster[80]);
    auto* counting = static_cast<Marine*>(p->roster[81]);
    crew_place_at(p, 80, LOCATION_TROOP_DEPLOYMENT_BAY);
    crew_place_at(p, 81, LOCATION_TROOP_DEPLOYMENT_BAY);
    // A negative countdown is not running and must be left as it is.
    waiting->countdown = -1;
    counting->countdown = 9;
    run();
    EXPECT_EQ(waiting->countdown, -1);
    // One run with the officer on station brings 9 to 5. The run after the officer has gone off
    // leaves it at 5.
    EXPECT_EQ(counting->countdown, 5);
    p->roster[PLACE_COMBAT_OFFICER]->duty = DUTY_NONE;
    run();
    EXPECT_EQ(counting->countdown, 5);
}

}  // namespace
