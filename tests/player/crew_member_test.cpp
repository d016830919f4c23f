/*
 * Checks the crew roster through the crew_* functions and through direct calls on single crew
 * members. The roster tests run on a complete new game, where the place number decides a person's
 * class, name and group. The update tests use a hand-built ship of five rooms instead, so the
 * effect of a single minute can be seen on one person. Random amounts are tamed by seeding just
 * before the update and, where the exact draw is not the point, by checking a range. The stream
 * tests write people to temporary files and compare the bytes, which pins both the field order and
 * the size of each form.
 */
#include "player/crew_member.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/random.h"
#include "player/component.h"
#include "player/crew_classes.h"
#include "player/location.h"
#include "player/player_record.h"
#include "player/ship_layout.h"
#include "tests/player/idx_fixture.h"
#include "tests/player/new_game_fixture.h"

namespace {

class Roster : public NewGameTest {
   protected:
    void SetUp() override {
        install_sample_idx_tables();
        start_new_game(5);
    }
};

// Rows stand on both sides of the group edges. The number in a name counts from the start of its
// group: 36 - 17 + 1 gives SYSTEM ENG. #20. Places 157 to 236 are one group but two numberings,
// since PRISONER ends at #40 on 196 and INTRUDER starts again at #1 on 197, so the group start
// alone cannot give an intruder's number.
TEST_F(Roster, GroupBoundaries) {
    struct Case {
        int place;
        int group;
        const char* name;
    } cases[] = {
        {0, 0, "<AVAILABLE>"},       {1, 0, "ARDEN KOLVAR"},     {8, 0, "CORIN BASSET"},
        {9, 9, "SCORPION"},          {16, 9, "STARFIRE"},        {17, 17, "SYSTEM ENG. #1"},
        {36, 17, "SYSTEM ENG. #20"}, {37, 37, "FLIGHT ENG. #1"}, {56, 37, "FLIGHT ENG. #20"},
        {57, 57, "MEDIC #1"},        {76, 57, "MEDIC #20"},      {77, 77, "MARINE #1"},
        {96, 77, "MARINE #20"},      {97, 77, "MARINE #21"},     {116, 77, "MARINE #40"},
        {117, 117, "- - -"},         {156, 117, "- - -"},        {157, 157, "PRISONER #1"},
        {196, 157, "PRISONER #40"},  {197, 157, "INTRUDER #1"},  {236, 157, "INTRUDER #40"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.place);
        EXPECT_EQ(crew_group_start(c.place), c.group);
        EXPECT_STREQ(crew_display_name(p, c.place), c.name);
        EXPECT_EQ(p->roster[c.place]->roster_index, c.place);
    }
    // The class of each group, checked at its edges.
    EXPECT_NE(dynamic_cast<Commander*>(p->roster[0]), nullptr);
    EXPECT_NE(dynamic_cast<ChiefEngineer*>(p->roster[1]), nullptr);
    EXPECT_NE(dynamic_cast<TacticalOfficer*>(p->roster[8]), nullptr);
    EXPECT_NE(dynamic_cast<PilotScorpion*>(p->roster[9]), nullptr);
    EXPECT_NE(dynamic_cast<PilotStarfire*>(p->roster[16]), nullptr);
    for (int place : {17, 36}) EXPECT_NE(dynamic_cast<SystemEngineer*>(p->roster[place]), nullptr);
    for (int place : {37, 56}) EXPECT_NE(dynamic_cast<FlightEngineer*>(p->roster[place]), nullptr);
    for (int place : {57, 76}) EXPECT_NE(dynamic_cast<Medic*>(p->roster[place]), nullptr);
    for (int place : {77, 96}) EXPECT_NE(dynamic_cast<MarineTroop1*>(p->roster[place]), nullptr);
    // The marines change class at 97 although group start stays 77 and the numbering runs on from
    // #20 to #21.
    for (int place : {97, 116}) EXPECT_NE(dynamic_cast<MarineTroop2*>(p->roster[place]), nullptr);
    for (int place : {117, 156}) EXPECT_NE(dynamic_cast<Guest*>(p->roster[place]), nullptr);
    for (int place : {157, 196}) EXPECT_NE(dynamic_cast<Prisoner*>(p->roster[place]), nullptr);
    for (int place : {197, 236}) EXPECT_NE(dynamic_cast<Intruder*>(p->roster[place]), nullptr);

    // Nobody.
    EXPECT_EQ(crew_member(p, 255), nullptr);
    // 255 lies past the last place, 236, and is also what crew_add_prisoner answers when its group
    // is full. Every lookup must therefore accept it and give a neutral answer, so a caller can
    // pass the result on without a check.
    EXPECT_EQ(crew_flags(p, 255), CREW_VACANT);
    EXPECT_EQ(crew_duty(p, 255), DUTY_NONE);
    EXPECT_EQ(crew_group_start(255), 255);
    EXPECT_STREQ(crew_display_name(p, 255), "");
    EXPECT_STREQ(crew_duty_text(p, 255), "");
    EXPECT_STREQ(crew_status_text(p, 255), "");
    // These three return nothing to compare; the test is that they come back without touching a
    // person who does not exist.
    crew_update(p, 255);
    crew_stand_down(p, 255);
    crew_heal(p, 255);
    EXPECT_FALSE(crew_is_aboard(p, 255));
}

TEST_F(Roster, NamesAreCutToTheirFields) {
    // Twenty-six letters go in and twenty come out, A to T.
    player_set_text(p->commander_name, "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    EXPECT_STREQ(crew_display_name(p, 0), "ABCDEFGHIJKLMNOPQRST");
    // The first guest gets 117, the start of the guest group. The cut falls after the space that
    // follows VERY, so the twentieth character is a blank and is kept, not trimmed.
    ASSERT_EQ(crew_add_guest(p, "A GUEST WITH A VERY LONG NAME", 9), 117);
    EXPECT_STREQ(crew_display_name(p, 117), "A GUEST WITH A VERY ");
}

TEST_F(Roster, DutyTexts) {
    CrewMember* m = p->roster[17];
    // The rows probe the edges of the number ranges: 11 is still DECK1 and 12 is DECK2, 220 is the
    // last ATV4 number and 221 drops to UNKNOWN. 296 to 299 stand for the decks as a whole and
    // give the same texts as the ranges. With DUTY_NONE the text is the room the person stands in,
    // which for place 17 is Engineering.
    struct Case {
        int16_t duty;
        const char* text;
    } cases[] = {
        {0, "REPAIRS ON DECK1"},   {11, "REPAIRS ON DECK1"},
        {12, "REPAIRS ON DECK2"},  {24, "REPAIRS ON DECK3"},
        {43, "REPAIRS ON DECK3"},  {44, "REPAIRS ON SDECK"},
        {52, "REPAIRS ON SDECK"},  {53, "REPAIRS ON IC1"},
        {116, "REPAIRS ON IC4"},   {117, "REPAIRS ON SH1"},
        {164, "REPAIRS ON SH4"},   {165, "REPAIRS ON ATV1"},
        {220, "REPAIRS ON ATV4"},  {221, "UNKNOWN"},
        {295, "UNKNOWN"},          {296, "REPAIRS ON DECK1"},
        {297, "REPAIRS ON DECK2"}, {298, "REPAIRS ON DECK3"},
        {299, "REPAIRS ON SDECK"}, {300, "UNKNOWN"},
        {301, "ON-STATION"},       {302, "IC1 PILOT"},
        {309, "IC4 COPILOT"},      {310, "IC1 EVAC POD"},
        {317, "READYING IC4"},     {318, "UNKNOWN"},
        {325, "UNKNOWN"},          {326, "TRANSPORTER"},
        {330, "SHUTTLE 4"},        {331, "SEARCHING"},
        {333, "MEDIBAY"},          {334, "DETENTION HOLD"},
        {335, "ESCAPED"},          {336, "HIJACKED SC1"},
        {341, "READY TO DEPLOY"},  {342, "UNKNOWN"},
        {343, "EXTRACT"},          {347, "ATV 4"},
        {-1, "UNKNOWN"},           {DUTY_NONE, "ENGINEERING"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.duty);
        m->duty = c.duty;
        EXPECT_STREQ(crew_duty_text(p, 17), c.text);
    }

    // A planet place shows its navigation name.
    m->duty = DUTY_PLANET;
    // The planet's name is looked up from place_id, so duty and place_id have to be set together.
    m->place_id = 3;
    EXPECT_STREQ(crew_duty_text(p, 17), "MARS");

    // A clone's progress is its health.
    Officer* medical = static_cast<Officer*>(p->roster[6]);
    // The kill takes the officer out of its location, which is what makes the DUTY_NONE case
    // further down read UNKNOWN instead of a room name.
    crew_kill(medical);
    // The whole flag word is assigned, so no CREW_ACTIVE bit survives beside CREW_DEAD.
    medical->flags = CREW_DEAD | CREW_CLONING;
    medical->duty = DUTY_MEDIBAY;
    medical->health = 45;
    EXPECT_STREQ(crew_duty_text(p, 6), "45% COMPLETE");
    medical->flags = CREW_DEAD | CREW_SUSPENDED;
    EXPECT_STREQ(crew_duty_text(p, 6), "SUSPENDED");
    medical->duty = DUTY_NONE;  // no location while the clone is made
    EXPECT_STREQ(crew_duty_text(p, 6), "UNKNOWN");
    // With neither clone bit set, death decides the text before the duty is looked at: DUTY_NONE
    // gave UNKNOWN a moment ago and now gives dashes.
    medical->flags = CREW_DEAD;
    EXPECT_STREQ(crew_duty_text(p, 6), "- - - - -");
    EXPECT_STREQ(crew_duty_text(p, 117), "- - - - -");  // vacant

    // A marine's readiness, in minutes; five a minute while the Combat
    // Officer hurries them.
    auto* marine = static_cast<Marine*>(p->roster[77]);
    marine->duty = DUTY_PREP_FOR_COMBAT;
    // The Combat Officer is place 5, and only its duty differs between the two halves of the
    // table. A countdown of 11 at five a minute is 2.2 minutes and shows as 3, while without help
    // it shows as 11. Zero and -1 both count as finished, and 1 takes the singular MIN.
    struct Ready {
        int16_t officer_duty;
        int8_t countdown;
        const char* text;
    } ready[] = {{DUTY_ON_STATION, 11, "READY IN 3 MINS"}, {DUTY_ON_STATION, 1, "READY IN 1 MIN"},
                 {DUTY_ON_STATION, 0, "PREP FOR COMBAT"},  {DUTY_ON_STATION, -1, "PREP FOR COMBAT"},
                 {DUTY_NONE, 11, "READY IN 11 MINS"},      {DUTY_NONE, 1, "READY IN 1 MIN"},
                 {DUTY_NONE, 0, "PREP FOR COMBAT"}};
    for (const Ready& r : ready) {
        SCOPED_TRACE(r.text);
        p->roster[5]->duty = r.officer_duty;
        marine->countdown = r.countdown;
        EXPECT_STREQ(crew_duty_text(p, 77), r.text);
    }
}

TEST_F(Roster, StatusTextsAndColours) {
    // Radiation and infection outrank readiness: any row with one of them has colour 6, even with
    // CREW_READY set. A suspended clone still reads CLONING here, though its duty text says
    // SUSPENDED. CREW_EVACUEE leaves the text VACANT but changes its colour from 7 to 10.
    struct Case {
        uint16_t flags;
        const char* status;
        int16_t flags_colour;
    } cases[] = {
        {CREW_ACTIVE | CREW_INFECTED | CREW_RADIATED | CREW_READY, "RA/IN/RD", 6},
        {CREW_ACTIVE | CREW_RADIATED | CREW_READY, "RAD/RDY", 6},
        {CREW_ACTIVE | CREW_RADIATED, "RADIATED", 6},
        {CREW_ACTIVE | CREW_INFECTED | CREW_READY, "INF/RDY", 6},
        {CREW_ACTIVE | CREW_INFECTED, "INFECTED", 6},
        {CREW_ACTIVE | CREW_READY, "READY", 10},
        {CREW_DEAD | CREW_CLONING, "CLONING", 5},
        {CREW_DEAD | CREW_SUSPENDED, "CLONING", 5},
        {CREW_ACTIVE, "ACTIVE", 10},
        {CREW_DEAD, "DEAD", 8},
        {CREW_VACANT, "VACANT", 7},
        {CREW_VACANT | CREW_EVACUEE, "VACANT", 10},
    };
    CrewMember* m = p->roster[57];
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        m->flags = c.flags;
        EXPECT_STREQ(crew_status_text(p, 57), c.status);
        EXPECT_EQ(crew_flags_colour(p, 57), c.flags_colour);
    }
    // The last row left this person vacant, so it is made active again before the other colours
    // are checked.
    m->flags = CREW_ACTIVE;

    // Health turns from 10 to 14 below 90 and to 12 below 15; fatigue turns to 14 above 10 and to
    // 12 above 85. The overall colour follows health or fatigue when one of them is not 10, and
    // otherwise the duty: 100/0 on duty 301 gives 11, but 100/11 on the same duty gives 14.
    struct Colour {
        int8_t health, fatigue;
        int16_t duty;
        int16_t health_colour, fatigue_colour, duty_colour, colour;
    } colours[] = {
        {90, 10, DUTY_NONE, 10, 10, 10, 10},     {89, 10, DUTY_NONE, 14, 10, 10, 14},
        {14, 10, DUTY_NONE, 12, 10, 10, 12},     {15, 10, 301, 14, 10, 11, 14},
        {100, 11, 301, 10, 14, 11, 14},          {100, 86, 301, 10, 12, 11, 12},
        {100, 85, DUTY_MEDIBAY, 10, 14, 14, 14}, {100, 0, DUTY_MEDIBAY, 10, 10, 14, 14},
        {100, 0, 301, 10, 10, 11, 11},
    };
    for (const Colour& c : colours) {
        // The casts are needed because an int8_t would be streamed as a character, not as a
        // number.
        SCOPED_TRACE(testing::Message() << int(c.health) << "/" << int(c.fatigue) << "/" << c.duty);
        m->health = c.health;
        m->fatigue = c.fatigue;
        m->duty = c.duty;
        EXPECT_EQ(crew_health_colour(p, 57), c.health_colour);
        EXPECT_EQ(crew_fatigue_colour(p, 57), c.fatigue_colour);
        EXPECT_EQ(crew_duty_colour(p, 57), c.duty_colour);
        EXPECT_EQ(crew_colour(p, 57), c.colour);
    }
    // The flags come first.
    m->flags = CREW_ACTIVE | CREW_INFECTED;
    // The last row left health 100, fatigue 0 and duty 301, which alone would give 11, so the 6
    // can only come from the infection.
    EXPECT_EQ(crew_colour(p, 57), 6);
}

TEST_F(Roster, CountsAndAboard) {
    // The starting crew adds up to 117 people, 9 + 8 + 20 + 20 + 20 + 40, which fills places 0 to
    // 116 exactly. Guests and prisoners start at none.
    EXPECT_EQ(crew_count_officers(p), 9);
    EXPECT_EQ(crew_count_pilots(p), 8);
    EXPECT_EQ(crew_count_system_engineers(p), 20);
    EXPECT_EQ(crew_count_flight_engineers(p), 20);
    EXPECT_EQ(crew_count_medics(p), 20);
    EXPECT_EQ(crew_count_marines(p), 40);
    EXPECT_EQ(crew_count_guests(p), 0);
    EXPECT_EQ(crew_count_prisoners(p), 0);
    EXPECT_EQ(crew_count_escaped(p), 0);
    crew_kill(p->roster[20]);
    EXPECT_EQ(crew_count_system_engineers(p), 19);
    // Both places are still vacant, so the count of the escaped goes by duty and group and does
    // not ask for CREW_ACTIVE.
    p->roster[130]->duty = DUTY_ESCAPED;
    p->roster[230]->duty = DUTY_ESCAPED;
    p->roster[50]->duty = DUTY_ESCAPED;  // not counted: crew
    EXPECT_EQ(crew_count_escaped(p), 2);

    EXPECT_TRUE(crew_is_aboard(p, 0));
    EXPECT_TRUE(crew_is_aboard(p, 9));  // in its interceptor, still linked to the ship
    // Place 20 was killed above and 117 was never filled; neither has a location to be aboard in.
    EXPECT_FALSE(crew_is_aboard(p, 20));
    EXPECT_FALSE(crew_is_aboard(p, 117));
    // Someone on the planet is not aboard.
    crew_place_at(p, 57, LOCATION_PLANET);
    EXPECT_EQ(p->roster[57]->current_location_id, LOCATION_PLANET);
    // Twenty after one medic has left means there were 21: the twenty medics and one other person.
    EXPECT_EQ(at(LOCATION_MEDIBAY)->persons.count(), 20);  // left the medibay's list
    EXPECT_FALSE(crew_is_aboard(p, 57));
}

TEST_F(Roster, AddedPersonsStandWhereTheyWereSent) {
    // The first prisoner takes the start of the group, 157, and is at its destination at once, so
    // it has no walk to make.
    const int prisoner = crew_add_prisoner(p, LOCATION_DETENTION_HOLD);
    ASSERT_EQ(prisoner, 157);
    CrewMember* m = p->roster[prisoner];
    EXPECT_EQ(m->flags, CREW_ACTIVE);
    EXPECT_EQ(m->duty, DUTY_NONE);
    EXPECT_EQ(m->current_location, at(LOCATION_DETENTION_HOLD));
    EXPECT_EQ(m->destination, at(LOCATION_DETENTION_HOLD));
    EXPECT_EQ(at(LOCATION_DETENTION_HOLD)->persons.nth(0), m);
    EXPECT_TRUE(crew_is_aboard(p, prisoner));
    // Two game days: hungry by then, and still no fault.
    uint16_t hungriest = 0;
    // The highest hunger is kept, not the last, because a meal can bring the value down again
    // before the two days, 2880 minutes, are over.
    for (int minute = 0; minute < 2 * 1440; ++minute) {
        crew_update(p, prisoner);
        if (m->hunger > hungriest) hungriest = m->hunger;
    }
    EXPECT_GE(hungriest, 1440);
    EXPECT_TRUE(m->flags & CREW_ACTIVE);

    // 1001 is no room of the ship, so the guest is put in the planet location and the number
    // itself is kept in place_id. Experience is checked only as a range.
    const int guest = crew_add_guest(p, "AMBASSADOR", 1001);
    ASSERT_EQ(guest, 117);
    EXPECT_EQ(p->roster[guest]->current_location, at(LOCATION_PLANET));
    EXPECT_EQ(p->roster[guest]->duty, DUTY_PLANET);
    EXPECT_EQ(p->roster[guest]->place_id, 1001);
    EXPECT_GE(p->roster[guest]->experience, 35);
    EXPECT_LE(p->roster[guest]->experience, 80);
    EXPECT_STREQ(crew_display_name(p, guest), "AMBASSADOR");

    // A guest sent aboard walks to the guests' quarters.
    const int aboard = crew_add_guest(p, "TRADER", LOCATION_BRIDGE);
    EXPECT_EQ(p->roster[aboard]->current_location, at(LOCATION_BRIDGE));
    // Only the destination is set at this point; the guest is still on the bridge until updates
    // walk it over.
    EXPECT_EQ(p->roster[aboard]->destination_id, LOCATION_PERSONNEL_QTRS_1);

    // An id beyond the ship leaves the person without a location.
    const int intruder = crew_add_intruder(p, 60);
    ASSERT_EQ(intruder, 197);
    EXPECT_EQ(p->roster[intruder]->current_location, nullptr);
    EXPECT_EQ(p->roster[intruder]->duty, DUTY_NONE);
    EXPECT_STREQ(crew_duty_text(p, intruder), "UNKNOWN");
    // An update has to cope with a person who has no current_location.
    crew_update(p, intruder);

    // A full group answers nobody; a dead place is taken after the vacant ones.
    for (int n = 1; n < 40; ++n) EXPECT_EQ(crew_add_prisoner(p, 1500), 157 + n);
    // 157 was taken at the start of the test and the loop filled 158 to 196, so all forty places
    // are in use.
    EXPECT_EQ(crew_add_prisoner(p, 1500), 255);
    crew_kill(p->roster[170]);
    // A killed prisoner's place can be handed out again, which is why the answer is 170 and not
    // 255.
    EXPECT_EQ(crew_add_prisoner(p, LOCATION_DETENTION_HOLD), 170);
}

TEST_F(Roster, StandingDownTheDeadDoesNotCrash) {
    crew_kill(p->roster[5]);
    crew_stand_down(p, 5);
    EXPECT_EQ(p->roster[5]->destination, nullptr);
    // The first order is given while the engineer lives, so there is a destination for the death
    // to clear. The second must not set it again: a destination_id of -1 means nowhere.
    crew_assign_duty(p, 17, 297);
    crew_kill(p->roster[17]);
    crew_assign_duty(p, 17, 297);
    EXPECT_EQ(p->roster[17]->destination_id, -1);
}

// --- The per-minute update on a small ship of its own ------------------------------

struct SmallShip {
    // Ids taken from the real ship so that the rest and food lists find them.
    enum { WORK = 1, HALL = 2, GALLEY = 8, QUARTERS = 11, MEDICAL = 17 };
    // HALL is the hub: each other room is linked to it in both directions and to nothing else. Any
    // trip between two outer rooms therefore takes exactly two steps, which the evacuation test
    // relies on.
    SmallShip() {
        for (int i = 0; i < 5; ++i) component_init(&life[i], 5, 5);
        work.init(WORK, 10, 0, "WORK", -1, &condition, &life[0]);
        hall.init(HALL, 10, 0, "HALL", -1, &condition, &life[1]);
        medical.init(MEDICAL, 10, LOC_MEDICAL, "MEDICAL", -1, &condition, &life[2]);
        quarters.init(QUARTERS, 10, LOC_REST, "QUARTERS", -1, &condition, &life[3]);
        // The cast gives the list a single element type. A SupplyLocation pointer among Location
        // pointers would keep the loop's list from being deduced.
        for (Location* l : {&work, &medical, &quarters, static_cast<Location*>(&galley)}) {
            location_link(&hall, l);
            location_link(l, &hall);
        }
    }
    // The vector owns the people and, being the last member, is destroyed before the rooms.
    // Emptying the lists first means no room is left holding pointers to people already freed.
    ~SmallShip() {
        for (Location* l : {&work, &hall, &medical, &quarters, static_cast<Location*>(&galley)})
            l->persons.clear();
    }
    // The argument is an index into life, not a location id: 0 is WORK, whose id is 1, and 2 is
    // MEDICAL. The status is set by hand because nothing here recomputes it from the integrity.
    void no_air(int room) {
        life[room].integrity = 0;
        life[room].status = COMPONENT_DESTROYED;
    }
    // A person standing in a room, as the test wants it. A prisoner by
    // default: standing down sends it nowhere, so what the needs do shows.
    CrewMember* person(Location* where, int16_t duty, int place = 157) {
        // The vector keeps ownership. The raw pointer returned stays good when more people are
        // added, since growing the vector moves only the unique_ptrs.
        members.emplace_back(crew_create_for_place(place));
        CrewMember* m = members.back().get();
        crew_init_fields(m, static_cast<int16_t>(place));
        crew_settle_at(m, where);
        // Set last, so that nothing done while settling the person can replace the duty the test
        // asked for.
        m->duty = duty;
        return m;
    }
    ComponentStatus life[5];
    // All five rooms hold a pointer to this one value, so a test changes the state of the whole
    // ship by assigning it. The galley shares food and food_room in the same way.
    int16_t condition = CONDITION_GREEN;
    int16_t food = 5, food_room = 100;
    Location work, hall, medical, quarters;
    SupplyLocation galley{GALLEY, 10, 0, "GALLEY", -1, &condition, &life[4], &food, &food_room};
    std::vector<std::unique_ptr<CrewMember>> members;
};

TEST(CrewUpdate, WithoutAirOnlyRepairDutiesAreSpared) {
    // A minute without air costs 1 to 3 health and adds 1 to 3 fatigue, hence 97 to 99 from a
    // start of 100. Duties 0, 44 and 300 are spared. Of those who are hurt, only the person
    // without a duty leaves for the hall at this health. Thirty seeds run each case to cover the
    // spread of the draws.
    struct Case {
        int16_t duty;
        bool hurt;
        bool heads_for_air;
    } cases[] = {{301, true, false},  {DUTY_NONE, true, true}, {333, true, false},
                 {300, false, false}, {44, false, false},      {0, false, false}};
    for (uint32_t seed = 1; seed <= 30; ++seed) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "seed " << seed << " duty " << c.duty);
            SmallShip ship;
            ship.no_air(0);
            CrewMember* m = ship.person(&ship.work, c.duty);
            game_srand(seed);
            m->update();
            if (c.hurt) {
                EXPECT_GE(m->health, 97);
                EXPECT_LE(m->health, 99);
                EXPECT_GE(m->fatigue, 1);
                EXPECT_LE(m->fatigue, 3);
            } else {
                EXPECT_EQ(m->health, 100);
                EXPECT_EQ(m->fatigue, 0);
            }
            EXPECT_EQ(m->destination == &ship.hall, c.heads_for_air);
        }
    }
    // Low health heads for air whatever the duty.
    SmallShip ship;
    ship.no_air(0);
    CrewMember* m = ship.person(&ship.work, 301);
    // The loss of 1 to 3 would leave 23 to 25, and the check below wants less than 25, so the test
    // depends on seed 3 drawing at least 2. A change in how many random numbers are drawn before
    // the loss can upset it.
    m->health = 26;
    game_srand(3);
    m->update();
    EXPECT_LT(m->health, 25);
    EXPECT_EQ(m->destination, &ship.hall);
    EXPECT_EQ(m->duty, DUTY_NONE);
    // The interrupted work is set aside here and not lost when the duty becomes DUTY_NONE.
    EXPECT_EQ(m->saved_duty, 301);
}

