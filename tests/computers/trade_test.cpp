// The trade computer's rules on a new career: what fits each holder, what
// it holds, where bought goods and recruits go, and the refusals in order.
#include "computers/trade.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>

#include "logistics/logistix_queries.h"
#include "player/craft_ops.h"
#include "player/crew_member.h"
#include "player/idx_tables.h"
#include "player/location.h"
#include "player/player_record.h"
#include "player/player_stock.h"
#include "tests/player/idx_fixture.h"
#include "tests/player/new_game_fixture.h"

namespace {

constexpr int GOODS = 7;  // a cargo-bay item of the test's own making
constexpr int HEAVY = 9;  // fills a shuttle
constexpr int WEIGHTLESS = 11;
constexpr int ENGINEERS = 351;
// The first number is the kind of holder, the second the craft's index from zero, so SHUTTLE_2 is
// shuttles[1] and ATV_1 is atvs[0]. The Starbastion is no craft and takes -1.
constexpr TradeHolder BASTION{0, -1}, SHUTTLE_2{2, 1}, INTERCEPTOR_1{1, 0}, ATV_1{3, 0};

// Sets known prices, weights, credits and market stock on top of a new career, so that the
// expected sums can be worked out by hand. buy and sell act on gamer, which is the same record as
// p here.
class TradeRules : public NewGameTest {
   protected:
    void SetUp() override {
        install_sample_idx_tables();
        start_new_game(7);
        gamer = p;
        // A unit costs 100 and weighs 5. One HEAVY leaves 10 of a shuttle's 1500 free, which is
        // room for exactly two of these.
        set_item(GOODS, 100, 5, 0);
        set_item(HEAVY, 10, 1490, 0);
        set_item(WEIGHTLESS, 10, 0, 0);
        set_item(ENGINEERS, 250, 1, 4);
        p->finances = 100000;
        for (int k = 0; k < 360; ++k) p->market_stock[k] = 3;
        p->shuttles[1].carried_atv = p->shuttles[1].carried_drone = 99;
        player_capacity_reset(p);
    }
    void TearDown() override {
        gamer = nullptr;
        NewGameTest::TearDown();
    }
    // Reads the whole record, changes three fields and writes it back, so the item's other fields
    // keep their sample values. The table is global, and SetUp installs it again before each test.
    static void set_item(int kind, int32_t price, int16_t weight, uint8_t storage_class) {
        uint8_t* rec = items_table + size_t(kind) * ITEMS_RECORD_SIZE;
        ItemRecord r = item_record_fields(rec);
        r.price = price;
        r.weight = weight;
        r.storage_class = storage_class;
        image_write(item_record_layout, &r, rec);
    }
    // A place of the group made vacant, as a person leaving the ship would.
    void vacate(int place) {
        // The person is taken out of the location first, because the removal needs
        // current_location. Clearing the fields before it would leave the location with no way to
        // be found from here.
        CrewMember* m = crew_member(p, place);
        if (m->current_location) location_remove_person(m->current_location, m);
        crew_clear_fields(m);
    }
    // A trade answers null when it succeeds and the refusal text when it does not. Null becomes an
    // empty string here, since a std::string must not be built from a null pointer.
    std::string buy(TradeHolder h, int kind, bool personnel = false) {
        const char* r = trade_buy_one(h, kind, personnel);
        return r ? r : "";
    }
    std::string sell(TradeHolder h, int kind, bool personnel = false) {
        const char* r = trade_sell_one(h, kind, personnel);
        return r ? r : "";
    }
};

// Several cases break more than one rule at once, and the text returned shows which is tested
// first: funds, then room, then the market. Recruiting with full groups and no recruits on offer
// thus reports the vacancies.
TEST_F(TradeRules, RefusalsInTheirOrder) {
    struct Case {
        const char* what;
        TradeHolder holder;
        int kind;
        bool personnel;
        int32_t credits;
        int16_t market;
        const char* refused;
    } cases[] = {
        // Funds first, whatever else is wrong.
        {"no money, no stock", BASTION, GOODS, false, 99, 0, "Insufficient funds for purchase"},
        {"no money to recruit", BASTION, ENGINEERS, true, 249, 0, "Insufficient funds to recruit"},
        {"negative credits", BASTION, GOODS, false, -1, 3, "Insufficient funds for purchase"},
        {"the lowest credits", BASTION, GOODS, false, std::numeric_limits<int32_t>::min(), 3,
         "Insufficient funds for purchase"},
        // Then room: a new career's groups are full.
        {"no vacancy, no recruit", BASTION, ENGINEERS, true, 100000, 0,
         "No vacancies at that position"},
        {"an interceptor holds nothing", INTERCEPTOR_1, GOODS, false, 100000, 3,
         "Insufficient cargo space for purchase"},
        {"an interceptor takes no crew", INTERCEPTOR_1, ENGINEERS, true, 100000, 3,
         "No vacancies at that position"},
        {"an ATV takes nothing here", ATV_1, GOODS, false, 100000, 3,
         "Insufficient cargo space for purchase"},
        {"a full shuttle", SHUTTLE_2, HEAVY, false, 100000, 3,
         "Insufficient cargo space for purchase"},
        // Then the market.
        {"sold out", BASTION, GOODS, false, 100000, 0, "Insufficient inventory for purchase"},
        {"sold out in a shuttle", SHUTTLE_2, GOODS, false, 100000, 0,
         "Insufficient inventory for purchase"},
    };
    p->shuttles[1].cargo[HEAVY] = 1;  // 1490 of 1500: a second does not fit
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Credits and market are set anew for each case, so no case depends on the one before it.
        // The price of GOODS is 100, which makes 99 credits just too few.
        p->finances = c.credits;
        p->market_stock[c.kind] = c.market;
        EXPECT_EQ(buy(c.holder, c.kind, c.personnel), c.refused);
        EXPECT_EQ(p->finances, c.credits) << "a refusal changes nothing";
        EXPECT_EQ(p->market_stock[c.kind], c.market);
    }
    // With a vacancy and nobody on offer.
    vacate(20);
    p->finances = 100000;
    p->market_stock[ENGINEERS] = 0;
    EXPECT_EQ(buy(BASTION, ENGINEERS, true), "No recruits for that position");

