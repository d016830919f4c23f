/*
 * Drives single crew members through their duties and checks where they go, how long they take and
 * what state they end in. A place number in the roster selects the member and with it the class
 * whose rules apply. Assigning a duty sets the destination, and each crew_update then plays one
 * minute of walking or work, so members are placed and given a duty before the minutes are
 * counted. The results are read from the shared player record: the member's flags and duty, the
 * kit stock, the components and the flags of the ship's locations.
 */
#include "player/crew_classes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/random.h"
#include "player/component.h"
#include "player/location.h"
#include "player/officer_reports.h"
#include "player/player_record.h"
#include "player/ship_layout.h"
#include "tests/player/idx_fixture.h"
#include "tests/player/new_game_fixture.h"

namespace {

class CrewClasses : public NewGameTest {
   protected:
    // Runs before every test, so changes to stock, flags or links end with the test that made
    // them. The cases inside one test do share the same game.
    void SetUp() override {
        install_sample_idx_tables();
        start_new_game(21);
    }
    // Minutes of updates until `done`, at most `limit`.
    template <class Done>
    int minutes_until(int place, int limit, Done done) {
        // The condition is tested after each update, so the result is the number of updates
        // played. A condition true from the start still returns 1, and -1 means the limit ran out.
        for (int minute = 1; minute <= limit; ++minute) {
            crew_update(p, place);
            if (done()) return minute;
        }
        return -1;
    }
};

TEST_F(CrewClasses, EachClassSendsEachDutyToItsPlace) {
    // Low duty codes are component numbers: code 0 sends an engineer to the room of component 0,
    // just as the repair test below uses code 20 for component 20.
    const int16_t component_room = p->components[0].location_id;
    // A row that expects this value is one where the member's destination is still the place they
    // stand in after the duty is given.
    const int start = LOCATION_DECK2_AFT_CORRIDOR;
    struct Case {
        int place;
        int16_t code;
        int destination;
    } cases[] = {
        // The commander and the officers.
        {0, 301, 3},
        {0, DUTY_NONE, 15},
        {0, 333, 17},
        {0, 326, 5},
        {0, 327, 51},
        {0, 330, 54},
        {0, 331, start},
        {1, 301, 30},
        {2, 301, 3},
        {3, 301, 3},
        {4, 301, 3},
        {5, 301, 6},
        {5, DUTY_NONE, 15},
        {6, 301, 17},
        {7, 301, 18},
        {8, 301, 3},
        // Pilots.
        {9, 301, 32},
        {9, DUTY_NONE, 11},
        {9, 302, 47},
        {9, 305, 50},
        {16, 306, 47},
        {16, 309, 50},
        {9, 333, 17},
        {9, 310, start},
        // Engineers and medics.
        {17, 301, 30},
        {17, DUTY_NONE, 11},
        {17, 0, component_room},
        {17, 296, 1},
        {17, 297, 16},
        {17, 298, 31},
        {17, 299, 40},
        {17, 300, start},
        {17, 333, 17},
        {17, 326, 5},
        {37, 301, 32},
        {37, DUTY_NONE, 11},
        {37, 314, 47},
        {37, 317, 50},
        {37, 318, 41},
        {37, 325, 41},
        {37, 333, 17},
        {57, 301, 17},
        {57, DUTY_NONE, 9},
        {57, 327, 51},
        // Marines.
        {77, 301, 6},
        {77, 341, 6},
        {77, 340, 42},
        {77, DUTY_NONE, 10},
        {97, DUTY_NONE, 12},
        {97, 333, 17},
        // Guests, prisoners, intruders.
        {117, 301, 9},
        {117, DUTY_NONE, 9},
        {117, 333, 17},
        {157, 301, 19},
        {157, DUTY_NONE, start},
        {157, 333, 17},
        {197, 301, start},
        {197, DUTY_NONE, start},
        {197, 333, 17},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "place " << c.place << " code " << c.code);
        // The rows share one roster, so position and destination are both put back first.
        // Otherwise the commander's row for 331 would still see destination 54 from the row for
        // 330.
        crew_place_at(p, c.place, start);
        crew_go_to_location(p->roster[c.place], start);
        crew_assign_duty(p, c.place, c.code);
        // The code is stored even when the duty sends the member nowhere, as with 331 for the
        // commander.
        EXPECT_EQ(crew_duty(p, c.place), c.code);
        EXPECT_EQ(p->roster[c.place]->destination_id, c.destination);
    }

