// The cockpit presentation, the status lamps and the bridge overlay.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "core/joystick.h"
#include "core/profiler.h"
#include "flight/bridge_menus.h"
#include "flight/flight_loop.h"
#include "flight/menu.h"
#include "flight/self_destruct.h"
#include "flight/tacscope.h"
#include "gfx2d/palette.h"
#include "gfx2d/text.h"
#include "platform/gkit.h"
#include "platform/input.h"
#include "platform/platform.h"
#include "platform/testsupport.h"
#include "player/player_stock.h"
#include "tests/flight/cockpit_fixture.h"
#include "tests/support/golden.h"
#include "world/alliance.h"
#include "world/loadout.h"

namespace {

// ---- The status lamps ----------------------------------------------------------------------

using Lamps = CockpitWorld;

// The table walks the lamp functions through their limits, then the separate blocks below test the
// lamps and labels that need more setting up. The cases run in order on the same craft and player
// record, so a later case may build on what an earlier one left.
TEST_F(Lamps, ColoursAndLightsByTheCommandedCraft) {
    CraftRecord& ship = this->ship();
    CraftRecord& ic = fly(CRAFT_IC1 + 1, space, {5000, 0, 0});  // IC-2
    // The fuel and damage lamps of IC-2 and SC-1 go by the player's records interceptors[1] and
    // shuttles[0], so the cases set those records and not the craft.
    CraftRecord& sc = fly(CRAFT_SC1, space, {6000, 0, 0});
    DynObject* target = object(space, 1, {9000, 0, 0});
    // set prepares the state and read asks the lamp, once with blink_on at 0 (expected: lit) and
    // once at 1 (expected: blinking). Both are called in the loop below, not while the table is
    // built.
    struct Case {
        const char* what;
        std::function<void()> set;
        std::function<int32_t()> read;
        int32_t lit, blinking;
    };
    // Makes a setter for one fuel level. v is captured by value because the parameter is gone when
    // the loop runs the setter; the craft are captured by reference and outlive the table.
    auto fuel = [&](int16_t v) {
        return [&, v] {
            commanded_craft = &ic;
            p->interceptors[1].reactor_power = v;
        };
    };
    // Sets the components to 100 and then a single one to v, so the lamp must follow the worst
    // component and not an average: one at 25 among the hundreds still gives 79. For the capital
    // ship no component is lowered, and the lamp stays at 67.
    auto worst = [&](CraftRecord* c, int8_t v) {
        return [&, c, v] {
            commanded_craft = c;
            for (auto& k : p->interceptors[1].components) k.integrity = 100;
            for (auto& k : p->shuttles[0].components) k.integrity = 100;
            if (c == &ic) p->interceptors[1].components[7].integrity = v;
            if (c == &sc) p->shuttles[0].components[11].integrity = v;
        };
    };
    // Both sides of each limit are tested. Fuel: 19 gives 79, 20 to 64 give 95, from 65 on 67.
    // Damage: 25 gives 79, 26 to 89 give 95, from 90 on 67. With blink_on at 1 the two colours
    // fall back to 67 and the other lamps to 0.
    const Case cases[] = {
        {"fuel 19", fuel(19), fuel_light_colour, 79, 67},
        {"fuel 20", fuel(20), fuel_light_colour, 95, 67},
        {"fuel 64", fuel(64), fuel_light_colour, 95, 67},
        {"fuel 65", fuel(65), fuel_light_colour, 67, 67},
        {"fuel of the ship", [&] { commanded_craft = &ship; }, fuel_light_colour, 67, 67},
        {"damage 25", worst(&ic, 25), damage_light_colour, 79, 67},
        {"damage 26", worst(&ic, 26), damage_light_colour, 95, 67},
        {"damage 89", worst(&sc, 89), damage_light_colour, 95, 67},
        {"damage 90", worst(&sc, 90), damage_light_colour, 67, 67},
        {"damage of the ship", worst(&ship, 0), damage_light_colour, 67, 67},
        {"docking",
         [&] {
             commanded_craft = &ship;
             ship.orbit_state = 2;
         },
         docking_lamp_on, 1, 0},
        {"friendly target",
         [&] {
             // The target gets the race and role of the ship, so the answer must equal that of the
             // ship asked about itself. That expected value is worked out when the table is built,
             // before any setter has run.
             commanded_craft = &ship;
             ship.target = target;
             target->race = ship.race;
             target->role = ship.role;
         },
         target_friendly_lamp, alliance_is_friendly(&ship, &ship), 0},
        {"disabled target", [&] { target->disabled = 1; }, target_disabled_lamp, 1, 0},
        {"no target", [&] { ship.target = nullptr; }, target_disabled_lamp, 0, 0},
    };
    // The order of the table matters here: "disabled target" changes only the object and needs
    // ship.target as the friendly case set it, and "no target" then clears the pointer while the
    // object stays disabled.
    for (const Case& c : cases) {
        c.set();
        blink_on = 0;
        EXPECT_EQ(c.read(), c.lit) << c.what;
        blink_on = 1;
        EXPECT_EQ(c.read(), c.blinking) << c.what << " blinking";
    }
    blink_on = 0;

    // FATAL: a tube of the capital ship that holds a slot (0 too) and an
    // object, in tactical mode, whatever its lock state; it does not blink.
    commanded_craft = &ship;
    ship.weapons_armed = 1;
    for (int t = 0; t < CAPITAL_SHIP_POD_COUNT; ++t) ship.pods[t] = WeaponPod{};
    // Slot 0 is a real slot, so clearing the pods is not enough to empty them; each one needs
    // WEAPON_POD_NO_SLOT. Otherwise the check with pods[0] could not tell the hardpoint from the
    // tubes.
    for (int t = 0; t < CAPITAL_SHIP_POD_COUNT; ++t) ship.pods[t].slot = WEAPON_POD_NO_SLOT;
    ship.pods[0].slot = 0;
    ship.pods[0].object = target;  // the hardpoint is not a tube
    EXPECT_EQ(fatal_armed_lamp(), 0);
    ship.pods[3].slot = 0;
    EXPECT_EQ(fatal_armed_lamp(), 0);  // no object
    ship.pods[3].object = target;
    // The three lock values give blink_on 0, 1 and 1, so the same loop reads the lamp in both
    // blink phases.
    for (uint8_t lock : {0, 1, 255}) {
        ship.pods[3].state = lock;
        blink_on = lock & 1;
        EXPECT_EQ(fatal_armed_lamp(), 1) << int(lock);
    }
    blink_on = 0;
    ship.weapons_armed = 0;
    EXPECT_EQ(fatal_armed_lamp(), 0);
    ship.weapons_armed = 1;
    // The ship's tube is still loaded and its weapons armed; the lamp goes dark because another
    // craft is commanded.
    commanded_craft = &ic;
    EXPECT_EQ(fatal_armed_lamp(), 0);

    // The hat labels.
    const struct {
        int32_t mode;
        const char* label;
    } hats[] = {{0, "HAT: VIEW"}, {1, "HAT: TGT"}, {-1, ""}};
    // A mode of -1 gives an empty string and not a null pointer, which EXPECT_STREQ would tell
    // apart. The labels are read with blink_on at 1 to show that they stay in that phase.
    for (const auto& h : hats) {
        joystick.hat_mode = h.mode;
        blink_on = 1;
        EXPECT_STREQ(hat_label(), h.label);
    }
    blink_on = 0;
    joystick.hat_mode = 0;

    // Systems low at 15 and below.
    commanded_craft = &ic;
    // With equal components the average is exactly the value set, which the next check confirms
    // before the lamp is asked. 15 lights it and 16 does not.
    for (auto& k : p->interceptors[1].components) k.integrity = 15;
    EXPECT_EQ(craft_average_system_condition(ic.craft_index), 15);
    EXPECT_EQ(systems_low_lamp(), 1);
    for (auto& k : p->interceptors[1].components) k.integrity = 16;
    EXPECT_EQ(systems_low_lamp(), 0);
}

// Three sizes of corner are drawn: radius 8, radius 2 on a box of 5 by 5 pixels, and 0. The single
// pixels tell which property broke, such as the edge midpoints (35, 10) and (10, 25) of the first
// box; the golden value covers the whole frame.
TEST_F(Lamps, RoundedBoxAgainstItsPinnedFrame) {
    draw_setup(0);
    fill_rounded_rect(10, 10, 60, 40, 8, 15);
    fill_rounded_rect(100, 20, 104, 24, 2, 10);
    fill_rounded_rect(150, 50, 200, 90, 0, 4);
    EXPECT_EQ(pixel_at(10, 10), DRAW_BACKGROUND);  // the corners are cut
    EXPECT_EQ(pixel_at(35, 10), 15);
    EXPECT_EQ(pixel_at(10, 25), 15);
    EXPECT_EQ(pixel_at(150, 50), 4);  // radius 0: a plain box
    EXPECT_GOLDEN(golden_from_back_buffer(), "fill_rounded_rect", 0x25103f60u);
}

// ---- The bridge ----------------------------------------------------------------------------

class Bridge : public CockpitWorld {
   protected:
    // Gives a ship whose three displays are switched on and whose readouts are both drawn, with no
    // bit 4 to leave out the window instruments. The heading 0x1234 is 4660 in decimal, the number
    // expected in the recorded heading tape call.
    void SetUp() override {
        CockpitWorld::SetUp();
        view_kind = VIEW_BRIDGE;
        ship().bridge_readout = 3;
        ship().tacscan_on = ship().nid_on = ship().cvd_on = 1;
        ship().heading = 0x1234;
    }
    // Draws one bridge frame on a newly set up back buffer. The log is cleared just before the
    // drawing, so calls() afterwards holds this frame alone; a test that compares two frames must
    // copy the first one's pixels before calling this again.
    void frame(int32_t mode, int32_t crew = 0) {
        draw_setup(mode);
        crew_view = crew;
        cockpit_calls.clear();
        bridge_draw(m, space);
    }
};

TEST_F(Bridge, ShadingFollowsTheReactor) {
    draw_setup(1);
    // Draws a run of frames and notes bridge_shade after each. The shade carries over from frame
    // to frame and nothing here resets it, so each run below first sets its start value or goes on
    // from a known one.
    auto rows = [&](int32_t mode, int frames) {
        std::vector<int32_t> seen;
        for (int f = 0; f < frames; ++f) {
            hires = mode;
            bridge_draw(m, space);
            seen.push_back(bridge_shade);
        }
        return seen;
    };
    ship().reactor_online = 0;
    // With the reactor off the shade falls by 4 a frame in 640x480, from 32 to 0 in eight frames,
    // and the ninth shows that it stops at 0.
    EXPECT_EQ(rows(1, 9), (std::vector<int32_t>{28, 24, 20, 16, 12, 8, 4, 0, 0}));
    bridge_shade = 32;
    EXPECT_EQ(rows(0, 17).back(), 0);
    bridge_shade = 32;
    // In 320x200 the step is 2, so the fifteenth frame (index 14) stands at 32 - 15 * 2 = 2.
    EXPECT_EQ(rows(0, 16)[14], 2);
    ship().reactor_online = 1;
    bridge_shade = 0;
    // Coming back from 0 is not a steady climb: 60 and 59 break in between the small steps, and
    // after 10 the shade goes straight to 32 and stays. The last run below starts at 16 and
    // reaches 32 in one frame.
    EXPECT_EQ(rows(1, 11), (std::vector<int32_t>{60, 4, 5, 59, 6, 7, 8, 9, 10, 32, 32}));
    bridge_shade = 0;
    EXPECT_EQ(rows(0, 2), (std::vector<int32_t>{60, 4}));
    bridge_shade = 16;
    EXPECT_EQ(rows(1, 1), (std::vector<int32_t>{32}));
}

TEST_F(Bridge, ThePictureIsReadOnceAndAMissingOneLeavesTheRest) {
    frame(1);
    ASSERT_EQ(bridge_picture_read, 1);
    // The picture is kept in memory as the library entry holds it, still encoded, so it is
    // compared with the builder's overlay and not with pixels.
    const std::vector<uint8_t> built =
        databuild::overlay_build(640, 480, databuild::bridge_picture_pixels());
    ASSERT_EQ(bridge_picture_size, built.size());
    EXPECT_EQ(std::memcmp(bridge_picture, built.data(), built.size()), 0);
    const uint8_t* kept = bridge_picture;
    frame(1);
    EXPECT_EQ(bridge_picture, kept);
    // A crew view and 320x200 do not read it.
    bridge_picture_free();
    // Freeing has put bridge_picture_read back to 0, so the flag can show whether either of these
    // two frames reads the picture again.
    frame(1, 1);
    frame(0);
    EXPECT_EQ(bridge_picture_read, 0);

    // Without the entry the rest of the bridge is drawn.
    pictures(false);
    menu_mouse_x = 320;
    menu_mouse_y = 240;
    Menu* open = command_menu(nullptr, 0);
    frame(1);
    // The flag records the attempt and not the success: it is 1 although the pointer stays null.
    EXPECT_EQ(bridge_picture_read, 1);
    EXPECT_EQ(bridge_picture, nullptr);
    EXPECT_EQ(pixel_at(open->x0, open->y0 + 3), 7);  // the open menu on top
    menu_close_all();
    EXPECT_EQ(pixel_at(100, 50), DRAW_BACKGROUND);
}

TEST_F(Bridge, TheHotSpotsAndTheMenusTakeTheirTurns) {
    // The spot under the pointer is marked over the panel and under the
    // flight instruments; a click opens its menu, drawn over everything.
    ship().shield_max = 1000;
    // Injected pointer input takes effect when the bridge is drawn, so each change of position or
    // button is followed by a frame. Here the button is up: the pointer rests on the spot and
    // marks it in colour 8 without opening a menu.
    plat_inject_mouse(20, 150, 0);
    frame(1);
    EXPECT_EQ(pixel_at(15, 148), 8);
    EXPECT_EQ(pixel_at(46, 154), 8);
    plat_inject_mouse(20, 150, 1);
    frame(1);
    ASSERT_NE(menu_chain_head, nullptr);
    EXPECT_STREQ(menu_chain_head->items[0].label, "Shield Set");
    EXPECT_EQ(game_paused, 1);
    // This local hides the fixture's matrix of the same name inside the test; frame() still passes
    // the matrix. The menu is read through it only while it is open.
    const Menu* m = menu_chain_head;
    EXPECT_EQ(pixel_at(m->x0, m->y0 + 3), 7);
    EXPECT_EQ(pixel_at(m->x1, m->y0 + 3), 0);
    // Released, then a click on FULL chooses it in its frame.
    plat_inject_mouse(20, 150, 0);
    frame(1);
    // The item's box is read before the click, because choosing it closes the menu chain. The
    // click goes to the middle of the box.
    const MenuItem& full = m->items[6];
    plat_inject_mouse((full.x0 + full.x1) / 2, (full.y0 + full.y1) / 2, 1);
    frame(1);
    EXPECT_EQ(menu_chain_head, nullptr);
    EXPECT_EQ(game_paused, 0);
    EXPECT_EQ(ship().shield_setting, ship().shield_max);
    // Ends with the button up and the pointer off the spot, and draws a frame so that the bridge
    // takes this in.
    plat_inject_mouse(0, 0, 0);
    frame(1);
}

using BridgeDeath = Bridge;

TEST_F(BridgeDeath, NoRoomForThePictureEndsTheProgram) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // In the threadsafe style the child process runs the test again from its start, so the failing
    // allocator is set in the body, ahead of the exit check. The frame must be 640x480 outside the
    // crew view, the kind that reads the picture. TearDown puts malloc back.
    bridge_picture_alloc = [](size_t) -> void* { return nullptr; };
    EXPECT_EXIT(frame(1), testing::ExitedWithCode(10),
                "Memory allocation failed at cockpit.cpp, line 1019");
}