    // Selling.
    EXPECT_EQ(sell(BASTION, ENGINEERS, true), "Personnel can only be recruited");
    EXPECT_EQ(sell(SHUTTLE_2, ENGINEERS, true), "Personnel can only be recruited");
    p->stock[GOODS] = 0;
    EXPECT_EQ(sell(BASTION, GOODS), "Insufficient inventory for sale");
    // The ATV really carries 4 units, yet none can be sold: trading does not reach an ATV's cargo,
    // although the query at the end still counts it.
    p->atvs[0].cargo[GOODS] = 4;
    EXPECT_EQ(sell(ATV_1, GOODS), "Insufficient inventory for sale");
    EXPECT_EQ(sell(INTERCEPTOR_1, GOODS), "Insufficient inventory for sale");
    EXPECT_EQ(sell(SHUTTLE_2, GOODS), "Insufficient inventory for sale");
    // The held column still shows the ATV's cargo.
    EXPECT_EQ(holder_item_count(3, 0, GOODS), 4);
}

TEST_F(TradeRules, EachHolderBuysAndSellsItsOwnWay) {
    struct Case {
        const char* what;
        TradeHolder holder;
        int16_t* held;  // where the unit goes
    } cases[] = {
        {"the Starbastion's stock", BASTION, &p->stock[GOODS]},
        {"the shuttle's cargo", SHUTTLE_2, &p->shuttles[1].cargo[GOODS]},
    };
    // Buying and then selling one unit must cancel out: credits go 1000, 900, 1000 and the market
    // 3, 2, 3. The held pointer looks straight into the record, so the unit is seen where it is
    // stored and not only through the queries.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int16_t before = *c.held;
        const int16_t ship_before = p->stock[GOODS];
        p->finances = 1000;
        p->market_stock[GOODS] = 3;
        EXPECT_EQ(buy(c.holder, GOODS), "");
        EXPECT_EQ(*c.held, before + 1);
        if (c.holder.kind != 0) {
            EXPECT_EQ(p->stock[GOODS], ship_before) << "not the ship's";
        }
        EXPECT_EQ(p->market_stock[GOODS], 2);
        EXPECT_EQ(p->finances, 900);
        // Two separate queries report what is held, and both must agree with the stored count.
        EXPECT_EQ(trade_held(c.holder, GOODS, false), before + 1);
        EXPECT_EQ(holder_item_count(c.holder.kind, c.holder.craft, GOODS), before + 1);
        EXPECT_EQ(sell(c.holder, GOODS), "");
        EXPECT_EQ(*c.held, before);
        EXPECT_EQ(p->market_stock[GOODS], 3);
        EXPECT_EQ(p->finances, 1000);
    }
    // The Starbastion's bay is charged for what it holds.
    const int16_t room = player_free_capacity(p, 0);
    set_item(GOODS, 100, 5, 0);
    EXPECT_EQ(buy(BASTION, GOODS), "");
    // One unit weighs 5, so the free capacity falls by 5 and not by one per unit.
    EXPECT_EQ(player_free_capacity(p, 0), room - 5);
    // Held of the others.
    EXPECT_EQ(trade_held(INTERCEPTOR_1, GOODS, false), 0);
    EXPECT_EQ(trade_held(ATV_1, GOODS, false), 0);
}

