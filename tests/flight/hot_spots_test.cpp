// The cockpit hot spots on the bridge and the shuttle: what a click on each
// place does at both resolutions and in the crew view, the navigation jump
// spot's condition, new presses, clicks while menus are open, the outlines,
// and the two other ways menus open.
#include "flight/hot_spots.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "core/debuglog.h"
#include "core/keyboard.h"
#include "flight/flight_loop.h"
#include "flight/menu.h"
#include "platform/testsupport.h"
#include "player/crew_member.h"
#include "tests/flight/bridge_world.h"

namespace {

class HotSpots : public BridgeWorld {
   protected:
    void SetUp() override {
        BridgeWorld::SetUp();
        draw_setup(1);
        queued_keys();
        game_paused = 0;
        crew_view = 0;
        view_kind = VIEW_BRIDGE;
        menu_craft_index = 0;
        ship().shield_max = 1000;
        release(0, 0);
    }
    void TearDown() override {
        menu_close_all();
        release(0, 0);
        queued_keys();
        if (log_file) std::fclose(log_file);
        log_file = nullptr;
        game_paused = 0;
        crew_view = 0;
        BridgeWorld::TearDown();
    }
    // One frame of the bridge with the mouse as given.
    static void frame(int32_t x, int32_t y, int32_t buttons) {
        plat_inject_mouse(x, y, buttons);
        cockpit_spot_dispatch();
        menu_frame();
    }
    static void release(int32_t x, int32_t y) { frame(x, y, 0); }
    static void click(int32_t x, int32_t y) {
        frame(x, y, 1);
        release(x, y);
    }
    // What the last click did, as one text.
    static std::string outcome() {
        if (menu_chain_head) return std::string("menu ") + menu_chain_head->items[0].label;
        std::string out;
        for (int32_t k : queued_keys()) out += (out.empty() ? "key " : " ") + std::to_string(k);
        return out.empty() ? "none" : out;
    }

