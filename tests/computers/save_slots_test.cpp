// The save slots without a screen: the slot file written and read back, its
// log pieces, the slot names file, damaged slots, a slot that cannot be
// written, the deletion of a profile's files and the screen that follows.
#include "computers/save_slots.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/paths.h"
#include "player/player_files.h"
#include "player/player_log.h"
#include "player/player_record.h"
#include "player/player_tick.h"
#include "player/save_game.h"
#include "player/setup_file.h"
#include "shell/handover.h"
#include "tests/player/idx_fixture.h"
#include "tests/player/new_game_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes bytes_of(const std::string& s) {
    return Bytes(s.begin(), s.end());
}

// Each test gets a new game with the slot globals reset. gamer and p point to the same record at
// first, but a successful restore puts another record in gamer, so a test that goes on after a
// load must read gamer and not p.
class SaveSlots : public NewGameTest {
   protected:
    void SetUp() override {
        install_sample_idx_tables();
        start_new_game(23);
        std::memset(setup_options, 0, sizeof setup_options);
        player_tick_substep = 0;
        save_pending_slot = -1;
        kept_home = home_dir;
        home_dir = home;
        dir.mkdir("save");
        gamer = p;
        // An arbitrary mark: the round-trip test expects to find 8 here after a load, which shows
        // that restoring a slot leaves the previous screen alone.
        state_previous = 8;
        game_replaced = 0;
        for (auto& name : save_slot_names)
            std::snprintf(name, SLOT_NAME_SIZE, "%s", SLOT_AVAILABLE);
    }
    void TearDown() override {
        // The test's record may have been replaced by a restored one.
        p = gamer;
        gamer = nullptr;
        // home is a member of the fixture, so home_dir must stop pointing at it before the fixture
        // is destroyed.
        home_dir = kept_home;
        NewGameTest::TearDown();
    }
    // A log of lines as the player log holds them.
    void write_log(const std::vector<std::string>& lines, bool last_nul = true) {
        // Each line is closed by a NUL. With last_nul false the final line goes without one, as in
        // a log that was cut short: "a" and "b" give the three bytes a, NUL, b. An empty list
        // writes an empty file.
        std::string log;
        for (size_t i = 0; i < lines.size(); ++i) {
            log += lines[i];
            if (last_nul || i + 1 < lines.size()) log += '\0';
        }
        dir.write("PLAYER0.LOG", log);
    }
    std::string slot(int n) { return dir.read("save/player0.sg" + std::to_string(n)); }

    char home[2] = ".";
    char* kept_home = nullptr;
    TempDir dir;
};