TEST_F(TradeRules, ShuttleOverflowByWeight) {
    struct Case {
        const char* what;
        int16_t heavy_aboard;
        int kind;
        int count;
        int32_t overflow;
    } cases[] = {
        {"fits", 0, GOODS, 1, 0},
        // (needed - free) / weight + 1, one more than the excess when it
        // divides evenly.
        {"15 into 10 free", 1, GOODS, 3, 2},
        {"20 into 10 free", 1, GOODS, 4, 3},
        {"12 into 10 free", 1, GOODS, 2, 0},
        {"weightless into an over-full shuttle", 2, WEIGHTLESS, 1, 0},
        {"taking out what is there", 1, HEAVY, -1, 0},
        {"taking out more than there is", 1, HEAVY, -3, -2},
    };
    // With one HEAVY aboard 10 is free. Three GOODS need 15, and (15 - 10) / 5 + 1 = 2; four need
    // 20, which gives 3. Two need just 10 and fit. A weight of zero has to be answered before that
    // division. A negative count takes goods out: 3 from a stock of 1 gives -2, the units that are
    // not there.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        p->shuttles[1].cargo[HEAVY] = c.heavy_aboard;
        EXPECT_EQ(trade_overflow(SHUTTLE_2, c.kind, c.count), c.overflow);
    }
    // Over full (1500 - 2980 free) a weightless unit is bought all the same.
    p->shuttles[1].cargo[HEAVY] = 2;
    ASSERT_LT(shuttle_free_capacity(p, 1), 0);
    // Room is judged by the overflow and not by the free capacity alone, so something that weighs
    // nothing is accepted even when that capacity is negative.
    EXPECT_EQ(buy(SHUTTLE_2, WEIGHTLESS), "");
    EXPECT_EQ(p->shuttles[1].cargo[WEIGHTLESS], 1);
    // The interceptor and the ATV take none of it.
    EXPECT_EQ(trade_overflow(INTERCEPTOR_1, GOODS, 2), 2);
    // A holder that takes nothing reports the full count as overflow, here both units.
    EXPECT_EQ(trade_overflow(ATV_1, GOODS, 2), 2);
}

