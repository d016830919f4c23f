// The headquarters engineering screen stepped the way the session switching
// steps it, with scripted input: the step protocol, what the close puts back,
// the button tracking's rules, the lists, picks and the docked cost panel.
#include "computers/hq_engin.h"

#include <gtest/gtest.h>

#include <cstring>

#include "core/keyboard.h"
#include "logistics/hq_buttons.h"
#include "logistics/logistix_docked.h"
#include "logistics/repair_lists.h"
#include "platform/gkit.h"
#include "player/carried_craft.h"
#include "tests/logistics/logistix_fixture.h"
#include "tools/databuild/font_writer.h"
#include "tools/databuild/hq_engin_writer.h"

namespace {

// A point inside EXIT. Alt-Q is expected to leave the pointer on exactly this point, so these
// numbers are also compared in AltQLeavesFromEveryState.
constexpr int EXIT_X = 489, EXIT_Y = 462;
// Group button k and unit button k: centre of x 31 + 70k .. + 64.
int button_x(int k) {
    // Button 0 gives x 63 and button 1 gives x 133. The group and unit rows share these columns
    // and differ only in y.
    return 31 + 70 * k + 32;
}
constexpr int GROUP_Y = 295, UNIT_Y = 259;
int row_y(int r) {
    // Rows are 15 lines apart and accept a click on their first ten lines, so 4 lands near the
    // middle: row 3 starts at y 100 and is clicked at 104.
    return 55 + 15 * r + 4;
}

}  // namespace

// Opens the engineering screen over the docked logistics fixture and drives it through
// hq_engin_step alone: 1 opens, 2 handles input, 3 closes. A result of 2 asks for more input
// steps, 4 means there is nothing to continue.
class HqEngin : public LogistixScreenTest {
   protected:
    void SetUp() override {
        LogistixScreenTest::SetUp();
        for (auto& [name, bytes] : databuild::hq_engin_library_entries())
            entries.push_back({name, bytes});
        entries.push_back({"COGNAC10.FGF", databuild::fgf_cognac10()});
        // The library is written from the entry list, so everything pushed above becomes loadable
        // only through this rebuild.
        reopen_without("");
        install_sample_idx_tables();
        gk_mode_set(25);
        // A pattern in the DAC's range of 0 to 63 that changes from byte to byte (byte 10 is 70 &
        // 63 = 6), so a palette that was not put back shows up in the comparison.
        for (int i = 0; i < 768; ++i) kept_palette[i] = uint8_t((i * 7) & 63);
        gk_dac_write(0, 256, kept_palette);
        interface_video_mode = 25;
        // The open is refused unless the current number is this screen's. Leaving the screen
        // changes the number, so tests that open it repeatedly set it again before each open.
        state_current = SCREEN_HQ_ENGINEERING;
        state_previous = SCREEN_FLIGHT;
        hq_step_action = 1;
    }
    void TearDown() override {
        // Several tests end with the screen still open, and a failed ASSERT can do the same. It
        // has to close while the library and player of the base fixture still exist.
        if (hq_engin_is_open()) hq_engin_close();
        LogistixScreenTest::TearDown();
    }