TEST_F(Bridge, RecordedCallsInTheirOrder) {
    const std::string h = std::to_string(0x1234);
    struct Case {
        int32_t mode, crew;
        std::vector<std::string> calls;
    };
    // The calls are compared whole, with order and arguments. Between the seat and the crew view
    // in 640x480 only the tops of the three displays differ, 326 against 344, with the bottoms
    // kept at 477; the window instruments keep their places.
    const Case cases[] = {
        {1,
         0,
         {"autopilot_tunnel_draw(m)", "tacscan_draw(220,419,326,477,m)",
          "nid_draw(2,197,326,477,m)", "cvd_draw(442,637,326,477)",
          "hud_heading_tape(320,123,100," + h + ")", "target_pointer_draw(148,10,128,630,311,m)",
          "hud_flight_path(241,140,402,317)", "hud_speed_tape(220,218,80)",
          "hud_vtol_display(244,396,30,164)", "weapon_status_readout(240,307,356,307,276,307)",
          "hud_jump_gauge(438,148,438,278)", "missile_seeker_draw(320,218,60)",
          "self_destruct_readout()"}},
        {1,
         1,
         {"autopilot_tunnel_draw(m)", "tacscan_draw(220,419,344,477,m)",
          "nid_draw(2,197,344,477,m)", "cvd_draw(442,637,344,477)",
          "hud_heading_tape(320,123,100," + h + ")", "target_pointer_draw(148,10,128,630,311,m)",
          "hud_flight_path(241,140,402,317)", "hud_speed_tape(220,218,80)",
          "hud_vtol_display(244,396,30,164)", "weapon_status_readout(240,307,356,307,276,307)",
          "hud_jump_gauge(438,148,438,278)", "missile_seeker_draw(320,218,60)",
          "self_destruct_readout()"}},
        {0,
         0,
         {"autopilot_tunnel_draw(m)", "tacscan_draw(110,209,136,198,m)", "nid_draw(1,98,136,198,m)",
          "cvd_draw(221,318,136,198)", "hud_heading_tape(160,63,50," + h + ")",
          "target_pointer_draw(78,5,62,315,137,m)", "hud_flight_path(116,73,204,137)",
          "hud_speed_tape(101,100,30)", "hud_vtol_display(120,200,17,63)",
          "weapon_status_readout(115,134,176,134,132,134)", "hud_jump_gauge(234,68,234,128)",
          "missile_seeker_draw(160,100,25)", "self_destruct_readout()"}},
    };
    for (const Case& c : cases) {
        frame(c.mode, c.crew);
        EXPECT_EQ(calls(), c.calls) << c.mode << "/" << c.crew;
        EXPECT_EQ(panel_offset_y, c.mode && c.crew ? 22 : 0);
        // The window moves down with the panel offset: in 640x480 it spans rows 118 to 319 from
        // the seat and 140 to 341 in the crew view. In 320x200 it is 72 to 139 and has no offset.
        const int32_t y0 = c.mode ? 118 + panel_offset_y : 72;
        EXPECT_EQ(view_rectangle.y0, y0);
        EXPECT_EQ(view_rectangle.y1, c.mode ? 319 + panel_offset_y : 139);
        EXPECT_EQ(clip_rect.ymax, screen_height - 1);  // reset at the end
    }
    // The displays by their switches.
    ship().nid_on = ship().cvd_on = 0;
    frame(1);
    EXPECT_EQ(calls({"tacscan", "nid", "cvd"}),
              (std::vector<std::string>{"tacscan_draw(220,419,326,477,m)"}));
}