TEST_F(TradeRules, RecruitsJoinTheStarbastionAtRest) {
    vacate(20);
    // For personnel the stock is the number of filled places in the group, so emptying place 20
    // leaves 19 of 20.
    ASSERT_EQ(player_stock(p, ENGINEERS), 19);
    EXPECT_EQ(trade_overflow(BASTION, ENGINEERS, 1), 0);
    EXPECT_EQ(buy(BASTION, ENGINEERS, true), "");
    CrewMember* m = crew_member(p, 20);
    EXPECT_TRUE(person_flags(m) & CREW_ACTIVE);
    EXPECT_EQ(person_location(m), m->rest_location(0));
    EXPECT_EQ(person_duty(m), DUTY_NONE);
    EXPECT_EQ(player_stock(p, ENGINEERS), 20);
    EXPECT_EQ(p->market_stock[ENGINEERS], 2);
    EXPECT_EQ(p->finances, 100000 - 250);
    // Two recruits are still on offer and the credits suffice, so only the filled group can be the
    // reason for this refusal.
    EXPECT_EQ(buy(BASTION, ENGINEERS, true), "No vacancies at that position");
}

TEST_F(TradeRules, RecruitsBoardTheCommandedShuttleUpToTwenty) {
    vacate(20);
    vacate(21);
    // Personnel rows of a shuttle read no cargo past its goods kinds.
    EXPECT_EQ(holder_item_count(2, 1, ENGINEERS), 0);
    // The count for a shuttle's personnel row is that of the whole group, 20 less the two vacated
    // places, and not the number aboard.
    EXPECT_EQ(trade_held(SHUTTLE_2, ENGINEERS, true), 18);
    EXPECT_EQ(buy(SHUTTLE_2, ENGINEERS, true), "");
    CrewMember* m = crew_member(p, 20);
    EXPECT_EQ(person_duty(m), 327 + 1);
    EXPECT_EQ(person_location(m), 6 + 46);
    // The new recruit is found as the first person aboard, so nobody was on this shuttle before.
    EXPECT_EQ(crew_find_on_shuttle(p, 1, 0), 20);
    // With twenty aboard, the next vacancy takes nobody.
    for (int place = 37, aboard = 1; aboard < 20; ++place, ++aboard)
        crew_member(p, place)->duty = 327 + 1;
    // The loop gives 19 more people the shuttle's duty, which makes twenty with the recruit. A
    // full shuttle answers -1 and not a number of units, so a caller must treat any nonzero result
    // as no room.
    EXPECT_EQ(trade_overflow(SHUTTLE_2, ENGINEERS, 1), -1);
    EXPECT_EQ(buy(SHUTTLE_2, ENGINEERS, true), "No vacancies at that position");
    // Place 21 was free all along: the refusal came from the shuttle's limit, and it must not fill
    // the place.
    EXPECT_TRUE(person_flags(crew_member(p, 21)) & CREW_VACANT);
}

// Both totals stop at their upper limit and do not wrap. The market is read as an unsigned 16-bit
// number, so a sale at 65535 must not turn it into 0.
TEST_F(TradeRules, SalesHoldTheMarketAndTheCredits) {
    p->stock[GOODS] = 2;
    p->market_stock[GOODS] = -1;  // 65535
    EXPECT_EQ(sell(BASTION, GOODS), "");
    EXPECT_EQ(uint16_t(p->market_stock[GOODS]), 65535);
    // Only 50 can be added before the limit while the sale brings 100, so the credits end at the
    // maximum. The sale still succeeds and the unit leaves the stock, so the two sales empty it.
    p->finances = std::numeric_limits<int32_t>::max() - 50;
    EXPECT_EQ(sell(BASTION, GOODS), "");
    EXPECT_EQ(p->finances, std::numeric_limits<int32_t>::max());
    EXPECT_EQ(p->stock[GOODS], 0);
}

}  // namespace