    // Loads the script and opens the screen.
    uint16_t open(const std::string& script) {
        // The far end mark keeps the script alive well past the times the tests step to. Script
        // times count from this load, so the clock is read straight after it and before the
        // drawing.
        EXPECT_TRUE(plat_script_load_text(script + "900000 end\n"));
        opened_at = plat_ticks_ms();
        return hq_engin_step(1);
    }
    // Input steps until the script's clock reaches t (milliseconds from its
    // load, which the open follows at once) or the screen finishes.
    uint16_t steps_until(uint32_t t, uint16_t action = 2) {
        while (action == 2 && plat_ticks_ms() - opened_at < t) action = hq_engin_step(action);
        // Gives 2 when time ran out with the screen still open and 4 when it finished earlier, so
        // a caller can tell the two apart without asking hq_engin_is_open.
        return action;
    }
    // Has to be taken again whenever a test loads a second script while the screen is open,
    // because the new script's times start from its own load.
    uint32_t opened_at = 0;
    static std::string alt_q(int t) {
        // Q falls while Alt is still held: alt_q(300) presses Alt at 300, Q at 310 and releases
        // Alt at 500.
        return std::to_string(t) + " press LALT\n" + std::to_string(t + 10) + " key Q\n" +
               std::to_string(t + 200) + " release LALT\n";
    }
    // The pixels of a rectangle of video memory (x1..x2, y1..y2).
    static std::vector<uint8_t> block(int x1, int x2, int y1, int y2) {
        // One byte per pixel, 640 to a line, both bounds included. Columns 350 to 631 therefore
        // give 282 bytes a line, a width the row comparison in PicksByIconAndByRow relies on.
        std::vector<uint8_t> out;
        const uint8_t* v = plat_video_memory();
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x) out.push_back(v[y * 640 + x]);
        return out;
    }
    // The screen with the rectangle blanked.
    static std::vector<uint8_t> outside(int x1, int x2, int y1, int y2) {
        // Two of these copies are equal when nothing changed beyond the rectangle, whatever
        // happened inside it.
        std::vector<uint8_t> s = screen();
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x) s[size_t(y) * 640 + x] = 0;
        return s;
    }
    static bool shows_colour(int x1, int x2, int y1, int y2, uint8_t colour) {
        // Only the low four bits count, so 12 and 28 both match colour 12. One matching pixel is
        // enough, which makes this a test for text being present, not for what it says.
        for (uint8_t c : block(x1, x2, y1, y2))
            if ((c & 15) == colour) return true;
        return false;
    }
    uint8_t kept_palette[768];
};

TEST_F(HqEngin, StepProtocol) {
    // Actions other than 1, 2 and 3 do nothing, open or not.
    for (uint16_t action : {uint16_t(0), uint16_t(4), uint16_t(65535)}) {
        const std::vector<uint8_t> before = screen();
        // The answer 4 is shared by a refused open, an ignored action and a finished screen. The
        // open flag and the picture are checked beside it because the number alone cannot separate
        // them.
        EXPECT_EQ(hq_engin_step(action), 4) << action;
        EXPECT_FALSE(hq_engin_is_open());
        EXPECT_EQ(screen(), before) << action;
    }
    // Opened for another screen number: nothing drawn.
    state_current = 7;
    const std::vector<uint8_t> before = screen();
    EXPECT_EQ(hq_engin_step(1), 4);
    EXPECT_EQ(screen(), before);
    EXPECT_EQ(gk_mode_get(), 25);
    // Opened for 13: drawn, then input steps keep going.
    state_current = SCREEN_HQ_ENGINEERING;
    EXPECT_EQ(open(""), 2);
    EXPECT_EQ(gk_mode_get(), 18);
    EXPECT_EQ(interface_video_mode, 18);
    EXPECT_EQ(hq_engin_step(2), 2);
    EXPECT_EQ(hq_engin_step(4), 4) << "4 does nothing while open";
    EXPECT_TRUE(hq_engin_is_open());
    // Action 3 closes directly, without the change of screen number that EXIT and Alt-Q make.
    EXPECT_EQ(hq_engin_step(3), 4);
    EXPECT_FALSE(hq_engin_is_open());
    EXPECT_EQ(state_current, SCREEN_HQ_ENGINEERING) << "a close alone leaves the number";
}

TEST_F(HqEngin, ExitResumesThePreviousScreenOrFlight) {
    struct Case {
        // The third case comes from the engineering screen itself. Resuming that number would open
        // the same screen again, so flight is expected instead.
        uint16_t previous, resumed;
    } cases[] = {{SCREEN_FLIGHT, SCREEN_FLIGHT}, {18, 18}, {SCREEN_HQ_ENGINEERING, SCREEN_FLIGHT}};
    for (const Case& c : cases) {
        state_current = SCREEN_HQ_ENGINEERING;
        state_previous = c.previous;
        ASSERT_EQ(open(click(100, EXIT_X, EXIT_Y)), 2);
        EXPECT_EQ(steps_until(1000), 4) << c.previous;
        EXPECT_EQ(state_current, c.resumed) << c.previous;
        EXPECT_FALSE(hq_engin_is_open());
        // Stepping stops as soon as EXIT is taken. Waiting here lets the script's release pass
        // before the next case loads its own script.
        plat_sleep_ms(100);  // the button's release
    }
}

