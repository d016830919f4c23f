// The tactical logistics screen run through the dispatcher with scripted
// input: the menu bar, the capital ship's loading pages with the item
// display, a held button on a stock row, and a shuttle's crew page.
#include <algorithm>

#include "computers/cinter_hotspot.h"
#include "computers/interface.h"
#include "logistics/logistix_queries.h"
#include "logistics/tactical.h"
#include "logistics/tactlo_bar.h"
#include "logistics/tactlo_crew.h"
#include "logistics/tactlo_loading.h"
#include "player/crew_member.h"
#include "tests/logistics/tactlo_screen_fixture.h"

namespace {

using namespace tactlo_spots;

// The probe times lie between script events, so each one sees a settled screen: the check at 9000
// falls after the pointer reaches row 0 at 8000 and before it leaves at 9500. Moving an event
// across a probe changes what that probe sees.
TEST_F(TactloScreenTest, RootBarAndTheShipsLoadingPagesWithTheItemDisplay) {
    p->weapon_mounts[3] = TACTLO_EMPTY;
    // The pointer is parked at (620, 470) after the hover, so the later return to row 0 has to
    // show the item again rather than find it still showing.
    const std::string script =
        move(0, 300, 300) + click(2500, LOGISTICS_X, MENU_Y) + move(2600, 620, 470) +
        click(5000, ROOT[1], BAR_ROW) + click(6500, SHIP_WEAPONS, BAR_ROW) +
        move(8000, LIST_X, stock_row(0)) + move(9500, 620, 470) +
        move(10500, LIST_X, stock_row(0)) + click(11500, SHIP_MINES, BAR_ROW) +
        move(12500, LIST_X, stock_row(1)) + click(13500, SHIP_WEAPONS, BAR_ROW) +
        move(14500, LIST_X, stock_row(0)) + click(15500, SHIP_BACK, BAR_ROW) + leave(17000);
    run(SCREEN_TACTICAL, script,
        {{4500,
          [&] {
              EXPECT_EQ(tactlo_bar_row, 0);
              EXPECT_EQ(ids(2), (std::vector<int>{3, 2, 1, 0, 1}));
              EXPECT_GOLDEN(golden_from_video(), "tactlo_root", 0x81fc0a61u);
          }},
         {6000,
          [&] {
              EXPECT_EQ(tactlo_bar_row, 2);
              EXPECT_EQ(holder_kind, KIND_SHIP);
              EXPECT_EQ(ids(2), (std::vector<int>{1, 2, 0, -1}));
          }},
         {9000,
          [&] {
              EXPECT_EQ(holder_index, 0);
              EXPECT_EQ(ids(4).size(), 20u);
              EXPECT_EQ(tactlo_shown_item, 257);
              EXPECT_GOLDEN(golden_from_video(), "tactlo_ship_weapons", 0xdd086a70u);
          }},
         {10000, [&] { EXPECT_EQ(tactlo_shown_item, -1); }},  // off every spot
         {11000, [&] { EXPECT_EQ(tactlo_shown_item, 257); }},
         {13000,
          [&] {
              EXPECT_EQ(tactlo_loading_page, 2);
              EXPECT_EQ(holder_index, 2);
              EXPECT_EQ(ids(4).size(), 10u);
              // Both ends of the stock range are packed into one number: 284 * 1000 + 285 =
              // 284285. Row 1 of this list is therefore kind 284 + 1 = 285, the item expected to
              // show.
              EXPECT_EQ(tactlo_stock_first * 1000 + tactlo_stock_last, 284285);
              EXPECT_EQ(tactlo_shown_item, 285);
          }},
         // The same item as before the page change shows again.
         {15000, [&] { EXPECT_EQ(tactlo_shown_item, 257); }},
         {16500, [&] { EXPECT_EQ(tactlo_bar_row, 0); }}});
}

// Three slots are empty but the stock of kind 259 is 2, so holding the button must fill 6 and 17,
// in rising order, and stop before 19. The list is scrolled down and back first, because the row
// clicked stands for the list's top kind plus the row number.
TEST_F(TactloScreenTest, WeaponsScrollAndAHeldRowFillsTheEmptySlots) {
    p->weapon_mounts[6] = p->weapon_mounts[17] = TACTLO_EMPTY;
    p->weapon_mounts[19] = TACTLO_EMPTY;
    p->stock[259] = 2;
    // The arrows are clicked at x 378, 8 rows below their top edges: y 118 for down and y 98 for
    // up. A click moves the list by ten kinds, 257 to 267 to 277, and two up clicks bring it back
    // to 257.
    const int down_arrow = 110 + 8;
    std::string script = move(0, 300, 300) + click(2500, LOGISTICS_X, MENU_Y) +
                         move(2600, 620, 470) + click(5000, ROOT[1], BAR_ROW) +
                         click(6500, SHIP_WEAPONS, BAR_ROW) + click(8000, 378, down_arrow) +
                         move(8500, 620, 470) + click(9000, 378, down_arrow) +
                         move(9500, 620, 470) + click(10000, 378, 90 + 8) + move(10500, 620, 470) +
                         click(11000, 378, 90 + 8) + move(11500, 620, 470);
    // The press and the release are written out instead of using click, to keep the button down
    // from 12100 to 15000. With the list top back at 257, row 2 is kind 257 + 2 = 259, and the
    // pointer is at y 90 + 30 + 6 = 126.
    script += "12000 mouse " + std::to_string(LIST_X) + " " + std::to_string(stock_row(2)) +
              "\n12100 down left\n15000 up left\n" + move(15500, 620, 470);
    // An empty slot clicked: no stock change, no highlight, nothing shown.
    script += click(16000, 186 + 50, 340 + 34 + 20) + move(16500, 620, 470) + leave(17000);
    // The check at 16300 comes before the pointer leaves the slot at 16500, so it proves that an
    // empty slot shows nothing even while the pointer is on it.
    run(SCREEN_TACTICAL, script,
        {{8400, [&] { EXPECT_EQ(tactlo_stock_top, 267); }},
         {9400,
          [&] {
              EXPECT_EQ(tactlo_stock_top, 277);
              EXPECT_EQ(ids(5), (std::vector<int>{9999, 5, 4, 3, 2, 1, 0, -1}))
                  << "six rows, the up arrow and the leave spot; no down arrow";
          }},
         {10400, [&] { EXPECT_EQ(tactlo_stock_top, 267); }},
         {11400, [&] { EXPECT_EQ(tactlo_stock_top, 257); }},
         {15400,
          [&] {
              EXPECT_EQ(p->weapon_mounts[6], 259);
              EXPECT_EQ(p->weapon_mounts[17], 259);
              EXPECT_EQ(p->weapon_mounts[19], TACTLO_EMPTY) << "the stock ran out";
              EXPECT_EQ(p->stock[259], 0);
              EXPECT_EQ(tactlo_selected_item, 259);
          }},
         {16300, [&] {
              EXPECT_EQ(p->weapon_mounts[19], TACTLO_EMPTY);
              EXPECT_EQ(p->stock[259], 0);
              EXPECT_EQ(tactlo_selected_item, TACTLO_EMPTY) << "no row is lit";
              EXPECT_EQ(tactlo_shown_item, -1);
          }}});
}

TEST_F(TactloScreenTest, AShuttlesCrewPage) {
    // Duty 328 is 327 plus shuttle number 1, the craft opened through CRAFT[1] below. These three
    // fill places 0 to 2 and leave place 3 free for the marine assigned later.
    for (int i : {37, 38, 58}) {
        crew_member(p, i)->flags = CREW_ACTIVE;
        crew_assign_duty(p, i, 328);
    }
    crew_member(p, 79)->flags = CREW_ACTIVE | CREW_READY;
    crew_member(p, 80)->flags = CREW_ACTIVE;  // not ready
    // Menu item 5 gives class 6, since classes count from 1, and rows 2 and 3 of that list are
    // crew 79 and 80. The two clicks differ in the ready flag, so one must assign and the other
    // must not. The last click, at (126, 83), is on the first place and sends its occupant away.
    const std::string script =
        move(0, 300, 300) + click(2500, LOGISTICS_X, MENU_Y) + move(2600, 620, 470) +
        click(5000, ROOT[3], BAR_ROW) + click(6500, CRAFT[1], BAR_ROW) +
        click(8000, SHUTTLE_CREW, BAR_ROW) + move(9500, 500, 80) +
        click(10500, 500, class_menu_row(5)) + move(11000, 620, 470) +
        click(12000, LIST_X, class_row(2)) + click(12500, LIST_X, class_row(3)) +
        move(12800, 620, 470) + click(13000, 380, 120 + 8) + move(13500, 620, 470) +
        click(14000, 76 + 50, 29 + 34 + 20) + move(14500, 620, 470) + leave(15000);
    run(SCREEN_TACTICAL, script,
        {{9400,
          [&] {
              EXPECT_EQ(holder_kind, KIND_SHUTTLE);
              EXPECT_EQ(holder_index, 1);
              EXPECT_EQ(ids(4).size(), 20u);
              EXPECT_EQ(tactlo_crew_class, 1);
              // The value 255 marks a free place. Place 3 goes from 255 to 79 at the 12900 check,
              // and place 0 goes from 37 to 255 at the 14400 check.
              EXPECT_EQ(std::vector<int>(tactlo_places, tactlo_places + 4),
                        (std::vector<int>{37, 38, 58, 255}));
              EXPECT_GOLDEN(golden_from_video(), "tactlo_shuttle_crew", 0x4f564fe6u);
          }},
         {11500, [&] { EXPECT_EQ(tactlo_crew_class, 6); }},
         {12900,
          [&] {
              EXPECT_EQ(crew_duty(p, 79), 328);
              EXPECT_NE(crew_duty(p, 80), 328) << "a marine who is not ready stays";
              EXPECT_EQ(tactlo_places[3], 79);
          }},
         {13400, [&] { EXPECT_EQ(tactlo_class_top, 20); }},
         {14400, [&] {
              EXPECT_EQ(crew_duty(p, 37), DUTY_ON_STATION);
              EXPECT_EQ(tactlo_places[0], 255);
          }}});
}

// With the unlimited flag every row reads UNLIMITED in colour 252, even for a
// kind out of stock, and loading changes no stock.
TEST_F(TactloScreenTest, UnlimitedStockRows) {
    // Kind 258, with no stock, is row 1 of the list and kind 257, with 3, is row 0. Mount 2 is
    // emptied so that the click on row 0 has a slot to fill; afterwards it holds 257 while the
    // stock still reads 3.
    p->unlimited_stock = 1;
    p->stock[258] = 0;
    p->stock[257] = 3;
    p->weapon_mounts[2] = TACTLO_EMPTY;
    const std::string script =
        move(0, 300, 300) + click(2500, LOGISTICS_X, MENU_Y) + move(2600, 620, 470) +
        click(5000, ROOT[1], BAR_ROW) + click(6500, SHIP_WEAPONS, BAR_ROW) + move(7500, 620, 470) +
        click(8500, LIST_X, stock_row(0)) + move(9000, 620, 470) + leave(9500);
    run(SCREEN_TACTICAL, script,
        {{8000,
          [&] {
              const std::vector<uint8_t> v = screen();
              // Counts pixels in the right-hand columns of the ten rows, 12 lines out of each
              // 15-line step; row 1, for instance, covers y 105 to 116. More than 20 pixels of
              // colour 252 are needed, so a stray dot does not pass for text, and a single pixel
              // of 251 fails the row.
              for (int r = 0; r < 10; ++r) {
                  int lit = 0, dim = 0;
                  for (int y = 90 + 15 * r; y < 90 + 15 * r + 12; ++y)
                      for (int x = 520; x <= 612; ++x) {
                          lit += v[size_t(y) * 640 + x] == 252;
                          dim += v[size_t(y) * 640 + x] == 251;
                      }
                  EXPECT_GT(lit, 20) << "row " << r;
                  EXPECT_EQ(dim, 0) << "row " << r;
              }
          }},
         {8900, [&] {
              EXPECT_EQ(p->weapon_mounts[2], 257);
              EXPECT_EQ(p->stock[257], 3);
          }}});
}

// Kinds a slot cannot hold are drawn as the empty box and never shown; a
// launcher whose probe is out shows its probe.
TEST_F(TactloScreenTest, SlotsWithKindsTheyCannotHold) {
    // The kinds 300 and -5 lie on either side of what a mount accepts, and 260 is a weapon kind
    // put where a probe belongs. Launcher 1 holds a proper probe that is deployed, so it has to
    // show its item and yet refuse to be unloaded.
    p->weapon_mounts[0] = 300;
    p->weapon_mounts[1] = -5;
    p->probe_launchers[0] = 260;  // a weapon in a probe launcher
    p->probe_launchers[1] = 197;
    p->probe_launcher_state[1] = TACTLO_PROBE_DEPLOYED;
    // The first slot is only hovered and the second is hovered and then clicked, so the 8400 check
    // covers mount 0 and the 9400 check covers mount 1 after its unloading. The probe page repeats
    // this with launcher 0 at 11000 and launcher 1 at 11500.
    const std::string script =
        move(0, 300, 300) + click(2500, LOGISTICS_X, MENU_Y) + move(2600, 620, 470) +
        click(5000, ROOT[1], BAR_ROW) + click(6500, SHIP_WEAPONS, BAR_ROW) +
        move(8000, 76 + 50, 29 + 34 + 20) + move(8500, 186 + 50, 29 + 34 + 20) +
        click(9000, 186 + 50, 29 + 34 + 20) + move(9500, 620, 470) +
        click(10000, SHIP_PROBES, BAR_ROW) + move(11000, 76 + 50, 29 + 100 + 20) +
        click(11500, 186 + 50, 29 + 100 + 20) + leave(12500);
    run(SCREEN_TACTICAL, script,
        {{8400, [&] { EXPECT_EQ(tactlo_shown_item, -1); }},
         {9400,
          [&] {
              EXPECT_EQ(p->weapon_mounts[1], TACTLO_EMPTY) << "it can be unloaded";
              EXPECT_EQ(tactlo_shown_item, -1);
          }},
         {11400, [&] { EXPECT_EQ(tactlo_shown_item, -1); }},
         {12000, [&] {
              EXPECT_EQ(p->probe_launchers[1], 197) << "its probe is out";
              EXPECT_EQ(tactlo_shown_item, 197);
          }}});
}

}  // namespace
