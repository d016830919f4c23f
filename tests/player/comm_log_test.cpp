/*
 * Tests the player's message queue, the checklist, the stored form of both kinds of entry, and the
 * text log on disk. Messages are posted at the end, read at the head and dropped from there; their
 * texts come from the installed message table, so the fixture installs the tables before it starts
 * a game. The entry tests write to a temporary stream, compare the bytes, rewind and read them
 * back. The log tests point the global home_dir at the current directory and put it back
 * afterwards.
 */
#include "player/comm_log.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "core/global.h"
#include "core/paths.h"
#include "player/player_log.h"
#include "player/player_record.h"
#include "player/setup_file.h"
#include "tests/player/idx_fixture.h"
#include "tests/player/new_game_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

class CommLog : public NewGameTest {
   protected:
    void SetUp() override {
        install_sample_idx_tables();
        start_new_game(3);
    }
    // Messages 0.. of a MESSAGE.IDX made for the test: (voice, text).
    void install_messages(const std::vector<std::pair<std::string, std::string>>& records) {
        install_sample_idx_tables(IDX_MESSAGE);
        const std::vector<uint8_t> bytes = databuild::idx_message_build(records);
        idx_table_install(IDX_MESSAGE, bytes.data(), bytes.size());
    }
};

// Turns a null text into a visible word, since a std::string must not be built from a null
// pointer.
std::string or_null(const char* text) {
    return text ? text : "(null)";
}

TEST_F(CommLog, PostsAreTakenInOrder) {
    // An empty queue answers speaker 255 and null texts, so callers can ask for the head without
    // checking the count first.
    EXPECT_EQ(comlst_count(p), 0);
    EXPECT_EQ(comlst_head_speaker(p), 255);
    EXPECT_EQ(comlst_head_text(p), nullptr);
    EXPECT_EQ(comlst_head_voice1(p), nullptr);
    comlst_drop_head(p);  // nothing to drop

    comlst_post(p, 3, 210);
    comlst_post_two_part(p, 1, 450, 536);
    comlst_post(p, 5, 402);
    struct Expect {
        uint8_t speaker;
        const char* text;
        const char* voice1;
        const char* voice2;
    } expected[] = {
        {3, "COMMS OFFICER ON STATION", "MSG210", "(null)"},
        {1, nullptr, "MSG450", "MSG536"},
        {5, "MORE MARINES ARE READY", "MSG402", "(null)"},
    };
    // The case holds just the pointer from c_str(), so this string has to live until the loop is
    // done.
    const std::string second = std::string(message_text(450)) + " IS DAMAGED";
    expected[1].text = second.c_str();
    for (int left = 3; left > 0; --left) {
        ASSERT_EQ(comlst_count(p), left);
        // left runs 3, 2, 1, which picks cases 0, 1, 2 and doubles as the expected count.
        const Expect& e = expected[3 - left];
        EXPECT_EQ(comlst_head_speaker(p), e.speaker);
        EXPECT_EQ(or_null(comlst_head_text(p)), e.text);
        EXPECT_EQ(or_null(comlst_head_voice1(p)), e.voice1);
        EXPECT_EQ(or_null(comlst_head_voice2(p)), e.voice2);
        comlst_drop_head(p);
    }
    EXPECT_EQ(comlst_count(p), 0);
    EXPECT_EQ(p->comm_log->nth(0), nullptr);
}

TEST_F(CommLog, TwoPartTextsAreNeverFormats) {
    const std::string long_name(200, 'N');
    install_messages({{"V0", "ALPHA"},
                      {"V1", "%s AT 100% POWER %d %s"},
                      {"V2", "NO PLACE FOR IT"},
                      {"V3", long_name},
                      {"V4", "%s"},
                      {"V5", std::string(300, 'X') + "%s"}});
    // The text of b is the frame and the text of a goes into it. With a = 3 and b = 4 the frame is
    // a bare "%s", so the result is the 200 characters of a.
    struct Case {
        int16_t a, b;
        std::string text;
    } cases[] = {
        {0, 1, "ALPHA AT 100% POWER %d %s"},  // only the first "%s" takes the text
        {0, 2, "NO PLACE FOR IT"},
        {3, 4, long_name},
        {0, 5, std::string(255, 'X')},  // cut at 255
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        comlst_post_two_part(p, 2, c.a, c.b);
        ASSERT_EQ(comlst_count(p), 1);
        EXPECT_EQ(or_null(comlst_head_text(p)), c.text);
        // The entry keeps the number of the first part as its message.
        EXPECT_EQ(p->comm_log->current()->message, c.a);
        comlst_drop_head(p);
    }
}