TEST_F(HqEngin, WithoutAPlayerNothingIsDrawn) {
    gamer = nullptr;
    // An arbitrary number, to show that the refused open hands back the previous number as it is,
    // without checking it against known screens.
    state_previous = 1234;
    keyboard_open();
    const std::vector<uint8_t> before = screen();
    EXPECT_EQ(hq_engin_step(1), 4);
    EXPECT_EQ(screen(), before);
    EXPECT_EQ(state_current, 1234);
    EXPECT_EQ(gk_mode_get(), 25);
    // The handler was installed before the call and must still be there, since a refused open has
    // no later close to put it back.
    EXPECT_TRUE(keyboard_installed());
    keyboard_close();
}

TEST_F(HqEngin, CloseRestoresModePaletteAndKeyboard) {
    // Two starting modes, so that a close which set a fixed mode instead of the remembered one
    // would fail in one of the passes.
    for (int mode : {19, 25}) {
        gk_mode_set(mode);
        gk_dac_write(0, 256, kept_palette);
        interface_video_mode = mode;
        keyboard_open();
        state_current = SCREEN_HQ_ENGINEERING;
        bool removed = false;
        ASSERT_EQ(open(click(100, button_x(0), GROUP_Y) + alt_q(300)), 2);
        // Sampled between the open and the Alt-Q that closes the screen, the only span in which
        // the handler is expected to be off.
        removed = !keyboard_installed();
        EXPECT_EQ(steps_until(2000), 4);
        EXPECT_TRUE(removed) << "the game's handler is off while the screen reads keys";
        EXPECT_TRUE(keyboard_installed());
        EXPECT_EQ(gk_mode_get(), mode);
        EXPECT_EQ(interface_video_mode, mode);
        uint8_t dac[768];
        gk_dac_read(0, 256, dac);
        // The whole palette, 256 colours of three bytes.
        EXPECT_EQ(std::memcmp(dac, kept_palette, 768), 0) << mode;
        EXPECT_FALSE(repair_state.picture_loaded);
        // A null table is how a closed screen looks. Code reading hq_buttons has to run while the
        // screen is open.
        EXPECT_EQ(hq_buttons, nullptr);
        keyboard_close();
    }
}

TEST_F(HqEngin, AltQLeavesFromEveryState) {
    // The third script picks row 3, so this damaged component is the one selected when Alt-Q
    // arrives.
    p->components[3].integrity = 40;
    // Three depths of the screen: the group menu alone, DECK 1's list, and the list with a
    // component picked. The last click is at 700, well before Alt-Q at 1000.
    const std::string menus[] = {
        "",
        click(100, button_x(0), GROUP_Y) + click(400, button_x(0), UNIT_Y),
        click(100, button_x(0), GROUP_Y) + click(400, button_x(0), UNIT_Y) +
            click(700, 450, row_y(3)),
    };
    for (const std::string& before : menus) {
        state_current = SCREEN_HQ_ENGINEERING;
        ASSERT_EQ(open(before + alt_q(1000)), 2);
        EXPECT_EQ(steps_until(3000), 4);
        EXPECT_EQ(cinter_state.mouse_column, EXIT_X);
        EXPECT_EQ(cinter_state.mouse_row, EXIT_Y);
        EXPECT_EQ(state_current, SCREEN_FLIGHT);
    }
}