    // The ATVs are linked to the ship only while a shuttle carries them.
    struct Atv {
        // The numbers run in step: code 344 goes with shuttle 51 and ATV 55, and 347 with shuttle
        // 54 and ATV 58.
        int place;
        int16_t code;
        int shuttle, atv;
    } atvs[] = {{0, 344, 51, 55}, {117, 345, 52, 56}, {17, 347, 54, 58}};
    for (const Atv& a : atvs) {
        SCOPED_TRACE(testing::Message() << "place " << a.place << " code " << a.code);
        // A link is made for one direction at a time, hence the second call with the two ends
        // swapped.
        location_link(at(a.shuttle), at(a.atv));
        location_link(at(a.atv), at(a.shuttle));
        // The member starts inside the shuttle, one link away from the ATV.
        crew_place_at(p, a.place, a.shuttle);
        crew_assign_duty(p, a.place, a.code);
        EXPECT_EQ(crew_duty(p, a.place), a.code);
        EXPECT_EQ(p->roster[a.place]->destination_id, a.atv);
    }
}

TEST_F(CrewClasses, RestLists) {
    struct Case {
        int place;
        std::vector<int16_t> list;
    } cases[] = {
        {0, {15, 9, 11, 10, 12, 45, 46}},
        {6, {15, 9, 11, 10, 12, 45, 46}},
        {9, {11, 9, 10, 12, 45, 46, 15}},
        {17, {11, 9, 10, 12, 45, 46, 15}},
        {37, {11, 9, 10, 12, 45, 46, 15}},
        {57, {11, 9, 10, 12, 45, 46, 15}},
        {77, {10, 12, 45, 46, 9, 11, 15}},
        {97, {12, 10, 45, 46, 9, 11, 15}},
        {117, {9, 11, 10, 12, 45, 46, 15}},
        {157, {19}},
        {197, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.place);
        std::vector<int16_t> got;
        // The list ends at the first -1, so an intruder's, which has it at index 0, comes out
        // empty. The bound of 20 stops the loop if a list had no end mark.
        for (int i = 0; p->roster[c.place]->rest_location(i) != -1 && i < 20; ++i)
            got.push_back(p->roster[c.place]->rest_location(i));
        EXPECT_EQ(got, c.list);
    }
    // An intruder never finds a rest place; a prisoner finds the hold.
    crew_place_at(p, 197, LOCATION_BRIDGE);
    EXPECT_EQ(p->roster[197]->find_location(LOC_REST), nullptr);
    crew_place_at(p, 157, LOCATION_BRIDGE);
    EXPECT_EQ(p->roster[157]->find_location(LOC_REST), at(LOCATION_DETENTION_HOLD));
}

TEST_F(CrewClasses, NewHiresHaveTheirSpreads) {
    // Every seed rolls the whole roster anew. The bounds are inclusive; the loop shows that no
    // roll leaves them, not that both ends are reached.
    for (uint32_t seed = 0; seed < 40; ++seed) {
        game_srand(seed);
        player_set_defaults(p);
        for (int place = 0; place <= 16; ++place) {
            // Pilots are officers too, so this cast holds for places 9 to 16 as well as for 0 to
            // 8.
            auto* o = static_cast<Officer*>(p->roster[place]);
            EXPECT_GE(o->experience, 15);
            EXPECT_LE(o->experience, 25);
            // The hire values are kept apart from the current ones because a finished clone falls
            // back to them.
            EXPECT_EQ(o->experience, o->hire_experience);
        }
        for (int place = 9; place <= 16; ++place) {
            auto* pilot = static_cast<Pilot*>(p->roster[place]);
            for (uint8_t skill : {pilot->skill_1, pilot->skill_2}) {
                EXPECT_GE(skill, 5);
                EXPECT_LE(skill, 15);
            }
            EXPECT_EQ(pilot->skill_1, pilot->hire_skill_1);
            EXPECT_EQ(pilot->skill_2, pilot->hire_skill_2);
        }
        for (int place = 17; place <= 116; ++place) {
            EXPECT_GE(p->roster[place]->experience, 5);
            EXPECT_LE(p->roster[place]->experience, 19);
        }
    }
}