TEST_F(Bridge, ReadoutBitsAndTheSelfDestructLeaveOutTheirParts) {
    // What the craft list (IC-1's line) and the readout block (NRE) draw.
    auto list_drawn = [] { return colours_in(600, 140, 639, 146).size() > 1; };
    // A box with more than one colour has something drawn over the plain background. This works
    // because the test draws crew views, which leave out the bridge picture.
    auto block_drawn = [] { return colours_in(0, 140, 29, 146).size() > 1; };
    auto column_drawn = [] { return colours_in(330, 300, 430, 329).size() > 1; };
    // What remains of the calls when the window instruments are left out: the displays, which have
    // their own switches, and the self-destruct readout.
    const std::vector<std::string> no_window = {
        "tacscan_draw(220,419,344,477,m)", "nid_draw(2,197,344,477,m)", "cvd_draw(442,637,344,477)",
        "self_destruct_readout()"};
    struct Case {
        uint8_t readout;
        int32_t countdown;
        bool list, block;
    };
    // Bit 4 alone draws neither list nor block. Added to 3 it keeps both and drops the window
    // instruments, and a running countdown does the same with the bit clear.
    for (const Case c :
         {Case{4, 0, false, false}, Case{7, 0, true, true}, Case{3, 20000, true, true}}) {
        ship().bridge_readout = c.readout;
        self_destruct_ms = c.countdown;
        frame(1, 1);
        EXPECT_EQ(calls(), no_window) << int(c.readout) << "/" << c.countdown;
        EXPECT_FALSE(column_drawn()) << int(c.readout);
        EXPECT_EQ(list_drawn(), c.list) << int(c.readout);
        EXPECT_EQ(block_drawn(), c.block) << int(c.readout);
    }
    // The counter-check: without bit 4 and without a countdown the column is drawn, so its absence
    // above was not a wrongly chosen box.
    self_destruct_ms = 0;
    ship().bridge_readout = 3;
    frame(1, 1);
    EXPECT_TRUE(column_drawn());
}