TEST(CrewUpdate, TheBadlyHurtSeekMedicalCareOnlyWhereThereIsAir) {
    // 14 is low enough to go and 15 is not. With no air in the medical room the person stays put
    // and keeps duty 301, however badly hurt.
    struct Case {
        int8_t health;
        bool medical_air;
        bool goes;
    } cases[] = {{14, true, true}, {14, false, false}, {15, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.health) << " " << c.medical_air);
        SmallShip ship;
        if (!c.medical_air) ship.no_air(2);
        CrewMember* m = ship.person(&ship.hall, 301);
        m->health = c.health;
        game_srand(9);
        m->update();
        // Someone who stays has the room it stands in as its destination, so HALL here means no
        // trip was planned.
        EXPECT_EQ(m->destination_id, c.goes ? SmallShip::MEDICAL : SmallShip::HALL);
        EXPECT_EQ(m->duty, c.goes ? DUTY_MEDIBAY : 301);
        // The next minute it takes the step.
        m->update();
        EXPECT_EQ(m->current_location_id, c.goes ? SmallShip::MEDICAL : SmallShip::HALL);
    }
}

// Eating happens at some random minute, so the loop runs until hunger falls below 1440; the limit
// of 500 stops a failing test from running forever. A meal takes off 1440, which leaves 560 from
// 2000 plus at most 2 for each minute waited. Stock goes from 5 to 4, but a stock of 1 stays 1 and
// the person is still fed.
TEST(CrewUpdate, AMealUsesOneUnitButNeverTheLast) {
    for (int16_t food : {5, 1}) {
        SCOPED_TRACE(food);
        SmallShip ship;
        ship.food = food;
        CrewMember* m = ship.person(&ship.galley, DUTY_NONE);
        m->hunger = 2000;
        game_srand(4);
        int minutes = 0;
        while (m->hunger >= 1440 && minutes < 500) {
            m->update();
            ++minutes;
        }
        ASSERT_LT(m->hunger, 1440);
        EXPECT_GE(m->hunger, 2000 - 1440);
        EXPECT_LE(m->hunger, 2000 - 1440 + 2 * minutes);
        EXPECT_EQ(ship.food, food > 1 ? food - 1 : 1);
        EXPECT_EQ(m->current_location, &ship.galley);
    }
}

