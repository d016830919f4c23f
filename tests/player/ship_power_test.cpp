/*
 * Runs the reactor, power allocation and cloning code against a new game and checks the numbers it
 * leaves in the player record. Output follows from ratings and component integrity, allocations
 * draw on that output, and cloning_update depends on the share held by the cloning bay. The tests
 * therefore write ratings, integrities or allocations straight into p, call one function, and read
 * p back. SetUp installs the sample tables before the game starts, and the expected totals rest on
 * both.
 */
#include "player/ship_power.h"

#include <gtest/gtest.h>

#include <vector>

#include "player/crew_classes.h"
#include "player/crew_member.h"
#include "player/location.h"
#include "player/player_record.h"
#include "player/ship_layout.h"
#include "tests/player/idx_fixture.h"
#include "tests/player/new_game_fixture.h"

namespace {

// The sample POWER.IDX: every consumer 3 to 9, the cloning bay 10 to 20.
class ShipPower : public NewGameTest {
   protected:
    void SetUp() override {
        install_sample_idx_tables();
        start_new_game(6);
    }
    void set_allocations(const std::vector<int16_t>& a) {
        // Consumers past the end of the list are set to 0, so a list of 15 values switches 15 to
        // 18 off.
        for (int c = 0; c < POWER_CONSUMERS; ++c)
            p->power_allocation[c] = c < static_cast<int>(a.size()) ? a[c] : 0;
    }
    std::vector<int16_t> allocations() const {
        return std::vector<int16_t>(p->power_allocation, p->power_allocation + POWER_CONSUMERS);
    }
};

TEST_F(ShipPower, ReactorOutputs) {
    // The nuclear rating is scaled by the weakest of components 38, 39 and 42, not by their
    // product: 100, 60 and 80 give 60. A rating of 150 with component 38 at 50 gives 75. Solar
    // output depends on component 41 alone.
    struct Case {
        int8_t c38, c39, c42, c41;
        int16_t nuclear_rating, solar_rating;
        int32_t nuclear, solar;
    } cases[] = {
        {100, 100, 100, 100, 100, 100, 100, 100}, {100, 60, 80, 50, 100, 100, 60, 50},
        {100, 100, 14, 100, 100, 100, 14, 100},   {100, 100, 1, 0, 100, 100, 1, 0},
        {50, 100, 100, 100, 150, 30, 75, 30},     {0, 100, 100, 100, 100, 100, 0, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.c38) << " " << int(c.c39) << " " << int(c.c42));
        p->components[38].integrity = c.c38;
        p->components[39].integrity = c.c39;
        p->components[42].integrity = c.c42;
        p->components[41].integrity = c.c41;
        p->nuclear_reactor_rating = c.nuclear_rating;
        p->solar_reactor_rating = c.solar_rating;
        EXPECT_EQ(nuclear_reactor_output(p), c.nuclear);
        EXPECT_EQ(solar_reactor_output(p), c.solar);
        EXPECT_EQ(power_output_total(p), c.nuclear + c.solar);
        EXPECT_EQ(power_available(p), c.nuclear + c.solar - power_usage_total(p));
    }
    EXPECT_EQ(power_minimum_required(), 18 * 3 + 10);
    EXPECT_EQ(power_maximum_required(), 16 * 5 + 2 * 9 + 20);
    // That is 93, the maximum of 118 less 5 for consumer 13 and 20 for consumer 18.
    EXPECT_EQ(power_usage_total(p), 15 * 5 + 2 * 9);  // a new game leaves 13 and 18 off
}

TEST_F(ShipPower, AdjustSwitchesOnAtTheMinimumAndOffBelowIt) {
    // A result above the maximum is clamped and one below the minimum becomes 0, so no allocation
    // rests between 0 and the minimum. For consumer 18, 10 + 15 stops at 20, while 12 - 3 = 9 is
    // under 10 and switches it off.
    struct Case {
        int consumer;
        int16_t before;
        int delta;
        int16_t after;
    } cases[] = {{13, 0, 1, 3},  {13, 3, -1, 0}, {13, 5, -2, 3},   {13, 5, 20, 5},
                 {13, 9, -9, 0}, {18, 0, 1, 10}, {18, 10, 15, 20}, {18, 12, -3, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.consumer << " " << c.before << " " << c.delta);
        p->power_allocation[c.consumer] = c.before;
        power_adjust(p, c.consumer, c.delta);
        EXPECT_EQ(power_allocation(p, c.consumer), c.after);
    }
    const std::vector<int16_t> before = allocations();
    // Valid consumers run from 0 to 18; a number on either side must leave the whole table as it
    // was.
    power_adjust(p, 19, 5);
    power_adjust(p, -1, 5);
    EXPECT_EQ(allocations(), before);
    EXPECT_EQ(power_allocation(p, 19), 0);
}