TEST_F(CommLog, ChecklistKeepsDuplicatesAndRemovesTheFirst) {
    p->checklist->clear();
    // An entry is a key with a sub key that defaults to 0, so the list is now (7, 0), (7, 2), (7,
    // 0).
    chklst_add(p, 7);
    chklst_add(p, 7, 2);
    chklst_add(p, 7);
    EXPECT_EQ(p->checklist->count(), 3);
    EXPECT_TRUE(chklst_has(p, 7, 2));
    EXPECT_FALSE(chklst_has(p, 7, 1));
    chklst_remove(p, 7);
    ASSERT_EQ(p->checklist->count(), 2);
    EXPECT_EQ(p->checklist->nth(0)->sub_key, 2);  // the first (7, 0) went
    chklst_remove(p, 8);                          // nothing equal
    EXPECT_EQ(p->checklist->count(), 2);
    // This takes the second (7, 0); the entry with sub key 2 stays because both numbers must
    // match.
    chklst_remove(p, 7);
    EXPECT_FALSE(chklst_has(p, 7));
    EXPECT_TRUE(chklst_has(p, 7, 2));
    const ChecklistEntry e(9, 4);
    EXPECT_TRUE(checklist_entry_equals(&e, 9, 4));
    EXPECT_FALSE(checklist_entry_equals(&e, 9, 0));
}

// Expects the stream to stand at the end of what was written, because ftell gives the size. The
// last rewind leaves it ready for the read-back, and C requires such a repositioning between
// writing and reading.
std::vector<uint8_t> stream_bytes(FILE* f) {
    std::vector<uint8_t> bytes(static_cast<size_t>(std::ftell(f)));
    std::rewind(f);
    EXPECT_EQ(std::fread(bytes.data(), 1, bytes.size(), f), bytes.size());
    std::rewind(f);
    return bytes;
}

TEST(CommEntryForms, WrittenAndReadBack) {
    // Null and empty texts are written as length 0 and read back null.
    FILE* f = std::tmpfile();
    const CommLogEntry bare(0x1234, 7, "", nullptr, nullptr);
    EXPECT_EQ(bare.text, nullptr);
    ASSERT_TRUE(comm_entry_write(&bare, f));
    // The message number is stored low byte first, then the speaker, then one length byte of 0 for
    // each of the three texts.
    EXPECT_EQ(stream_bytes(f), (std::vector<uint8_t>{0x34, 0x12, 7, 0, 0, 0}));
    // Filled with old texts to show that reading a length of 0 clears what the entry held before.
    CommLogEntry back(1, 1, "OLD", "OLD", "OLD");
    ASSERT_TRUE(comm_entry_read(&back, f));
    EXPECT_EQ(back.message, 0x1234);
    EXPECT_EQ(back.speaker, 7);
    EXPECT_EQ(back.text, nullptr);
    EXPECT_EQ(back.voice1, nullptr);
    EXPECT_EQ(back.voice2, nullptr);
    std::fclose(f);

    // A text too long for the length byte is kept to 127 characters.
    f = std::tmpfile();
    const std::string long_text(200, 'T');
    const CommLogEntry full(-3, 9, long_text.c_str(), "MSG001", "MSG002");
    ASSERT_TRUE(comm_entry_write(&full, f));
    // Two bytes of message and one of speaker, then a length byte before each of the texts of 127,
    // 6 and 6 characters: 144 in all.
    EXPECT_EQ(stream_bytes(f).size(), 3u + 1 + 127 + 1 + 6 + 1 + 6);
    ASSERT_TRUE(comm_entry_read(&back, f));
    EXPECT_EQ(back.message, -3);
    EXPECT_EQ(std::string(back.text), long_text.substr(0, 127));
    EXPECT_STREQ(back.voice1, "MSG001");
    EXPECT_STREQ(back.voice2, "MSG002");
    EXPECT_FALSE(comm_entry_read(&back, f));  // the stream has ended
    std::fclose(f);

    // A negative length is a bad file.
    f = std::tmpfile();
    // Message 1 and speaker 2 are in order; the length byte 0x80 is -128 when read as signed.
    const uint8_t bad[] = {1, 0, 2, 0x80, 'A'};
    std::fwrite(bad, 1, sizeof bad, f);
    std::rewind(f);
    EXPECT_FALSE(comm_entry_read(&back, f));
    std::fclose(f);

    f = std::tmpfile();
    const ChecklistEntry key(541, -2);
    ASSERT_TRUE(checklist_entry_write(&key, f));
    // 541 is 0x021D and -2 is 0xFFFE, both stored low byte first.
    EXPECT_EQ(stream_bytes(f), (std::vector<uint8_t>{0x1D, 0x02, 0xFE, 0xFF}));
    ChecklistEntry read_key;
    ASSERT_TRUE(checklist_entry_read(&read_key, f));
    EXPECT_TRUE(checklist_entry_equals(&read_key, 541, -2));
    EXPECT_FALSE(checklist_entry_read(&read_key, f));
    std::fclose(f);
}