// One line of the right-hand column in the 640x480 crew view (the column's
// first line stands at 329, each next one 13 rows higher), drawn alone.
class BridgeColumn : public Bridge {
   protected:
    void SetUp() override {
        Bridge::SetUp();
        ship().bridge_readout = 0;
        ship().hud_colour = 3;  // colour 10
    }
    // The pixels of the column line (bottom row y) after a bridge frame, and
    // those of the text drawn there alone.
    std::vector<uint8_t> line(int32_t y) {
        std::vector<uint8_t> out;
        for (int r = y - 8; r <= y; ++r)
            for (int x = 300; x <= 430; ++x) out.push_back(row_table[r][x]);
        return out;
    }
    // Used side by side with text_line in one comparison. Each sets up the buffer itself and
    // returns a copy of the pixels, so it does not matter which of the two the compiler evaluates
    // first.
    std::vector<uint8_t> bridge_line(int32_t y) {
        frame(1, 1);
        return line(y);
    }
    std::vector<uint8_t> text_line(const char* text, int32_t y, int32_t colour) {
        draw_setup(1);
        // A null text leaves the line empty, which is the expected picture for a line blinked off.
        if (text) draw_text(text, 430, y, 6, 0, colour);
        return line(y);
    }
};

TEST_F(BridgeColumn, CloakLineBlinksInItsLastTenSeconds) {
    ship().cloak_level = 10;
    // Takes out whatever the player holds of item 58. With that stock at zero the seconds shown
    // are those of cloak_fuel: 9000 gives 09 and 11000 gives 11.
    player_add_items(p, 58, -player_stock(p, 58));
    ship().cloak_fuel = 9000;
    blink_on = 0;
    // Below ten seconds the line vanishes while blink_on is 0. At 11000 it is there in both phases
    // and only the separator changes, ":" against "$".
    EXPECT_EQ(bridge_line(329), text_line(nullptr, 329, 10));
    blink_on = 1;
    EXPECT_EQ(bridge_line(329), text_line("CLOAK 00$09", 329, 10));
    ship().cloak_fuel = 11000;
    blink_on = 0;
    EXPECT_EQ(bridge_line(329), text_line("CLOAK 00:11", 329, 10));
    blink_on = 1;
    EXPECT_EQ(bridge_line(329), text_line("CLOAK 00$11", 329, 10));
    blink_on = 0;
    ship().cloak_fuel = -50;  // below 0 counts as 0
    ship().cloak_level = 0;
    EXPECT_EQ(bridge_line(329), text_line("CLOAK --:--", 329, 10));
}

