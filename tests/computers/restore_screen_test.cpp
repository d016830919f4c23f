// The save and restore screens in the program's own loop, driven by
// scripts, over a home holding profiles 0 and 3: the ten rows, a new game
// from an empty row, Cancel, a deleted current profile, restoring a slot,
// the save screen's slots and names, and the game mode kept through a visit.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "computers/cinter_hotspot.h"
#include "computers/restore.h"
#include "computers/save_slots.h"
#include "core/debuglog.h"
#include "core/paths.h"
#include "core/random.h"
#include "platform/platform.h"
#include "platform/testsupport.h"
#include "platform/timer.h"
#include "player/player_files.h"
#include "player/player_record.h"
#include "player/player_tick.h"
#include "player/save_game.h"
#include "player/setup_file.h"
#include "tests/computers/screens_fixture.h"
#include "tests/player/idx_fixture.h"
#include "tests/support/golden.h"
#include "tools/databuild/restore_writer.h"

namespace {

// Where the builder's pictures put things: row n's middle, slot n's middle,
// the action buttons.
std::string profile_row(int n, int x = 165) {
    // Rows are 30 pixels apart from y 80, and the 13 puts the click inside the row: row 5 at x 280
    // gives "280 243". The x is a parameter because some clicks must land where a box will open
    // over the row.
    return std::to_string(x) + " " + std::to_string(80 + 30 * n + 13);
}
std::string slot_row(int n, int x = 470) {
    return std::to_string(x) + " " + std::to_string(80 + 30 * n + 13);
}
const char* const DELETE_BUTTON = "39 452";
const char* const RESTORE_BUTTON = "105 452";
const char* const EXIT_BUTTON = "170 452";

// Each test starts with no gamer, profile 0 current and the interface open. The home is the
// working directory, so names such as "save/player0.pro" given to std::remove reach the same files
// that dir sees.
class RestoreScreens : public ScreensTest {
   protected:
    void add_entries() override {
        for (auto& [name, bytes] : databuild::restore_library_entries())
            entries.push_back({name, bytes});
    }
    void SetUp() override {
        ScreensTest::SetUp();
        kept_home = home_dir;
        home_dir = home;
        dir.mkdir("save");
        install_sample_idx_tables();
        std::memset(setup_options, 0, sizeof setup_options);
        player_tick_substep = 0;
        save_pending_slot = -1;
        // An empty restock keeps a screen's entry from altering the profiles the tests compare.
        screen_entries.restock = [] {};
        // Log lines go to a temporary file that debug_text reads back.
        log_file = std::tmpfile();
        log_level = 2;
        write_profile(0, "ALPHA", 0);
        write_profile(3, "GAMMA", 1);
        // write_profile leaves the slot number it wrote last, here 3, so the current profile has
        // to be set after both calls.
        setup_options[SETUP_PLAYER_SLOT] = 0;
        gamer = nullptr;
        interface_open();
    }
    void TearDown() override {
        // A hook left installed would go on running in the next test's polls; -1 means none was
        // added.
        if (hook >= 0) plat_poll_hook_remove(hook);
        interface_close();
        if (gamer) player_delete(gamer);
        gamer = nullptr;
        std::fclose(log_file);
        // Cleared together with the level, so nothing logged after this point can reach the closed
        // file.
        log_file = nullptr;
        log_level = 0;
        home_dir = kept_home;
        ScreensTest::TearDown();
    }
    // Writes profile n through the program's own save, from a seed of its own (43 for profile 3),
    // so its contents repeat from run to run. The mode is given only through the setup options,
    // which must therefore be set before player_save; it is put back to 0 afterwards, but the
    // player slot stays at n.
    static void write_profile(int n, const char* name, int16_t mode) {
        game_srand(uint32_t(40 + n));
        PLAYER* p = player_construct();
        player_new_game(p, int16_t(n));
        player_set_text(p->commander_name, name);
        p->scenario = 1;
        setup_options[SETUP_PLAYER_SLOT] = int16_t(n);
        setup_options[SETUP_GAME_MODE] = mode;
        state_previous = 20;
        player_save(p, n);
        player_delete(p);
        setup_options[SETUP_GAME_MODE] = 0;
    }
    // The debug log so far.
    static std::string debug_text() {
        // Flushed first, so that lines still in the stream's buffer are read too. Reading on to
        // the end of the file is also what lets the program write to the same stream again without
        // repositioning it.
        std::fflush(log_file);
        std::rewind(log_file);
        std::string s;
        for (int c; (c = std::fgetc(log_file)) != EOF;) s += char(c);
        return s;
    }
    void script(const std::string& text) { ASSERT_TRUE(plat_script_load_text(text)) << text; }
    // Keeps the frame shown at that moment of the script's clock in `shown`
    // until the hook is removed.
    void keep_frame_at(uint32_t ms) {
        // An empty frame marks "not taken yet": the first poll at or after the moment fills it and
        // later polls leave it alone. Call this after loading the script and just before running
        // the screen, and once per test, since `hook` holds a single number.
        shown = GoldenFrame{};
        when = plat_ticks_ms() + ms;
        hook = plat_poll_hook_add(
            [](void*) {
                if (plat_ticks_ms() >= when && shown.pixels.empty()) shown = golden_from_video();
            },
            nullptr);
    }
    // Static because the hook is a plain function pointer, so its lambda can capture nothing.
    static inline GoldenFrame shown;
    static inline uint32_t when = 0;
    int hook = -1;