TEST_F(ShipPower, RebalanceCutsFromTheLastConsumer) {
    p->solar_reactor_rating = 0;  // output 100
    // Usage 120: the consumers go to their minimums from 18 down (those off
    // come on at it) until the balance is 0.
    set_allocations({9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 0, 3});
    ASSERT_EQ(power_usage_total(p), 120);
    // Raising 18 to 10 and 17, 16, 15 and 13 to 3 first takes usage up from 120 to 142. Cutting 12
    // down to 6 then saves 6 each, which reaches exactly 100, so consumers 0 to 5 keep their 9.
    power_rebalance(p);
    EXPECT_EQ(allocations(),
              (std::vector<int16_t>{9, 9, 9, 9, 9, 9, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 10}));
    EXPECT_EQ(power_available(p), 0);

    // Exactly balanced: nothing changes.
    const std::vector<int16_t> balanced = allocations();
    power_rebalance(p);
    EXPECT_EQ(allocations(), balanced);

    // Too little even at the minimums: switched off from 18 down.
    p->nuclear_reactor_rating = 40;
    // All the minimums need 64 against an output of 40. Dropping 18 leaves 54, and dropping 17 to
    // 13 takes off 3 each, down to 39.
    power_rebalance(p);
    EXPECT_EQ(allocations(),
              (std::vector<int16_t>{3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(power_available(p), 1);
}

TEST_F(ShipPower, ADeadMedicalOfficerIsClonedOnItsOwn) {
    CrewMember* mo = p->roster[PLACE_MEDICAL_OFFICER];
    const uint8_t hired = static_cast<Officer*>(mo)->hire_experience;
    crew_kill(mo);
    int minutes = 0;
    // The limit of 1000 ends the loop if the clone never becomes active. The first pass must also
    // switch the bay on by itself, at its minimum of 10.
    while (minutes < 1000 && !(mo->flags & CREW_ACTIVE)) {
        cloning_update(p);
        ++minutes;
        if (minutes == 1) {
            EXPECT_EQ(mo->flags, CREW_DEAD | CREW_CLONING);
            EXPECT_EQ(power_allocation(p, POWER_CLONING_BAY), 10);
        }
    }
    EXPECT_EQ(minutes, 240);
    EXPECT_EQ(mo->duty, DUTY_MEDIBAY);
    EXPECT_EQ(mo->experience, hired);
    EXPECT_EQ(mo->current_location, at(LOCATION_MEDIBAY));
    EXPECT_EQ(mo->destination, at(LOCATION_MEDIBAY));
    EXPECT_EQ(location_find_person(at(LOCATION_MEDIBAY), PLACE_MEDICAL_OFFICER),
              at(LOCATION_MEDIBAY));
    cloning_update(p);  // nothing more to do
    EXPECT_EQ(mo->flags, CREW_ACTIVE);
}

TEST_F(ShipPower, WithoutPowerTheCloneIsSuspended) {
    CrewMember* mo = p->roster[PLACE_MEDICAL_OFFICER];
    p->solar_reactor_rating = 0;
    p->nuclear_reactor_rating = 50;  // output 50, usage 93
    crew_kill(mo);
    // Usage already exceeds output, so the bay can't get its 10 and the clone waits without
    // gaining health.
    cloning_update(p);
    EXPECT_EQ(mo->flags, CREW_DEAD | CREW_SUSPENDED);
    EXPECT_EQ(power_allocation(p, POWER_CLONING_BAY), 0);
    cloning_update(p);
    EXPECT_EQ(mo->flags, CREW_DEAD | CREW_SUSPENDED);
    EXPECT_EQ(mo->health, 0);

    // Powered again, the clone resumes and grows.
    p->solar_reactor_rating = 100;
    power_adjust(p, POWER_CLONING_BAY, 10);
    // Twelve passes give 5 points of health; at that pace 100 points take the 240 minutes of the
    // previous test.
    for (int minute = 0; minute < 12; ++minute) cloning_update(p);
    EXPECT_EQ(mo->flags, CREW_DEAD | CREW_CLONING);
    EXPECT_EQ(mo->health, 5);
}

TEST_F(ShipPower, CloningStopsBelowTenOrWithoutControl) {
    auto* pilot = static_cast<Officer*>(p->roster[12]);
    crew_kill(pilot);
    pilot->signal(2);
    // Growth needs at least 10 for the bay, and either a working component 3 or the medical
    // officer on station. Integrity 14 counts as not working, and duty in the medibay doesn't
    // replace the station.
    struct Case {
        int16_t bay;
        int8_t control;
        int16_t mo_duty;
        bool suspended;
    } cases[] = {{10, 100, DUTY_ON_STATION, false},
                 {9, 100, DUTY_ON_STATION, true},
                 {10, 0, DUTY_NONE, true},
                 {10, 0, DUTY_ON_STATION, false},
                 {20, 14, DUTY_MEDIBAY, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bay << " " << int(c.control) << " " << c.mo_duty);
        pilot->flags = CREW_DEAD | CREW_CLONING;
        p->power_allocation[POWER_CLONING_BAY] = c.bay;
        p->components[3].integrity = c.control;
        p->roster[PLACE_MEDICAL_OFFICER]->duty = c.mo_duty;
        cloning_update(p);
        EXPECT_EQ(pilot->flags,
                  c.suspended ? CREW_DEAD | CREW_SUSPENDED : CREW_DEAD | CREW_CLONING);
    }
}

}  // namespace