// Sizes 1023, 1024 and 1025 straddle a boundary where a copy made in blocks could drop or add a
// byte, 3000 needs several such blocks, and 0 means that the profile has no save game file at all.
TEST_F(SaveSlots, EverySaveGameSizeRoundTripsAndSavesTheSameSlotAgain) {
    for (size_t size :
         {size_t(0), size_t(1), size_t(1023), size_t(1024), size_t(1025), size_t(3000)}) {
        SCOPED_TRACE(size);
        write_log({"[01/01/3000]", " ", "    10:00 - ZARAVARU RIDAVUZ", "    COMMISSIONED"});
        std::string save_game;
        // The bytes run from A to W and start again after 23. As 23 does not divide 1024, a block
        // that is repeated, skipped or shifted gives a different text, not just a different
        // length.
        for (size_t i = 0; i < size; ++i) save_game += char(0x41 + i % 23);
        if (size)
            dir.write("save/player0.sav", save_game);
        else
            std::remove("save/player0.sav");
        const std::string log = dir.read("PLAYER0.LOG");
        restore_save_slot(2, "FIRST");
        const std::string first = slot(2);
        // The slot holds the record image, the player's lists, the log pieces, the marker and then
        // the save game up to the end of the file. The marker takes 13 bytes, 12 characters and a
        // NUL. The comparison is strict because lists and log lie between image and marker.
        ASSERT_GT(first.size(), PLAYER_IMAGE_SIZE + 13 + size);
        EXPECT_EQ(first.substr(first.size() - size - 13),
                  std::string("<END OF LOG>", 13) + save_game);

        // Other files in their place; the restore brings the slot's back.
        dir.write("PLAYER0.LOG", "other");
        dir.write("save/player0.sav", "other world");
        PLAYER* before = gamer;
        ASSERT_TRUE(restore_load_slot(2));
        EXPECT_NE(gamer, before);
        EXPECT_EQ(game_replaced, 1);
        EXPECT_EQ(state_previous, 8);
        EXPECT_EQ(dir.read("PLAYER0.LOG"), log);
        // With size 0 the load has to delete the "other world" file written above. Left in place,
        // it would pair the restored player with a world from another game.
        EXPECT_EQ(std::filesystem::exists(dir.host("save/player0.sav")), size > 0);
        if (size) {
            EXPECT_EQ(dir.read("save/player0.sav"), save_game);
        }

        // Saving straight after the load must give the same bytes, so anything the restore lost,
        // reordered or changed in the record, lists, log or world shows up here.
        restore_save_slot(2, "FIRST");
        EXPECT_EQ(slot(2), first) << "saved again: the same slot file";
    }
}

// A slot without log pieces stands for no log. The stale file is there to show that the load
// removes it and neither keeps it nor leaves an empty one.
TEST_F(SaveSlots, AnEmptyLogRestoresByDeletingTheLog) {
    write_log({});
    restore_save_slot(0, "A");
    write_log({"stale"});
    ASSERT_TRUE(restore_load_slot(0));
    EXPECT_FALSE(std::filesystem::exists(dir.host("PLAYER0.LOG")));
}

TEST_F(SaveSlots, LogPiecesAreAtMost254WithANulAfterEach) {
    // 300 is 254 + 46, so this line becomes two pieces, and the extra NUL makes the result one
    // byte longer than the log.
    const std::string long_line(300, 'x');
    struct Case {
        const char* what;
        std::string log;
        std::string pieces;
    } cases[] = {
        {"a long line", long_line + '\0',
         std::string(254, 'x') + '\0' + std::string(46, 'x') + '\0'},
        {"no last NUL", std::string("ab\0cd", 5), std::string("ab\0cd\0", 6)},
        {"an empty line", std::string("a\0\0b\0", 5), std::string("a\0\0b\0", 5)},
        {"exactly 254", std::string(254, 'y') + '\0', std::string(254, 'y') + '\0'},
    };
    // The texts with inner NULs are built with explicit lengths, since a plain literal would end
    // at its first NUL. A missing final NUL is added, so 5 bytes become 6, while an empty line
    // survives as a NUL of its own.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Bytes pieces = restore_log_pieces(bytes_of(c.log));
        EXPECT_EQ(std::string(pieces.begin(), pieces.end()), c.pieces);
    }

    // A log cut short still restores with its save game.
    write_log({"    10:00 - CUT", "    SHO"}, false);
    dir.write("save/player0.sav", "WORLD");
    restore_save_slot(1, "CUT");
    // With the file gone, WORLD can only come back out of the slot.
    std::remove("save/player0.sav");
    ASSERT_TRUE(restore_load_slot(1));
    EXPECT_EQ(dir.read("save/player0.sav"), "WORLD");
    // The length is 15 + 1 + 7 + 1 = 24: the cut line comes back with the NUL it lacked when it
    // was saved.
    EXPECT_EQ(dir.read("PLAYER0.LOG"), std::string("    10:00 - CUT\0    SHO\0", 24));
}