TEST_F(CrewClasses, AMarineIsReadyInItsFifteenthMinuteAtTheStore) {
    Location* bay = at(LOCATION_TROOP_DEPLOYMENT_BAY);
    auto* marine = static_cast<Marine*>(p->roster[77]);
    p->roster[PLACE_COMBAT_OFFICER]->duty = DUTY_NONE;  // nobody hurries them
    const int16_t kits = p->stock[9];
    crew_assign_duty(p, 77, DUTY_PREP_FOR_COMBAT);
    // -1 means the wait has not begun. Taking the duty does not start it; the marine has to reach
    // the bay first.
    EXPECT_EQ(marine->countdown, -1);
    int at_store = 0;
    for (int minute = 0; minute < 100 && !(marine->flags & CREW_READY); ++minute) {
        // Counted before the update, so this is the number of minutes that begin in the bay. The
        // minute of arrival is left out and the one that makes the marine ready is included.
        if (marine->current_location == bay) ++at_store;
        crew_update(p, 77);
    }
    EXPECT_EQ(at_store, 15);
    EXPECT_TRUE(marine->flags & CREW_READY);
    EXPECT_EQ(marine->duty, DUTY_READY_TO_DEPLOY);
    EXPECT_EQ(marine->destination_id, LOCATION_OPERATIONS);
    EXPECT_EQ(marine->gear_1, 100);
    EXPECT_EQ(marine->gear_3, 100);
    EXPECT_EQ(marine->charges, 10);
    EXPECT_EQ(marine->supplies, 1);
    EXPECT_EQ(p->stock[9], kits - 1);

    // Standing down, the marine hands the kit back at the bay.
    crew_assign_duty(p, 77, DUTY_NONE);
    // The ready flag drops when the kit is handed over, so the charges and the stock can be
    // checked as soon as it is gone.
    const int back = minutes_until(77, 200, [&] { return !(marine->flags & CREW_READY); });
    EXPECT_EQ(back, 2);  // one step back into the bay, then handed over
    EXPECT_EQ(marine->charges, 0);
    EXPECT_EQ(p->stock[9], kits);
    EXPECT_EQ(marine->destination_id, LOCATION_TROOP_QTRS_1);
}

TEST_F(CrewClasses, TheCombatOfficerHurriesTheMarines) {
    Location* bay = at(LOCATION_TROOP_DEPLOYMENT_BAY);
    auto* marine = static_cast<Marine*>(p->roster[78]);
    crew_assign_duty(p, 78, DUTY_PREP_FOR_COMBAT);
    int at_store = 0;
    for (int minute = 0; minute < 100 && !(marine->flags & CREW_READY); ++minute) {
        if (marine->current_location == bay) ++at_store;
        crew_update(p, 78);
        // This pass is what shortens the wait. It must run after each crew_update: the pair brings
        // the countdown from 10 to 5 in one minute, where crew_update alone needs five.
        officer_reports_update(p);
    }
    EXPECT_EQ(at_store, 4);  // 15, 14 and 10, 9 and 5, 4 and 0, ready
    EXPECT_TRUE(marine->flags & CREW_READY);
}

TEST_F(CrewClasses, WithoutKitsAMarineWaitsAtTheBayForever) {
    p->stock[9] = 0;
    Location* bay = at(LOCATION_TROOP_DEPLOYMENT_BAY);
    EXPECT_EQ(bay->flags, LOC_EQUIPMENT);  // the bay's own flag stays
    auto* marine = static_cast<Marine*>(p->roster[90]);
    crew_assign_duty(p, 90, DUTY_PREP_FOR_COMBAT);
    // Sixty minutes are far more than the walk and the fifteen-minute wait together, so a marine
    // who could get ready would have done so.
    for (int minute = 0; minute < 60; ++minute) {
        crew_update(p, 90);
        officer_reports_update(p);
    }
    EXPECT_EQ(marine->current_location, bay);
    // The countdown is still at -1: without a kit the wait does not even begin, so it cannot run
    // out and leave the marine ready with nothing.
    EXPECT_EQ(marine->countdown, -1);
    EXPECT_FALSE(marine->flags & CREW_READY);
    EXPECT_EQ(marine->duty, DUTY_PREP_FOR_COMBAT);
}