// --- The player log --------------------------------------------------------------------

class PlayerLog : public CommLog {
   protected:
    void SetUp() override {
        CommLog::SetUp();
        saved_home_ = home_dir;
        home_dir = home_;
        setup_options[SETUP_PLAYER_SLOT] = 0;
    }
    void TearDown() override {
        // home_dir points into this fixture object, so it must be put back before the object goes
        // away.
        home_dir = saved_home_;
        CommLog::TearDown();
    }
    TempDir dir;
    char home_[8] = ".";
    char* saved_home_ = nullptr;
};

TEST_F(PlayerLog, HeadingsAndEntriesByteForByte) {
    // 136800 is 95 x 1440 minutes. The first three months have 90 days, so the 96th day is April
    // 6.
    p->clock = 136800;  // 00:00 on the 96th day
    player_log_start(p);
    p->clock = 136800 + 10 * 60 + 5;
    player_log_write(p, "COMMS", "ALL QUIET");
    player_log_write(p, nullptr, nullptr);
    // Each line ends in a zero byte and a lone space closes the block. The comparison below
    // therefore passes a length, leaving out the terminator that the compiler adds.
    static const char golden[] =
        "[04/06/3000]\0 \0"
        "    10:05 - COMMS\0    ALL QUIET\0 \0"
        "    10:05 - \0    \0 \0";
    EXPECT_EQ(dir.read("PLAYER0.LOG"), std::string(golden, sizeof golden - 1));
    EXPECT_EQ(player_log_path(p), ".\\PLAYER0.LOG");
}

TEST_F(PlayerLog, AFirstEntryStartsTheLogWithAHeading) {
    setup_options[SETUP_PLAYER_SLOT] = 4;
    p->clock = 136380;
    // player_log_start was not called, so this write has to create the file and put the heading
    // first.
    player_log_write(p, "T", "X");
    const std::string expected = std::string("[") + game_date_string(136380) + "]" +
                                 std::string("\0 \0", 3) + "    " + game_time_string(136380) +
                                 " - T" + std::string("\0    X\0 \0", 9);
    EXPECT_EQ(dir.read("PLAYER4.LOG"), expected);

    // The career of game mode 21 has its own log.
    p->game_mode = 21;
    // Slot 4 is still set, but the game mode decides the file name here.
    player_log_start(p);
    EXPECT_FALSE(dir.read("PLAYERXC.LOG").empty());
}

TEST_F(PlayerLog, AnUnwritableHomeWritesNothing) {
    char missing[] = ".\\NO\\SUCH\\DIR";
    home_dir = missing;
    player_log_start(p);
    player_log_write(p, "T", "X");
    EXPECT_FALSE(std::filesystem::exists(dir.host("NO")));
    // Without a home the path is empty, and the write below must return without using the null
    // pointer.
    home_dir = nullptr;
    EXPECT_EQ(player_log_path(p), "");
    player_log_write(p, "T", "X");
}

}  // namespace
