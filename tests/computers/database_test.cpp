// The RUZORI database driven by scripted pointer moves and clicks: the
// buttons light under the pointer, a press opens the button pressed, the
// pages turn within their category, and the icon bar's flight ends it all.
#include <cstdio>
#include <string>

#include "computers/cinter_iconbar.h"
#include "computers/database.h"
#include "tests/computers/screens_fixture.h"
#include "tests/support/golden.h"

namespace {

using databuild::interface_colours::AMBER;

class Database : public ScreensTest {
   protected:
    // The pages the tests turn to (the builder's 88 take long to draw).
    void add_entries() override {
        const int wanted[5] = {2, 1, 1, 10, 1};
        char name[16];
        for (int k = 0; k < 5; ++k)
            for (int p = 1; p <= wanted[k]; ++p) {
                std::snprintf(name, sizeof name, database_categories[k].page_format, p);
                entries.push_back({name, databuild::database_page_picture(k, p)});
            }
    }
    void SetUp() override {
        ScreensTest::SetUp();
        write_video("menutran.smk");
        state_current = SCREEN_DATABASE;
        state_previous = SCREEN_FLIGHT;
    }
};

// The middle of category k's button.
std::string at_button(int k) {
    const DatabaseCategory& c = database_categories[k];
    return std::to_string(c.column + 100) + " " + std::to_string(c.row + 22);
}
// The icon bar's flight: the corner, then its one icon.
const char* const FLIGHT = "+500 mouse 600 20\n+300 mouse 600 66\n+500 click 600 66\n";

// What the screen shows, as it changes: the lit button ('0'..'4', '-' none)
// on the menu, "c:p" on a page.
std::string shown;
void watch(void*) {
    std::string now;
    if (database_category >= 0) {
        now = "[" + std::to_string(database_category) + ":" + std::to_string(database_page) + "]";
    } else if (database_active) {
        now = "-";
        for (int k = 0; k < DATABASE_CATEGORIES; ++k) {
            const DatabaseCategory& c = database_categories[k];
            if (plat_video_memory()[(c.row + 2) * 640 + c.column + 2] == AMBER + 18)
                now = std::to_string(k);
        }
    }
    static std::string last;
    if (shown.empty()) last.clear();
    if (!now.empty() && now != last) shown += now;
    last = now;
}

TEST_F(Database, HoverLightsTheButtonsWithOneSoundPerChange) {
    interface_open();
    ASSERT_TRUE(plat_script_load_text("2500 mouse " + at_button(0) + "\n+400 mouse " +
                                      at_button(1) + "\n+400 mouse 500 420\n+400 mouse " +
                                      at_button(0) + "\n+400 mouse 500 420\n" + FLIGHT));
    SoundCounter sounds(&database_select_sound);
    shown.clear();
    const int hook = plat_poll_hook_add(watch, nullptr);
    EXPECT_EQ(ruzori_database_screen(), SCREEN_FLIGHT);
    plat_poll_hook_remove(hook);
    EXPECT_EQ(shown, "-01-0-");
    EXPECT_EQ(sounds.starts, 3);
    EXPECT_EQ(database_active, 0);
    interface_close();
}

TEST_F(Database, PressOpensThePressedButtonAndPagesStayInTheirCategory) {
    interface_open();
    struct Case {
        const char* name;
        std::string script;
        const char* shown;
    } cases[] = {
        {"hover then click", "2500 mouse " + at_button(2) + "\n+300 click " + at_button(2) + "\n",
         "-2[2:0]-"},
        {"straight onto 3 while 1 is lit",
         "2500 mouse " + at_button(1) + "\n+300 click " + at_button(3) + "\n", "-1[3:0]-"},
        {"nothing lit", "2500 click " + at_button(4) + "\n", "-[4:0]-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(plat_script_load_text(c.script + FLIGHT));
        shown.clear();
        const int hook = plat_poll_hook_add(watch, nullptr);
        ruzori_database_screen();
        plat_poll_hook_remove(hook);
        EXPECT_EQ(shown, c.shown);
        plat_sleep_ms(100);  // the flight icon's click released
    }
    interface_close();
}

TEST_F(Database, PageButtonsAtTheEndsAreInactiveAndReturnShowsTheMenu) {
    interface_open();
    std::string script = "2500 click " + at_button(3) + "\n+1000 click 100 453\n";  // previous
    for (int k = 0; k < 10; ++k) script += "+1000 click 170 453\n";                // next
    script += "+1000 click 45 453\n+1500 mouse 500 420\n";                          // return
    ASSERT_TRUE(plat_script_load_text(script + FLIGHT));
    shown.clear();
    static uint32_t start;
    start = plat_ticks_ms();
    static GoldenFrame menu;
    menu = GoldenFrame{};
    const int hook = plat_poll_hook_add(
        [](void*) {
            watch(nullptr);
            // Shortly after the return, with the pointer off the buttons.
            if (plat_ticks_ms() - start >= 2500 + 1000 + 10000 + 1000 + 1400 && menu.pixels.empty())
                menu = golden_from_video();
        },
        nullptr);
    ruzori_database_screen();
    plat_poll_hook_remove(hook);
    EXPECT_EQ(shown, "-[3:0][3:1][3:2][3:3][3:4][3:5][3:6][3:7][3:8][3:9]-");
    EXPECT_GOLDEN(menu, "database_menu_after_return", 0xbd59debeu);
    interface_close();
}

TEST_F(Database, FlightFromAPageEndsTheDispatchForTheTitle) {
    ASSERT_TRUE(plat_script_load_text("2500 click " + at_button(0) + "\n+1500 click 170 453\n" +
                                      FLIGHT));
    shown.clear();
    const int hook = plat_poll_hook_add(watch, nullptr);
    EXPECT_EQ(interface_enter(SCREEN_DATABASE), 0);
    plat_poll_hook_remove(hook);
    EXPECT_EQ(shown, "-[0:0][0:1]-");
    EXPECT_EQ(state_current, SCREEN_DATABASE);
    EXPECT_EQ(flight_exit, 2);
    EXPECT_EQ(database_active, 0);
    EXPECT_EQ(interface_depth, 0);
}

}  // namespace