TEST_F(HqEngin, GroupMenuDeckListAndAPickWithTheCostPanel) {
    player_set_text(p->docked_place, "STN 05");
    ComponentStatus* c = &p->components[3];
    c->integrity = 40;
    // The status is worked out from the integrity, so it must be refreshed after the integrity is
    // set by hand.
    component_update_status(c);
    p->finances = 123456;
    GoldenFrame menu, deck, pick;
    std::vector<uint8_t> before_pick, panel_screen;
    ASSERT_EQ(open(""), 2);
    // Pictures are captured as the test goes but compared at the end, after the state checks, so
    // each golden shows its own moment and not the final screen.
    menu = golden_from_video();
    // The counts run main, sub, unit, work: EXIT and four group buttons at first. Choosing DECK 1
    // adds four unit buttons and three work areas.
    EXPECT_EQ((std::vector<int16_t>(hq_group_counts, hq_group_counts + 4)),
              (std::vector<int16_t>{1, 4, 0, 0}));
    ASSERT_TRUE(plat_script_load_text(click(100, button_x(0), GROUP_Y) +
                                      click(400, button_x(0), UNIT_Y) + "900000 end\n"));
    opened_at = plat_ticks_ms();
    EXPECT_EQ(steps_until(1000), 2);
    deck = golden_from_video();
    // The hex digits of a selection are read from the right: 0x010 is the group, 0x100 the unit
    // and, once a work area is hit, 0x1000 the area. Group 1 with unit 1 gives 0x110.
    EXPECT_EQ(hq_selection, 0x110);
    EXPECT_EQ(repair_state.first, 0);
    EXPECT_EQ(repair_state.last, 11);
    EXPECT_EQ((std::vector<int16_t>(hq_group_counts, hq_group_counts + 4)),
              (std::vector<int16_t>{1, 4, 4, 3}));
    before_pick = screen();
    ASSERT_TRUE(plat_script_load_text(click(100, 450, row_y(3)) + "900000 end\n"));
    opened_at = plat_ticks_ms();
    EXPECT_EQ(steps_until(1000), 2);
    pick = golden_from_video();
    EXPECT_EQ(repair_state.previous, 3);
    // The second work area's id carries area 2 over the selection 0x110, and its last digit is 5
    // after the pick.
    EXPECT_EQ(hq_buttons[hq_group_start(HQ_GROUP_WORK) + 1].id, 0x2115);
    EXPECT_GOLDEN(menu, "hq_group_menu", 0x30050877u);
    EXPECT_GOLDEN(deck, "hq_deck1", 0x117599fau);
    EXPECT_GOLDEN(pick, "hq_deck1_pick", 0x0561d08eu);
}

// The tracking's rules on the screen's own table: a pressed button is not
// hit again, a miss changes nothing, a work area only stores its id; a new
// group releases the old one and clears the three areas.
TEST_F(HqEngin, ButtonTracking) {
    // The clicks are 300 ms apart and each check below steps to a time between two of them, so
    // every comparison sees the effect of exactly one more click.
    ASSERT_EQ(open(click(100, button_x(0), GROUP_Y) + click(400, button_x(0), UNIT_Y) +
                   click(700, button_x(0), GROUP_Y) +  // STARBASTION again: pressed
                   click(1000, 340, 100) +             // between the areas: a miss
                   click(1300, 20, 20) +               // the picture area, no icon there
                   click(1600, button_x(1), GROUP_Y)),
              2);
    EXPECT_EQ(steps_until(600), 2);
    const std::vector<uint8_t> deck = screen();
    const int32_t last_unit = hq_last_unit;
    EXPECT_EQ(hq_last_main, -1) << "EXIT is the only main button";
    EXPECT_EQ(hq_last_sub, 1);
    // These are positions in the button table: EXIT is 0, the groups are 1 to 4 and the units
    // start at 5.
    EXPECT_EQ(last_unit, 5);
    EXPECT_EQ(steps_until(900), 2);
    EXPECT_EQ(screen(), deck) << "a pressed button is not hit";
    EXPECT_EQ(hq_selection, 0x110);
    EXPECT_EQ(steps_until(1200), 2);
    EXPECT_EQ(screen(), deck) << "a miss";
    EXPECT_EQ(hq_selection, 0x110);
    EXPECT_EQ(steps_until(1500), 2);
    EXPECT_EQ(screen(), deck) << "a work area clears nothing";
    // Area 1 is put in front of the kept selection, 0x1000 + 0x110, while both remembered buttons
    // stay as they were.
    EXPECT_EQ(hq_selection, 0x1110);
    EXPECT_EQ(hq_last_unit, last_unit);
    EXPECT_EQ(hq_last_sub, 1);
    EXPECT_EQ(steps_until(1800), 2);
    // An active value of 1 means the button can be hit and 0 that it is pressed. This is why the
    // second click on STARBASTION had no effect.
    EXPECT_EQ(hq_buttons[1].active, 1) << "STARBASTION released";
    EXPECT_EQ(hq_buttons[2].active, 0) << "INTERCEPTORS pressed";
    // The new unit buttons take over the same table places with the interceptors' ids: 0x120,
    // 0x220, 0x320 and 0x420.
    for (int k = 0; k < 4; ++k) EXPECT_EQ(hq_buttons[5 + k].id, 0x100 * (k + 1) + 0x20) << k;
    EXPECT_EQ(hq_last_unit, 0);
    EXPECT_EQ(hq_group_counts[HQ_GROUP_WORK], 0) << "DECK 1's areas gone with its list";
    EXPECT_GOLDEN(golden_from_video(), "hq_interceptor_units", 0x1582f93au);
}