TEST_F(BridgeColumn, ConditionWordsAndTheRegionsAlert) {
    const struct {
        int16_t condition, alert;
        const char* text;
        int32_t colour;
    } cases[] = {{1, 0, "COND:GREEN", 10}, {2, 0, "COND:YELLOW", 95}, {3, 0, "COND:RED", 4},
                 {4, 0, "COND:RED", 4},    {1, 1, "COND:RED", 4},     {2, -5, "COND:RED", 4}};
    // The alert of the region overrides the ship's own condition, and any value but 0 counts: -5
    // turns a yellow condition red just as 1 does a green one. Conditions 3 and 4 read the same.
    for (const auto& c : cases) {
        p->ship_condition = c.condition;
        space->alert = c.alert;
        EXPECT_EQ(bridge_line(316), text_line(c.text, 316, c.colour)) << c.text << c.alert;
    }
    space->alert = 0;
    p->experience = 1234;
    EXPECT_EQ(bridge_line(303), text_line("EP:1234", 303, 10));
    joystick.hat_mode = 1;
    EXPECT_EQ(bridge_line(277), text_line("HAT: TGT", 277, 10));
    joystick.hat_mode = 0;
}

TEST_F(BridgeColumn, FatalLampAndThrustLetters) {
    DynObject* missile = object(space, 1, {9000, 0, 0});
    ship().weapons_armed = 1;
    ship().pods[5].slot = 0;
    ship().pods[5].object = missile;
    ship().boost = 1;
    // In the crew view "FATAL" ends at (240, 292) and "A/B" at (240, 280).
    frame(1, 1);
    EXPECT_TRUE(colours_in(200, 284, 240, 292) == std::set<int>({DRAW_BACKGROUND, 10}));
    EXPECT_TRUE(has(colours_in(200, 272, 240, 280), 10));
    // The speed tape's ticks and labels share the box: "FATAL" is what goes.
    const std::vector<uint8_t> with_fatal = box_pixels(200, 284, 240, 292);
    // Taking away the slot is enough to put the lamp out; the object stays in the tube. "R/R"
    // replaces "A/B" in the same place, so that box must still hold colour 10.
    ship().pods[5].slot = WEAPON_POD_NO_SLOT;
    ship().boost = 0;
    ship().boost_bits = 1;  // R/R
    frame(1, 1);
    const std::vector<uint8_t> without = box_pixels(200, 284, 240, 292);
    int gone = 0;
    // Counts the pixels that were colour 10 with the lamp and are not any more. The 10 in the
    // check below is a number of pixels, not the colour.
    for (size_t i = 0; i < with_fatal.size(); ++i) gone += with_fatal[i] == 10 && without[i] != 10;
    EXPECT_GT(gone, 10);
    EXPECT_FALSE(has(colours_in(206, 284, 240, 292), 10));
    EXPECT_TRUE(has(colours_in(200, 272, 240, 280), 10));
}

