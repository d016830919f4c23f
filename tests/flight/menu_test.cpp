// The pop-up menu engine: the item strings, both layouts with their
// placement and clamps, the growing item array, the chain with its pause,
// the clicks and the poll that choose, the drawing, and the list picker.
#include "flight/menu.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "flight/bridge_menus.h"
#include "flight/flight_loop.h"
#include "tests/gfx2d/draw_fixture.h"

namespace {

struct Seen {
    std::vector<int32_t> choices;
};
Seen seen;

// A handler that records its choices and keeps its menu open.
Menu* recording(Menu* menu, int32_t choice) {
    if (menu) seen.choices.push_back(choice);
    return menu;
}

class MenuTest : public ::testing::Test {
   protected:
    void SetUp() override {
        draw_setup(1);
        seen = {};
        game_paused = 0;
        menu_mouse_x = menu_mouse_y = menu_mouse_buttons = menu_mouse_buttons_prev = 0;
    }
    void TearDown() override {
        menu_close_all();
        game_paused = 0;
    }
    // A menu opened at (x, y) by the recording handler.
    Menu* open(const char* items, int32_t x = 300, int32_t y = 200, int32_t* chosen = nullptr) {
        menu_mouse_x = x;
        menu_mouse_y = y;
        return menu_open(recording, chosen ? chosen : &chosen_storage, items);
    }
    // One frame: the mouse as given, a click when the left button went down,
    // then the poll, as the dispatcher and menu_frame do it.
    void frame(int32_t x, int32_t y, int32_t buttons) {
        menu_mouse_x = x;
        menu_mouse_y = y;
        menu_mouse_buttons = buttons;
        if (buttons != menu_mouse_buttons_prev && (buttons & 1) && menu_chain_head)
            if (!menu_click(menu_chain_head, x, y)) menu_close_all();
        menu_frame();
        menu_mouse_buttons_prev = buttons;
    }
    // A click on the item's centre: pressed for a frame, then released.
    void click(const MenuItem& item) {
        const int32_t x = (item.x0 + item.x1) / 2, y = (item.y0 + item.y1) / 2;
        frame(x, y, 1);
        frame(x, y, 0);
    }
    static const MenuItem& selectable(const Menu* m, int32_t ordinal) {
        for (int32_t i = 0, n = 0; i < m->count; ++i)
            if (menu_item_selectable(m->items[i]) && ++n == ordinal) return m->items[i];
        ADD_FAILURE() << "no item " << ordinal;
        return m->items[0];
    }
    int32_t chosen_storage = 0;
};

struct ParsedItem {
    int32_t kind;
    const char* label;    // null: none
    const char* hotkeys;  // null: none
    int32_t submenu;
};

TEST_F(MenuTest, ItemStrings) {
    struct Case {
        const char* items;
        std::vector<ParsedItem> expected;
    };
    const Case cases[] = {
        {"Shield Set|:---|1:Off|2:25%|3:50%|4:75%|5:FULL",
         {{MENU_TITLE, "Shield Set", nullptr, 0},
          {MENU_SEPARATOR, nullptr, "", 0},
          {MENU_SELECTABLE, "Off", "1", 0},
          {MENU_SELECTABLE, "25%", "2", 0},
          {MENU_SELECTABLE, "50%", "3", 0},
          {MENU_SELECTABLE, "75%", "4", 0},
          {MENU_SELECTABLE, "FULL", "5", 0}}},
        {"Command Menu|:---|Ss:Systems@|Gg:save Game|QqMm:Quit/Main Menu",
         {{MENU_TITLE, "Command Menu", nullptr, 0},
          {MENU_SEPARATOR, nullptr, "", 0},
          {MENU_SELECTABLE, "Systems", "Ss", 1},
          {MENU_SELECTABLE, "save Game", "Gg", 0},
          {MENU_SELECTABLE, "Quit/Main Menu", "QqMm", 0}}},
        // Without ':' the whole segment is the label; a ':' further on
        // belongs to its own segment; "@" cuts the label wherever it stands.
        {"Odd|plain|a:b:c|:|x:one@two",
         {{MENU_TITLE, "Odd", nullptr, 0},
          {MENU_SELECTABLE, "plain", "", 0},
          {MENU_SELECTABLE, "b:c", "a", 0},
          {MENU_SELECTABLE, "", "", 0},
          {MENU_SELECTABLE, "one", "x", 1}}},
        {"Only a title", {{MENU_TITLE, "Only a title", nullptr, 0}}},
        {"", {{MENU_TITLE, "", nullptr, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.items);
        Menu* m = open(c.items);
        ASSERT_EQ(m->count, int32_t(c.expected.size()));
        for (size_t i = 0; i < c.expected.size(); ++i) {
            const MenuItem& got = m->items[i];
            const ParsedItem& want = c.expected[i];
            SCOPED_TRACE(i);
            EXPECT_EQ(got.kind, want.kind);
            EXPECT_EQ(got.menu, m);
            EXPECT_EQ(got.has_submenu, want.submenu);
            if (want.label)
                EXPECT_STREQ(got.label, want.label);
            else
                EXPECT_EQ(got.label, nullptr);
            if (want.hotkeys)
                EXPECT_STREQ(got.hotkeys, want.hotkeys);
            else
                EXPECT_EQ(got.hotkeys, nullptr);
        }
        menu_close_all();
    }
}

TEST_F(MenuTest, ChoosingCountsSelectableItemsOnly) {
    Menu* m = open("Shield Set|:---|1:Off|2:25%|3:50%|4:75%|5:FULL");
    frame(0, 0, 0);  // arms
    click(selectable(m, 3));
    EXPECT_EQ(seen.choices, std::vector<int32_t>{3});
    EXPECT_EQ(chosen_storage, 3);
    menu_close_all();
    // A segment without ':' takes the highlight but posts nothing.
    seen = {};
    chosen_storage = 0;
    m = open("Odd|plain|k:keyed");
    frame(0, 0, 0);
    click(selectable(m, 1));
    EXPECT_EQ(m->highlighted, &selectable(m, 1));
    EXPECT_TRUE(seen.choices.empty());
    click(selectable(m, 2));
    EXPECT_EQ(seen.choices, std::vector<int32_t>{2});
}

TEST_F(MenuTest, ColumnLayoutAndPlacement) {
    // A 12-character label: (12 + 1) x 8 = 104 pixels inside at 640x480;
    // title, separator and three items: H = 12 + 5 + 36 = 53.
    Menu* m = open("Twelve chars|:---|a:123456789012|b:x|c:y", 300, 200);
    const MenuItem& title = m->items[0];
    EXPECT_EQ(title.x1 - title.x0 + 1, 104);
    EXPECT_EQ(m->x1 - m->x0 + 1, 104 + 3);
    EXPECT_EQ(m->y1 - m->y0, 53 + 4);
    // The pointer lands in the highlighted (first) item, 6 pixels in.
    const MenuItem& first = selectable(m, 1);
    EXPECT_EQ(m->highlighted, &first);
    EXPECT_EQ(m->x0, 300 - 1 - 6);
    EXPECT_EQ(first.x0, 300 + 1 - 6);
    EXPECT_GE(200, first.y0);
    EXPECT_LE(200, first.y1);
    EXPECT_EQ(m->items[1].y1 - m->items[1].y0 + 1, 5);
    EXPECT_EQ(first.y1 - first.y0 + 1, 12);
    menu_close_all();

    // The remembered choice comes back under the pointer; one beyond the
    // items leaves the first.
    for (int32_t remembered : {2, 3, 9}) {
        int32_t chosen = remembered;
        Menu* again = open("T|:---|a:one|b:two|c:three", 300, 200, &chosen);
        const MenuItem& hl = selectable(again, remembered > 3 ? 1 : remembered);
        EXPECT_EQ(again->highlighted, &hl) << remembered;
        EXPECT_GE(200, hl.y0);
        EXPECT_LE(200, hl.y1);
        menu_close_all();
    }
}

TEST_F(MenuTest, TheClampsAtBothResolutions) {
    struct Case {
        int32_t mode, x, y;
        int32_t box_x0, box_x1, box_y0, box_y1;  // -1: not checked
    };
    const Case cases[] = {
        {1, 300, 0, -1, -1, 20, -1},    {0, 150, 0, -1, -1, 16, -1},
        {1, 0, 200, 0, -1, -1, -1},     {0, 0, 100, 0, -1, -1, -1},
        {1, 639, 200, -1, 638, -1, -1}, {0, 319, 100, -1, 318, -1, -1},
        {1, 300, 479, -1, -1, -1, 478}, {0, 150, 199, -1, -1, -1, 198},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode << " " << c.x << " " << c.y);
        draw_setup(c.mode);
        Menu* m = open("Shield Set|:---|1:Off|2:25%|3:50%|4:75%|5:FULL", c.x, c.y);
        if (c.box_x0 >= 0) {
            EXPECT_EQ(m->x0, c.box_x0);
        }
        if (c.box_x1 >= 0) {
            EXPECT_EQ(m->x1, c.box_x1);
        }
        if (c.box_y0 >= 0) {
            EXPECT_EQ(m->y0, c.box_y0);
        }
        if (c.box_y1 >= 0) {
            EXPECT_EQ(m->y1, c.box_y1);
        }
        // The items moved with the box.
        EXPECT_EQ(m->items[0].x0, m->x0 + 2);
        EXPECT_EQ(m->items[0].y0, m->y0 + 3);
        menu_close_all();
    }
    // 320x200: six-pixel characters, ten-row items, four-row separators.
    draw_setup(0);
    Menu* m = open("Twelve chars|:---|a:b", 150, 100);
    EXPECT_EQ(m->items[0].x1 - m->items[0].x0 + 1, 13 * 6);
    EXPECT_EQ(m->items[0].y1 - m->items[0].y0 + 1, 10);
    EXPECT_EQ(m->items[1].y1 - m->items[1].y0 + 1, 4);
}

TEST_F(MenuTest, BarLayout) {
    Menu* m = menu_alloc();
    menu_create(m);
    menu_build(nullptr, m, "Bar|:---|a:one|b:three", 10, 20, 0);
    EXPECT_EQ(m->layout, 1);
    // (3 + 1) + (3 + 1) + (5 + 1) characters of 8 pixels; the separator takes none.
    EXPECT_EQ(m->x0, 10);
    EXPECT_EQ(m->x1, 10 + 14 * 8);
    EXPECT_EQ(m->y0, 20);
    EXPECT_EQ(m->y1, 32);
    EXPECT_EQ(m->items[0].x0, 11);
    EXPECT_EQ(m->items[0].x1, 42);
    EXPECT_EQ(m->items[2].x0, 43);
    EXPECT_EQ(m->items[3].x0, 75);
    EXPECT_EQ(m->items[3].x1, 122);
    EXPECT_EQ(m->items[3].y1, 32);
}

TEST_F(MenuTest, TheEleventhItemGrowsTheArray) {
    Menu* m = open("T|a:1|b:2|c:3|d:4|e:5|f:6|g:7|h:8|i:9");
    EXPECT_EQ(m->capacity, 10);
    EXPECT_EQ(m->count, 10);
    menu_find_hotkey(m, 'e');
    menu_add_item(m, MENU_SELECTABLE, "eleven", "j");
    EXPECT_EQ(m->capacity, 20);
    EXPECT_EQ(m->count, 11);
    ASSERT_GE(m->highlighted, m->items);
    ASSERT_LT(m->highlighted, m->items + m->capacity);
    EXPECT_STREQ(m->highlighted->label, "5");
    EXPECT_STREQ(m->items[10].label, "eleven");
    EXPECT_EQ(m->items[11].kind, MENU_FREE);
    EXPECT_EQ(m->items[19].label, nullptr);
}

TEST_F(MenuTest, TheOpeningPressChoosesNothingAndAHeldClickOnce) {
    frame(0, 0, 0);
    Menu* m = open("T|:---|a:one|b:two");
    EXPECT_EQ(menu_armed, 0);
    const MenuItem& two = selectable(m, 2);
    const int32_t x = (two.x0 + two.x1) / 2, y = (two.y0 + two.y1) / 2;
    // The press that opened the menu is still held: a new press of the
    // right button makes a click, but the engine is not armed.
    menu_mouse_buttons_prev = 1;
    frame(x, y, 1);
    frame(x, y, 3);
    frame(x, y, 1);
    EXPECT_TRUE(seen.choices.empty());
    frame(x, y, 0);  // released: armed
    frame(x, y, 1);  // the click chooses in the same frame
    EXPECT_EQ(seen.choices, std::vector<int32_t>{2});
    for (int i = 0; i < 5; ++i) frame(x, y, 1);
    EXPECT_EQ(seen.choices, std::vector<int32_t>{2});
    // A click on the title (in the box, on no item) repeats nothing.
    frame(0, 0, 0);
    frame((m->items[0].x0 + m->items[0].x1) / 2, m->items[0].y0 + 1, 1);
    EXPECT_EQ(seen.choices, std::vector<int32_t>{2});
}

TEST_F(MenuTest, KeysOfThePoll) {
    Menu* m = open("T|:---|a9:one|b:two|ab:three|c:four");
    frame(0, 0, 0);
    menu_mouse_buttons = 1;
    struct Case {
        int32_t key;
        int32_t highlighted;  // ordinal before the poll
        std::vector<int32_t> choices;
    };
    const Case cases[] = {
        {1, 2, {}},     // Escape
        {28, 2, {2}},   // Enter: the highlighted item
        {57, 4, {4}},   // Space, also '9'
        {'a', 3, {1}},  // the first item holding the key
        {'b', 1, {2}},  // the first holding it, not its first hotkey
        {'z', 1, {}},   // none
        {'A', 1, {}},   // case-sensitive
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        seen = {};
        m->highlighted = const_cast<MenuItem*>(&selectable(m, c.highlighted));
        m->pending_key = c.key;
        menu_poll(m);
        EXPECT_EQ(seen.choices, c.choices);
    }
    // Enter with nothing highlighted looks for its character.
    seen = {};
    m->highlighted = nullptr;
    m->pending_key = 57;
    menu_poll(m);
    EXPECT_EQ(seen.choices, std::vector<int32_t>{1});
    // Clicking the third item ("ab") posts 'a' and chooses the first.
    seen = {};
    frame(0, 0, 0);
    click(selectable(m, 3));
    EXPECT_EQ(seen.choices, std::vector<int32_t>{1});
}

TEST_F(MenuTest, HighlightMovesAndHotkeyLookups) {
    Menu* m = open("T|:---|a:one|b:two|:---|c:three");
    EXPECT_EQ(menu_highlighted_ordinal(m), 1);
    menu_highlight_next(m);
    EXPECT_EQ(menu_highlighted_ordinal(m), 2);
    menu_highlight_next(m);
    EXPECT_EQ(menu_highlighted_ordinal(m), 3);
    menu_highlight_next(m);
    EXPECT_EQ(menu_highlighted_ordinal(m), 1);
    menu_highlight_prev(m);
    EXPECT_EQ(menu_highlighted_ordinal(m), 3);
    EXPECT_EQ(menu_find_hotkey(m, 'b'), 2);
    EXPECT_EQ(menu_highlighted_ordinal(m), 2);
    EXPECT_EQ(menu_find_hotkey(m, 'q'), -1);
    EXPECT_EQ(menu_find_hotkey(m, 0), -1);
    EXPECT_EQ(menu_highlighted_ordinal(m), 2);
    Menu* none = open("Nothing to choose|:---");
    EXPECT_EQ(none->highlighted, nullptr);
    EXPECT_EQ(menu_highlighted_ordinal(none), -1);
    menu_highlight_next(none);
    EXPECT_EQ(none->highlighted, nullptr);
}

// A three-level chain whose handlers open the next level.
Menu* level3(Menu* menu, int32_t choice) {
    static int32_t chosen;
    if (!menu) return menu_open(level3, &chosen, "Three|:---|x:deep");
    seen.choices.push_back(300 + choice);
    menu_close_all();
    return nullptr;
}
Menu* level2(Menu* menu, int32_t choice) {
    static int32_t chosen;
    if (!menu) return menu_open(level2, &chosen, "Two|:---|n:next@|o:other");
    seen.choices.push_back(200 + choice);
    if (choice == 1) menu->child = level3(nullptr, 0);
    return menu;
}
Menu* level1(Menu* menu, int32_t choice) {
    static int32_t chosen;
    if (!menu) return menu_open(level1, &chosen, "One|:---|n:next@|p:plain");
    seen.choices.push_back(100 + choice);
    if (choice == 1) menu->child = level2(nullptr, 0);
    return menu;
}

TEST_F(MenuTest, TheChainAndItsPause) {
    Menu* one = level1(nullptr, 0);
    EXPECT_EQ(menu_chain_head, one);
    EXPECT_EQ(game_paused, 1);
    frame(0, 0, 0);
    click(selectable(one, 1));
    ASSERT_NE(one->child, nullptr);
    Menu* two = one->child;
    EXPECT_EQ(two->parent, one);
    EXPECT_EQ(menu_current, two);
    frame(0, 0, 0);
    click(selectable(two, 1));
    ASSERT_NE(two->child, nullptr);
    Menu* three = two->child;
    EXPECT_EQ(game_paused, 1);
    // A click outside the submenus (which open under the pointer) but
    // inside the root closes both and chooses there.
    const MenuItem& plain = selectable(one, 2);
    const int32_t px = plain.x0 + 2, py = (plain.y0 + plain.y1) / 2;
    ASSERT_FALSE(px >= two->x0 && px <= two->x1 && py >= two->y0 && py <= two->y1);
    ASSERT_FALSE(px >= three->x0 && px <= three->x1 && py >= three->y0 && py <= three->y1);
    frame(0, 0, 0);
    frame(px, py, 1);
    EXPECT_EQ(one->child, nullptr);
    EXPECT_EQ(menu_current, one);
    EXPECT_EQ(seen.choices, (std::vector<int32_t>{101, 201, 102}));
    EXPECT_EQ(game_paused, 1);
    // Down again, and the last level's choice closes everything.
    frame(0, 0, 0);
    click(selectable(one, 1));
    frame(0, 0, 0);
    click(selectable(one->child, 1));
    frame(0, 0, 0);
    click(selectable(one->child->child, 1));
    EXPECT_EQ(seen.choices.back(), 301);
    EXPECT_EQ(menu_chain_head, nullptr);
    EXPECT_EQ(menu_current, nullptr);
    EXPECT_EQ(game_paused, 0);
    // A click outside every menu closes the chain.
    level1(nullptr, 0);
    frame(0, 0, 0);
    frame(5, 470, 1);
    EXPECT_EQ(menu_chain_head, nullptr);
    EXPECT_EQ(game_paused, 0);
    // Destroying a middle menu leaves its parent current and open.
    Menu* root = level1(nullptr, 0);
    root->child = level2(nullptr, 0);
    Menu* middle = root->child;
    middle->child = level3(nullptr, 0);
    menu_destroy(middle);
    std::free(middle);
    EXPECT_EQ(root->child, nullptr);
    EXPECT_EQ(menu_current, root);
    EXPECT_EQ(game_paused, 1);
    menu_close_all();
    EXPECT_EQ(game_paused, 0);
    menu_close_all();  // nothing open: nothing changes
    EXPECT_EQ(game_paused, 0);
}

TEST_F(MenuTest, GoldenChainAtBothResolutions) {
    struct Case {
        int32_t mode;
        const char* name;
        uint32_t checksum;
    };
    const Case cases[] = {
        {1, "menu_chain_hires", 0x1e151aa2u},
        {0, "menu_chain_lores", 0xcc06f79fu},
    };
    for (const Case& c : cases) {
        draw_setup(c.mode);
        menu_mouse_x = c.mode ? 200 : 100;
        menu_mouse_y = c.mode ? 150 : 70;
        Menu* root = command_menu(nullptr, 0);
        menu_mouse_x += c.mode ? 130 : 65;
        root->child = systems_menu(nullptr, 0);
        menu_find_hotkey(root->child, 'R');
        menu_frame();
        EXPECT_GOLDEN(golden_from_back_buffer(), c.name, c.checksum);
        menu_close_all();
    }
}

TEST_F(MenuTest, DrawingTheParts) {
    draw_setup(1);
    Menu* m = open("Title|:---|a:Sub@|b:Other", 300, 200);
    menu_draw_chain(m);
    // The raised box: light left and top, dark right and bottom.
    EXPECT_EQ(pixel_at(m->x0, m->y0 + 5), 7);
    EXPECT_EQ(pixel_at(m->x0 + 5, m->y0), 7);
    EXPECT_EQ(pixel_at(m->x1, m->y0 + 5), 0);
    EXPECT_EQ(pixel_at(m->x0 + 5, m->y1), 0);
    EXPECT_EQ(pixel_at(m->x0 + 1, m->y0 + 1), 8);
    // The separator line at y0 + 2 from x0 + 2 to x1 - 2.
    const MenuItem& sep = m->items[1];
    EXPECT_EQ(pixel_at(sep.x0 + 1, sep.y0 + 2), 8);
    EXPECT_EQ(pixel_at(sep.x0 + 2, sep.y0 + 2), 7);
    EXPECT_EQ(pixel_at(sep.x1 - 2, sep.y0 + 2), 7);
    EXPECT_EQ(pixel_at(sep.x1 - 1, sep.y0 + 2), 8);
    // The highlighted item sunken: dark left and top, light right and bottom.
    const MenuItem& hl = *m->highlighted;
    EXPECT_EQ(pixel_at(hl.x0 + 2, hl.y0 + 3), 0);
    EXPECT_EQ(pixel_at(hl.x0 + 5, hl.y0), 0);
    EXPECT_EQ(pixel_at(hl.x1 - 2, hl.y0 + 3), 7);
    EXPECT_EQ(pixel_at(hl.x0 + 5, hl.y1), 7);
    EXPECT_EQ(pixel_at(hl.x0 + 1, hl.y0 + 3), 8);
    // Its arrow, shifted one right and down: the shaft on row 4 from
    // x1 - 12 + 1, the tip at column 7.
    const int32_t ax = hl.x1 - 12 + 1, ay = hl.y0 + 1;
    for (int c = 0; c < 8; ++c) EXPECT_EQ(pixel_at(ax + c, ay + 3), 7) << c;
    EXPECT_EQ(pixel_at(ax + 4, ay), 7);
    EXPECT_EQ(pixel_at(ax + 3, ay), 8);
    EXPECT_EQ(pixel_at(ax + 5, ay), 8);
    EXPECT_EQ(pixel_at(ax + 6, ay + 2), 7);
    EXPECT_EQ(pixel_at(ax + 7, ay + 2), 8);
    // Outside the box nothing changed, whatever the clip rectangle was.
    EXPECT_EQ(pixel_at(m->x0 - 1, m->y0), DRAW_BACKGROUND);
    EXPECT_EQ(pixel_at(m->x1 + 1, m->y1), DRAW_BACKGROUND);
    clip_rect = {0, 10, 0, 10};
    menu_draw_chain(m);
    EXPECT_EQ(clip_rect.xmax, 10);
}

TEST_F(MenuTest, ItemAppendIsBounded) {
    char buffer[32] = "T|:---";
    EXPECT_TRUE(menu_item_append(buffer, sizeof buffer, "a", "x|y@z", true));
    EXPECT_STREQ(buffer, "T|:---|a:x y z@");
    EXPECT_FALSE(menu_item_append(buffer, sizeof buffer, "b", "far too long a name", false));
    EXPECT_STREQ(buffer, "T|:---|a:x y z@");
    EXPECT_TRUE(menu_item_append(buffer, sizeof buffer, "b", "fits exactly!", false));
    EXPECT_EQ(std::strlen(buffer), sizeof buffer - 1);
}

TEST_F(MenuTest, TheListPickerAndTheOkBox) {
    std::vector<std::string> names;
    std::vector<const char*> pointers;
    for (int i = 1; i <= 23; ++i) names.push_back("N" + std::to_string(i));
    for (const std::string& n : names) pointers.push_back(n.c_str());
    const MenuNameList list{pointers.data(), int32_t(pointers.size())};
    EXPECT_STREQ(list_entry_name(&list, 1), "N1");
    EXPECT_STREQ(list_entry_name(&list, 23), "N23");
    EXPECT_EQ(list_entry_name(&list, 0), nullptr);
    EXPECT_EQ(list_entry_name(&list, 24), nullptr);

    Menu* m = menu_select_from_list(&list);
    EXPECT_STREQ(m->items[0].label, "Select from List");
    EXPECT_STREQ(selectable(m, 1).label, "1. N1");
    EXPECT_STREQ(selectable(m, 1).hotkeys, "1");
    EXPECT_STREQ(selectable(m, 10).label, "10. N10");
    EXPECT_STREQ(selectable(m, 11).label, "Previous Page");
    EXPECT_STREQ(selectable(m, 11).hotkeys, "Pp");
    EXPECT_STREQ(selectable(m, 12).label, "Next Page");
    EXPECT_STREQ(selectable(m, 12).hotkeys, "Nn");
    m->handler(m, 12);  // the next page
    EXPECT_STREQ(selectable(m, 1).label, "11. N11");
    m->handler(m, 12);
    EXPECT_STREQ(selectable(m, 3).label, "23. N23");
    m->handler(m, 5);  // no page after the last
    EXPECT_STREQ(selectable(m, 1).label, "21. N21");
    m->handler(m, 4);
    EXPECT_STREQ(selectable(m, 1).label, "11. N11");
    m->handler(m, 2);
    EXPECT_EQ(menu_list_selection, 12);
    EXPECT_EQ(menu_chain_head, nullptr);
    EXPECT_EQ(game_paused, 0);

    Menu* ok = menu_ok_box("Done|really@");
    EXPECT_STREQ(ok->items[0].label, "Done really ");
    EXPECT_STREQ(selectable(ok, 1).label, "OK");
    EXPECT_STREQ(selectable(ok, 1).hotkeys, "O");
    frame(0, 0, 0);
    click(selectable(ok, 1));
    EXPECT_EQ(menu_chain_head, nullptr);
}

}  // namespace
