/*
 * Checks the escape, evacuation and career rules of a player record by running them on a freshly
 * started game. The tests write duties, craft states or scores straight into p, call a function
 * and read back its result, the roster and the messages that drain() takes out. security_update()
 * tells by its return value which craft was taken: 0 is none, and in these tests 1 + n is shuttle
 * n and 6 + n is interceptor n. Draining between calls separates the messages of one update from
 * those of the next.
 */
#include "player/security.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/random.h"
#include "player/comm_log.h"
#include "player/craft_ops.h"
#include "player/crew_member.h"
#include "player/idx_tables.h"
#include "player/player_record.h"
#include "player/ship_layout.h"
#include "tests/player/idx_fixture.h"
#include "tests/player/new_game_fixture.h"

namespace {

class Security : public NewGameTest {
   protected:
    void SetUp() override {
        install_sample_idx_tables();
        start_new_game(12);
    }
    // An escapee standing in a location.
    int escapee(int32_t where) {
        const int place = crew_add_prisoner(p, where);
        // The prisoner is added first because crew_add_prisoner() gives the roster place; the
        // escape is then just a change of duty.
        p->roster[place]->duty = DUTY_ESCAPED;
        return place;
    }
    int searching() {
        int s = 0;
        for (int place = 77; place <= 116; ++place) s += p->roster[place]->duty == 331;
        return s;
    }
    int32_t cargo_weight(int n) {
        int32_t w = 0;
        for (int k = 0; k < CRAFT_CARGO_KINDS; ++k)
            w += item_weight(item_record(k)) * p->shuttles[n].cargo[k];
        return w;
    }
};

TEST_F(Security, AtMostFiveSearchAndAllStandDownTogether) {
    escapee(LOCATION_DETENTION_HOLD);
    p->tactical_word_21063 = 7;
    EXPECT_EQ(security_update(p), 0);
    EXPECT_EQ(searching(), 5);
    // The five are the first five places of the range, not any five.
    for (int place = 77; place <= 81; ++place) EXPECT_EQ(p->roster[place]->duty, 331);
    EXPECT_EQ(drain(), (std::vector<int>{393, 395}));
    security_update(p);
    EXPECT_EQ(searching(), 5);
    // A search already under way neither grows nor posts its messages again.
    EXPECT_EQ(drain(), std::vector<int>{});
    EXPECT_EQ(p->tactical_word_21063, 7);

    // Nobody left to search: everybody stands down, the keys clear.
    p->roster[157]->duty = 334;
    EXPECT_EQ(security_update(p), 0);
    EXPECT_EQ(searching(), 0);
    EXPECT_EQ(p->roster[77]->duty, DUTY_NONE);
    EXPECT_FALSE(chklst_has(p, 393));
    EXPECT_EQ(p->tactical_word_21063, 0);
}

TEST_F(Security, NoMarineToSendIsReported) {
    // With all 40 places on another duty nobody can be sent, so 396 is posted in place of 395; 393
    // comes in both cases.
    for (int place = 77; place <= 116; ++place) p->roster[place]->duty = 340;
    escapee(LOCATION_DETENTION_HOLD);
    security_update(p);
    EXPECT_EQ(drain(), (std::vector<int>{393, 396}));
    EXPECT_EQ(searching(), 0);
}

TEST_F(Security, EscapeesTakeOnlyReadyCraft) {
    // The first escapee's interceptor is readying; the next one's shuttle is ready.
    p->interceptors[2].state = 7;
    escapee(LOCATION_INTERCEPTOR_1 + 2);
    escapee(LOCATION_SHUTTLE_1 + 1);
    const int16_t stock_before = p->stock[26];
    // The first escapee is passed over and the second gets away: 2 is 1 + shuttle index 1. Once
    // the interceptor is ready, the same call gives 8, which is 6 + index 2.
    EXPECT_EQ(security_update(p), 2);
    const std::vector<int> posted = drain();
    EXPECT_EQ(posted.back(), 401);
    // The goods came from the ship's stock, within the hold.
    const int32_t w = cargo_weight(1);
    EXPECT_GT(w, 0);
    EXPECT_LE(w, 1500);
    EXPECT_LE(p->stock[26], stock_before);

    // A ready interceptor is taken first when its escapee comes first.
    p->interceptors[2].state = 6;
    EXPECT_EQ(security_update(p), 8);
}

// The craft is still taken, as the result 1 for shuttle 0 shows; only the loading is skipped,
// because the cargo already weighs the full 1500. Comparing the whole stock shows that no item was
// drawn and lost.
TEST_F(Security, AFullShuttleGetsNoGoods) {
    p->shuttles[0].cargo[26] = 1500;  // weight 1 each
    ASSERT_EQ(cargo_weight(0), 1500);
    const std::vector<int16_t> stock(p->stock, p->stock + ITEM_KINDS);
    escapee(LOCATION_SHUTTLE_1);
    EXPECT_EQ(security_update(p), 1);
    EXPECT_EQ(std::vector<int16_t>(p->stock, p->stock + ITEM_KINDS), stock);
    EXPECT_EQ(cargo_weight(0), 1500);
}

TEST_F(Security, OffStationTheOfficerSendsNobodyButCraftAreStillTaken) {
    p->roster[PLACE_COMBAT_OFFICER]->duty = DUTY_NONE;
    escapee(LOCATION_INTERCEPTOR_1);
    EXPECT_EQ(security_update(p), 6);
    EXPECT_EQ(searching(), 0);
    // Without the officer on duty not even 393 is posted.
    EXPECT_EQ(drain(), std::vector<int>{});
}

TEST_F(Security, EvacuationSeatsPilotsFirstAndEverybodyElseInShuttles) {
    ship_condition_evacuate(p);
    EXPECT_EQ(p->ship_condition, CONDITION_EVACUATE);
    EXPECT_EQ(p->condition_after_evacuation, CONDITION_GREEN);
    p->ship_condition = CONDITION_EVACUATE;
    ship_condition_evacuate(p);  // already evacuating: the saved condition stays
    EXPECT_EQ(p->condition_after_evacuation, CONDITION_GREEN);

    // Two pilots off their seats; interceptor 1 is away.
    p->interceptors[1].state = 10;
    crew_assign_duty(p, 9, DUTY_NONE);   // was pilot of IC1
    crew_assign_duty(p, 12, DUTY_NONE);  // was co-pilot of IC2
    crew_kill(p->roster[20]);
    evacuation_assign_craft(p);
    EXPECT_EQ(p->roster[9]->duty, 302);              // back in the free seat of IC1
    EXPECT_EQ(pilot_find_for_interceptor(p, 0), 0);  // pilot slot 0: place 9
    EXPECT_EQ(p->roster[12]->duty, 327);             // IC2 is away: a shuttle seat
    EXPECT_EQ(p->roster[10]->duty, 306);             // kept its seat
    // CREW_EVACUEE marks those given a seat by the evacuation. evacuation_cancel() clears the
    // marks and puts places 9 and 12 on station, although they had DUTY_NONE before, while the
    // unmarked place 10 keeps duty 306.
    EXPECT_FALSE(p->roster[10]->flags & CREW_EVACUEE);
    EXPECT_TRUE(p->roster[9]->flags & CREW_EVACUEE);
    EXPECT_EQ(p->roster[20]->duty, DUTY_NONE);  // the dead get no seat
    int seated = 0;
    for (int n = 0; n < 4; ++n) {
        // crew_find_on_shuttle() is asked for person 0, 1, 2 and so on until it answers 255, so
        // the count reached is the number aboard.
        const int on = [&] {
            int c = 0;
            while (crew_find_on_shuttle(p, n, c) != 255) ++c;
            return c;
        }();
        EXPECT_LE(on, 20);
        seated += on;
    }
    EXPECT_EQ(seated, 80);  // four shuttles of twenty: everybody else waits

    evacuation_cancel(p);
    EXPECT_EQ(p->ship_condition, CONDITION_GREEN);
    for (int place = 0; place < ROSTER_PLACES; ++place) {
        EXPECT_FALSE(p->roster[place]->flags & CREW_EVACUEE);
    }
    EXPECT_EQ(p->roster[9]->duty, DUTY_ON_STATION);
    EXPECT_EQ(p->roster[12]->duty, DUTY_ON_STATION);
    EXPECT_EQ(p->roster[10]->duty, 306);
}

TEST_F(Security, RanksTitlesAndAge) {
    struct Case {
        int32_t score;
        const char* title;
        int16_t rank;
        int32_t salary;
    } cases[] = {{0, "COMMANDER", 0, 75000},
                 {74999, "COMMANDER", 0, 75000},
                 {75000, "ADMIRAL", 1, 125000},
                 {99999, "ADMIRAL", 1, 125000},
                 {100000, "SUPREME CMNDR.", 2, 250000},
                 {-5, "COMMANDER", 0, 75000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        p->experience = c.score;
        p->command_craft_kind = 0;
        // The title is asked for before player_update_rank() runs, so it has to follow from the
        // experience just set.
        EXPECT_STREQ(commander_rank_title(p), c.title);
        EXPECT_EQ(player_update_rank(p), c.rank);
        EXPECT_EQ(p->salary, c.salary);
        EXPECT_EQ(p->command_craft_kind, 1);
    }
    // A year is added only when the clock has gone past the mark: 10080 + 527040 still gives 35,
    // one more gives 36, and the next step comes 527040 later.
    struct Age {
        int32_t clock;
        int32_t age;
    } ages[] = {{0, 35}, {10080 + 527040, 35}, {10080 + 527041, 36}, {10080 + 2 * 527040 + 1, 37}};
    for (const Age& a : ages) {
        p->clock = a.clock;
        EXPECT_EQ(commander_age(p), a.age) << a.clock;
    }
    player_set_text(p->commander_name, "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    EXPECT_STREQ(player_commander_name(p), "ABCDEFGHIJKLMNOPQRST");
    for (int16_t status : {0, 1}) {
        p->career_status = status;
        EXPECT_TRUE(player_in_service(p));
    }
    for (int16_t status : {2, 3, 4, 5}) {
        p->career_status = status;
        EXPECT_FALSE(player_in_service(p));
    }
}

TEST_F(Security, WeeklyPay) {
    struct Case {
        int16_t status;
        int32_t score;
        bool paid;
    } cases[] = {{CAREER_ACTIVE, 0, true},
                 {CAREER_ACTIVE, -1, false},
                 {CAREER_COURT_MARSHALLED, 500, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.status << " " << c.score);
        p->career_status = c.status;
        p->experience = c.score;
        p->pay_minute_counter = 0;
        p->finances = 0;
        // 10079 calls leave the finances alone and the 10080th settles the week. The counter goes
        // back to 0 even when a negative score or the career status stops the pay.
        for (int minute = 1; minute < 10080; ++minute) player_weekly_pay(p);
        EXPECT_EQ(p->finances, 0);
        player_weekly_pay(p);
        EXPECT_EQ(p->finances, c.paid ? p->salary : 0);
        EXPECT_EQ(p->pay_minute_counter, 0);
    }
    // A counter read from a file beyond the week is brought back too.
    p->career_status = CAREER_ACTIVE;
    p->experience = 0;
    p->pay_minute_counter = 12000;
    p->finances = 0;
    player_weekly_pay(p);
    // The week is subtracted, not the counter zeroed: 12001 - 10080 leaves 1921 toward the next
    // pay, and only one salary is paid.
    EXPECT_EQ(p->pay_minute_counter, 12001 - 10080);
    EXPECT_EQ(p->finances, p->salary);
}

}  // namespace