TEST_F(HqEngin, TheCommandedCraftIsShownAtOnce) {
    struct Case {
        int16_t craft;
        int16_t state;  // of the craft flown
        // Each interceptor has 16 records and each shuttle 12. Interceptor 2 follows the first
        // one's 53 to 68 with 69 to 84, and shuttle 3 ends at 141 + 11 = 152.
        int first, last, selection;
        const char* golden;
    } cases[] = {
        {2, CRAFT_MANUAL, 69, 84, 0x220, "hq_interceptor_2"},
        {7, CRAFT_MANUAL, 141, 152, 0x330, "hq_shuttle_3"},
        {7, CRAFT_OFFLINE, 141, 152, 0x330, "hq_shuttle_3_refused"},
        {2, CRAFT_DESTROYED, 69, 84, 0x220, "hq_interceptor_2_destroyed"},
    };
    // The first and last sums are equal on purpose: a commanded interceptor marked destroyed is
    // drawn just like one flown manually.
    const uint32_t sums[] = {0x659cfa21u, 0x5bcc48bbu, 0xfcdaa36au, 0x659cfa21u};
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        p->commanded_craft = c.craft;
        // Craft 1 to 4 are interceptors and 5 to 8 shuttles, so craft 7 is shuttles[2], the third.
        if (c.craft <= 4)
            p->interceptors[c.craft - 1].state = c.state;
        else
            p->shuttles[c.craft - 5].state = c.state;
        state_current = SCREEN_HQ_ENGINEERING;
        ASSERT_EQ(open(""), 2);
        EXPECT_EQ(repair_state.first, c.first) << c.golden;
        EXPECT_EQ(repair_state.last, c.last) << c.golden;
        EXPECT_EQ(hq_selection, c.selection) << c.golden;
        // 221 stands for no component, the same value the hit tests return for a miss.
        EXPECT_EQ(repair_state.selected, 221);
        EXPECT_EQ((std::vector<int16_t>(hq_group_counts, hq_group_counts + 4)),
                  (std::vector<int16_t>{1, 0, 0, 3}))
            << c.golden;
        // Without group and unit buttons the three work areas follow EXIT directly, at places 1 to
        // 3.
        EXPECT_EQ(hq_buttons[1].id, 0x1000 + c.selection);
        EXPECT_EQ(hq_buttons[3].id, 0x3000 + c.selection);
        EXPECT_FALSE(shows_colour(31, 300, 246, 308, 12)) << "no group or unit buttons";
        // Only the offline craft is refused. The destroyed one still gets its rows here, although
        // the group menu refuses a destroyed interceptor.
        EXPECT_EQ(shows_colour(365, 600, 55, 64, 12), c.state != CRAFT_OFFLINE) << c.golden;
        EXPECT_GOLDEN(golden_from_video(), c.golden, sums[i]);
        hq_engin_close();
    }
}