TEST(CrewUpdate, ExperienceStopsAtAHundredAndOffDuty) {
    struct Case {
        int16_t duty;
        uint8_t experience;
        uint8_t after;
    } cases[] = {{301, 50, 51}, {301, 100, 100}, {DUTY_NONE, 50, 50}, {DUTY_MEDIBAY, 50, 50}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.duty);
        SmallShip ship;
        CrewMember* m =
            ship.person(c.duty == DUTY_MEDIBAY ? &ship.medical : &ship.quarters, c.duty);
        m->experience = c.experience;
        // The accumulator starts so near a full point that twenty minutes on duty 301 yield
        // exactly one, 50 to 51. At 100 the point is dropped, and with DUTY_NONE or in the medibay
        // none is earned.
        m->experience_acc = 2399;
        game_srand(1);
        for (int minute = 0; minute < 20; ++minute) m->update();
        EXPECT_EQ(m->experience, c.after);
    }
}

TEST(CrewUpdate, DeathLeavesTheLocation) {
    SmallShip ship;
    ship.no_air(0);
    CrewMember* m = ship.person(&ship.work, 301);
    // Any loss of 1 to 3 is fatal from here. Health must stop at 0, and the flags must become
    // CREW_DEAD alone, without CREW_ACTIVE.
    m->health = 1;
    game_srand(2);
    m->update();
    EXPECT_EQ(m->flags, CREW_DEAD);
    EXPECT_EQ(m->health, 0);
    EXPECT_EQ(m->current_location, nullptr);
    EXPECT_EQ(ship.work.persons.count(), 0);
    m->update();  // the dead are left alone
    EXPECT_EQ(m->flags, CREW_DEAD);
}