   public:
    // For the table's set-up steps.
    void navigations_officer(int experience, bool item) {
        crew_member(p, 4)->experience = uint8_t(experience);
        p->stock[331] = item ? 1 : 0;
    }
};

TEST_F(HotSpots, WhatAClickOnEachPlaceDoes) {
    enum Craft { SHIP, SHUTTLE, INTERCEPTOR };
    struct Case {
        int32_t mode, crew, x, y;
        const char* expected;
        Craft craft = SHIP;
        std::function<void(HotSpots*)> prepare = nullptr;
    };
    const auto experience = [](int v, bool item, bool log) {
        return [=](HotSpots* t) {
            t->navigations_officer(v, item);
            if (log) log_file = std::tmpfile();
        };
    };
    const Case cases[] = {
        {1, 0, 20, 150, "menu Shield Set"},
        {1, 1, 20, 172, "menu Shield Set"},
        {1, 1, 20, 150, "menu Command Menu"},
        {1, 0, 300, 400, "menu TACSCAN Menu"},
        {1, 0, 300, 324, "menu TACSCAN Menu"},
        {1, 1, 300, 341, "menu Command Menu"},
        {1, 1, 300, 342, "menu TACSCAN Menu"},
        {1, 1, 300, 479, "menu TACSCAN Menu"},
        {1, 0, 100, 400, "menu NID Menu"},
        {1, 0, 500, 400, "menu CVD Menu"},
        {1, 0, 220, 218, "menu Thrust Set"},
        // Spots that take the click and do nothing.
        {1, 0, 20, 165, "none"},
        {1, 0, 20, 255, "none"},
        {1, 0, 320, 130, "none"},
        // Keys as if pressed.
        {1, 0, 20, 180, "key 25"},
        {1, 0, 20, 225, "key 18"},
        {1, 0, 20, 240, "key 20"},
        {1, 0, 20, 285, "key 30"},
        {1, 0, 400, 306, "key 146"},
        {1, 0, 400, 307, "menu Command Menu"},
        {1, 1, 400, 328, "key 146"},
        // The navigation jump spot.
        {1, 0, 40, 315, "menu Command Menu", SHIP, experience(60, false, false)},
        {1, 0, 40, 315, "menu Command Menu", SHIP, experience(76, false, false)},
        {1, 0, 40, 315, "menu Command Menu", SHIP, experience(75, true, false)},
        {1, 0, 40, 315, "menu HSD Quadrant", SHIP, experience(76, true, false)},
        {1, 0, 40, 315, "menu HSD Quadrant", SHIP, experience(60, false, true)},
        // The craft buttons name the craft of the craft menus.
        {1, 0, 630, 120, "menu IC-1"},
        {1, 0, 630, 165, "menu IC-4"},
        {1, 0, 630, 180, "menu SC-1"},
        {1, 0, 630, 225, "menu SC-4"},
        {1, 0, 630, 240, "none"},
        // 320x200: the screen areas start a row lower in the crew view.
        {0, 0, 10, 72, "menu Shield Set"},
        {0, 0, 50, 150, "menu NID Menu"},
        {0, 1, 50, 135, "menu Command Menu"},
        {0, 1, 50, 136, "menu NID Menu"},
        {0, 1, 10, 72, "menu Shield Set"},
        {0, 0, 200, 131, "key 146"},
        {0, 0, 35, 80, "menu HSD Quadrant", SHIP, experience(0, false, true)},
        // The shuttle's three buttons; an interceptor has none.
        {1, 0, 410, 190, "menu ATV Options", SHUTTLE},
        {1, 1, 410, 274, "menu ATV Options", SHUTTLE},
        {1, 1, 410, 190, "menu Command Menu", SHUTTLE},
        {1, 0, 410, 202, "menu Mining Drone Options", SHUTTLE},
        {1, 0, 410, 214, "menu Crew Options", SHUTTLE},
        {1, 0, 20, 150, "menu Command Menu", SHUTTLE},
        {0, 0, 200, 79, "menu ATV Options", SHUTTLE},
        {0, 1, 200, 121, "menu ATV Options", SHUTTLE},
        {1, 0, 20, 150, "menu Command Menu", INTERCEPTOR},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.mode ? "640x480 " : "320x200 ")
                                        << (c.crew ? "crew " : "") << c.x << ", " << c.y);
        draw_setup(c.mode);
        crew_view = c.crew;
        commanded_craft = &craft_table[c.craft == SHIP ? 0 : c.craft == SHUTTLE ? 5 : 1];
        menu_craft_index = 0;
        if (c.prepare) c.prepare(this);
        click(c.x, c.y);
        EXPECT_EQ(outcome(), c.expected);
        EXPECT_EQ(game_paused, menu_chain_head ? 1 : 0);
        menu_close_all();
        if (log_file) std::fclose(log_file);
        log_file = nullptr;
    }
    commanded_craft = &ship();
}

TEST_F(HotSpots, CraftButtonsSetTheCraftIndex) {
    for (int32_t action = 17; action <= 20; ++action) {
        click(630, 238 + (action - 17) * 15);
        EXPECT_EQ(menu_craft_index, action - 17);
        EXPECT_EQ(outcome(), "none");
    }
    click(630, 135);  // action 10
    EXPECT_EQ(menu_craft_index, 1);
}

TEST_F(HotSpots, TheAiButton) {
    struct Case {
        uint8_t before, after;
    };
    // Bit 1 flips; when it is set, so is bit 0.
    const Case cases[] = {{0, 3}, {3, 1}, {1, 3}, {2, 0}};
    for (const Case& c : cases) {
        ship().control_bits = c.before;
        click(40, 285);
        EXPECT_EQ(int(ship().control_bits), int(c.after)) << int(c.before);
        EXPECT_EQ(outcome(), "none");
    }
}

TEST_F(HotSpots, NewPresses) {
    // The left button held: no new press, however long.
    frame(20, 150, 1);
    EXPECT_NE(menu_chain_head, nullptr);
    menu_close_all();
    frame(20, 150, 1);
    frame(20, 150, 1);
    EXPECT_EQ(menu_chain_head, nullptr);
    // Pressing the right one as well changes the word with bit 0 set.
    frame(20, 150, 3);
    EXPECT_NE(menu_chain_head, nullptr);
    menu_close_all();
    // The right button alone is no press.
    release(20, 150);
    frame(20, 150, 2);
    EXPECT_EQ(menu_chain_head, nullptr);
}