// DECK 1 open: picks by icon and by row, the record without an icon, the
// same slot again, and the previous row taking its own colour back.
TEST_F(HqEngin, PicksByIconAndByRow) {
    auto icon = [](int i) { return std::make_pair(70 + (i % 4) * 64 + 8, 30 + (i / 4) * 40 + 8); };
    p->components[5].integrity = 50;
    component_update_status(&p->components[5]);
    ASSERT_EQ(open(click(100, button_x(0), GROUP_Y) + click(400, button_x(0), UNIT_Y) +
                   click(700, icon(5).first, icon(5).second) +     // type 5 by its icon
                   click(1000, icon(5).first, icon(5).second) +    // again
                   click(1300, icon(11).first, icon(11).second) +  // 11 has no icon
                   click(1600, 450, row_y(11)) +                   // 11 by its row
                   click(1900, 600, row_y(2) + 5)),                // the row test's corner
              2);
    EXPECT_EQ(steps_until(600), 2);
    // Taken before any pick, so it holds row 5 in its own colour and serves both as the contrast
    // to the highlight and as the picture to return to.
    const std::vector<uint8_t> row5 = block(350, 631, 55 + 75, 69 + 75);
    EXPECT_EQ(steps_until(900), 2);
    EXPECT_EQ(repair_state.previous, 5);
    EXPECT_NE(block(350, 631, 55 + 75, 69 + 75), row5) << "highlighted";
    const std::vector<uint8_t> picked = screen();
    EXPECT_EQ(steps_until(1200), 2);
    EXPECT_EQ(screen(), picked) << "the same slot again";
    EXPECT_EQ(steps_until(1500), 2);
    EXPECT_EQ(repair_state.previous, 5) << "no icon, no pick";
    EXPECT_FALSE(shows_colour(icon(11).first - 8, icon(11).first + 30, icon(11).second - 8,
                              icon(11).second + 16, 12))
        << "no marker";
    EXPECT_EQ(steps_until(1800), 2);
    EXPECT_EQ(repair_state.previous, 11);
    {
        const std::vector<uint8_t> now = block(350, 631, 55 + 75, 69 + 75);
        // Compared pixel by pixel so that a failure names the first wrong position: k = 300 is x
        // 368, y 131.
        for (size_t k = 0; k < now.size(); ++k)
            if (now[k] != row5[k]) {
                ADD_FAILURE() << "row 5 back in its colour: x " << 350 + k % 282 << " y "
                              << 130 + k / 282 << " " << int(now[k]) << " " << int(row5[k]);
                break;
            }
    }
    EXPECT_EQ(steps_until(2100), 2);
    EXPECT_EQ(repair_state.previous, 2);
    // (Row 5's integrity band reaches row 6's top line, which its redraw
    // clears: the band's height as the screen has it.)
    // The hit tests over their bounds.
    hq_selection = 0x1110;
    repair_state.first = 0;
    EXPECT_EQ(repair_system_at_icon(70, 30), 0);
    EXPECT_EQ(repair_system_at_icon(86, 46), 0);
    // The icon's square covers 17 pixels each way with both edges included, so 86 still hits and
    // 87 misses.
    EXPECT_EQ(repair_system_at_icon(87, 46), 221);
    EXPECT_EQ(repair_system_at_row(365, 55), 0);
    EXPECT_EQ(repair_system_at_row(600, 64 + 15 * 11), 11);
    EXPECT_EQ(repair_system_at_row(601, 55), 221);
    EXPECT_EQ(repair_system_at_row(400, 65), 221) << "between rows";
    hq_selection = 0x3420;  // interceptor 4: types 53..68 from its first slot
    repair_state.first = 101;
    // The answer is the record number, not the row: 101 + 15 = 116. It lies beyond the 11 still in
    // repair_state.last, so the limit on rows does not come from that field.
    EXPECT_EQ(repair_system_at_row(400, 55 + 15 * 15), 116);
    EXPECT_EQ(repair_system_at_row(400, 55 + 15 * 16), 221);
}

// The cost panel informs only: drawn from row 316, nothing outside the
// information panel changes, no spot is left; at the headquarters nothing
// is charged.
TEST_F(HqEngin, CostPanelInformsOnly) {
    ComponentStatus* c = &p->components[3];
    c->integrity = 40;
    component_update_status(c);
    std::vector<uint8_t> panels[2];
    const char* places[2] = {"STN 05", "RUZORIHQ"};
    for (int i = 0; i < 2; ++i) {
        player_set_text(p->docked_place, places[i]);
        state_current = SCREEN_HQ_ENGINEERING;
        ASSERT_EQ(open(click(100, button_x(0), GROUP_Y) + click(400, button_x(0), UNIT_Y)), 2);
        EXPECT_EQ(steps_until(700), 2);
        EXPECT_EQ(logistix_estimate_repair(p, 3).at_headquarters, i == 1) << places[i];
        const std::vector<uint8_t> before = outside(7, 328, 316, 473);
        // Drawn by a direct call instead of a pick, so that any change between the two copies is
        // the panel's own.
        logistix_draw_repair_costs_at(p, 3, 316, 1);
        EXPECT_EQ(outside(7, 328, 316, 473), before) << places[i];
        EXPECT_TRUE(shows_colour(7, 328, 316, 330, 12)) << "the first line at 316";
        // The docked logistics screen can register clickable spots while drawing. None may remain
        // here, or the panel would react to clicks.
        for (int list = 0; list < 8; ++list) EXPECT_TRUE(ids(list).empty()) << list;
        panels[i] = block(7, 328, 316, 473);
        hq_engin_close();
        plat_sleep_ms(100);
    }
    EXPECT_NE(panels[0], panels[1]);
}