TEST(CrewUpdate, InjuryIsComputedWide) {
    SmallShip ship;
    CrewMember* m = ship.person(&ship.work, 301);
    m->injure(10);
    EXPECT_EQ(m->health, 90);
    EXPECT_EQ(m->fatigue, 1);
    // 90 - 300 is -210, which as eight bits would read 46, a living person.
    m->injure(300);  // would wrap an 8-bit subtraction back to life
    EXPECT_EQ(m->flags, CREW_DEAD);
    EXPECT_EQ(m->health, 0);
    EXPECT_EQ(ship.work.persons.count(), 0);
}

TEST(CrewUpdate, EvacuationStepsWalkTwiceOnlyWhileEvacuating) {
    for (int16_t condition : {CONDITION_GREEN, CONDITION_RED, CONDITION_EVACUATE}) {
        SCOPED_TRACE(condition);
        const bool evacuating = condition == CONDITION_EVACUATE;
        SmallShip ship;
        ship.condition = condition;
        CrewMember* m = ship.person(&ship.work, 301);
        // This only sets the destination; the person stays in WORK until something takes a step.
        // QUARTERS is two steps away through HALL, so arriving in one call shows that both were
        // taken. CONDITION_RED is tried too, to show that an alarm alone is not enough.
        crew_go_to_location(m, SmallShip::QUARTERS);
        crew_evacuation_steps(m);
        EXPECT_EQ(m->current_location_id, evacuating ? SmallShip::QUARTERS : SmallShip::WORK);

        // The update's own step is skipped while evacuating.
        CrewMember* other = ship.person(&ship.work, 301);
        crew_go_to_location(other, SmallShip::QUARTERS);
        game_srand(1);
        // An ordinary update takes one step, to HALL. While evacuating it takes none, so the
        // walking is left to crew_evacuation_steps and nobody moves by both routes in a minute.
        other->update();
        EXPECT_EQ(other->current_location_id, evacuating ? SmallShip::WORK : SmallShip::HALL);
    }
}

