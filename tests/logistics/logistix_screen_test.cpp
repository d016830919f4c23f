// The Logistix as the player meets it: screen 18 run in-process on the
// builder's data with scripted clicks, left through the icon bar, with
// golden frames of its pages; and its panels drawn directly.
#include <gtest/gtest.h>

#include <cstring>

#include "computers/cinter_palette.h"
#include "logistics/logistics_screens.h"
#include "logistics/logistix_docked.h"
#include "logistics/logistix_queries.h"
#include "logistics/logistix_status.h"
#include "logistics/logistix_systems.h"
#include "player/component.h"
#include "player/crew_member.h"
#include "player/player_stock.h"
#include "player/ship_power.h"
#include "tests/logistics/logistix_career.h"
#include "tests/logistics/logistix_fixture.h"

namespace {

// Plays the Logistix with scripted mouse lines on the virtual clock, then draws single panels
// without the dispatcher. In the scripted tests, lambdas keyed by millisecond copy the frame, hot
// spot ids and selection while the screen is still up; the assertions after the run judge those
// copies and the career as the exit left it. The panel tests set holder_kind, holder_index and
// selected_row by hand, since the callbacks find their component through them, and pass a HotSpot
// built on the stack instead of clicking. Their panel pictures must be loaded before the drawing
// and are freed at the end.
constexpr uint32_t DECK_VIEW = 0x4229cf15u;
constexpr uint32_t POWER_PAGE = 0xf35ad5ceu;
constexpr uint32_t JETTISON_PANEL = 0x1c1ec4cau;
constexpr uint32_t DOCKED_COSTS = 0xb0419964u;  // systems 2 and 4 listed as NAVITRON and COMMLINK
constexpr uint32_t VARIANTS = 0x0665ec44u;
constexpr uint32_t ENGINEERS_PAGE_1 = 0x736335cbu;
constexpr uint32_t ENGINEERS_PAGE_2 = 0xdc2c5eabu;

// The ship's kind strip and the second strip's spots: quarter n of the
// 220-column strip at (205, 72).
int strip_x(int n) {
    // The pair above gives the row first, so 72 is the strip's left column. Each quarter is 220 /
    // 4 = 55 columns wide and 27 lands near its middle: n = 0 gives 99, n = 1 gives 154.
    return 72 + n * 55 + 27;
}
// Fifteen rows below the strip's top at 205.
constexpr int STRIP_Y = 220;

using LogistixPages = LogistixScreenTest;

TEST_F(LogistixPages, DeckViewWithColouredPlacementsAndAHighlightedRow) {
    // Components 13 and 14 get their status worked out from the new integrity, so the update must
    // follow the write. Components 16 and 17 get a status written straight in, with no update
    // after it that could derive another.
    p->components[13].integrity = 50;
    component_update_status(&p->components[13]);
    p->components[14].integrity = 10;
    component_update_status(&p->components[14]);
    p->components[16].status = COMPONENT_UNDER_REPAIR;
    p->components[17].status = COMPONENT_SUSPENDED;
    GoldenFrame frame;
    std::vector<int> rows;
    int kind = -1, index = -1, row = -1;
    // The first strip click picks the kind, the second the deck, so their order matters. List rows
    // are 17 apart from 75: 75 + 2 * 17 + 5 = 114 is five rows into row 2. The pointer is then
    // parked in the corner, away from the list, before the frame is taken at 5000.
    run(move(0, 300, 300) + click(1000, 48, 450) + click(1500, strip_x(0), STRIP_Y) +
            click(3000, strip_x(1), STRIP_Y) + click(4000, 450, 75 + 2 * 17 + 5) +
            move(4500, 630, 470) + leave(5500),
        {{5000, [&] {
              // Copied at 5000 because leaving starts at 5500, after which the lists and the
              // picture no longer belong to this page.
              frame = golden_from_video();
              rows = ids(3);
              kind = holder_kind;
              index = holder_index;
              row = selected_row;
          }}});
    EXPECT_EQ(kind, 0);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(row, 2);
    // Leaving through the flight icon makes flight the current screen and records the Logistix as
    // the one before it.
    EXPECT_EQ(state_current, SCREEN_FLIGHT);
    EXPECT_EQ(state_previous, SCREEN_LOGISTIX);
    // Twelve list rows and twelve placements.
    EXPECT_EQ(rows.size(), 24u);
    EXPECT_GOLDEN(frame, "logistix_deck_view", DECK_VIEW);
}

TEST_F(LogistixPages, PowerPageAfterTwoPluses) {
    p->power_allocation[5] = 0;
    GoldenFrame frame;
    // Consumer 5 has its row at 5 * 17 + 77 = 162, and column 600 is its plus. The first click is
    // released at 3540 and the second pressed at 3820, so they count as two separate steps.
    run(move(0, 300, 300) + click(1500, 170, 450) + click(3500, 600, 5 * 17 + 77) +
            click(3800, 600, 5 * 17 + 77) + move(4000, 630, 470) + leave(4500),
        {{4300, [&] { frame = golden_from_video(); }}});
    EXPECT_EQ(p->power_allocation[5], 4) << "off, its minimum 3, then 4";
    EXPECT_GOLDEN(frame, "logistix_power_page", POWER_PAGE);
}

TEST_F(LogistixPages, AMinusThatCutsOtherConsumersRedrawsTheirRows) {
    // Without output every consumer is over budget: a minus on consumer 0
    // lets the model switch the others off.
    p->nuclear_reactor_rating = 0;
    p->solar_reactor_rating = 0;
    // All 19 consumers start with a share, so a row that the click fails to redraw would still
    // show its old setting.
    for (int i = 0; i < 19; ++i) p->power_allocation[i] = 5;
    std::vector<uint8_t> after_click, entered_again;
    auto rows = [] {
        std::vector<uint8_t> v;
        // Copies rows 70 to 399 and columns 300 to 639, the part of the page that holds the
        // consumers' settings. The pointer's resting place at (10, 470) lies outside it and cannot
        // cause a difference.
        const uint8_t* s = plat_video_memory();
        for (int y = 70; y < 400; ++y) v.insert(v.end(), s + y * 640 + 300, s + y * 640 + 640);
        return v;
    };
    // The page icon is clicked a second time at 4500 to have the whole page drawn afresh. That
    // picture is the reference for the one at 4000, which came from the partial redraw after the
    // minus at column 515.
    run(move(0, 300, 300) + click(1500, 170, 450) + click(3500, 515, 0 * 17 + 77) +
            move(3700, 10, 470) + click(4500, 170, 450) + move(4700, 10, 470) + leave(7000),
        {{4000, [&] { after_click = rows(); }}, {6500, [&] { entered_again = rows(); }}});
    for (int i = 0; i < 19; ++i) EXPECT_EQ(p->power_allocation[i], 0) << i;
    EXPECT_EQ(after_click, entered_again) << "every changed row redrawn at the click";
}

TEST_F(LogistixPages, CargoJettison) {
    const int16_t before = p->stock[9];
    // The test throws two units away, so with more than two aboard the item stays in stock and the
    // quantity is not capped.
    ASSERT_GT(before, 2);
    GoldenFrame frame;
    std::vector<int> panel;
    // Cargo rows are 15 apart, so item 9 is hit at 75 + 9 * 15 + 4 = 214. One click on the up
    // arrow takes the quantity from 1 to 2, and the click at (360, 345) ejects.
    run(move(0, 300, 300) + click(1500, 110, 450) + click(2500, 60, 75 + 9 * 15 + 4) +
            click(3000, 575, 302) + move(3200, 630, 470) + click(4000, 360, 345) + leave(4500),
        {{3500, [&] {
              frame = golden_from_video();
              panel = ids(4);
          }}});
    // The ids come newest first, so they read in the reverse of the order in which the panel
    // registered its spots. Equal ids are told apart by position alone.
    EXPECT_EQ(panel, (std::vector<int>{0, 1, -1, 0, 1})) << "ALL, up, down, cancel, eject";
    EXPECT_EQ(p->stock[9], before - 2);
    EXPECT_GOLDEN(frame, "logistix_jettison_panel", JETTISON_PANEL);
}

TEST_F(LogistixPages, JettisonOfTheLastUnit) {
    // A stock of one pins the quantity: the panel cannot go above what is aboard, and ejecting it
    // empties the row.
    p->stock[12] = 1;
    std::vector<int> panel, list_before, list_after;
    int16_t quantity_after_all = 0;
    const int row = 75 + 12 * 15 + 4;
    // A click occupies 40 ms, from the move to the release, so the one at 3000 can follow the one
    // at 2950 without overlapping it. The quantity is read at 3300, before the eject click at 3500
    // closes the matter.
    run(move(0, 300, 300) + click(1500, 110, 450) + click(2500, 60, row) + click(2950, 575, 302) +
            click(3000, 556, 320) + click(3100, 556, 302) + click(3500, 360, 345) +
            move(3700, 630, 470) + leave(4500),
        {{2000, [&] { list_before = ids(3); }},
         {2900, [&] { panel = ids(4); }},
         {3300, [&] { quantity_after_all = int16_t(jettison_quantity); }},
         {4000, [&] { list_after = ids(3); }}});
    EXPECT_EQ(panel, (std::vector<int>{0, 1, -1, 0, 1})) << "ALL, up, down, cancel, eject";
    EXPECT_EQ(quantity_after_all, 1);
    EXPECT_EQ(p->stock[12], 0);
    // Two spots carry id 12 while the item is in stock. Both must go with the last unit, or a
    // click could still select a row that is no longer listed.
    auto count12 = [](const std::vector<int>& v) { return std::count(v.begin(), v.end(), 12); };
    EXPECT_EQ(count12(list_before), 2);
    EXPECT_EQ(count12(list_after), 0);
}

TEST_F(LogistixPages, CancelLeavesTheStock) {
    const int16_t before = p->stock[9];
    // The quantity is first raised to 2, so the cancel at (440, 345) has a pending choice to drop.
    // No checks are needed during the run, as only the stock at the end counts.
    run(move(0, 300, 300) + click(1500, 110, 450) + click(2500, 60, 75 + 9 * 15 + 4) +
            click(3000, 575, 302) + click(3500, 440, 345) + leave(4500),
        {});
    EXPECT_EQ(p->stock[9], before);
}

TEST_F(LogistixPages, DockedCostPanelAtAStarstation) {
    player_set_text(p->docked_place, "STN 05");
    ComponentStatus* c = &p->components[3];
    c->integrity = 40;
    component_update_status(c);
    const uint8_t* rec = system_record(3);
    const int count = system_type_part_count(rec);
    // Each part is needed once and the market holds three of each, so neither parts nor the 100000
    // in finances stand in the way of the order.
    for (int i = 0; i < count; ++i) {
        c->parts_needed[i] = 1;
        p->market_stock[system_type_part(rec, i)] = 3;
    }
    p->finances = 100000;
    p->components[15].integrity = 10;  // never red while docked
    GoldenFrame frame;
    // The starting values are ones the checks must overwrite: 99 in the tabs and a filter that is
    // not null. An empty list and a null filter afterwards therefore prove that the check at 1000
    // ran.
    std::vector<int> buttons, tabs = {99};
    PaletteFilter filter = cinter_palette_red_filter;
    // Both strip clicks use quarter 0, giving kind 0 and the first deck, and 75 + 3 * 17 + 5 = 131
    // selects row 3, which is slot 3. The frame at 5000 shows the offer; the click at (100, 308)
    // buys the repair only afterwards, at 5500.
    run(move(0, 300, 300) + click(1500, strip_x(0), STRIP_Y) + click(3000, strip_x(0), STRIP_Y) +
            click(4000, 450, 75 + 3 * 17 + 5) + move(4500, 630, 470) + click(5500, 100, 300 + 8) +
            move(5700, 630, 470) + leave(6500),
        {{1000,
          [&] {
              tabs = ids(1);
              filter = cinter_state.palette_filter;
          }},
         {5000, [&] {
              frame = golden_from_video();
              buttons = ids(4);
          }}});
    EXPECT_TRUE(tabs.empty()) << "docked: no tabs";
    EXPECT_EQ(filter, nullptr);
    EXPECT_EQ(buttons, (std::vector<int>{2, 3})) << "repair and replace on offer";
    // The bought repair is complete by the time the player leaves, with no engineer or working
    // time involved.
    EXPECT_EQ(c->integrity, 100) << "the repair bought";
    EXPECT_LT(p->finances, 100000);
    EXPECT_EQ(state_previous, SCREEN_LOGISTIX);
    EXPECT_GOLDEN(frame, "logistix_docked_costs", DOCKED_COSTS);
}

// Whether the Logistix shows its palette through the red filter, with its
// own system at this integrity.
bool shown_red(LogistixScreenTest* t, PLAYER* p, int integrity) {
    p->components[15].integrity = int8_t(integrity);
    bool red = false;
    t->run_script(LogistixScreenTest::move(0, 300, 300) + LogistixScreenTest::leave(2500),
                  {{2000, [&] {
                        uint8_t dac[768];
                        // The DAC holds what is really shown and current_palette the colours
                        // before the filter, so a difference means the filter is at work.
                        // Comparing 246 * 3 = 738 bytes covers colours 0 to 245.
                        gk_dac_read(0, 256, dac);
                        // The cycling colours from 246 up move on their own.
                        red = std::memcmp(dac, cinter_state.current_palette, 246 * 3) != 0;
                    }}});
    EXPECT_EQ(cinter_state.palette_filter, nullptr) << "removed at the exit";
    return red;
}

TEST_F(LogistixPages, ALogistixAt14PercentTurnsTheScreenRed) {
    // This and the next test fix the limit from both sides: 14 is still red, 15 is already normal.
    EXPECT_TRUE(shown_red(this, p, 14));
}

TEST_F(LogistixPages, ALogistixAt15PercentDoesNot) {
    EXPECT_FALSE(shown_red(this, p, 15));
}

TEST_F(LogistixPages, WithoutAPlayerNothingIsDrawn) {
    // The screen function is called directly here. It must notice the missing player before it
    // draws, yet still name the next screen and record itself as the previous one.
    gamer = nullptr;
    const std::vector<uint8_t> before = screen();
    state_current = SCREEN_LOGISTIX;
    // A value other than SCREEN_LOGISTIX, so that the check below shows the function wrote it.
    state_previous = 7;
    EXPECT_EQ(logistix_screen(), SCREEN_FLIGHT);
    EXPECT_EQ(state_previous, SCREEN_LOGISTIX);
    EXPECT_EQ(screen(), before);
}

TEST_F(LogistixPages, TheRunsClicksDoWhatTheOperationsDo) {
    prepare_logistix_career(p);
    run(move(0, 300, 300) + logistix_career_clicks(1500) + leave(16000), {});
    // The same career with the same operations called directly.
    game_srand(5);
    PLAYER* q = player_construct();
    player_new_game(q, 0);
    q->identity = 1;
    prepare_logistix_career(q);
    // These calls follow the order of the clicks: two pluses, one unit jettisoned, then the repair
    // method before its scheduling.
    power_adjust(q, CAREER_CONSUMER, 1);
    power_adjust(q, CAREER_CONSUMER, 1);
    player_add_items(q, CAREER_JETTISONED, -1);
    component_set_repair_method(component_of_slot(q, CAREER_SLOT), REPAIR_FROM_PARTS);
    system_schedule_repair(q, CAREER_SLOT);
    std::vector<uint8_t> clicked(PLAYER_IMAGE_SIZE), called(PLAYER_IMAGE_SIZE);
    player_image_write(p, clicked.data());
    player_image_write(q, called.data());
    // Deleted before the assertions, because a failing ASSERT returns from the test at once.
    player_delete(q);
    EXPECT_EQ(p->power_allocation[CAREER_CONSUMER], 6);
    for (size_t i = 0; i < clicked.size(); ++i) ASSERT_EQ(clicked[i], called[i]) << "byte " << i;
}

using LogistixPanels = LogistixScreenTest;

TEST_F(LogistixPanels, InformsOnlyCostsTouchNothingElse) {
    load_panel_pictures();
    background_number = PLACE_STARSTATION;
    ComponentStatus* c = &p->components[3];
    c->integrity = 40;
    for (uint8_t& n : c->parts_needed) n = 1;
    for (int16_t& s : p->market_stock) s = 2;
    // A pattern the panel must leave alone outside its rows.
    uint8_t* v = plat_video_memory();
    // Since 7 is odd, the pattern runs through all 256 values before it repeats, so a fill in one
    // colour outside the panel would show up.
    for (int i = 0; i < 640 * 480; ++i) v[i] = uint8_t(i * 7);
    const std::vector<uint8_t> before = screen();
    logistix_draw_repair_costs_at(p, 3, 316, 1);
    const std::vector<uint8_t> after = screen();
    size_t inside = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            const size_t i = size_t(y) * 640 + x;
            // The bounds are inclusive: rows 316 to 473, starting at the row passed to the call,
            // and columns 7 to 328. Changes inside are merely counted, as the texts leave some
            // pixels alone.
            if (y >= 316 && y <= 473 && x >= 7 && x <= 328)
                inside += before[i] != after[i];
            else
                ASSERT_EQ(before[i], after[i]) << x << "," << y;
        }
    EXPECT_GT(inside, 0u) << "the texts are drawn";
    // Drawn for information, the panel must register no spots, or clicks on it would place orders.
    for (int list = 0; list < CINTER_LISTS; ++list) EXPECT_TRUE(ids(list).empty()) << list;
    free_panel_pictures();
}