TEST_F(HqEngin, TheDateLineIsDrawnOnce) {
    ASSERT_EQ(open(click(100, button_x(0), GROUP_Y)), 2);
    const std::vector<uint8_t> date = block(350, 631, 406, 420);
    // Guards the comparison below, which two empty strips would also pass.
    EXPECT_TRUE(shows_colour(350, 631, 406, 420, 12));
    // Three days in minutes, 4320, enough to change the date if the line were drawn again. The
    // group click at 100 makes the screen redraw its menu in between.
    p->clock += 60 * 24 * 3;
    EXPECT_EQ(steps_until(500), 2);
    EXPECT_EQ(block(350, 631, 406, 420), date);
}

// The craft units from the group menu: images by existence and readiness,
// the refusals with nothing else drawn, and an ATV commanded getting the
// group menu with its own list refused while it is driven.
TEST_F(HqEngin, CraftUnitsFromTheGroupMenu) {
    struct Case {
        int16_t commanded;
        int group;  // 2 interceptors, 3 shuttles, 4 ATVs
        int16_t state;
        bool refused;
    } cases[] = {
        {0, 2, CRAFT_DESTROYED, true}, {0, 2, CRAFT_READY, false},   {0, 3, CRAFT_OFFLINE, true},
        {0, 4, CRAFT_READY, false},    {0, 4, CRAFT_DEPLOYED, true}, {9, 4, CRAFT_MANUAL, true},
    };
    for (const Case& c : cases) {
        p->commanded_craft = c.commanded;
        if (c.group == 2) p->interceptors[0].state = c.state;
        if (c.group == 3) p->shuttles[0].state = c.state;
        if (c.group == 4) p->atvs[0].state = c.state;
        state_current = SCREEN_HQ_ENGINEERING;
        ASSERT_EQ(
            open(click(100, button_x(c.group - 1), GROUP_Y) + click(400, button_x(0), UNIT_Y)), 2);
        // Unlike a commanded interceptor or shuttle, ATV 9 does not skip the group menu, so the
        // same two clicks work for all the cases.
        EXPECT_EQ(hq_group_counts[HQ_GROUP_SUB], 4) << "the group menu";
        EXPECT_EQ(steps_until(300), 2);
        // The first unit button is at place 5, after EXIT and the four groups. Its source line in
        // the button art tells which image was chosen.
        const int16_t normal_y = hq_buttons[5].image1_y;
        if (c.group == 2) {
            EXPECT_EQ(normal_y, c.state == CRAFT_DESTROYED ? 310 : 246);
        }
        if (c.group == 4) {
            EXPECT_EQ(normal_y, c.state == CRAFT_READY ? 22 : 86);
        }
        EXPECT_EQ(steps_until(700), 2);
        EXPECT_EQ(hq_selection, 0x100 + 0x10 * c.group);
        EXPECT_EQ(shows_colour(40, 60, 100, 112, 12), c.refused) << "the refusal's caption";
        // A row's text may be in either of two colours depending on the component, so both count
        // as a list being shown.
        EXPECT_EQ(shows_colour(365, 600, 55, 64, 12) || shows_colour(365, 600, 55, 64, 11),
                  !c.refused)
            << "the first row";
        // A refused craft still gets its selection and its areas. Being refused cannot be read
        // from the button counts.
        EXPECT_EQ(hq_group_counts[HQ_GROUP_WORK], 3) << "the areas stay registered";
        hq_engin_close();
        plat_sleep_ms(100);
    }
}