TEST_F(SaveSlots, SlotNamesReadBackAndForeignFilesStayInStep) {
    // Lengths 13 and 10 are a carriage return and a line feed.
    restore_save_slot(3, "THIRTEEN CHRS");
    restore_save_slot(4, "TEN CHARS!");
    // Trailing blanks are gone when the names are read back. A name that is empty or all blanks
    // reads as GAME WITH NONAME, which keeps a used slot distinct from an available one.
    restore_save_slot(5, "ABC   ");
    restore_save_slot(6, "");
    restore_save_slot(7, "   ");
    ASSERT_TRUE(restore_read_slot_names(0));
    const char* expected[SAVE_SLOTS] = {
        "<AVAILABLE>", "<AVAILABLE>",      "<AVAILABLE>",      "THIRTEEN CHRS", "TEN CHARS!",
        "ABC",         "GAME WITH NONAME", "GAME WITH NONAME", "<AVAILABLE>",   "<AVAILABLE>"};
    for (int n = 0; n < SAVE_SLOTS; ++n) EXPECT_STREQ(save_slot_names[n], expected[n]) << n;

    // A foreign name of 40 keeps 31, and the next record is read right.
    std::string names;
    // A record is a length byte followed by that many characters. All 40 must be consumed although
    // 31 are kept; otherwise the next length would be taken from the middle of this name.
    names += char(40) + std::string(40, 'N');
    names += char(4) + std::string("NEXT");
    names += char(200) + std::string("cut");  // longer than the file
    dir.write("save/player0.pro", names);
    ASSERT_TRUE(restore_read_slot_names(0));
    EXPECT_EQ(std::string(save_slot_names[0]), std::string(31, 'N'));
    EXPECT_STREQ(save_slot_names[1], "NEXT");
    for (int n = 2; n < SAVE_SLOTS; ++n) EXPECT_STREQ(save_slot_names[n], "<AVAILABLE>") << n;

    // The table still holds NEXT from the read before. A failed read must reset every entry, or
    // one profile would be shown the names of another.
    EXPECT_FALSE(restore_read_slot_names(4)) << "no names file";
    for (int n = 0; n < SAVE_SLOTS; ++n) EXPECT_STREQ(save_slot_names[n], "<AVAILABLE>") << n;
}

TEST_F(SaveSlots, ADamagedSlotChangesNothing) {
    write_log({"kept log"});
    dir.write("save/player0.sav", "kept world");
    restore_save_slot(0, "GOOD");
    const std::string good = slot(0);
    Bytes lists;
    ASSERT_TRUE(player_lists_bytes(gamer, &lists));
    // The cuts are measured from here. Stopping at the marker leaves a whole log with nothing to
    // end it, and 12 bytes more give the marker without its closing NUL, which must be refused as
    // well.
    const size_t marker = good.find(std::string("<END OF LOG>", 13));
    ASSERT_NE(marker, std::string::npos);
    struct Case {
        const char* what;
        std::string file;
    } cases[] = {
        {"short", good.substr(0, PLAYER_IMAGE_SIZE - 1)},
        {"image only", good.substr(0, PLAYER_IMAGE_SIZE)},
        {"lists cut", good.substr(0, PLAYER_IMAGE_SIZE + lists.size() / 2)},
        {"no marker", good.substr(0, marker)},
        {"marker cut", good.substr(0, marker + 12)},
    };
    // The load has to check the slot through to the marker before it touches anything: after each
    // refusal the record pointer, the replacement flag, the log and the save game are all as they
    // were.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dir.write("save/player0.sg9", c.file);
        PLAYER* before = gamer;
        EXPECT_FALSE(restore_load_slot(9));
        EXPECT_EQ(gamer, before);
        EXPECT_EQ(game_replaced, 0);
        EXPECT_EQ(dir.read("PLAYER0.LOG"), std::string("kept log\0", 9));
        EXPECT_EQ(dir.read("save/player0.sav"), "kept world");
    }
    EXPECT_FALSE(restore_load_slot(8)) << "no such slot";
}