TEST_F(LogistixPanels, StatusPanelPagesButtonsAndOrders) {
    load_panel_pictures();
    holder_kind = 0;
    // Fore laser turret, deck 3 row 3: 19 parts; mid laser turret, sub-deck
    // row 5: 9 parts.
    struct Case {
        // An arrow's id is the page it leads to, newest first: the middle page of three has {2,
        // 0}, the first and last have {1}. With 19 parts on three pages and 9 on two, a full page
        // holds 7 or 8.
        int index, row, page;
        std::vector<int> arrows;  // ids of the page arrows registered
    } cases[] = {{2, 3, 0, {1}}, {2, 3, 1, {2, 0}}, {2, 3, 2, {1}}, {3, 5, 0, {1}}, {3, 5, 1, {0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.row) + "/" + std::to_string(c.page));
        holder_index = c.index;
        selected_row = c.row;
        const int slot = logistix_selected_slot();
        component_of_slot(p, slot)->integrity = 50;
        logistix_draw_system_status(p, slot, c.page);
        std::vector<int> arrows;
        // List 4 also takes the repair buttons, so the arrows are picked out by their callback.
        for (HotSpot* s = *cinter_list_head(4); s; s = s->next)
            if (s->callback == logistix_parts_page) arrows.push_back(s->id);
        EXPECT_EQ(arrows, c.arrows);
    }
    // Deck 2 row 8 (slot 20): buttons follow their tests.
    holder_index = 1;
    selected_row = 8;
    ComponentStatus* k = &p->components[20];
    k->integrity = 50;
    component_update_status(k);
    const uint8_t* rec = system_record(20);
    for (int i = 0; i < system_type_part_count(rec); ++i) k->parts_needed[i] = 1;
    for (int16_t& s : p->stock) s = 0;
    logistix_draw_system_status(p, 20, 0);
    EXPECT_TRUE(ids(4).empty()) << "nothing in stock";
    // One unit each of the first two parts is enough to bring up both offers, ids 1 and 2, where
    // the empty stock gave none.
    p->stock[system_type_part(rec, 0)] = 1;
    p->stock[system_type_part(rec, 1)] = 1;
    logistix_draw_system_status(p, 20, 0);
    EXPECT_EQ(ids(4), (std::vector<int>{1, 2}));
    // The parts order books a repair by that method.
    HotSpot order{};
    // Only the id is filled in: it carries the repair method, while the component comes from the
    // current holder and row, here slot 20.
    order.id = REPAIR_FROM_PARTS;
    logistix_order_repair(&order);
    EXPECT_EQ(k->repair_method, REPAIR_FROM_PARTS);
    EXPECT_EQ(p->stock[system_type_part(rec, 1)], 0) << "the part taken";
    // Ordering takes the part from stock at once but does not yet put the repair on the schedule.
    EXPECT_EQ(k->status, COMPONENT_NOT_SCHEDULED);
    free_panel_pictures();
}

