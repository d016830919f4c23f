// The flight-status sub-screen and the tactical cargo page run through the
// dispatcher with scripted input: the craft selector and the controls each
// craft offers, the portraits under the pointer, and the cargo list's pages
// with an empty holder.
#include <algorithm>

#include "computers/cinter_hotspot.h"
#include "computers/interface.h"
#include "logistics/flight_status.h"
#include "logistics/logistix_queries.h"
#include "logistics/tactlo_cargo.h"
#include "tests/logistics/tactlo_screen_fixture.h"

namespace {

using namespace tactlo_spots;

// Scripted pointer moves and clicks, stamped in milliseconds, are joined into one string and
// replayed from the tactical screen, while a map of times to lambdas reads the screen's globals
// and hotspot ids between the steps. Script and checks are therefore one timetable: a check
// belongs after the click it judges and before the next one. Craft states and stores are set on
// the player record before the run starts.
constexpr int FLIGHT_STATUS_X = 85;
// Item a of the craft selector that hangs from (15, 25).
int selector_row(int a) {
    // Rows are 23 pixels apart from 15, and the 11 aims near the middle of a row: item 0 gives 26,
    // item 4 gives 118.
    return 15 + 23 * a + 11;
}

TEST_F(TactloScreenTest, FlightStatusOffersWhatEachCraftAllows) {
    p->interceptors[1].state = CRAFT_DEPLOYED;
    p->interceptors[2].state = CRAFT_DESTROYED;
    std::string script =
        move(0, 300, 300) + click(2500, FLIGHT_STATUS_X, MENU_Y) + move(2600, 620, 470);
    const int items[4] = {1, 2, 4, 0};  // IC-2 out, IC-3 destroyed, SC-1, IC-1
    // With i = 1 the pointer reaches the selector at 6500, clicks item 2 at 7300 and leaves at
    // 7700, so the check at 8200 comes half a second after the pointer has gone. Changing the 2000
    // ms step means moving the checks too.
    for (int i = 0; i < 4; ++i) {
        const int t = 4500 + 2000 * i;
        script += move(t, 100, 25) + click(t + 800, 100, selector_row(items[i])) +
                  move(t + 1200, 620, 470);
    }
    // Two pilot rows 17 pixels apart, then a spot off the list, which must bring portrait_shown
    // back to -1.
    script += move(13000, 480, 107) + move(13500, 480, 124) + move(14000, 620, 470) + leave(14500);
    run(SCREEN_TACTICAL, script,
        {{4000,
          [&] {
              EXPECT_EQ(flight_status_item, 0);
              EXPECT_EQ(holder_kind, KIND_INTERCEPTOR);
              // The selector, then the engineers' two arrows, auto arm, the two
              // seat buttons and the assignment arrow, newest first.
              EXPECT_EQ(ids(2), (std::vector<int>{1, -1, -1, 1, -1, 1, 0}));
              EXPECT_EQ(ids(3).size(), 9u) << "eight pilot rows and the leave spot";
          }},
         {6200,
          [&] {
              EXPECT_EQ(flight_status_item, 1);
              EXPECT_EQ(ids(2), std::vector<int>{0}) << "out on a mission: no steppers";
              EXPECT_EQ(ids(3).size(), 9u);
          }},
         {8200,
          [&] {
              EXPECT_EQ(flight_status_item, 2);
              EXPECT_EQ(ids(2), std::vector<int>{0}) << "destroyed";
              EXPECT_EQ(ids(3).size(), 9u) << "the pilots list stays";
          }},
         {10200,
          [&] {
              EXPECT_EQ(flight_status_item, 4);
              EXPECT_EQ(holder_kind, KIND_SHUTTLE);
              EXPECT_EQ(ids(2), (std::vector<int>{1, 0})) << "the assignment only";
              EXPECT_TRUE(ids(3).empty());
          }},
         {12200, [&] { EXPECT_EQ(flight_status_item, 0); }},
         {13400, [&] { EXPECT_EQ(portrait_shown, 0); }},
         {13900, [&] { EXPECT_EQ(portrait_shown, 1); }},
         {14400, [&] { EXPECT_EQ(portrait_shown, -1); }}});
}

TEST_F(TactloScreenTest, TheTransportersCargoPages) {
    // The store has to be emptied before the run, since the check at 6900 expects a holder without
    // cargo.
    for (int16_t& n : p->transporter_store) n = 0;
    const int down = 110 + 8, up = 94 + 8;
    const std::string script =
        move(0, 300, 300) + click(2500, LOGISTICS_X, MENU_Y) + move(2600, 620, 470) +
        click(4000, ROOT[0], BAR_ROW) + click(5500, 275, BAR_ROW) + move(5700, 620, 470) +
        click(6500, 227, 399) + move(6700, 620, 470) + click(7000, 383, down) +
        move(7200, 620, 470) + click(7500, 383, down) + move(7700, 620, 470) +
        click(8000, 383, up) + move(8200, 620, 470) + leave(8500);
    run(SCREEN_TACTICAL, script,
        {{6400,
          [&] {
              EXPECT_EQ(holder_kind, KIND_TRANSPORTER);
              EXPECT_EQ(tactlo_cargo_top, 0);
              // Entries 0 to 41 scroll 16 at a time, so the tops run 0, 16, 32, and the page from
              // 32 has only ten entries left.
              EXPECT_EQ(tactlo_cargo_last, 41);
              const std::vector<int> spots = ids(3);
              EXPECT_EQ(std::count(spots.begin(), spots.end(), 9), 2) << "kits in stock: arrows";
              EXPECT_EQ(std::count(spots.begin(), spots.end(), 1), 0) << "a grey row: none";
          }},
         {6900, [&] { EXPECT_FALSE(tactlo_holder_has_cargo()); }},
         {7400, [&] { EXPECT_EQ(tactlo_cargo_top, 16); }},
         {7900,
          [&] {
              EXPECT_EQ(tactlo_cargo_top, 32);
              const std::vector<int> spots = ids(3);
              EXPECT_EQ(std::count(spots.begin(), spots.end(), 16), 0) << "no page below";
          }},
         {8400, [&] { EXPECT_EQ(tactlo_cargo_top, 16); }}});
}

}  // namespace