TEST_F(CrewClasses, ACloneIsFinishedAfterTwoHundredFortySteps) {
    struct Case {
        int place;
    } cases[] = {{6}, {9}, {0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.place);
        auto* o = static_cast<Officer*>(p->roster[c.place]);
        // Null for places 6 and 0, which skips the pilot-only checks for them.
        auto* pilot = dynamic_cast<Pilot*>(o);
        const uint8_t hired = o->hire_experience;
        // Hired officers have 15 to 25, so 90 makes the return to the hire value visible.
        o->experience = 90;
        if (pilot) {
            pilot->sorties = 50;
            pilot->kills = 7;
            pilot->skill_1 = pilot->skill_2 = 80;
        }
        crew_kill(o);
        // The signals used here are 2 to start the cloning, 3 to suspend it, 4 to resume it and 5
        // to grow by one step. The kill must come first.
        EXPECT_EQ(o->signal(2), 0);
        EXPECT_EQ(o->flags, CREW_DEAD | CREW_CLONING);
        EXPECT_EQ(o->duty, DUTY_MEDIBAY);

        // Suspended, the clone does not grow.
        o->signal(3);
        EXPECT_EQ(o->flags, CREW_DEAD | CREW_SUSPENDED);
        // These thirty calls must not count as growth; if they did, the 240 steps below would come
        // out short.
        for (int i = 0; i < 30; ++i) EXPECT_EQ(o->signal(5), 0);
        EXPECT_EQ(o->health, 0);
        o->signal(4);
        EXPECT_EQ(o->flags, CREW_DEAD | CREW_CLONING);

        int steps = 0;
        while (steps < 1000 && o->signal(5) == 0) ++steps;
        // The loop does not count the call that returns non-zero and ends it, so 239 calls return
        // 0 and the 240th finishes the clone.
        EXPECT_EQ(steps + 1, 240);
        EXPECT_EQ(o->flags, CREW_ACTIVE);
        EXPECT_EQ(o->health, 100);
        EXPECT_EQ(o->duty, DUTY_MEDIBAY);
        EXPECT_EQ(o->saved_duty, -1);
        EXPECT_EQ(o->experience, hired);
        EXPECT_EQ(o->current_location, nullptr);  // settled in the medibay by the cloning pass
        if (pilot) {
            EXPECT_EQ(pilot->skill_1, pilot->hire_skill_1);
            EXPECT_EQ(pilot->skill_2, pilot->hire_skill_2);
            // Skills and experience fall back to the hire values, but the service record of
            // sorties and kills survives the cloning.
            EXPECT_EQ(pilot->sorties, 50);
            EXPECT_EQ(pilot->kills, 7);
        }
    }
}

TEST_F(CrewClasses, AFullRestoreRevivesTheDead) {
    auto* pilot = static_cast<Pilot*>(p->roster[12]);
    crew_kill(pilot);
    // Unlike a clone, a restored pilot needs no growth steps and gets 100 in experience and skill,
    // not the hire values.
    pilot->restore();
    EXPECT_EQ(pilot->flags, CREW_ACTIVE);
    EXPECT_EQ(pilot->duty, DUTY_NONE);
    EXPECT_EQ(pilot->health, 100);
    EXPECT_EQ(pilot->experience, 100);
    EXPECT_EQ(pilot->skill_1, 100);
    auto* guest = static_cast<Guest*>(p->roster[120]);
    guest->init(120, "VISITOR");
    EXPECT_STREQ(crew_display_name(p, 120), "VISITOR");
    // Making the place vacant also hides the old name: the display shows dashes, not VISITOR.
    guest->make_vacant();
    EXPECT_EQ(guest->flags, CREW_VACANT);
    EXPECT_STREQ(crew_display_name(p, 120), "- - -");
}

TEST_F(CrewClasses, ASystemEngineerRepairsToTheEnd) {
    ComponentStatus* c = &p->components[20];
    c->integrity = 50;
    c->repair_target = 100;
    // The three minutes added here are the whole job, which is why the updates counted below must
    // come to exactly 3.
    component_add_repair_time(c, 3);
    // The engineer starts in the component's own room, so no minute is spent walking.
    crew_place_at(p, 17, c->location_id);
    crew_assign_duty(p, 17, 20);
    ASSERT_EQ(p->roster[17]->destination_id, c->location_id);
    const int minutes =
        minutes_until(17, 10, [&] { return p->roster[17]->duty == DUTY_ON_STATION; });
    EXPECT_EQ(minutes, 3);
    EXPECT_EQ(c->integrity, 100);
    EXPECT_EQ(p->roster[17]->destination_id, LOCATION_ENGINEERING);
}