// --- Stream forms ---------------------------------------------------------------------

std::vector<uint8_t> written(const CrewMember* m) {
    // The position after the write is the size of the form, so it has to be read before the
    // rewind. EXPECT is used because the ASSERT macros need a function returning void.
    FILE* f = std::tmpfile();
    EXPECT_TRUE(m->write(f));
    std::vector<uint8_t> bytes(static_cast<size_t>(std::ftell(f)));
    std::rewind(f);
    EXPECT_EQ(std::fread(bytes.data(), 1, bytes.size(), f), bytes.size());
    std::fclose(f);
    return bytes;
}

TEST(CrewForms, BaseFormOffsets) {
    EXPECT_EQ(image_size(crew_base_form.fields, crew_base_form.count), CREW_BASE_FORM_SIZE);
    // A system engineer adds nothing to the base form, so its output is the 29 base bytes and no
    // more. Each byte gets a different value, so swapped fields or a wrong width show up at once.
    // Words are stored low byte first: 0x3344 becomes 0x44, 0x33.
    std::unique_ptr<CrewMember> m(crew_create_for_place(17));
    m->experience = 0x11;
    m->log_only = 0x22;
    m->current_location_id = 0x3344;
    m->destination_id = 0x5566;
    m->saved_duty = 0x0708;
    m->duty = 0x090A;
    m->aux_word = 0x0B0C;
    m->flags = 0x0D0E;
    m->deploy_tag = 0x0F10;
    m->place_id = 0x1112;
    m->health = 0x13;
    m->fatigue = 0x14;
    m->health_acc = 0x15;
    m->fatigue_acc = 0x16;
    m->hunger = 0x1718;
    m->spare_byte = 0x19;
    m->experience_acc = 0x1A1B;
    m->roster_index = 0x1C1D;
    const std::vector<uint8_t> expected = {
        0x11, 0x22, 0x44, 0x33, 0x66, 0x55, 0x08, 0x07, 0x0A, 0x09, 0x0C, 0x0B, 0x0E, 0x0D, 0x10,
        0x0F, 0x12, 0x11, 0x13, 0x14, 0x15, 0x16, 0x18, 0x17, 0x19, 0x1B, 0x1A, 0x1D, 0x1C};
    EXPECT_EQ(written(m.get()), expected);
}