TEST_F(LogistixPanels, VariantsAndEngineerArrows) {
    load_panel_pictures();
    holder_kind = 0;
    holder_index = 2;  // deck 3: slot 39, the reactor mount, is row 15
    selected_row = 15;
    ComponentStatus* k = &p->components[39];
    k->integrity = 60;
    k->repair_method = 0;
    for (int16_t& s : p->stock) s = 0;
    p->upgrade_levels[0] = 1;
    p->stock[171] = 1;  // variant 0
    p->stock[185] = 1;  // variant 1, fitted
    p->stock[336] = 1;  // the rare seventh, listed while aboard
    logistix_draw_variants(p, 39);
    std::vector<int> offered;
    for (HotSpot* s = *cinter_list_head(4); s; s = s->next)
        if (s->callback == logistix_choose_variant) offered.push_back(s->id);
    // Newest first, so variant 0 was registered before 6. Variant 1 is in stock but already
    // fitted, and 2 to 5 have no stock.
    EXPECT_EQ(offered, (std::vector<int>{6, 0})) << "not the fitted one, not the unstocked";
    // The fitted MK2 marked, MK3 to MK6 in 251.
    EXPECT_GOLDEN(golden_from_video(), "logistix_variants", VARIANTS);
    HotSpot choice{};
    choice.id = 6;
    logistix_choose_variant(&choice);
    // The callback writes -1 back into the spot it was given, so the caller's copy changes as
    // well.
    EXPECT_EQ(choice.id, -1);
    EXPECT_EQ(p->upgrade_levels[0], 6);
    EXPECT_EQ(k->repair_method, REPAIR_REFIT);

    // Nobody on the repair, nobody free: both arrows do nothing.
    for (int r = 17; r <= 36; ++r)
        if (CrewMember* m = crew_member(p, r)) m->flags = CREW_DEAD;
    // The whole record is kept, so a change to any field by either arrow is noticed.
    const ComponentStatus copy = *k;
    HotSpot arrow{};
    for (int id : {-1, 1}) {
        arrow.id = id;
        logistix_change_engineers(&arrow);
        EXPECT_EQ(std::memcmp(&copy, k, sizeof copy), 0) << id;
    }
    free_panel_pictures();
}