TEST_F(CrewClasses, ADeckCrewCleansEachRadiatedLocationInTurn) {
    const int radiated[] = {18, 20, 21};
    for (int id : radiated) location_set_flags(at(id), LOC_RADIATION);
    CrewMember* scientist = p->roster[7];  // stands in the research lab
    // An assertion that stops the test, because the scientist's flag can only show the effect of
    // cleaning location 18 if the scientist is there.
    ASSERT_EQ(scientist->current_location, at(18));
    scientist->flags |= CREW_RADIATED;

    CrewMember* engineer = p->roster[17];
    // Radiation passed alone is ignored by an engineer. Passed together with infection, as two
    // lines below, both flags are set.
    engineer->set_flags(CREW_RADIATED);  // the engineers clean it
    EXPECT_EQ(engineer->flags, CREW_ACTIVE);
    engineer->set_flags(CREW_RADIATED | CREW_INFECTED);
    EXPECT_EQ(engineer->flags, CREW_ACTIVE | CREW_RADIATED | CREW_INFECTED);
    // Clears the two flags again, or the check at the end for an engineer free of radiation would
    // start from a marked one.
    engineer->flags = CREW_ACTIVE;

    crew_assign_duty(p, 17, 297);
    EXPECT_EQ(engineer->destination_id, LOCATION_DECK2_AFT_CORRIDOR);
    std::vector<int> cleaned;
    for (int minute = 0; minute < 60; ++minute) {
        // Taken before the update, since the engineer may walk on within the same minute that the
        // cleaning ends.
        const int16_t standing = engineer->current_location_id;
        crew_update(p, 17);
        // All three places are looked at every minute. Two cleaned at once would fail, as the
        // engineer can have stood in only one of them.
        for (int id : radiated)
            if (!location_has_radiation(at(id)) &&
                std::find(cleaned.begin(), cleaned.end(), id) == cleaned.end()) {
                EXPECT_EQ(standing, id);
                cleaned.push_back(id);
            }
    }
    EXPECT_EQ(cleaned, (std::vector<int>{18, 20, 21}));
    EXPECT_FALSE(scientist->flags & CREW_RADIATED);
    // The cleaning duty stays assigned when nothing is left to clean.
    EXPECT_EQ(engineer->duty, 297);
    EXPECT_FALSE(engineer->flags & CREW_RADIATED);
}

TEST_F(CrewClasses, TheCommanderNeverTiresOrStarves) {
    CrewMember* commander = p->roster[0];
    commander->fatigue = 60;
    commander->hunger = 5000;
    for (int minute = 0; minute < 30; ++minute) {
        crew_update(p, 0);
        EXPECT_EQ(commander->fatigue, 0);
        EXPECT_EQ(commander->hunger, 0);
        // The injury comes after the checks, so the next update has fresh strain to clear; a hit
        // also tires, as the marine test below shows.
        commander->injure(1);
    }
    crew_kill(commander);
    // The update clears fatigue for a dead commander too.
    crew_update(p, 0);
    EXPECT_EQ(commander->fatigue, 0);
}

TEST_F(CrewClasses, MarineInjuriesWearTheKit) {
    auto* marine = static_cast<Marine*>(p->roster[80]);
    marine->gear_1 = marine->gear_2 = marine->gear_3 = 100;
    marine->charges = 10;
    // A fixed seed makes the wear the same on every run.
    game_srand(3);
    for (int hit = 0; hit < 60; ++hit) {
        // Sixty hits of 5 would add up to 300, so health is refilled before each one to keep the
        // marine alive throughout.
        marine->health = 100;
        marine->injure(5);
    }
    // The losses of all five pieces are summed, so the test need not know which piece a given hit
    // damaged.
    const int worn = (100 - marine->gear_1) + (100 - marine->gear_2) + (100 - marine->gear_3) +
                     (100 - marine->equipment_1) + (100 - marine->equipment_2);
    EXPECT_GT(worn, 0);
    // Each hit is worth 5, and wear comes off in whole hits.
    EXPECT_EQ(worn % 5, 0);
    EXPECT_LE(marine->charges, 10);
    // One point of fatigue per hit, with no update in between to change it.
    EXPECT_EQ(marine->fatigue, 60);
}

}  // namespace