TEST_F(HotSpots, WithAMenuOpenAClickGoesToTheMenus) {
    click(320, 200);  // no spot: the Command Menu
    ASSERT_NE(menu_chain_head, nullptr);
    EXPECT_STREQ(menu_chain_head->items[0].label, "Command Menu");
    EXPECT_EQ(game_paused, 1);
    // A click on a spot outside the menu only closes it.
    click(20, 180);
    EXPECT_EQ(menu_chain_head, nullptr);
    EXPECT_EQ(game_paused, 0);
    EXPECT_TRUE(queued_keys().empty());
    // Opened, then a choice in the same frame as the click.
    click(20, 150);
    Menu* shield = menu_chain_head;
    ASSERT_NE(shield, nullptr);
    const MenuItem& full = shield->items[6];
    ASSERT_STREQ(full.label, "FULL");
    frame((full.x0 + full.x1) / 2, (full.y0 + full.y1) / 2, 1);
    EXPECT_EQ(menu_chain_head, nullptr);
    EXPECT_EQ(ship().shield_setting, ship().shield_max);
    EXPECT_EQ(game_paused, 0);
}

TEST_F(HotSpots, TheSpotUnderThePointerIsMarked) {
    // A button is filled with colour 8, a screen area outlined in 15, over
    // the rectangle shifted for the crew view.
    frame(20, 150, 0);
    EXPECT_EQ(pixel_at(15, 148), 8);
    EXPECT_EQ(pixel_at(46, 154), 8);
    EXPECT_EQ(pixel_at(47, 154), DRAW_BACKGROUND);
    EXPECT_EQ(pixel_at(15, 155), DRAW_BACKGROUND);
    draw_setup(1);
    crew_view = 1;
    frame(300, 400, 0);
    EXPECT_EQ(pixel_at(220, 342), 15);
    EXPECT_EQ(pixel_at(419, 479), 15);
    EXPECT_EQ(pixel_at(300, 342), 15);
    EXPECT_EQ(pixel_at(300, 400), DRAW_BACKGROUND);
    EXPECT_EQ(pixel_at(300, 341), DRAW_BACKGROUND);
    // Not on the frame of a press, nor while a menu is open.
    draw_setup(1);
    crew_view = 0;
    frame(20, 180, 1);
    EXPECT_EQ(pixel_at(14, 178), DRAW_BACKGROUND);
    EXPECT_EQ(queued_keys(), std::vector<int32_t>{25});
    release(20, 180);
    click(320, 200);
    ASSERT_NE(menu_chain_head, nullptr);
    draw_setup(1);
    release(20, 150);
    EXPECT_EQ(pixel_at(15, 148), DRAW_BACKGROUND);
}

TEST_F(HotSpots, EscapeAndTheOrdersRequest) {
    command_menu_toggle();
    ASSERT_NE(menu_chain_head, nullptr);
    EXPECT_STREQ(menu_chain_head->items[0].label, "Command Menu");
    command_menu_toggle();
    EXPECT_EQ(menu_chain_head, nullptr);
    EXPECT_EQ(game_paused, 0);
    view_kind = VIEW_EXTERNAL;
    command_menu_toggle();
    EXPECT_EQ(menu_chain_head, nullptr);
    // The orders request reads the mouse and closes an open chain first.
    view_kind = VIEW_BRIDGE;
    command_menu_toggle();
    plat_inject_mouse(123, 234, 0);
    orders_menu_open();
    EXPECT_EQ(menu_mouse_x, 123);
    EXPECT_EQ(menu_mouse_y, 234);
    EXPECT_EQ(menu_chain_head, nullptr);
    // Nothing is selected on the scope: no orders menu opens.
    EXPECT_EQ(game_paused, 0);
}

}  // namespace
