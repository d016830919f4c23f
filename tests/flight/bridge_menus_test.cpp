// The bridge menus handler by handler: the computers' keys, shields and
// thrust, the displays' switches and pages, the remembered choices, the
// hand-overs, and the navigation jump menus over regions of the test's own
// and over the sample world.
#include "flight/bridge_menus.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/keyboard.h"
#include "flight/craft_menus.h"
#include "flight/flight_loop.h"
#include "flight/menu.h"
#include "tests/flight/bridge_world.h"
#include "tools/databuild/sample.h"
#include "world/region.h"

namespace {

// The labels of the selectable items, in order, with "@" for a submenu.
std::vector<std::string> labels(const Menu* m) {
    std::vector<std::string> out;
    for (int32_t i = 0; i < m->count; ++i)
        if (menu_item_selectable(m->items[i]))
            out.push_back(std::string(m->items[i].label) + (m->items[i].has_submenu ? "@" : ""));
    return out;
}
std::vector<std::string> hotkeys(const Menu* m) {
    std::vector<std::string> out;
    for (int32_t i = 0; i < m->count; ++i)
        if (menu_item_selectable(m->items[i])) out.push_back(m->items[i].hotkeys);
    return out;
}

// A choice as a click's key makes it: the first item holding the key.
void choose_key(Menu* m, char key) {
    menu_armed = 1;
    menu_mouse_buttons = 1;
    m->pending_key = key;
    menu_poll(m);
    menu_mouse_buttons = 0;
}

class BridgeMenus : public BridgeWorld {
   protected:
    void SetUp() override {
        BridgeWorld::SetUp();
        draw_setup(1);
        queued_keys();
        game_paused = 0;
        pending_order = 0;
        ship().shield_max = 1000;
        menu_mouse_x = 320;
        menu_mouse_y = 240;
    }
    void TearDown() override {
        menu_close_all();
        queued_keys();
        game_paused = 0;
        BridgeWorld::TearDown();
    }
    // The menu the handler opens, then the handler called with the choice;
    // the handler's result.
    static Menu* pick(MenuHandler handler, int32_t choice) {
        Menu* m = handler(nullptr, 0);
        return handler(m, choice);
    }
};

TEST_F(BridgeMenus, TheSystemsMenuPostsTheComputersKeys) {
    const int32_t codes[] = {231, 218, 249, 220, 219, 250, 246, 224};
    for (int32_t k = 1; k <= 8; ++k) {
        EXPECT_EQ(pick(systems_menu, k), nullptr);
        EXPECT_EQ(queued_keys(), std::vector<int32_t>{codes[k - 1]}) << k;
        EXPECT_EQ(menu_chain_head, nullptr);
        EXPECT_EQ(game_paused, 0);
    }
    Menu* m = systems_menu(nullptr, 0);
    EXPECT_EQ(labels(m), (std::vector<std::string>{"TacOPS", "Logistix", "Navitron", "Tactical",
                                                   "Roster", "Miscon", "Commlink", "Config"}));
    EXPECT_EQ(systems_menu(m, 9), m);  // out of range: stays open
    EXPECT_TRUE(queued_keys().empty());
}

TEST_F(BridgeMenus, ShieldsAndThrust) {
    struct Case {
        int32_t choice, setting;
    };
    for (const Case& c : {Case{1, 0}, Case{3, 500}, Case{5, 1000}, Case{2, 250}}) {
        EXPECT_EQ(pick(shield_set_menu, c.choice), nullptr);
        EXPECT_EQ(ship().shield_setting, c.setting) << c.choice;
    }
    EXPECT_EQ(menu_chain_head, nullptr);
    Menu* m = thrust_set_menu(nullptr, 0);
    EXPECT_EQ(labels(m).back(), "DISENGAGE");
    EXPECT_EQ(hotkeys(m).back(), "0");
    EXPECT_EQ(thrust_set_menu(m, 4), nullptr);  // 20 %
    EXPECT_EQ(ship().throttle, 300);
    crew_messages_posted.clear();
    m = thrust_set_menu(nullptr, 0);
    choose_key(m, '0');  // DISENGAGE: profile 9
    EXPECT_EQ(ship().throttle, 0);
    EXPECT_EQ(said(), std::vector<std::string>{"DISENGAGING THRUST PROFILE"});
    EXPECT_EQ(menu_chain_head, nullptr);
}

TEST_F(BridgeMenus, TheCommandMenu) {
    // It reopens on the item chosen last.
    Menu* m = command_menu(nullptr, 0);
    choose_key(m, 'g');
    EXPECT_EQ(state_current, SCREEN_SAVE);
    EXPECT_EQ(state_previous, SCREEN_FLIGHT);
    EXPECT_EQ(menu_chain_head, nullptr);
    m = command_menu(nullptr, 0);
    EXPECT_STREQ(m->highlighted->label, "save Game");
    choose_key(m, 'S');
    ASSERT_NE(m->child, nullptr);
    EXPECT_STREQ(m->child->items[0].label, "Systems Menu");
    EXPECT_EQ(menu_current, m->child);
    menu_close_all();
    m = command_menu(nullptr, 0);
    EXPECT_STREQ(m->highlighted->label, "Systems");
    EXPECT_GE(menu_mouse_y, m->highlighted->y0);
    EXPECT_LE(menu_mouse_y, m->highlighted->y1);
    EXPECT_EQ(command_menu(m, 4), m);
    choose_key(m, 'M');
    EXPECT_EQ(flight_exit, 2);
    EXPECT_EQ(menu_chain_head, nullptr);
    EXPECT_EQ(game_paused, 0);
    // Leave it on Systems for the next test.
    m = command_menu(nullptr, 0);
    choose_key(m, 'S');
}

TEST_F(BridgeMenus, TheDisplayMenus) {
    CraftRecord& s = ship();
    s.nid_on = s.tacscan_on = s.cvd_on = 0;
    s.display_focus = 0;
    // Opening a display's menu shows the display and gives it the focus,
    // even when the menu then closes without a choice.
    nid_menu(nullptr, 0);
    menu_close_all();
    EXPECT_EQ(s.nid_on, 1);
    EXPECT_EQ(s.display_focus, 1);
    tacscan_menu(nullptr, 0);
    menu_close_all();
    EXPECT_EQ(s.tacscan_on, 1);
    EXPECT_EQ(s.display_focus, 0);
    cvd_menu(nullptr, 0);
    menu_close_all();
    EXPECT_EQ(s.cvd_on, 1);
    EXPECT_EQ(s.display_focus, 2);

    for (int32_t k = 2; k <= 5; ++k) {
        EXPECT_EQ(pick(nid_menu, k), nullptr);
        EXPECT_EQ(s.nid_page, k - 2);
    }
    EXPECT_EQ(pick(nid_menu, 1), nullptr);
    EXPECT_EQ(s.nid_on, 0);
    EXPECT_EQ(pick(nid_menu, 7), nullptr);
    EXPECT_EQ(queued_keys(), std::vector<int32_t>{249});
    EXPECT_EQ(pick(tacscan_menu, 1), nullptr);
    EXPECT_EQ(s.tacscan_on, 0);

    // The target menus: the order is set and the category menu opens below.
    Menu* m = nid_menu(nullptr, 0);
    EXPECT_EQ(nid_menu(m, 6), m);
    EXPECT_EQ(pending_order, 9);
    ASSERT_NE(m->child, nullptr);
    EXPECT_STREQ(m->child->items[0].label, "Navigation Targets");
    EXPECT_EQ(menu_chain_head, m);
    menu_close_all();
    pending_order = 0;
    m = tacscan_menu(nullptr, 0);
    EXPECT_EQ(tacscan_menu(m, 2), m);
    EXPECT_EQ(pending_order, 9);
    ASSERT_NE(m->child, nullptr);
    EXPECT_STREQ(m->child->items[0].label, "Tactical Targets");
    menu_close_all();

    const int32_t pages[] = {0, 0, 1, 2, 3, 4, 5, 6, 7};
    for (int32_t k = 2; k <= 9; ++k) {
        Menu* cvd = cvd_menu(nullptr, 0);
        cvd_menu(cvd, k);
        EXPECT_EQ(s.cvd_page, pages[k - 1]) << k;
        EXPECT_EQ(menu_chain_head != nullptr, k == 5 || k == 6) << k;
        menu_close_all();
    }
    EXPECT_EQ(pick(cvd_menu, 1), nullptr);
    EXPECT_EQ(s.cvd_on, 0);
    Menu* cvd = cvd_menu(nullptr, 0);
    EXPECT_EQ(labels(cvd)[4], "Personel@");
    EXPECT_EQ(cvd_menu(cvd, 10), cvd);
    menu_close_all();
}

TEST_F(BridgeMenus, ClassOfficersPilotsAndCraft) {
    CraftRecord& s = ship();
    Menu* cvd = cvd_menu(nullptr, 0);
    cvd_menu(cvd, 5);
    Menu* cls = cvd->child;
    ASSERT_NE(cls, nullptr);
    EXPECT_EQ(labels(cls), (std::vector<std::string>{"Officers@", "Pilots@"}));
    class_menu(cls, 1);
    EXPECT_EQ(s.cvd_person_class, 0);
    Menu* officers = cls->child;
    ASSERT_NE(officers, nullptr);
    EXPECT_EQ(hotkeys(officers),
              (std::vector<std::string>{"S", "F", "N", "C", "b", "T", "M", "R", "E"}));
    choose_key(officers, 'b');
    EXPECT_EQ(s.cvd_item, 4);  // Combat
    EXPECT_EQ(menu_chain_head, nullptr);

    cls = class_menu(nullptr, 0);
    class_menu(cls, 2);
    EXPECT_EQ(s.cvd_person_class, 1);
    ASSERT_NE(cls->child, nullptr);
    EXPECT_EQ(labels(cls->child).back(), "Starfire");
    choose_key(cls->child, 'o');
    EXPECT_EQ(s.cvd_item, 5);  // Rogue
    Menu* pilots = pilots_menu(nullptr, 0);
    EXPECT_EQ(pilots_menu(pilots, 9), pilots);
    menu_close_all();

    struct Case {
        char key;
        int8_t item;
    };
    for (const Case& c : {Case{'1', 0}, Case{'8', 7}, Case{'0', 9}, Case{'A', 10}, Case{'B', 11}}) {
        Menu* craft = craft_menu(nullptr, 0);
        choose_key(craft, c.key);
        EXPECT_EQ(s.cvd_item, c.item) << c.key;
        EXPECT_EQ(menu_chain_head, nullptr);
    }
}

// Regions of the test's own for the navigation jump menus.
class HsdMenus : public BridgeMenus {
   protected:
    struct Spec {
        const char* name;
        const char* system;
        const char* quadrant;
        int16_t surface = 0;
    };
    void use(const std::vector<Spec>& specs) {
        kept_table = region_table;
        kept_count = region_count;
        regions.assign(specs.size(), Region{});
        for (size_t i = 0; i < specs.size(); ++i) {
            regions[i].name = specs[i].name;
            regions[i].third_name = specs[i].system;
            regions[i].fourth_name = specs[i].quadrant;
            regions[i].surface = specs[i].surface;
        }
        region_table = regions.data();
        region_count = int16_t(regions.size());
    }
    void TearDown() override {
        menu_close_all();
        if (kept_table) {
            region_table = kept_table;
            region_count = kept_count;
        }
        BridgeMenus::TearDown();
    }
    std::vector<Region> regions;
    Region* kept_table = nullptr;
    int16_t kept_count = 0;
};

TEST_F(HsdMenus, QuadrantsSystemsAndLocales) {
    use({
        {"EARTHZ", "SOL", "ALPHA"},
        {"EARTHSZ", "SOL", "SURFACE", 1},  // a surface takes no part
        {"MARSZ", "SOL", "ALPHA"},
        {"HSDZ", "X", "HSD"},   // in the title
        {"ALPZ", "X", "ALPH"},  // in an earlier item
        {"NULSPACE", "", ""},   // never listed
        {"BETAZ", "B|SYS", "B|ETA"},
        {"VEGA1Z", "VEGA", "ALPHA"},
        {"VEGA2z", "VEGA", "ALPHA"},
        {"OLZ", "OL", "ALPHA"},
        {"LAST", "VEGA", "ALPHA"},
    });
    Menu* q = hsd_quadrant_menu(nullptr, 0);
    EXPECT_STREQ(q->items[0].label, "HSD Quadrant");
    EXPECT_EQ(labels(q), (std::vector<std::string>{"ALPHA@", "B ETA@"}));
    EXPECT_EQ(hotkeys(q), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(hsd_quadrant_menu(q, 3), q);
    EXPECT_EQ(q->child, nullptr);
    choose_key(q, 'A');
    Menu* sys = q->child;
    ASSERT_NE(sys, nullptr);
    EXPECT_STREQ(hsd_tables.selected_quadrant, "ALPHA");
    // OL is hidden by SOL's item: the substring rule holds for systems too.
    EXPECT_EQ(labels(sys), (std::vector<std::string>{"SOL@", "VEGA@"}));
    EXPECT_EQ(hotkeys(sys), (std::vector<std::string>{"a", "b"}));
    choose_key(sys, 'b');
    Menu* loc = sys->child;
    ASSERT_NE(loc, nullptr);
    EXPECT_EQ(labels(loc), (std::vector<std::string>{"VEGA1", "VEGA2", "LAST"}));
    EXPECT_EQ(hotkeys(loc), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(hsd_tables.locale_count, 3);
    EXPECT_STREQ(hsd_tables.locales[1], "VEGA2z");
    // The other quadrant: a name with '|' is shown with a blank and its
    // system found by the name itself.
    menu_close_all();
    q = hsd_quadrant_menu(nullptr, 0);
    choose_key(q, 'B');
    ASSERT_NE(q->child, nullptr);
    EXPECT_EQ(labels(q->child), std::vector<std::string>{"B SYS@"});
    choose_key(q->child, 'a');
    ASSERT_NE(q->child->child, nullptr);
    EXPECT_EQ(labels(q->child->child), std::vector<std::string>{"BETA"});
    // The quadrant reopens on the one chosen last.
    menu_close_all();
    q = hsd_quadrant_menu(nullptr, 0);
    EXPECT_STREQ(q->highlighted->label, "B ETA");
}

TEST_F(HsdMenus, TheListsStopAtTheirLimits) {
    std::vector<Spec> specs;
    static char names[40][3][16];
    for (int i = 0; i < 9; ++i) {
        std::snprintf(names[i][0], 16, "Q%dZ", i);
        std::snprintf(names[i][2], 16, "QUAD%d", i);
        specs.push_back({names[i][0], "S", names[i][2]});
    }
    for (int i = 0; i < 21; ++i) {
        std::snprintf(names[10 + i][0], 16, "R%02dZ", i);
        std::snprintf(names[10 + i][1], 16, "SYS%02d", i);
        specs.push_back({names[10 + i][0], names[10 + i][1], "QUAD0"});
        specs.push_back({names[10 + i][0], "CROWD", "QUAD1"});
    }
    use(specs);
    Menu* q = hsd_quadrant_menu(nullptr, 0);
    EXPECT_EQ(labels(q).size(), 8u);
    EXPECT_EQ(labels(q).back(), "QUAD7@");
    // QUAD0's first system, S, is hidden by the title; twenty of the rest.
    choose_key(q, 'Q');  // all share 'Q': the first
    ASSERT_NE(q->child, nullptr);
    EXPECT_EQ(hsd_tables.system_count, 20);
    EXPECT_EQ(labels(q->child).back(), "SYS19@");
    EXPECT_EQ(hotkeys(q->child).back(), "t");
    menu_close_all();
    hsd_tables.selected_quadrant = "QUAD1";
    hsd_tables.selected_system = "CROWD";
    Menu* loc = hsd_locale_menu(nullptr, 0);
    EXPECT_EQ(labels(loc).size(), 20u);
    EXPECT_EQ(labels(loc).back(), "R19");
    // A locale chosen last is forgotten: the menu starts on its first item.
    // (No craft is commanded, so nothing jumps to these made-up regions.)
    commanded_craft = nullptr;
    choose_key(loc, 'c');
    commanded_craft = &ship();
    EXPECT_EQ(menu_chain_head, nullptr);
    loc = hsd_locale_menu(nullptr, 0);
    EXPECT_STREQ(loc->highlighted->label, "R00");
}

TEST_F(BridgeMenus, ALocaleChoiceJumpsAfterTheMenusClosed) {
    // The craft world: EARTHZ, its surface, OTHERZ, XC1Z and null space,
    // all in SOL of ALPHA.
    Menu* q = hsd_quadrant_menu(nullptr, 0);
    EXPECT_EQ(labels(q), std::vector<std::string>{"ALPHA@"});
    choose_key(q, 'A');
    choose_key(q->child, 'a');
    Menu* loc = q->child->child;
    ASSERT_NE(loc, nullptr);
    EXPECT_EQ(labels(loc), (std::vector<std::string>{"EARTH", "OTHER", "XC1", "NULSPACE"}));
    choose_key(loc, 'b');
    EXPECT_EQ(menu_chain_head, nullptr);
    EXPECT_EQ(game_paused, 0);
    EXPECT_EQ(ship().region, &region_table[2]);
}

TEST(BridgeMenusSample, TheSampleWorldHasThreeQuadrants) {
    for (const databuild::LibraryEntry& e : sample_world_entries()) {
        if (e.name != "connect.dat") continue;
        connect_parse(e.data.data(), e.data.size(), "connect.dat");
        menu_mouse_x = 100;
        menu_mouse_y = 100;
        Menu* q = hsd_quadrant_menu(nullptr, 0);
        EXPECT_EQ(labels(q),
                  (std::vector<std::string>{"EARTH ORBIT@", "XC1 ORBIT@", "OUTER RIM@"}));
        EXPECT_EQ(hotkeys(q), (std::vector<std::string>{"E", "X", "O"}));
        menu_close_all();
        regions_free();
        return;
    }
    FAIL() << "no connect.dat in the sample world";
}

}  // namespace