    // An array rather than a literal, since home_dir is a pointer to writable char.
    char home[2] = ".";
    char* kept_home = nullptr;
};

TEST_F(RestoreScreens, NewGameFromAnEmptyRowWithTheDefaultNames) {
    state_current = SCREEN_ROSTER;
    // Row 5's right part lies under the box's OK: the click only opens the
    // box. Enter passes the empty commander's field, Enter in the ship's ends
    // the box.
    script("2000 click " + profile_row(5, 280) + "\n+1500 key ENTER\n+300 key ENTER\n");
    // 100 ms before the click at 2000, so the picture shows the rows with no box over them.
    keep_frame_at(1900);
    // The box still open after the click, before the keys.
    static uint8_t open_at_3400;
    static uint32_t start;
    open_at_3400 = 0;
    start = plat_ticks_ms();
    const int open_hook = plat_poll_hook_add(
        [](void*) {
            // Overwritten at each poll up to 3400, so the value that stays is the last one before
            // the first Enter at 2000 + 1500 = 3500.
            if (plat_ticks_ms() - start <= 3400) open_at_3400 = restore_state.box_open;
        },
        nullptr);
    const int32_t r = restore_screen(1);
    // TearDown removes only the fixture's own hook, so this one has to go here.
    plat_poll_hook_remove(open_hook);
    EXPECT_GOLDEN(shown, "restore_or_new_rows", 0xeafd1abdu);
    EXPECT_EQ(open_at_3400, 1) << "the click under OK only opened the box";
    EXPECT_EQ(r, SCREEN_MISSION_CONTROL);
    EXPECT_EQ(state_previous, 1);
    ASSERT_NE(gamer, nullptr);
    EXPECT_EQ(player_get_text(gamer->commander_name), "CAPTAIN NONAME");
    EXPECT_EQ(player_get_text(gamer->ship_name), "PRIDE OF ANTARES");
    EXPECT_EQ(setup_options[SETUP_PLAYER_SLOT], 5);
    EXPECT_EQ(setup_options[SETUP_HANDOVER], 0x2000);
    EXPECT_EQ(setup_options[SETUP_GAME_MODE], 0);
    // Found only because SetUp opened the log and raised its level.
    EXPECT_NE(debug_text().find("init called, player_craft = 'MK2'\n"), std::string::npos);
    EXPECT_NE(dir.read("PLAYER5.LOG").find("STARBASTION COMMISSIONED"), std::string::npos);
    for (const auto& s : gamer->shuttles) {
        EXPECT_EQ(s.carried_drone, NO_CARRIED_CRAFT);
        EXPECT_EQ(s.carried_atv, NO_CARRIED_CRAFT);
    }
    for (int list = 1; list < CINTER_LISTS; ++list) EXPECT_EQ(cinter_state.lists[list], nullptr);
}

TEST_F(RestoreScreens, CancelChangesNothingAndExitKeepsTheCurrentProfile) {
    state_current = SCREEN_RESTORE_OR_NEW;
    const std::string before = dir.read("PLAYER3.CMD");
    // Cancel lies at the box's right; the box's row is 220 - 60 + 82.
    script("2000 click " + profile_row(6) + "\n+1500 click 440 255\n+2500 click " + EXIT_BUTTON +
           "\n");
    EXPECT_EQ(restore_screen(1), SCREEN_RESTORE_OR_NEW);
    EXPECT_EQ(flight_exit, 2);
    EXPECT_EQ(setup_options[SETUP_PLAYER_SLOT], 0);
    ASSERT_NE(gamer, nullptr);
    // The test set no gamer, so this record was loaded by the screen itself from the current
    // profile.
    EXPECT_EQ(player_get_text(gamer->commander_name), "ALPHA");
    // Row 6 was clicked but its box cancelled, so neither file of a profile 6 may exist.
    EXPECT_FALSE(std::filesystem::exists(dir.host("PLAYER6.CMD")));
    EXPECT_FALSE(std::filesystem::exists(dir.host("PLAYER6.LOG")));
    EXPECT_EQ(dir.read("PLAYER3.CMD"), before);
}

TEST_F(RestoreScreens, DeletingTheCurrentProfileLeavesNoneAfterExit) {
    setup_options[SETUP_PLAYER_SLOT] = 3;
    state_current = SCREEN_RESTORE_OR_NEW;
    script("2000 click " + profile_row(3) + "\n+1000 click " + DELETE_BUTTON + "\n+2500 click " +
           EXIT_BUTTON + "\n");
    restore_screen(1);
    // 99 stands for no current profile, as in the save screen's cases below.
    EXPECT_EQ(setup_options[SETUP_PLAYER_SLOT], 99);
    EXPECT_EQ(gamer, nullptr) << "profile 0 is there, but not current";
    EXPECT_EQ(flight_exit, 2);
    EXPECT_FALSE(std::filesystem::exists(dir.host("PLAYER3.CMD")));
    EXPECT_TRUE(std::filesystem::exists(dir.host("PLAYER0.CMD")));
    EXPECT_EQ(setup_options[SETUP_GAME_MODE], 0);
}

TEST_F(RestoreScreens, RestoreOnlyOffersSavedSlotsAndResumesFlight) {
    // A slot of profile 3 saved before.
    setup_options[SETUP_PLAYER_SLOT] = 3;
    gamer = player_construct();
    ASSERT_EQ(player_load_current(gamer), 0);
    // Changed in memory and saved only to the slot: PLAYER3.CMD still holds the old name, so
    // finding this one after the restore proves the record came from slot 4.
    player_set_text(gamer->ship_name, "IN SLOT FOUR");
    state_previous = 9;
    restore_read_slot_names(3);  // as the save screen reads them first
    restore_save_slot(4, "KEPT");
    player_delete(gamer);
    gamer = nullptr;

    // Back to profile 0, so that ending on 3 can only come from the click on row 3.
    setup_options[SETUP_PLAYER_SLOT] = 0;
    state_current = SCREEN_RESTORE;
    // Rows without a career and "<AVAILABLE>" slots answer nothing: the
    // clicks on row 5 and slot 2 change nothing.
    script("2000 click " + profile_row(5) + "\n+800 click " + profile_row(3) + "\n+800 click " +
           slot_row(2) + "\n+800 click " + RESTORE_BUTTON + "\n+800 click " + slot_row(4) +
           "\n+800 click " + RESTORE_BUTTON + "\n");
    // The first Restore, at 4400, comes with no slot chosen and must leave the screen running; the
    // one at 6000 follows the click on slot 4 and ends it.
    const int32_t r = restore_screen(0);
    EXPECT_EQ(r, SCREEN_FLIGHT);
    EXPECT_EQ(state_current, SCREEN_FLIGHT);
    EXPECT_EQ(state_previous, SCREEN_FLIGHT);
    EXPECT_EQ(setup_options[SETUP_HANDOVER], 0x2000);
    EXPECT_EQ(setup_options[SETUP_PLAYER_SLOT], 3);
    ASSERT_NE(gamer, nullptr);
    EXPECT_EQ(player_get_text(gamer->ship_name), "IN SLOT FOUR");
    EXPECT_EQ(setup_options[SETUP_GAME_MODE], 1) << "the restored career's mode";
    // The second index is the column: 0 for the profiles, 1 for the slots.
    EXPECT_EQ(restore_state.row_state[5][0], ROW_INACTIVE);
    EXPECT_EQ(restore_state.row_state[2][1], 0);
    EXPECT_EQ(restore_state.row_state[4][1], 1);
}

TEST_F(RestoreScreens, SaveScreenNamesTheChosenSlot) {
    struct Case {
        const char* what;
        int slot;
        std::string keys;
        const char* stored;
    } cases[] = {
        {"empty name", 4, "key ENTER\n", "GAME WITH NONAME"},
        {"escape", 1, "type XYZ\n+300 key ESC\n", "GAME WITH NONAME"},
        {"trailing blanks", 7, "type ABC   \n+600 key ENTER\n", "ABC"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The slot names live in this file. Without removing it, slot 4's name from the first case
        // would still be listed in the second, where all but slot 1 must read "<AVAILABLE>".
        std::remove("save/player0.pro");
        gamer = player_construct();
        ASSERT_EQ(player_load_current(gamer), 0);
        state_current = SCREEN_SAVE;
        flight_exit = 0;
        // Slot 4's left part lies under the save box's Cancel: the click only
        // opens the box.
        script("2000 click " + slot_row(c.slot, c.slot == 4 ? 360 : 470) + "\n+1000 " + c.keys);
        EXPECT_EQ(save_screen(), 0);
        EXPECT_EQ(state_current, SCREEN_FLIGHT);
        EXPECT_EQ(flight_exit, 2);
        // Read again from the file, so the comparison below tests what was stored and not what the
        // screen left in memory.
        ASSERT_TRUE(restore_read_slot_names(0));
        for (int n = 0; n < SAVE_SLOTS; ++n)
            EXPECT_STREQ(save_slot_names[n], n == c.slot ? c.stored : "<AVAILABLE>") << n;
        EXPECT_TRUE(std::filesystem::exists(dir.host("save/player0.sg" + std::to_string(c.slot))));
        player_delete(gamer);
        gamer = nullptr;
    }
}

TEST_F(RestoreScreens, SaveScreenOffersNoSlotWithoutAProfileToSaveInto) {
    struct Case {
        const char* what;
        int16_t profile, mode;
    } cases[] = {{"never saved", 0, 0}, {"arcade", 0, 21}, {"no current profile", 99, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gamer = player_construct();
        // The record is loaded as profile 0 in every case, since 99 has none to load; the case's
        // own profile and mode are set only afterwards.
        setup_options[SETUP_PLAYER_SLOT] = 0;
        ASSERT_EQ(player_load_current(gamer), 0);
        setup_options[SETUP_PLAYER_SLOT] = c.profile;
        gamer->game_mode = c.mode;
        // With slots on offer, the click opens the box and Enter saves and leaves. In the other
        // cases both do nothing, and the Exit click at 5000 is what ends the screen.
        script("2000 click " + slot_row(3) + "\n+1500 key ENTER\n+1500 click " + EXIT_BUTTON +
               "\n");
        save_screen();
        // True for the first case only: a profile without any saved slot may still be saved into.
        const bool choosable = c.profile == 0 && c.mode == 0;
        for (int n = 0; n < SAVE_SLOTS; ++n)
            EXPECT_EQ(restore_state.row_state[n][1], choosable ? 1 : 0) << n;
        EXPECT_EQ(std::filesystem::exists(dir.host("save/player0.sg3")), choosable);
        // Otherwise the first case's file would still exist when the later ones check that none
        // was written.
        std::remove("save/player0.sg3");
        std::remove("save/player0.pro");
        player_delete(gamer);
        gamer = nullptr;
    }
}

TEST_F(RestoreScreens, ACampaignKeepsItsModeThroughAVisit) {
    setup_options[SETUP_PLAYER_SLOT] = 3;
    gamer = player_construct();
    ASSERT_EQ(player_load_current(gamer), 0);
    ASSERT_EQ(gamer->game_mode, 1);
    state_current = SCREEN_RESTORE;
    script("2000 click " + std::string(EXIT_BUTTON) + "\n");
    restore_screen(0);
    // Checked again because the screen may have replaced the record loaded above.
    ASSERT_NE(gamer, nullptr);
    EXPECT_EQ(gamer->game_mode, 1);
    EXPECT_EQ(setup_options[SETUP_GAME_MODE], 1);
    // Saved and loaded into a second record, so the mode is proved in profile 3's files as well as
    // in memory.
    player_save_current(gamer);
    PLAYER* again = player_construct();
    ASSERT_EQ(player_load(again, 3), 0);
    EXPECT_EQ(again->game_mode, 1) << "in the files its next save wrote";
    player_delete(again);
}

}  // namespace