// The readout block's rows in the 640x480 crew view: row n from y = 140 +
// 15 (n - 1); labels end at x = 29, values start at x = 32.
TEST_F(Bridge, ReadoutBlockColoursRowByRow) {
    ship().bridge_readout = 2;
    DynObject* other_ship = object(space, 1, {9000, 0, 0});
    struct Case {
        const char* what;
        std::function<void()> set;
        int row;
        int32_t label, value;  // -1: no value
    };
    // The setters build on each other and must keep their order: "SHE low" needs the shield
    // setting of the case before it, and "HUL by the armour" the hull of 25 from "ARM low".
    // Shields and hull both change colour between 26 and 25, but a shield setting of 0 gives 67
    // even with shields at 90.
    const Case cases[] = {
        {"NRE on", [&] { ship().reactor_online = 1; }, 1, 10, 10},
        {"NRE off", [&] { ship().reactor_online = 0; }, 1, 67, 67},
        {"SRE", [] {}, 2, 10, 10},
        {"SHE down",
         [&] {
             ship().shield_setting = 0;
             ship().shields = 90;
         },
         3, 67, 67},
        {"SHE high",
         [&] {
             ship().shield_setting = 2;
             ship().shields = 26;
         },
         3, 10, 10},
        {"SHE low", [&] { ship().shields = 25; }, 3, 79, 79},
        {"IOD off", [&] { ship().gun_power = 0; }, 4, 67, 67},
        {"IOD armed",
         [&] {
             ship().gun_power = 5;
             ship().weapons_armed = 1;
         },
         4, 10, 10},
        {"IOD safe", [&] { ship().weapons_armed = 0; }, 4, 79, 79},
        {"PTA off", [&] { ship().pta = 0; }, 5, 67, 67},
        {"PTA safe",
         [&] {
             ship().pta = 1;
             ship().pta_power = 5;
         },
         5, 79, 79},
        {"PTA armed", [&] { ship().weapons_armed = 1; }, 5, 10, 10},
        {"ARM high", [&] { ship().hull = 26; }, 6, 10, 10},
        {"ARM low", [&] { ship().hull = 25; }, 6, 10, 79},
        {"HUL by the armour", [] {}, 7, 10, 79},
        {"EMD", [&] { ship().jammer = 1; }, 8, 10, -1},
        {"TRB", [&] { ship().tractor_target = other_ship; }, 9, 111, -1},
        {"TRB off", [&] { ship().tractor_target = nullptr; }, 9, 67, -1},
        {"ORB", [&] { ship().orbit_state = 1; }, 10, 10, -1},
        {"TRK", [&] { ship().incoming_fire = 1; }, 13, 79, -1},
    };
    for (const Case& c : cases) {
        c.set();
        frame(1, 1);
        const int y = 140 + 15 * (c.row - 1);
        const std::set<int> label = colours_in(0, y, 29, y + 6);
        EXPECT_TRUE(has(label, c.label)) << c.what;
        // Exactly two colours, the background and that of the text, so a label drawn partly in
        // another colour fails as well. Row 3, for example, is read from y = 140 + 15 * 2 = 170.
        EXPECT_EQ(label.size(), 2u) << c.what;
        if (c.value >= 0) {
            const std::set<int> value = colours_in(32, y, 140, y + 6);
            EXPECT_TRUE(has(value, c.value)) << c.what;
            EXPECT_EQ(value.size(), 2u) << c.what;
        }
    }
    // The PTA value with the turrets: the sample ship has one.
    ship().turrets[0].recharge_timer = ship().type->tgcharge / 4;
    frame(1, 1);
    std::vector<uint8_t> drawn;
    for (int r = 200; r <= 206; ++r)
        for (int x = 32; x <= 200; ++x) drawn.push_back(row_table[r][x]);
    // The bridge pixels have been copied by now, since setting up the buffer for the expected text
    // wipes them.
    draw_setup(1);
    draw_text("050 075% 000% 000%", 32, 200, 0, 0, 10);
    std::vector<uint8_t> expected;
    for (int r = 200; r <= 206; ++r)
        for (int x = 32; x <= 200; ++x) expected.push_back(row_table[r][x]);
    EXPECT_EQ(drawn, expected);
}

