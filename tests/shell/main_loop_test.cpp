// The shell's decisions in the program itself: the title's bands and keys,
// the switching step's answer to every screen number, the new XC player and
// the location name.
#include "shell/main_loop.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>

#include "core/keyboard.h"
#include "core/mfs.h"
#include "core/switches.h"
#include "gfx2d/screen.h"
#include "platform/platform.h"
#include "platform/testsupport.h"
#include "player/craft_table.h"
#include "player/player_record.h"
#include "player/setup_file.h"
#include "shell/handover.h"
#include "tests/support/temp_dir.h"
#include "tools/databuild/sample.h"
#include "world/region.h"

namespace {

TEST(TitleBands, StrictBoundsRightOfX430) {
    struct Case {
        int32_t x, y, key;
    } cases[] = {
        {500, 262, 0},  {500, 263, 46}, {500, 288, 46}, {500, 289, 0},  {500, 290, 49},
        {500, 316, 0},  {500, 330, 31}, {500, 350, 19}, {500, 380, 45}, {500, 410, 34},
        {500, 430, 32}, {500, 451, 0},  {500, 452, 16}, {500, 477, 16}, {500, 478, 0},
        {430, 300, 0},  {431, 300, 49}, {639, 300, 49}, {500, 100, 0},  {500, 479, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(title_band_key(c.x, c.y), c.key) << c.x << "," << c.y;
}

TEST(TitleKeys, ResultsAndResumeScreens) {
    struct Case {
        int32_t key;
        int32_t result;
        uint16_t previous;  // 20 = unchanged
    } cases[] = {
        {46, TITLE_CONTINUE, 20},
        {49, TITLE_NEW_GAME, 20},
        {31, TITLE_CONTINUE, 25},
        {19, TITLE_CONTINUE, 26},
        {38, TITLE_CONTINUE, 26},
        {32, TITLE_CONTINUE, 28},
        {16, TITLE_QUIT, 20},
        {116, TITLE_QUIT, 20},
        {416, TITLE_QUIT, 20},
        {149, TITLE_NEW_GAME, 20},
        {0, 0, 20},
        {30, 0, 20},
        {1, 0, 20},
        {100, 0, 20},
    };
    for (const Case& c : cases) {
        state_previous = 20;
        bool redraw = true;
        EXPECT_EQ(title_key_action(c.key, &redraw), c.result) << c.key;
        EXPECT_EQ(state_previous, c.previous) << c.key;
        EXPECT_FALSE(redraw) << c.key;
    }
}

class ShellInProcess : public ::testing::Test {
   protected:
    void SetUp() override {
        ASSERT_TRUE(plat_init());
        plat_reset_for_tests();
        init_graph_mode();
        test_object = nullptr;
        gamer = nullptr;
        commanded_craft = nullptr;
    }
    void TearDown() override {
        keyboard_close();
        commanded_craft = nullptr;
        gamer = nullptr;
    }
    TempDir temp;
};

void press_escape() {
    plat_inject_key(0x01, false, true);
    plat_inject_key(0x01, false, false);
}

TEST_F(ShellInProcess, SwitchingStepAnswersEveryScreenNumber) {
    // The computers run on the sample data's interface art, without a player.
    ASSERT_TRUE(databuild::write_sample_data(temp.path()));
    mfs_reset();
    MfsSetLimits(128, 0);
    lib_frontend = lib_ids[0] = MFS_INIT(0, "ZRNLIB1A.RES");
    ASSERT_EQ(lib_ids[0], 1);
    std::vector<int> screens;
    for (int s = 0; s <= 100; ++s) screens.push_back(s);
    screens.push_back(65535);
    for (int s : screens) {
        // What the screens leave, with 1234 as the screen to resume: the
        // transits fly on (20) from their own number; the Navitron and the
        // commlink, with no player, go back to the screen to resume; the
        // restore, save and database screens go back to the title (2)
        // keeping their number; the configuration screen cancels back to the
        // screen it came from.
        int32_t result = 1;
        uint16_t current = uint16_t(s), previous = 1234;
        bool shows_page = true;
        switch (s) {
            case 1:
            case 2:
            case 4:
            case 5:
            case 6:
                result = 0, current = 20, previous = uint16_t(s);
                break;
            case 9:   // the trade computer and the Logistix without a PLAYER
            case 18:  // show nothing and fly on
                result = 0, current = 20, previous = uint16_t(s), shows_page = false;
                break;
            case 19:  // the tactical computer without a PLAYER shows nothing and flies on
                result = 0, current = 20, previous = 19, shows_page = false;
                break;
            case 8:
                // Nothing to chart without a player: no page.
                result = 0, current = 1234, previous = 1234, shows_page = false;
                break;
            case 10:  // without a player mission control shows nothing
                result = 0, current = 20, previous = 10, shows_page = false;
                break;
            case 17:
                // The commlink without a PLAYER shows nothing and resumes.
                result = 0, current = 1234, previous = 1234, shows_page = false;
                break;
            case 11:
            case 26:
            case 28:
                result = 2, current = uint16_t(s), previous = uint16_t(s);
                break;
            case 25:  // the save screen without a PLAYER ends at once
                result = 2, current = 25, previous = 20, shows_page = false;
                break;
            case 7:
            case 99:
                result = 0, current = 1234, previous = 1234;
                break;
            case 13:  // the engineering screen without a PLAYER moves on at once
                result = 0, current = 1234, previous = 1234;
                break;
            case 14:
                result = 0, current = 11, shows_page = false;
                break;
            case 20:
                result = 0, current = 20, shows_page = false;
                break;
            default:
                shows_page = false;
                break;
        }
        state_current = uint16_t(s);
        state_previous = 1234;
        flight_exit = 0;
        frontend_screen = 65535;
        hq_step_action = 1;
        // The transits leave by the bay's left half, the configuration by
        // CANCEL, the restore screens by Exit, the database by the icon
        // bar's flight; the pages of the screens not built yet by Escape.
        if (s == 1 || s == 2 || s == 4 || s == 5 || s == 6) {
            ASSERT_TRUE(plat_script_load_text("1500 click 100 240\n"));
        } else if (s == 7 || s == 99) {
            ASSERT_TRUE(plat_script_load_text("2500 click 150 450\n"));
        } else if (s == 11 || s == 26) {
            // The restore screens read no keys: their Exit button, after
            // the video and the fade.
            ASSERT_TRUE(plat_script_load_text("3500 click 170 450\n"));
        } else if (s == 28) {
            ASSERT_TRUE(
                plat_script_load_text("2500 mouse 600 20\n+300 mouse 600 66\n+500 click 600 66\n"));
        } else if (shows_page && s != 13) {
            // The engineering screen reads no key without a PLAYER; one left
            // unread would reach the next row's screen.
            press_escape();
        }
        EXPECT_EQ(enter_frontend(), result) << "screen " << s;
        EXPECT_EQ(state_current, current) << "screen " << s;
        EXPECT_EQ(state_previous, previous) << "screen " << s;
        if (s == 13) {
            EXPECT_EQ(hq_step_action, 4) << "the engineering step's answer";
        }
        if (s == 20) {
            EXPECT_EQ(frontend_entered, 0) << "flight resumed";
        }
        // The computers hand the keyboard back to the game's own handler.
        if (shows_page) {
            EXPECT_TRUE(keyboard_installed()) << "screen " << s;
        }
    }
    mfs_reset();
}

// A player changed in the computers: the bit is cleared and the settings
// written at once, whichever screen the switching step meets; without the bit
// nothing is written.
TEST_F(ShellInProcess, PlayerChangedInTheComputersWritesTheSettings) {
    struct Case {
        uint16_t screen;
        int16_t handover, left;
        bool written;
    } cases[] = {
        {20, 0x2001, 0x0001, true},
        {14, 0x2002, 0x0002, true},
        {20, 0x0001, 0x0001, false},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(temp.host("SETUP.CFG"));
        std::memcpy(setup_options, setup_default_options, sizeof setup_options);
        setup_options[SETUP_HANDOVER] = c.handover;
        setup_options[SETUP_PLAYER_SLOT] = 3;
        state_current = c.screen;
        frontend_screen = 65535;
        flight_exit = 0;
        enter_frontend();
        EXPECT_EQ(setup_options[SETUP_HANDOVER], c.left) << c.screen;
        const std::string file = temp.host("SETUP.CFG");
        ASSERT_EQ(std::filesystem::exists(file), c.written) << c.screen;
        if (!c.written) continue;
        std::ifstream in(file, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_EQ(bytes.size(), 66u);
        EXPECT_EQ(int16_t(uint8_t(bytes[2 * SETUP_HANDOVER]) |
                          uint8_t(bytes[2 * SETUP_HANDOVER + 1]) << 8),
                  c.left)
            << "written with the bit cleared";
        EXPECT_EQ(uint8_t(bytes[2 * SETUP_PLAYER_SLOT]), 3);
    }
}

TEST_F(ShellInProcess, TestObjectRunStaysInFlight) {
    test_object = "probe.obj";
    state_current = 3;
    EXPECT_EQ(enter_frontend(), 0);
    EXPECT_EQ(state_current, 20);
    EXPECT_EQ(frontend_screen, 20);
    test_object = nullptr;
}

TEST_F(ShellInProcess, LocationNameDropsTheLastCharacterInSpace) {
    auto record = std::make_unique<PLAYER>();
    PLAYER& player = *record;
    gamer = record.get();
    Region region{};
    commanded_craft = &craft_table[0];
    Region* const kept = craft_table[0].region;
    craft_table[0].region = &region;
    struct Case {
        const char* name;
        int16_t surface;
        const char* expected;
    } cases[] = {
        {"EARTHZ", 0, "EARTH"},
        {"EARTHZ", 1, "EARTHZ"},
        {"", 0, ""},
        {"Z", 0, ""},
        {"ABCDEFGHIJKLMNOPQRS", 0, "ABCDEFGHIJKL"},
    };
    for (const Case& c : cases) {
        region.name = c.name;
        region.surface = c.surface;
        player_set_text(player.region_name, "OLD");
        set_player_location();
        EXPECT_EQ(player_get_text(player.region_name), c.expected) << c.name;
    }
    craft_table[0].region = kept;
}

TEST_F(ShellInProcess, NewXcPlayerStartsInFlight) {
    ASSERT_TRUE(databuild::write_sample_data(temp.path()));
    mfs_reset();
    MfsSetLimits(128, 0);
    lib_frontend = lib_ids[0] = MFS_INIT(0, "ZRNLIB1A.RES");
    ASSERT_EQ(lib_ids[0], 1);
    for (const char* f : {"playerxc.log", "playerxc.cmd", "playerxc.cml", "save/playerxc.sav"})
        temp.write(f, "old");
    state_current = state_previous = 11;
    fresh_start = 1;
    new_xc_player();
    ASSERT_NE(gamer, nullptr);
    EXPECT_EQ(setup_options[SETUP_GAME_MODE], 21);
    EXPECT_EQ(gamer->scenario, 2);
    EXPECT_EQ(gamer->mission, 0);
    EXPECT_EQ(gamer->command_craft_kind, 0);
    EXPECT_EQ(player_get_text(gamer->docked_place), "");
    EXPECT_EQ(player_get_text(gamer->start_region), "XC1Z");
    EXPECT_EQ(state_current, 20);
    EXPECT_EQ(state_previous, 20);
    EXPECT_EQ(fresh_start, 0);
    for (const char* f : {"playerxc.log", "playerxc.cmd", "playerxc.cml", "save/playerxc.sav"})
        EXPECT_FALSE(std::filesystem::exists(temp.host(f))) << f;
    player_delete(gamer);
    gamer = nullptr;
    mfs_reset();
}

}  // namespace
