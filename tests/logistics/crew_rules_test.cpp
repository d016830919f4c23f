// The crew computers' rules without a screen: the next duty of a click on an
// assignment, the rank tables' cells, the service record's values and crew
// statistics, and the medibay's patients and treatments.
#include <cstring>
#include <functional>
#include <vector>

#include "core/global.h"
#include "logistics/medibay.h"
#include "logistics/rank_tables.h"
#include "logistics/service_record.h"
#include "logistics/tactical.h"
#include "player/crew_classes.h"
#include "player/idx_tables.h"
#include "player/player_stock.h"
#include "player/ship_power.h"
#include "tests/logistics/crew_career.h"

namespace {

// Runs the crew computers' rules on a fresh career and compares the results with tables of
// expected duties, cell texts, counts and treatments. The fixture builds the player, and tests
// then change its fields directly before asking a rule for its answer. The duty rules also read
// the global personnel_class, which has to be set before tactical_next_duty is called and keeps
// its value afterwards. Tables whose rows change the career rebuild it with TearDown and SetUp for
// each row, so that one row's damage does not reach the next.
constexpr int16_t NONE = DUTY_NONE;
// Each is the first index of its group, so PILOT + 1 is the second pilot and also row 1 of the
// pilots' tables.
constexpr int PILOT = 9, MARINE = 77, ENGINEER = 37, GUEST = 117;

class CrewRulesTest : public CrewCareerTest {
   protected:
    void SetUp() override {
        // The base set-up comes first because it creates the player that m() looks persons up in.
        CrewCareerTest::SetUp();
        // Every pilot on station, every seat free.
        for (int i = PILOT; i < PILOT + 8; ++i) m(i)->duty = DUTY_ON_STATION;
    }
    // The duties a person visits from `start` over `steps` clicks.
    std::vector<int> walk(int index, int group_class, int16_t start, int steps) {
        // This global selects the set of duties offered. It stays set after the walk, so a direct
        // call later in the same test uses it too.
        personnel_class = group_class;
        m(index)->duty = start;
        std::vector<int> out;
        for (int k = 0; k < steps; ++k) {
            // The result is written back so that the next click continues from it. The start
            // itself is not recorded: from 301 a free pilot's list begins with 302.
            m(index)->duty = tactical_next_duty(p, index, 1);
            out.push_back(m(index)->duty);
        }
        return out;
    }
};

// Codes are tried in rising order, then "none", then 301 again; a duty that is taken, full or
// unavailable is skipped.
TEST_F(CrewRulesTest, NextDutyWalksTheAllowedDutiesInCodeOrder) {
    struct Case {
        const char* what;
        int index, cls;
        std::function<void(CrewRulesTest*)> setup;
        std::vector<int> expected;
    };
    const std::vector<Case> cases = {
        {"a pilot, everything free",
         PILOT,
         2,
         nullptr,
         {302, 303, 304, 305, 306, 307, 308, 309, 326, 327, 328, 329, 330, 333, NONE, 301}},
        {"seats taken, an interceptor out, the transporter destroyed, shuttles out or full",
         PILOT,
         2,
         [](CrewRulesTest* t) {
             // Codes 302 to 305 are the pilot seats of interceptors 1 to 4 and 306 to 309 their
             // co-pilot seats, so this removes 303 alone.
             t->m(PILOT + 1)->duty = 303;  // pilot seat of interceptor 2
             t->m(PILOT + 2)->duty = 306;  // co-pilot seat of interceptor 1
             // The array counts from 0: entry 3 is interceptor 4, and both its seats, 305 and 309,
             // drop out.
             t->p->interceptors[3].state = 10;
             // With slot 6 at zero integrity 326 is no longer offered.
             t->destroy_slot(6);
             // Shuttles 1 to 3 are duties 327 to 329. The two states and the full load below each
             // remove one of them, which leaves 330.
             t->p->shuttles[0].state = 3;
             t->p->shuttles[1].state = 10;
             for (int i = 0; i < 20; ++i) t->m(117 + i)->duty = 329;  // shuttle 3 full
         },
         {302, 304, 307, 308, 330, 333, NONE, 301}},
        {"the transporter holding ten",
         PILOT,
         2,
         [](CrewRulesTest* t) {
             // Ten persons are enough to fill 326, although the transporter itself is intact here.
             for (int i = 0; i < 10; ++i) t->m(MARINE + i)->duty = 326;
         },
         {302, 303, 304, 305, 306, 307, 308, 309, 327, 328, 329, 330, 333, NONE}},
        {"a marine not ready",
         MARINE + 20,
         6,
         [](CrewRulesTest* t) { t->m(MARINE + 20)->flags = CREW_ACTIVE; },
         {331, 333, 340, NONE, 301}},
        {"a ready marine",
         MARINE + 20,
         6,
         [](CrewRulesTest* t) { t->m(MARINE + 20)->flags = CREW_ACTIVE | CREW_READY; },
         {326, 327, 328, 329, 330, 331, 333, NONE, 301}},
        {"a flight engineer while fewer than two ready an interceptor",
         ENGINEER,
         4,
         [](CrewRulesTest* t) {
             // Two engineers complete a duty: 315 disappears for the third while 314, 316 and 317
             // stay open.
             t->m(ENGINEER + 1)->duty = 315;
             t->m(ENGINEER + 2)->duty = 315;  // interceptor 2 has its two
         },
         {314, 316, 317, 326, 327, 328, 329, 330, 333, NONE, 301}},
        {"a guest", GUEST, 7, nullptr, {326, 327, 328, 329, 330, 333, 334, NONE, 301}},
        {"a prisoner", 157, 8, nullptr, {326, 327, 328, 329, 330, 333, 334, NONE, 301}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Seats, states and destroyed slots from the previous row would otherwise stay in force.
        // The test framework's own SetUp and TearDown still pair up around the whole loop.
        TearDown();
        SetUp();
        // A row with nullptr holds an empty function, and calling that would throw.
        if (c.setup) c.setup(this);
        const int16_t start = c.cls == 2 ? DUTY_ON_STATION : NONE;
        std::vector<int> expected = c.expected;
        // Walks from "none" meet 301 first, so it is put in front here instead of in each row. The
        // marine who is not ready then expects 301, 331, 333, 340, "none", 301: six steps that go
        // once round.
        if (start == NONE) expected.insert(expected.begin(), 301);
        EXPECT_EQ(walk(c.index, c.cls, start, int(expected.size())), expected);
    }
}

TEST_F(CrewRulesTest, LockedDutiesComeBackUnchanged) {
    personnel_class = 2;
    p->interceptors[1].state = 10;  // launched
    p->shuttles[2].state = 3;       // destroyed
    // 303 and 307 are the two seats of the launched interceptor 2 and 329 is the destroyed shuttle
    // 3. The other codes are locked without any preparation.
    for (int16_t d : {303, 307, 329, 310, 313, 332, 335, 336, 339, 343}) {
        m(PILOT)->duty = d;
        // The result is not stored, so the backward call below starts from the same duty.
        EXPECT_EQ(tactical_next_duty(p, PILOT, 1), d) << d;
        EXPECT_EQ(tactical_next_duty(p, PILOT, -1), d) << d;
    }
    m(PILOT)->duty = 302;                             // interceptor 1 is available: not locked
    EXPECT_EQ(tactical_next_duty(p, PILOT, 1), 304);  // interceptor 2 is out
}

TEST_F(CrewRulesTest, UnderEvacuateOnlyTheWaysOffTheShipAndEveryTestMarksAnEvacuee) {
    p->ship_condition = CONDITION_EVACUATE;
    EXPECT_EQ(walk(PILOT, 2, DUTY_ON_STATION, 11),
              (std::vector<int>{302, 303, 304, 305, 306, 307, 308, 309, 326, 327, 328}));
    // The flag is a side effect of asking for the next duty; nothing in the test sets it.
    EXPECT_TRUE(m(PILOT)->flags & CREW_EVACUEE);
    // A marine without the ready flag still reaches the transporter; no
    // searching, no medibay.
    set(MARINE, CREW_ACTIVE, NONE);
    // From "none" the first answer is 326 and not 301, and after 330 the walk returns to "none":
    // 331, 333 and 340 are not offered in this condition.
    EXPECT_EQ(walk(MARINE, 6, NONE, 6), (std::vector<int>{326, 327, 328, 329, 330, NONE}));
    // From 330 the guest skips 333, which is offered in normal conditions, and reaches 334.
    EXPECT_EQ(walk(GUEST, 7, 330, 2), (std::vector<int>{334, NONE}));
    // Even "none" as the first value tested marks the person.
    set(GUEST + 1, CREW_ACTIVE, 348);
    personnel_class = 7;
    // 348 is the top of the range, so "none" is the first candidate and the mark cannot come from
    // an earlier one.
    EXPECT_EQ(tactical_next_duty(p, GUEST + 1, 1), NONE);
    EXPECT_TRUE(m(GUEST + 1)->flags & CREW_EVACUEE);
}

// Guards against a search that finds no allowed duty and runs on: such a fault would hang the test
// here. Acceptable answers are "none", the unchanged start, or a code from 301 to 348.
TEST_F(CrewRulesTest, BothDirectionsEndForEveryStartingCode) {
    for (int cls = 1; cls <= 8; ++cls)
        for (int evacuate = 0; evacuate < 2; ++evacuate) {
            p->ship_condition = evacuate ? CONDITION_EVACUATE : CONDITION_GREEN;
            personnel_class = cls;
            for (int d = 0; d <= 401; ++d) {
                // Starts 0 to 400 include codes outside the duty range; the extra value 401 stands
                // for "none".
                const int16_t start = d == 401 ? NONE : int16_t(d);
                for (int dir : {1, -1}) {
                    m(PILOT)->duty = start;
                    const int16_t next = tactical_next_duty(p, PILOT, dir);
                    EXPECT_TRUE(next == NONE || next == start || (next >= 301 && next <= 348))
                        << cls << " " << d << " " << dir;
                }
            }
        }
    // Backward from none starts at the top of the range.
    personnel_class = 2;
    // The loops above end with class 8 and the evacuate condition, so both are set back before
    // exact answers are expected.
    p->ship_condition = CONDITION_GREEN;
    m(PILOT)->duty = NONE;
    // Codes 348 down to 334 are not open to a pilot here, so the first hit from above is 333.
    EXPECT_EQ(tactical_next_duty(p, PILOT, -1), 333);
    m(PILOT)->duty = 301;
    // "None" lies between the two ends of the range, so stepping back from 301 reaches it before
    // any high code.
    EXPECT_EQ(tactical_next_duty(p, PILOT, -1), NONE);
}

TEST(ShipLocationNameTest, NamesTheSixtyLocationsAndNothingElse) {
    EXPECT_STREQ(ship_location_name(0), "STARBASTION");
    EXPECT_STREQ(ship_location_name(2), "DECK1 FORE CORRIDOR");
    EXPECT_STREQ(ship_location_name(17), "MEDIBAY");
    EXPECT_STREQ(ship_location_name(47), "INTERCEPTOR 1");
    EXPECT_STREQ(ship_location_name(59), "PLANET");
    // Both neighbours of the valid range 0 to 59 must give a text, since -1 is a value a person's
    // location can hold.
    EXPECT_STREQ(ship_location_name(-1), "N/A");
    EXPECT_STREQ(ship_location_name(60), "N/A");
}

TEST(RankTableTest, TablesCentreOnTheScreenAndPagesFillTheirClasses) {
    for (int c = 1; c < PERSONNEL_CLASSES; ++c) {
        const RankTableLayout& t = tactical_layouts[c];
        // The centre is x 320, so a left edge of 43 means half a width of 277, and 103 means 217.
        const int x0 = 320 - rank_table_width(t) / 2;
        EXPECT_EQ(x0, c == 1 || c == 2 || c == 7 ? 43 : 103) << c;
        // A remainder would leave the last block partly filled.
        EXPECT_EQ(t.persons % t.rows_per_block, 0) << c;
        // Both tables take their row count from their own layout, so each must match the class's
        // run of persons or rows would be missing or belong to another class.
        EXPECT_EQ(t.persons, class_runs[c].count) << c;
        EXPECT_EQ(roster_layouts[c].persons, class_runs[c].count) << c;
    }
    EXPECT_EQ(roster_rows_shown(roster_layouts[1]), 9);
    EXPECT_EQ(roster_rows_shown(roster_layouts[6]), 40);
    EXPECT_EQ(roster_rows_shown(roster_layouts[7]), 20);  // guests come in halves
    char out[16];
    // The kind decides whether a percent sign is added, as "3" shows with and without one. Dashes
    // become N/A before that, so no "--%" can appear.
    const struct {
        int8_t kind;
        const char* text;
        const char* shown;
    } cells[] = {{RANK_LIFE, "75", "75%"}, {RANK_BOMBING, "3", "3%"},  {RANK_MISSIONS, "3", "3"},
                 {RANK_LIFE, "--", "N/A"}, {RANK_STATUS, "--", "N/A"}, {RANK_NUMBER, "4.", "4."}};
    for (const auto& c : cells) {
        rank_cell_display(c.kind, c.text, out, sizeof out);
        EXPECT_STREQ(out, c.shown) << c.text;
    }
}

TEST_F(CrewRulesTest, TacticalRowCells) {
    RankRow row;
    // The commander is alive and still gets dashes in cells 2 and 3, so dashes alone do not mean a
    // dead person.
    tactical_row_cells(p, 1, 0, 0, &row);  // the commander
    EXPECT_TRUE(row.alive);
    EXPECT_STREQ(row.cells[2].text, "--");
    EXPECT_STREQ(row.cells[3].text, "--");
    EXPECT_EQ(row.cells[2].colour, RANK_NO_COLOUR);
    EXPECT_EQ(row.cells[0].colour, 8);

    crew_kill(m(PILOT + 1));
    tactical_row_cells(p, 2, 1, 0, &row);
    EXPECT_FALSE(row.alive);
    // A dead pilot keeps the name in cell 0 while the next three cells turn to dashes.
    EXPECT_STREQ(row.cells[0].text, "NIGHTWING");
    for (int k = 1; k <= 3; ++k) EXPECT_STREQ(row.cells[k].text, "--");
    EXPECT_EQ(row.cells[1].colour, crew_flags_colour(p, PILOT + 1));

    set(GUEST + 2, CREW_VACANT, NONE);
    tactical_row_cells(p, 7, 2, 0, &row);
    // A vacant place is treated like a dead person here: the row is not alive.
    EXPECT_FALSE(row.alive);

    set(MARINE + 3, CREW_ACTIVE, NONE, 10);  // off duty in TROOP QTRS 1
    // Health and fatigue differ so that swapped cells would be noticed.
    m(MARINE + 3)->health = 80;
    m(MARINE + 3)->fatigue = 12;
    tactical_row_cells(p, 6, 3, 0, &row);
    // Rows are numbered from 1, so row 3 shows "4.".
    EXPECT_STREQ(row.cells[0].text, "4.");
    EXPECT_STREQ(row.cells[1].text, "80");
    EXPECT_STREQ(row.cells[2].text, "12");
    EXPECT_STREQ(row.cells[5].text, "OFF DUTY");
    EXPECT_EQ(row.cells[5].colour, 250);
    // The last argument switches cell 5 between two texts for the same person: 0 gave the duty, 1
    // gives the place, each with its own colour.
    tactical_row_cells(p, 6, 3, 1, &row);
    EXPECT_STREQ(row.cells[5].text, "TROOP QTRS 1");
    EXPECT_EQ(row.cells[5].colour, 252);
    set(MARINE + 3, CREW_ACTIVE, NONE, -1);  // nowhere: the duty text
    tactical_row_cells(p, 6, 3, 0, &row);
    EXPECT_STREQ(row.cells[5].text, crew_duty_text(p, MARINE + 3));
}

TEST_F(CrewRulesTest, RosterRowCells) {
    RankRow row;
    roster_row_cells(p, 1, 3, &row);
    // The name of officer row 3 comes from the item table, record 344, and not from the person.
    EXPECT_STREQ(row.cells[0].text, item_name(item_record(344)));
    EXPECT_EQ(row.cells[1].colour, crew_flags_colour(p, 3));
    EXPECT_EQ(row.cells[2].colour, RANK_NO_COLOUR);  // keeps the name's colour
    roster_row_cells(p, 1, 0, &row);
    EXPECT_STREQ(row.cells[3].text, "--");
    EXPECT_STREQ(row.cells[4].text, "--");

    // The skill and the kills belong to Pilot, not to CrewMember. The cast is unchecked, so the
    // index must be a pilot's.
    auto* pilot = static_cast<Pilot*>(m(PILOT));
    pilot->skill_1 = 61;
    pilot->kills = 4;
    roster_row_cells(p, 2, 0, &row);
    EXPECT_STREQ(row.cells[0].text, "SCORPION");
    EXPECT_STREQ(row.cells[4].text, "61");
    EXPECT_STREQ(row.cells[7].text, "4");
    EXPECT_STREQ(row.cells[8].text, crew_status_text(p, PILOT));

    set(17 + 19, CREW_VACANT, NONE);
    // Row 19 of class 3 is person 17 + 19 = 36, shown as "20.".
    roster_row_cells(p, 3, 19, &row);
    EXPECT_STREQ(row.cells[0].text, "20.");
    EXPECT_STREQ(row.cells[1].text, "--");
    // The status cell is still filled for a vacant place, although cell 1 has dashes.
    EXPECT_STREQ(row.cells[4].text, crew_status_text(p, 36));
}

TEST_F(CrewRulesTest, ServiceRecordValues) {
    char v[64];
    // Returns a copy, because the next call overwrites the shared buffer.
    auto value = [&](int i) {
        service_statistics_value(p, i, v, sizeof v);
        return std::string(v);
    };
    p->command_craft_kind = 0;
    // Kind 0 leaves the holdings line blank even though the holdings could be summed.
    EXPECT_EQ(value(11), "");
    p->command_craft_kind = 1;
    EXPECT_EQ(value(11), std::to_string(player_holdings_value(p)));
    // Values near both ends of 32 bits check that the sign and ten digits survive.
    p->identity = -2000000000;
    p->finances = 2147483647;
    EXPECT_EQ(value(3), "-2000000000");
    EXPECT_EQ(value(9), "2147483647");
    p->game_mode = 21;
    EXPECT_EQ(value(7), "ZIRORA DARIDUZ");
    p->game_mode = 7;
    // A mode without a name gives an empty text, as does the species below.
    EXPECT_EQ(value(7), "");
    p->species = 3;
    EXPECT_EQ(value(1), "");
    EXPECT_EQ(value(16), game_datetime_string(136380));

    // The career status is looked at before the place: one killed in action shows dashes despite
    // being docked at MARS. For an active career the docked place comes before the region.
    struct Flight {
        int16_t status;
        const char* docked;
        const char* region;
        const char* shown;
    };
    const Flight flights[] = {
        {CAREER_ACTIVE, "MARS", "EARTHZ", "DOCKED AT MARS"},
        {CAREER_ACTIVE, "", "EARTHZ", "IN EARTHZ REGION"},
        {CAREER_COURT_MARSHALLED, "", "", ""},
        {CAREER_KILLED_IN_ACTION, "MARS", "EARTHZ", "- - - - -"},
        {CAREER_RETIRED, "", "", "- - - - -"},
        {CAREER_MISSING_IN_ACTION, "MARS", "", "UNKNOWN"},
        {CAREER_INCARCERATED, "", "EARTHZ", "- - - - -"},
    };
    for (const Flight& f : flights) {
        p->career_status = f.status;
        player_set_text(p->docked_place, f.docked);
        player_set_text(p->start_region, f.region);
        EXPECT_EQ(value(15), f.shown) << f.status;
    }
}

TEST_F(CrewRulesTest, CrewStatisticsCountActivePersonsAndLeaveTheItemNamesAlone) {
    int32_t before[SERVICE_CREW_GROUPS];
    // Counts are compared before and after, so the test does not depend on how many persons a new
    // career starts with.
    service_crew_counts(p, before);
    crew_kill(m(PILOT + 2));
    set(MARINE, CREW_VACANT, NONE);
    int32_t after[SERVICE_CREW_GROUPS];
    service_crew_counts(p, after);
    // Groups count from 0 while classes count from 1: pilots are class 2 but group 1, marines
    // class 6 but group 5. A death and a vacancy each take one off.
    EXPECT_EQ(after[1], before[1] - 1);
    EXPECT_EQ(after[5], before[5] - 1);
    EXPECT_EQ(after[1], crew_count_pilots(p));

    const uint8_t* items = item_record(0);
    // The item table is copied before any label is made, so a label built by editing an item's
    // name in place would show in the comparison at the end.
    const std::vector<uint8_t> copy(items, items + ITEM_KINDS * 57);
    char label[48];
    service_crew_label(0, label, sizeof label);
    EXPECT_STREQ(label, "COMMAND PERSONNEL");
    service_crew_label(1, label, sizeof label);
    EXPECT_STREQ(label, "PILOTS");
    EXPECT_TRUE(std::equal(copy.begin(), copy.end(), item_record(0)));
}

TEST_F(CrewRulesTest, MedibayPatientList) {
    // This 17 is a person's index. The 17 given as the last argument of set() below is a location,
    // the medibay, and the two are unrelated.
    const int SYSTEM_ENGINEER = 17;
    // Clears the duties left by the set-up, so the patients found come from the lines below.
    for (int i = 0; i <= PLACE_LAST; ++i) m(i)->duty = NONE;
    crew_kill(m(PILOT + 3));                                  // dead pilot outside the medibay
    set(SYSTEM_ENGINEER, CREW_DEAD, DUTY_MEDIBAY, 17);        // dead engineer: flags exactly 4
    set(SYSTEM_ENGINEER + 1, CREW_VACANT, DUTY_MEDIBAY, 17);  // vacant: never
    set(MARINE, CREW_ACTIVE, DUTY_MEDIBAY, 17);
    set(MARINE + 1, CREW_ACTIVE, DUTY_MEDIBAY, 16);  // on the way
    set(200, CREW_ACTIVE, DUTY_MEDIBAY, 17);         // an intruder
    set(2, CREW_ACTIVE | CREW_SUSPENDED, NONE, 15);
    // The search is given no length, so the array has room for the whole roster. Entries from the
    // returned count on are not set.
    int16_t list[ROSTER_PLACES];
    const int16_t n = medibay_find_patients(p, list);
    // Patients come in index order. The dead pilot and the suspended officer are listed without
    // being in the medibay, while a living marine has to have arrived: location 16 is not enough.
    EXPECT_EQ(std::vector<int16_t>(list, list + n),
              (std::vector<int16_t>{2, PILOT + 3, MARINE, 200}));
    EXPECT_EQ(crew_group_of(200), 7);
    // The last group begins at 157, so person 200 is number 43 in it.
    EXPECT_EQ(crew_index_in_group(200), 43);
    EXPECT_EQ(crew_group_of(PILOT + 3), 1);
    EXPECT_EQ(crew_index_in_group(MARINE + 5), 5);
}

// Each row takes away one condition and shows which treatments fall with it. Healing needs a kit,
// health below 100 and the officer; a cure needs an infection, an antidote and the officer; a
// living patient can be released without any of these.
TEST_F(CrewRulesTest, MedibayTreatments) {
    struct Case {
        const char* what;
        std::function<void(CrewRulesTest*)> setup;
        int index;
        bool heal, clone, release, cure;
    };
    const auto patient = [](uint16_t flags) {
        // The flags are captured by value because the returned function runs after patient() has
        // ended.
        return [flags](CrewRulesTest* t) {
            t->set(MARINE, flags, DUTY_MEDIBAY, 17);
            t->m(MARINE)->health = 40;
        };
    };
    const std::vector<Case> cases = {
        {"an injured patient, the officer on station", patient(CREW_ACTIVE), MARINE, 1, 0, 1, 0},
        {"an infected one", patient(CREW_ACTIVE | CREW_INFECTED), MARINE, 1, 0, 1, 1},
        {"the officer away",
         [&](CrewRulesTest* t) {
             // Starts from the infected patient who could have both treatments, so the officer's
             // absence alone explains the two refusals.
             patient(CREW_ACTIVE | CREW_INFECTED)(t);
             t->m(6)->duty = NONE;
         },
         MARINE, 0, 0, 1, 0},
        {"no kits, no antidotes",
         [&](CrewRulesTest* t) {
             patient(CREW_ACTIVE | CREW_INFECTED)(t);
             t->p->stock[25] = 0;
             t->p->stock[38] = 0;
         },
         MARINE, 0, 0, 1, 0},
        {"at full health",
         [&](CrewRulesTest* t) {
             patient(CREW_ACTIVE)(t);
             t->m(MARINE)->health = 100;
         },
         MARINE, 0, 0, 1, 0},
        {"a dead patient on the medibay duty", patient(CREW_DEAD | CREW_INFECTED), MARINE, 0, 0, 0,
         0},
        {"the medical officer himself, not on station",
         [](CrewRulesTest* t) {
             // On the medibay duty he is not on station, yet his own healing is still allowed.
             t->set(6, CREW_ACTIVE, DUTY_MEDIBAY, 17);
             t->m(6)->health = 50;
         },
         6, 1, 0, 1, 0},
        {"a dead pilot", [](CrewRulesTest* t) { crew_kill(t->m(PILOT)); }, PILOT, 0, 1, 0, 0},
        {"a dead pilot, slot 23 destroyed",
         [](CrewRulesTest* t) {
             crew_kill(t->m(PILOT));
             // Slot 23 stops cloning even with the officer on station.
             t->destroy_slot(23);
         },
         PILOT, 0, 0, 0, 0},
        {"a dead pilot, slot 3 destroyed, the officer on station",
         [](CrewRulesTest* t) {
             crew_kill(t->m(PILOT));
             // With slot 3 destroyed the officer on station is enough to clone; the next row sends
             // him away and cloning stops.
             t->destroy_slot(3);
         },
         PILOT, 0, 1, 0, 0},
        {"a dead pilot, slot 3 destroyed, the officer away",
         [](CrewRulesTest* t) {
             crew_kill(t->m(PILOT));
             t->destroy_slot(3);
             t->m(6)->duty = NONE;
         },
         PILOT, 0, 0, 0, 0},
        {"a cloning officer",
         [](CrewRulesTest* t) {
             crew_kill(t->m(2));
             // Once cloning has begun, the same dead officer cannot be cloned a second time.
             t->m(2)->signal(2);
         },
         2, 0, 0, 0, 0},
        {"a dead marine", [](CrewRulesTest* t) { t->set(MARINE, CREW_DEAD, NONE, 17); }, MARINE, 0,
         0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        // The officer and the supplies are put in place before the row's setup, which then removes
        // what it tests. The other order would undo those rows.
        m(6)->duty = DUTY_ON_STATION;
        p->stock[25] = 3;
        p->stock[38] = 2;
        c.setup(this);
        EXPECT_EQ(medibay_treatment_allowed(p, c.index, TREAT_HEAL), c.heal);
        EXPECT_EQ(medibay_treatment_allowed(p, c.index, TREAT_CLONE), c.clone);
        EXPECT_EQ(medibay_treatment_allowed(p, c.index, TREAT_RELEASE), c.release);
        EXPECT_EQ(medibay_treatment_allowed(p, c.index, TREAT_CURE), c.cure);
    }
}

TEST_F(CrewRulesTest, MedibayTreatmentEffects) {
    m(6)->duty = DUTY_ON_STATION;
    p->stock[25] = 3;
    p->stock[38] = 2;
    set(MARINE, CREW_ACTIVE | CREW_INFECTED, DUTY_MEDIBAY, 17);
    m(MARINE)->health = 90;
    EXPECT_TRUE(medibay_treat(p, MARINE, TREAT_HEAL));
    // Healing from 90 ends at 100 and costs one kit.
    EXPECT_EQ(m(MARINE)->health, 100);
    EXPECT_EQ(player_stock(p, 25), 2);
    EXPECT_FALSE(medibay_treat(p, MARINE, TREAT_HEAL));  // no longer allowed: nothing used
    EXPECT_EQ(player_stock(p, 25), 2);
    // Full health does not stop a cure, which uses stock 38 and leaves the kits alone.
    EXPECT_TRUE(medibay_treat(p, MARINE, TREAT_CURE));
    EXPECT_FALSE(m(MARINE)->flags & CREW_INFECTED);
    EXPECT_EQ(player_stock(p, 38), 1);
    EXPECT_TRUE(medibay_treat(p, MARINE, TREAT_RELEASE));
    EXPECT_EQ(m(MARINE)->duty, NONE);
}

TEST_F(CrewRulesTest, CloningTakesPowerOrWaitsForIt) {
    // The requirement is read from the power table. If it were 0, the powered and unpowered rows
    // below would be the same case.
    const int16_t required = power_required(power_record(POWER_CLONING_BAY));
    ASSERT_GT(required, 0);
    struct Case {
        const char* what;
        int16_t allocation;
        bool starve;
        uint16_t flags;
        int16_t allocation_after;
    };
    const Case cases[] = {
        {"allocated", required, false, CREW_DEAD | CREW_CLONING, required},
        {"unpowered and short", 0, true, CREW_DEAD | CREW_SUSPENDED, 0},
        {"unpowered with room", 0, false, CREW_DEAD | CREW_CLONING, required},
        {"a damaged negative allocation with room", -5, false, CREW_DEAD | CREW_CLONING, required},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        crew_kill(m(PILOT));
        p->power_allocation[POWER_CLONING_BAY] = c.allocation;
        // With both reactors at zero the free power falls below the requirement; the check that
        // follows confirms this before the result is judged.
        if (c.starve) p->solar_reactor_rating = p->nuclear_reactor_rating = 0;
        if (c.starve) {
            ASSERT_LT(power_available(p), required);
        }
        // The treatment succeeds even without power: the person is then suspended instead of
        // cloning.
        ASSERT_TRUE(medibay_treat(p, PILOT, TREAT_CLONE));
        EXPECT_EQ(m(PILOT)->flags, c.flags);
        // The allocation is set to the requirement and not added to: from -5 it ends at the full
        // amount, not five short. When power is lacking it stays at 0.
        EXPECT_EQ(p->power_allocation[POWER_CLONING_BAY], c.allocation_after);
    }
}

}  // namespace