TEST_F(SaveSlots, AReadOnlySlotFileEndsTheGameAndStaysWhole) {
    restore_save_slot(2, "OLD");
    const std::string old = slot(2);
    ASSERT_EQ(chmod(dir.host("save/player0.sg2").c_str(), 0444), 0);
    // The record now differs from the saved one, so a slot that was rewritten could not pass for
    // the old file in the last comparison.
    p->experience += 1000;
    // The statement runs in a child process, so its exit does not end the test and its changes in
    // memory are lost. The files it writes remain, which is why the log can be read afterwards.
    EXPECT_EXIT(restore_save_slot(2, "NEW"), ::testing::ExitedWithCode(1),
                "FATAL ERROR, FRONTEND: Internal Error logged in ORBITANE.LOG");
    EXPECT_NE(dir.read("ORBITANE.LOG").find("ORBITANE: Error saving profile"), std::string::npos);
    EXPECT_EQ(slot(2), old);
}

TEST_F(SaveSlots, DeletingAProfileRemovesOnlyItsFiles) {
    // Upper and lower case are mixed because the match ignores case. Among the kept names,
    // player10.cmd shows that the profile number must match as a whole and not as a prefix.
    const char* gone[] = {"player1.cmd",      "PLAYER1.CML",      "player1.log",
                          "save/player1.sav", "save/player1.pro", "save/PLAYER1.SG9"};
    // A read-only file cannot be deleted; the pass goes on past it and ends.
    const char* kept[] = {"player2.cmd",      "PLAYERXC.CMD",      "PLAYERXC.LOG",
                          "save/player2.sg1", "save/playerxc.sav", "player10.cmd",
                          "save/player1.sg0"};
    for (const char* f : gone) dir.write(f, "x");
    for (const char* f : kept) dir.write(f, "x");
    // On POSIX systems removing a file depends on the directory's permissions and not on the
    // file's mode, so it is the program that spares a read-only file.
    ASSERT_EQ(chmod(dir.host("save/player1.sg0").c_str(), 0444), 0);
    // The result is 1 although a file was left behind, and 1 again below when there was nothing to
    // delete, so it does not tell whether files were removed.
    EXPECT_EQ(roster_delete_player_files(1), 1);
    for (const char* f : gone) EXPECT_FALSE(std::filesystem::exists(dir.host(f))) << f;
    for (const char* f : kept) EXPECT_TRUE(std::filesystem::exists(dir.host(f))) << f;
    EXPECT_EQ(roster_delete_player_files(5), 1) << "nothing to delete";
}

TEST_F(SaveSlots, ResumeScreenByProfileReplacementAndScenario) {
    struct Case {
        bool changed, replaced, no_scenario;
        int16_t word15;
        uint16_t screen;
    } cases[] = {
        {false, false, false, 0, 17},     {false, true, false, 0x2000, 17},
        {true, false, false, 0x2000, 10}, {true, true, true, 0x2000, 10},
        {false, false, true, 0, 10},      {false, true, true, 0x2000, 10},
    };
    // A changed profile or a missing scenario leads to screen 10, otherwise the previous screen,
    // 17, returns. The handover word depends on other conditions: it is 0x2000 after a profile
    // change or a replaced game, else 0, and the old 0x4001 is overwritten whole.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.changed << c.replaced << c.no_scenario);
        setup_options[SETUP_PLAYER_SLOT] = 4;
        profile_at_entry = c.changed ? 2 : 4;
        game_replaced = c.replaced;
        gamer->scenario = c.no_scenario ? 999 : 1;
        setup_options[SETUP_HANDOVER] = 0x4001;
        state_previous = 17;
        // 11 is neither possible answer, so a call that left the screen unchanged would fail.
        state_current = 11;
        EXPECT_EQ(restore_resume_screen(), 1);
        EXPECT_EQ(setup_options[SETUP_HANDOVER], c.word15);
        EXPECT_EQ(state_current, c.screen);
    }
}

}  // namespace