TEST_F(LogistixPanels, EngineersPanel) {
    load_panel_pictures();
    for (int r = 17; r <= 36; ++r)
        if (CrewMember* m = crew_member(p, r)) m->duty = DUTY_NONE;
    // Engineers start at roster place 17, so place 28 is number 28 - 17 + 1 = 12 and falls on the
    // second page, which begins after ten.
    CrewMember* twelve = crew_member(p, 28);
    twelve->flags = CREW_ACTIVE;
    // A duty equal to a slot number means work on that component, so this must match the record
    // set up below.
    twelve->duty = 30;
    p->components[30].minutes_left = 600;
    p->components[30].status = COMPONENT_UNDER_REPAIR;
    crew_member(p, 17)->flags = CREW_DEAD;
    crew_member(p, 18)->flags = CREW_ACTIVE;
    crew_member(p, 18)->duty = 297;
    // Page 1: a dead engineer and one on a deck duty; the toggle to page 2.
    first_engineer_shown = 0;
    logistix_draw_engineers(p);
    EXPECT_GOLDEN(golden_from_video(), "logistix_engineers_1", ENGINEERS_PAGE_1);
    EXPECT_EQ(ids(3), (std::vector<int>{10}));
    HotSpot toggle{};
    // The toggle's id is the first engineer to show: 10 leads to page 2, and there the new toggle
    // carries 0 to lead back. The callback redraws the panel itself.
    toggle.id = 10;
    logistix_show_engineers(&toggle);
    // Page 2: engineer 12 on the repair of slot 30, with its completion.
    EXPECT_EQ(first_engineer_shown, 10);
    EXPECT_EQ(ids(3), (std::vector<int>{0}));
    EXPECT_GOLDEN(golden_from_video(), "logistix_engineers_2", ENGINEERS_PAGE_2);
    free_panel_pictures();
}

TEST_F(LogistixPanels, SubDeckRowEightHighlightsOnlyItsListRow) {
    load_panel_pictures();
    holder_kind = 0;
    holder_index = 3;
    const std::vector<uint8_t> before = screen();
    logistix_mark_row(8, 1);
    const std::vector<uint8_t> after = screen();
    // Row 8 begins at 75 + 136 = 211. The highlight covers 14 of the 17 rows to the next line, 211
    // to 224, and columns 330 to 601.
    const int y0 = 75 + 8 * 17;
    size_t changed = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            const size_t i = size_t(y) * 640 + x;
            if (y >= y0 && y < y0 + 14 && x >= 330 && x < 602)
                changed += before[i] != after[i];
            else
                ASSERT_EQ(before[i], after[i]) << x << "," << y;
        }
    EXPECT_GT(changed, 0u);
    // Valid rows are 0 to 8, so 9 is one past the end and must leave the picture as it is.
    logistix_mark_row(9, 1);  // the sub-deck has 9 rows
    EXPECT_EQ(screen(), after);
    free_panel_pictures();
}

}  // namespace