TEST_F(Roster, EveryClassKeepsItsFieldsThroughItsForm) {
    // The sizes are the 29 base bytes plus what the class adds: 2 for an officer, 11 for a pilot,
    // 6 for a marine and 20 for a guest's name. The other classes add nothing.
    struct Case {
        int place;
        size_t size;
    } cases[] = {{0, 31},  {1, 31},  {8, 31},   {9, 40},   {16, 40},  {17, 29}, {40, 29},
                 {60, 29}, {80, 35}, {100, 35}, {120, 49}, {160, 29}, {200, 29}};
    crew_add_guest(p, "TWENTY CHARACTERS OK", 9);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.place);
        CrewMember* m = p->roster[c.place];
        m->aux_word = 1234;
        m->spare_byte = 7;
        m->hunger = 999;
        // Given a value other than the default so that its absence from the form can be seen in
        // the copy, which still has 100.
        m->equipment_1 = 50;
        if (auto* o = dynamic_cast<Officer*>(m)) o->officer_byte = 9;
        if (auto* pilot = dynamic_cast<Pilot*>(m)) {
            pilot->sorties = 50;
            pilot->kills = 12;
            pilot->pilot_byte = 3;
        }
        if (auto* marine = dynamic_cast<Marine*>(m)) {
            marine->countdown = -1;
            marine->gear_2 = 60;
            marine->charges = 4;
            marine->supplies = 2;
        }
        const std::vector<uint8_t> bytes = written(m);
        EXPECT_EQ(bytes.size(), c.size);

        std::unique_ptr<CrewMember> copy(crew_create_for_place(c.place));
        FILE* f = std::tmpfile();
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::rewind(f);
        ASSERT_TRUE(copy->read(f));
        EXPECT_FALSE(copy->read(f));  // the stream has ended
        std::fclose(f);
        // This comparison comes after the failed second read, so it also shows that a read at the
        // end of the stream leaves the fields as they were.
        EXPECT_EQ(written(copy.get()), bytes);
        EXPECT_EQ(copy->current_location_id, m->current_location_id);
        EXPECT_EQ(copy->current_location, nullptr);  // put back by the loader
        EXPECT_EQ(copy->equipment_1, 100);           // in no form
        EXPECT_EQ(copy->hunger, 999);
    }
    EXPECT_STREQ(crew_display_name(p, 117), "TWENTY CHARACTERS OK");
    auto* guest = static_cast<Guest*>(p->roster[117]);
    // The name stands in front of the base fields. All twenty bytes are characters here, so the
    // stored name has no terminator and must be compared by length.
    EXPECT_EQ(std::memcmp(written(guest).data(), "TWENTY CHARACTERS OK", 20), 0);
}

}  // namespace