TEST_F(Bridge, GoldenFramesOfTheBridge) {
    // The readouts show these values, so they are fixed here; a different number in the column
    // would change the golden values. Each frame is compared before the next one replaces it in
    // the back buffer.
    ship().reactor_online = 1;
    ship().cloak_level = 0;
    p->ship_condition = 1;
    p->experience = 42;
    frame(1);
    EXPECT_GOLDEN(golden_from_back_buffer(), "bridge_hires", 0xf36b5093u);
    frame(1, 1);
    EXPECT_GOLDEN(golden_from_back_buffer(), "bridge_hires_crew", 0xacfff77fu);
    frame(0);
    EXPECT_GOLDEN(golden_from_back_buffer(), "bridge_lores", 0x0a9cf5cbu);
}

// ---- The presentation ----------------------------------------------------------------------

class Presenter : public CockpitWorld {
   protected:
    void SetUp() override {
        CockpitWorld::SetUp();
        plat_init();
        plat_reset_for_tests();
        use(1);
        // A grey ramp in the palette's range of 0 to 63: colour 255 gives 255 / 4 = 63.
        for (int c = 0; c < 256; ++c)
            palette[c][0] = palette[c][1] = palette[c][2] = uint8_t(c / 4);
        profile_shown = 0;
    }
    void TearDown() override {
        profile_shown = 0;
        // Puts back the copy method and the 320x200 mode before the base class clears up, so that
        // a test that changed them does not affect the next.
        span_copy_full = 1;
        hires = 0;
        init_graph_mode();
        CockpitWorld::TearDown();
    }
    void use(int32_t mode) {
        // hires comes first because the mode is set up from it, and the clip rectangle is reset
        // last, when the screen has its new size.
        hires = mode;
        init_graph_mode();
        enter_graph_mode();
        clip_reset();
    }
    // One frame of the view: the back buffer in one colour, then presented;
    // true when it loaded the panel (the fade is still on).
    bool present(int32_t view, uint8_t colour) {
        std::memset(back_buffer, colour, BACK_BUFFER_SIZE);
        cockpit_calls.clear();
        cockpit_blit_view(view);
        return palette_faded != 0;
    }
};

TEST_F(Presenter, LoadsThePanelOnceAndThenCopiesTheWindows) {
    EXPECT_TRUE(present(0, 77));
    EXPECT_EQ(panel_view, 0);
    EXPECT_EQ(panel_hires_shown, 1);
    const std::vector<uint8_t> panel = databuild::cockpit_panel_pixels(0);
    GoldenFrame shown = golden_from_video();
    EXPECT_TRUE(shown.pixels == panel);  // the picture, decoded and shown whole

    // The next frames refresh only the see-through pixels.
    EXPECT_FALSE(present(0, 200));
    EXPECT_EQ(palette_faded, 0);
    GoldenFrame after = golden_from_video();
    // Panel pixels of 0 are the windows and take the new frame's 200; the others keep the picture.
    // The index is printed so that a failure can be placed: x is i % 640 and y is i / 640.
    for (size_t i = 0; i < panel.size(); ++i)
        ASSERT_EQ(after.pixels[i], panel[i] == 0 ? 200 : panel[i]) << i;
    EXPECT_EQ(render_stage, RENDER_STAGE_OTHER);

    // Both copies give the same screen.
    present(0, 31);
    const GoldenFrame full = golden_from_video();
    // The screen is changed to 200 in between. Without that it would already show 31, and the
    // second copy would pass without having copied anything.
    present(0, 200);
    span_copy_full = 0;
    gl_save_background();
    present(0, 31);
    EXPECT_FRAMES_EQUAL(golden_from_video(), full, "cockpit_changed_copy");
}

