// The crew roster, the tactical computer's menu, its personnel page and the
// medibay run through the dispatcher with scripted input.
#include <algorithm>
#include <cstring>

#include "computers/cinter_hotspot.h"
#include "logistics/logistics_screens.h"
#include "logistics/medibay.h"
#include "logistics/rank_tables.h"
#include "logistics/roster.h"
#include "logistics/tactical.h"
#include "player/crew_member.h"
#include "player/player_stock.h"
#include "tests/logistics/crew_career.h"
#include "tests/logistics/crew_screen_fixture.h"

namespace {

// Both are crew indexes as crew_member takes them. The pilot after PILOT, index 10, is the one
// killed in the tactical test, so that a seat falls free for PILOT.
constexpr int PILOT = 9, MARINE = 77;

// Item i of the class menu under the title.
int menu_row(int i) {
    // Gives the y of a click inside item i, counted from 0: item 2 is at 26 + 50 + 12 = 88. On the
    // roster the item number is the class chosen, but on the tactical page it is one less, so item
    // 1 there selects class 2.
    return 26 + 25 * i + 12;
}

TEST_F(CrewScreenTest, RosterOpensOnTheServiceRecordAndTheMenuChoosesAClass) {
    // Any class but 0 will do here; the first check expects the visit itself to have put it back
    // to 0.
    personnel_class = 5;
    // Each choice is a move onto the title at y 36, a click on the item, then a move away to 300,
    // 300. The same item is picked twice, so the second pass asks for the class already on show.
    const std::string script = move(0, 300, 300) + move(3000, 250, 36) +
                               click(4500, 250, menu_row(2)) + move(6000, 300, 300) +
                               move(7000, 250, 36) + click(8500, 250, menu_row(2)) +
                               move(10000, 300, 300) + leave(11000);
    // Kept outside the checks because one of them stores the pointer and a later one compares it.
    HotSpot* title_before = nullptr;
    run(SCREEN_ROSTER, script,
        {{2500,
          [&] {
              EXPECT_EQ(personnel_class, 0);
              EXPECT_EQ(ids(2), std::vector<int>{0});
              EXPECT_GOLDEN(golden_from_video(), "roster_class_0", 0xa6edc427u);
          }},
         {5800,
          [&] {
              EXPECT_EQ(personnel_class, 2);
              title_before = *cinter_list_head(2);
          }},
         {9800, [&] {
              // The class already shown: nothing redrawn, the same title spot.
              EXPECT_EQ(personnel_class, 2);
              EXPECT_EQ(*cinter_list_head(2), title_before);
          }}});
}

TEST_F(CrewScreenTest, RosterTwoBlocksAndTheGuestsInHalves) {
    const std::string script = move(0, 300, 300) + move(2500, 250, 36) +
                               click(4000, 250, menu_row(6)) + move(5500, 300, 300) +
                               move(7000, 250, 36) + click(8500, 250, menu_row(7)) +
                               move(10000, 300, 300) + click(11000, 88, 91) + leave(13000);
    run(SCREEN_ROSTER, script,
        {{6500,
          [&] {
              EXPECT_EQ(personnel_class, 6);
              EXPECT_TRUE(ids(3).empty());
              EXPECT_GOLDEN(golden_from_video(), "roster_class_6", 0xbd8c9a5eu);
          }},
         {10500,
          [&] {
              EXPECT_EQ(personnel_class, 7);
              // The spot's id is the first row it will bring up. It is 20 while rows from 0 show;
              // after the click roster_first_row is 20 and the id has become 0.
              EXPECT_EQ(ids(3), std::vector<int>{20});  // the next half
              EXPECT_EQ(roster_first_row, 0);
          }},
         {12500, [&] {
              EXPECT_EQ(roster_first_row, 20);
              EXPECT_EQ(ids(3), std::vector<int>{0});  // back to the first half
          }}});
}

TEST_F(CrewScreenTest, TacticalMenuAndThePersonnelPage) {
    crew_kill(crew_member(p, PILOT + 1));
    personnel_class = 6;
    show_locations = 0;
    // The pilots' table: x0 43, the assignment column from 428, 170 wide.
    const int pilot_row = 90 + 42;
    // The table ends at 43 + 555 = 598, which is also 428 + 170, the end of the assignment column.
    // The marker is clicked 5 + 8 to the right of that, at x 611, and at y 112 in the header.
    const int marker_x = 43 + 555 + 5 + 8, header_row = 90 + 14 + 8;
    // The click at 30, 450 opens the personnel page from the computer's menu. The two clicks on
    // the pilot's row come before the one on the marker, because once locations are shown no row
    // can be assigned.
    const std::string script =
        move(0, 300, 300) + click(2500, 30, 450) + move(3000, 300, 300) + move(5000, 250, 36) +
        click(6500, 250, menu_row(1)) + move(8000, 300, 300) + click(9000, 500, pilot_row + 5) +
        click(10000, 500, pilot_row + 5) + move(10500, 300, 300) +
        click(11500, marker_x, header_row) + move(12000, 300, 300) + leave(14000);
    run(SCREEN_TACTICAL, script,
        {{2000,
          [&] {
              EXPECT_EQ(ids(1), (std::vector<int>{4, 1, 2, 3}));
          }},
         {4500,
          [&] {
              EXPECT_EQ(personnel_class, 1);
              EXPECT_EQ(tactical_page, 0);
              EXPECT_TRUE(ids(3).empty());  // one page: both arrows inactive
              const std::vector<int> rows = ids(4);
              EXPECT_EQ(rows.back(), 0);  // the commander can be assigned
          }},
         {8500,
          [&] {
              EXPECT_EQ(personnel_class, 2);
              const std::vector<int> rows = ids(4);
              // The ids in list 4 are row numbers within the class. PILOT is row 0, so the dead
              // crew member, one index further on, would be row 1.
              EXPECT_EQ(std::count(rows.begin(), rows.end(), 1), 0);  // the dead pilot
              EXPECT_EQ(rows.size(), 7u);
              EXPECT_GOLDEN(golden_from_video(), "tactical_pilots", 0x9a754be9u);
          }},
         // The dead pilot's co-pilot seat is free, then the transporter.
         {9500, [&] { EXPECT_EQ(crew_duty(p, PILOT), 306); }},
         {10400, [&] { EXPECT_EQ(crew_duty(p, PILOT), 326); }},
         {13500, [&] {
              EXPECT_EQ(show_locations, 1);
              EXPECT_TRUE(ids(4).empty());  // nothing is assignable
          }}});
    EXPECT_EQ(state_previous, SCREEN_TACTICAL);
}

TEST_F(CrewScreenTest, EveryVisitStartsOnCommandKeepingTheLocations) {
    // All three values differ from what a fresh page would have, so the check can tell those that
    // are reset, the class and the page, from the one that is kept.
    personnel_class = 6;
    tactical_page = 1;
    show_locations = 1;
    run(SCREEN_TACTICAL, click(2500, 30, 450) + move(3000, 300, 300) + leave(5000),
        {{4500, [&] {
              EXPECT_EQ(personnel_class, 1);
              EXPECT_EQ(tactical_page, 0);
              EXPECT_EQ(show_locations, 1);
              EXPECT_TRUE(ids(4).empty());
          }}});
}

TEST_F(CrewScreenTest, GuestsPageInFours) {
    personnel_class = 1;
    // The page arrow stands left of the table, which starts at x 43: less 16 and 5, plus 8 to land
    // inside it, gives x 30. Item 6 of the menu is class 7, the guests.
    const std::string script = move(0, 300, 300) + click(2500, 30, 450) + move(3000, 300, 300) +
                               move(5000, 250, 36) + click(6500, 250, menu_row(6)) +
                               move(8000, 300, 300) + click(9000, 43 - 16 - 5 + 8, 100 + 42 + 28) +
                               move(9500, 300, 300) + leave(11000);
    run(SCREEN_TACTICAL, script,
        {{8500,
          [&] {
              EXPECT_EQ(personnel_class, 7);
              // The id is the step in pages: the first page offers only 1, and the second offers
              // both 1 and -1.
              EXPECT_EQ(ids(3), std::vector<int>{1});
          }},
         {10500, [&] {
              EXPECT_EQ(tactical_page, 1);
              EXPECT_EQ(ids(3), (std::vector<int>{1, -1}));
          }}});
}

TEST_F(CrewScreenTest, MedibayHealsTheSelectedPatient) {
    // Crew member 6 is the medical officer. The heal button needs him on station as well as a
    // patient and a kit.
    crew_member(p, 6)->duty = DUTY_ON_STATION;
    // The location and the duty are set separately, and the marine is given both to be listed as a
    // patient.
    crew_place_at(p, MARINE, MEDIBAY_LOCATION);
    crew_member(p, MARINE)->duty = DUTY_MEDIBAY;
    crew_member(p, MARINE)->health = 50;
    p->stock[ITEM_MEDICAL_KIT] = 4;
    // The click at 170, 450 opens the medibay, the one at 200, 105 selects the first patient, and
    // the one at 550, 160 presses heal.
    const std::string script = move(0, 300, 300) + click(2500, 170, 450) + move(3000, 300, 300) +
                               click(5000, 200, 105) + move(5500, 300, 300) +
                               click(7000, 550, 160) + move(7500, 300, 300) + leave(9000);
    run(SCREEN_TACTICAL, script,
        {{4500,
          [&] {
              ASSERT_GE(medibay_patient_count, 1);
              EXPECT_EQ(medibay_patients[0], MARINE);
              EXPECT_EQ(medibay_selection, -1);
          }},
         {6500,
          [&] {
              EXPECT_EQ(medibay_selection, 0);
              const std::vector<int> buttons = ids(4);
              EXPECT_EQ(buttons.size(), 2u);  // heal and release
              EXPECT_GOLDEN(golden_from_video(), "medibay_selected", 0x622839f2u);
          }},
         {8500, [&] {
              // One heal adds 25 to the 50 set above and uses one of the four kits. It also drops
              // the selection, which takes the buttons away.
              EXPECT_EQ(crew_member(p, MARINE)->health, 75);
              EXPECT_EQ(player_stock(p, ITEM_MEDICAL_KIT), 3);
              EXPECT_EQ(medibay_selection, -1);
              EXPECT_TRUE(ids(4).empty());
          }}});
}

TEST_F(CrewScreenTest, TheStatusLineNeedsTheMedicalOfficerInTheMedibayAsWell) {
    // On station away from the medibay: heal is offered, the line says he is
    // unavailable; in the medibay it says he is on station.
    crew_member(p, 6)->duty = DUTY_ON_STATION;
    crew_place_at(p, MARINE, MEDIBAY_LOCATION);
    crew_member(p, MARINE)->duty = DUTY_MEDIBAY;
    crew_member(p, MARINE)->health = 50;
    p->stock[ITEM_MEDICAL_KIT] = 4;
    std::vector<std::vector<uint8_t>> lines;
    // Only the officer's location changes between the two passes. No patient is selected or
    // healed, so health and kits stay the same and cannot account for a difference in the line.
    for (int location : {3, MEDIBAY_LOCATION}) {
        crew_place_at(p, 6, location);
        ASSERT_EQ(person_location(crew_member(p, 6)), location);
        EXPECT_TRUE(medibay_treatment_allowed(p, MARINE, TREAT_HEAL));
        // Checks are keyed by the running clock, which the first pass has already moved on, so a
        // bare 4500 would be wrong for the second.
        const uint32_t start = plat_ticks_ms();  // the script's times count from its loading
        run(SCREEN_TACTICAL, click(2500, 170, 450) + move(3000, 300, 300) + leave(5000),
            {{start + 4500, [&] {
                  const std::vector<uint8_t> v = screen();
                  // Cuts out the full-width strip of rows 430 to 443, 14 * 640 = 8960 bytes, which
                  // holds the status line.
                  lines.emplace_back(v.begin() + 430 * 640, v.begin() + 444 * 640);
              }}});
    }
    // Stops here if a check did not run, since the next line indexes both entries.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0], lines[1]);
}

TEST_F(CrewScreenTest, AnEmptyMedibay) {
    // Clears whoever the new career has put in the medibay; the loop includes PLACE_LAST itself.
    for (int i = 0; i <= PLACE_LAST; ++i)
        if (crew_duty(p, i) == DUTY_MEDIBAY) crew_member(p, i)->duty = DUTY_NONE;
    run(SCREEN_TACTICAL,
        move(0, 300, 300) + click(2500, 170, 450) + move(3000, 300, 300) + leave(5000),
        {{4500, [&] {
              EXPECT_EQ(medibay_patient_count, 0);
              EXPECT_TRUE(ids(3).empty());
          }}});
}

TEST_F(CrewScreenTest, ADestroyedTacticalComputerIsRedWithoutAMenu) {
    component_of_slot(p, 12)->integrity = 0;
    // The click is at the place that opens the personnel page in the other tests. Had it worked,
    // the class would be 1 and not 0.
    run(SCREEN_TACTICAL, move(0, 300, 300) + click(2500, 30, 450) + leave(4000),
        {{3500, [&] {
              EXPECT_TRUE(ids(1).empty());
              EXPECT_TRUE(cinter_state.palette_filter != nullptr);
              EXPECT_EQ(personnel_class, 0);  // the click ran nothing
          }}});
    EXPECT_EQ(state_current, SCREEN_FLIGHT);
}

TEST_F(CrewScreenTest, WithoutAPlayerNothingIsDrawn) {
    gamer = nullptr;
    // The screen functions are called directly, without the dispatcher, so state_current has to be
    // set by hand before each call: it is what they store in state_previous. The 1234 makes that
    // store visible.
    state_current = SCREEN_TACTICAL;
    state_previous = 1234;
    EXPECT_EQ(tactical_screen(), SCREEN_FLIGHT);
    EXPECT_EQ(state_previous, SCREEN_TACTICAL);
    state_current = SCREEN_ROSTER;
    EXPECT_EQ(roster_screen(), SCREEN_FLIGHT);
    EXPECT_EQ(state_previous, SCREEN_ROSTER);
}

TEST_F(CrewScreenTest, TheRunsClicksDoWhatTheOperationsDo) {
    prepare_crew_career(p);
    // The seed is set right before the second career is created, because the comparison at the end
    // needs both careers to start out alike.
    game_srand(5);
    PLAYER* expected = player_construct();
    player_new_game(expected, 0);
    prepare_crew_career(expected);

    // No checks during the run: only the state after leaving is compared, and the leave at 21000
    // comes after the last of the career clicks.
    run(SCREEN_ROSTER, "0 mouse 300 300\n" + crew_career_clicks(1500) + leave(21000), {});

    personnel_class = 2;
    // Stands for the two clicks on the pilot's row. Each duty is set before the next is asked for,
    // as the second step starts from the first: 306, then 326.
    for (int k = 0; k < 2; ++k)
        crew_member(expected, CAREER_PILOT)
            ->set_duty(tactical_next_duty(expected, CAREER_PILOT, 1));
    crew_heal(expected, CAREER_PATIENT);
    // crew_heal is paired with a separate removal of one item, to match the stock left by the heal
    // on the screen.
    player_add_items(expected, 25, -1);
    // What the dispatcher itself settles on the way in.
    std::memcpy(expected->start_region, p->start_region, sizeof p->start_region);

    std::vector<uint8_t> got(PLAYER_IMAGE_SIZE), want(PLAYER_IMAGE_SIZE);
    player_image_write(p, got.data());
    player_image_write(expected, want.data());
    EXPECT_EQ(got, want);
    // The images already cover the whole career; this loop names the crew member and the field
    // when they differ.
    for (int i = 0; i <= PLACE_LAST; ++i) {
        const CrewMember* a = crew_member(p, i);
        const CrewMember* b = crew_member(expected, i);
        EXPECT_EQ(a->duty, b->duty) << i;
        EXPECT_EQ(a->flags, b->flags) << i;
        EXPECT_EQ(a->health, b->health) << i;
        EXPECT_EQ(a->current_location_id, b->current_location_id) << i;
        EXPECT_EQ(a->destination_id, b->destination_id) << i;
    }
    // Fixed results as well, since two careers in which nothing had happened would also compare
    // equal.
    EXPECT_EQ(crew_duty(p, CAREER_PILOT), 326);
    EXPECT_EQ(crew_member(p, CAREER_PATIENT)->health, 75);
    player_delete(expected);
}

}  // namespace