// The scope's pointer pair brackets the copy: the edge hint drawn before it
// reaches the screen, and the cursor hidden for it shows again after it.
TEST_F(Presenter, TheScopesPointerPairBracketsTheCopy) {
    // Loads the panel first, so that the frames in the loop copy the windows instead of showing
    // the whole picture.
    present(VIEW_TACTICAL, 77);
    scope_region = space;
    view_kind = VIEW_TACTICAL;
    gk_mouse_show(true);
    const struct {
        uint8_t mode;
        int x;
        bool hint;
    } cases[] = {
        {SCOPE_MODE_VIEW, 0, true},
        {SCOPE_MODE_VIEW, 1, false},
        {SCOPE_MODE_MISSILE_PICK, 0, false},
    };
    // The hint needs both the pointer at x = 0 and the view mode: one pixel further in, or at the
    // edge while picking a missile, the points keep the frame's 200. (100, 50) lies clear of the
    // hint and shows that the frame itself arrived.
    for (const auto& c : cases) {
        scope_mode = c.mode;
        plat_inject_mouse(c.x, 50, 0);
        present(VIEW_TACTICAL, 200);
        const GoldenFrame shown = golden_from_video();
        auto at = [&](int x, int y) { return shown.pixels[size_t(y) * 640 + size_t(x)]; };
        EXPECT_EQ(at(3, 13), c.hint ? 15 : 200) << int(c.mode) << " " << c.x;
        EXPECT_EQ(at(215, 99), c.hint ? 15 : 200);
        EXPECT_EQ(at(100, 50), 200);
        EXPECT_TRUE(plat_mouse_visible());
    }
    // Outside the scope the pair does nothing.
    scope_region = nullptr;
    plat_inject_mouse(0, 50, 0);
    present(VIEW_TACTICAL, 200);
    EXPECT_EQ(golden_from_video().pixels[13 * 640 + 3], 200);
    scope_mode = SCOPE_MODE_VIEW;
    view_kind = 0;
}

TEST_F(Presenter, ChangesThatLoadThePanelAgain) {
    // The state runs on through the whole test: each load is followed by a frame or a check of
    // panel_view that shows which panel is now held.
    EXPECT_TRUE(present(0, 1));
    EXPECT_FALSE(present(0, 1));
    EXPECT_TRUE(present(12, 1));  // another view
    EXPECT_EQ(panel_view, 12);
    EXPECT_FALSE(present(12, 1));
    panel_view = -1;  // what Pause does
    EXPECT_TRUE(present(12, 1));
    palette_restore();
    palette_fade_out();  // any fade forgets the panel
    EXPECT_EQ(panel_view, -1);
    EXPECT_TRUE(present(12, 1));
    // The crew view and back: view 9, then the seat again.
    crew_view = 1;
    EXPECT_TRUE(present(12, 1));
    // The caller still asks for view 12, but the panel kept is that of the crew view. Leaving the
    // crew view is therefore a change of panel again, although the view asked for never changed.
    EXPECT_EQ(panel_view, 9);
    EXPECT_FALSE(present(12, 1));
    crew_view = 0;
    EXPECT_TRUE(present(12, 1));
    EXPECT_EQ(panel_view, 12);
    // A change of resolution; 320x200 has no panel and copies everything.
    use(0);
    // The load just before left the fade on. It is cleared here so that the fade reported next
    // comes from the change of resolution.
    palette_restore();
    EXPECT_TRUE(present(12, 1));
    EXPECT_EQ(panel_hires_shown, 0);
    EXPECT_FALSE(present(12, 66));
    const GoldenFrame shown = golden_from_video();
    // Samples the 320 * 200 pixels. The step of 97 does not divide the row length, so the samples
    // move across the columns.
    for (int i = 0; i < 64000; i += 97) ASSERT_EQ(shown.pixels[size_t(i)], 66) << i;
}

TEST_F(Presenter, ProfilerBarsOutsideTheCrewView) {
    profile_shown = 1;
    // The counters rise with the stage, which makes the last bar the longest and lets it reach x =
    // 600.
    for (int i = 0; i < PROFILE_STAGE_COUNT; ++i) profile_counters[i] = i + 1;
    // Two frames each time: the first loads the panel for the new view, and the check is made on
    // the ordinary frame after it.
    present(0, 77);
    present(0, 77);
    // The last stage's bar is the longest: its lowest row, clear of its label.
    const int row = 12 * (PROFILE_STAGE_COUNT - 1) + 8;
    EXPECT_EQ(row_table[row][600], 2);
    crew_view = 1;
    present(0, 77);
    present(0, 77);
    EXPECT_EQ(row_table[row][600], 77);
    for (int i = 0; i < PROFILE_STAGE_COUNT; ++i) profile_counters[i] = 0;
}

}  // namespace

namespace {

// The message line is the crew messages' own routine: on the bridge it
// stands in the top rows, (0, 639, 0, 8) in 640x480 and (0, 319, 0, 6) in
// 320x200, at the bottom of the external views.
TEST_F(Bridge, MessageLineAtTheTopOfTheBridge) {
    for (int32_t mode : {1, 0}) {
        // Each resolution starts with an empty queue and its own message, so the second pass
        // cannot be satisfied by what the first one left.
        crew_message_flush();
        crew_message_post(0, "BRIDGE TEXT", nullptr, nullptr, 0, 15, 0);
        state_current = SCREEN_FLIGHT;
        bool shown = false;
        // The message need not be on show in the first frame, so up to twelve are drawn and the
        // loop stops at the first with colour 15 in the top rows. The check of the bottom rows
        // then looks at that same frame.
        for (int f = 0; f < 12 && !shown; ++f) {
            frame(mode, 1);
            shown = colours_in(0, 0, screen_width - 1, mode ? 8 : 6).count(15) != 0;
        }
        state_current = 0;
        EXPECT_TRUE(shown) << mode;
        EXPECT_FALSE(
            has(colours_in(0, screen_height - 15, screen_width - 1, screen_height - 1), 15))
            << mode;
    }
}

}  // namespace
