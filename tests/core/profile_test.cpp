#include "core/profile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/temp_dir.h"
#include "tools/databuild/ini_writer.h"

namespace {

class Profile : public ::testing::Test {
   protected:
    void open(const std::string& text) {
        dir.write("hmiset.cfg", text);
        ASSERT_EQ(prof_open(&pf, "hmiset.cfg"), 1);
    }
    void TearDown() override {
        if (pf.buffer) prof_close(&pf);
    }
    std::string text() const { return std::string(pf.buffer, size_t(pf.length)); }
    TempDir dir;
    ProfFile pf{};
};

TEST_F(Profile, ReadsNumbersListsAndTexts) {
    open(databuild::profile_text({{"DIGITAL",
                                   {{"DeviceID ", " 0x220"},
                                    {"DevicePort", "-7"},
                                    {"DeviceList", " 3 , 4 ,5"},
                                    {"Name", " Hello World, Second "},
                                    {"Music", "yes"}}},
                                  {"MIDI", {{"DevicePort", "0x330"}, {"NoValue", ""}}}}) +
         "Bare line\r\n");
    int32_t v = 0;
    ASSERT_EQ(prof_find_section(&pf, "DIGITAL"), 1);
    // "Device" is the beginning of "DeviceID": that line is found.
    EXPECT_EQ(prof_read_int(&pf, "Device", &v), 1);
    EXPECT_EQ(v, 0x220);
    EXPECT_EQ(prof_read_int(&pf, "DevicePort", &v), 1);
    EXPECT_EQ(v, -7);
    ASSERT_EQ(prof_find_key(&pf, "DeviceList"), 1);
    for (int32_t want : {3, 4, 5}) {
        EXPECT_EQ(prof_get_int(&pf, &v), 1);
        EXPECT_EQ(v, want);
    }
    EXPECT_EQ(prof_get_int(&pf, &v), 0);
    char s[32];
    ASSERT_EQ(prof_find_key(&pf, "Name"), 1);
    EXPECT_EQ(prof_get_string(&pf, s, 6), 1);
    EXPECT_STREQ(s, "Hello");  // cut; the rest of the item is skipped
    EXPECT_EQ(prof_get_string(&pf, s, sizeof s), 1);
    EXPECT_STREQ(s, "Second ");  // blanks inside an item are kept
    EXPECT_EQ(prof_get_string(&pf, s, sizeof s), 0);
    EXPECT_EQ(prof_read_yes(&pf, "Music"), 1);
    EXPECT_EQ(prof_read_yes(&pf, "Name"), 0);
    EXPECT_EQ(prof_read_int(&pf, "Missing", &v), 0);
    // Keys are looked for in the current section only.
    ASSERT_EQ(prof_find_section(&pf, "MIDI"), 1);
    EXPECT_EQ(prof_read_int(&pf, "DevicePort", &v), 1);
    EXPECT_EQ(v, 0x330);
    EXPECT_EQ(prof_find_key(&pf, "Music"), 0);
    // A line without "=" is found, but has no value.
    EXPECT_EQ(prof_find_key(&pf, "Bare"), 1);
    EXPECT_EQ(pf.value, PROF_NONE);
    EXPECT_EQ(prof_get_int(&pf, &v), 0);
    EXPECT_EQ(prof_get_string(&pf, s, sizeof s), 0);
    EXPECT_EQ(prof_read_int(&pf, "NoValue", &v), 0);  // "=" then the line end
    EXPECT_EQ(prof_find_section(&pf, "midi"), 0);     // case matters
    EXPECT_EQ(prof_find_section(&pf, "MID"), 0);
}

TEST_F(Profile, NextLineStopsAtTheSectionEnd) {
    open("[LIST]\r\n  first line\r\nsecond\r\n[NEXT]\r\nx\r\n\r\n[LAST]\r\na\r\n\r\nb\r\n");
    char s[8];
    ASSERT_EQ(prof_find_section(&pf, "LIST"), 1);
    EXPECT_EQ(prof_next_line(&pf, s, sizeof s), 1);
    EXPECT_STREQ(s, "first l");  // leading blanks skipped, cut at size - 1
    EXPECT_EQ(prof_next_line(&pf, s, sizeof s), 1);
    EXPECT_STREQ(s, "second");
    EXPECT_EQ(prof_next_line(&pf, s, sizeof s), 0);  // "["
    ASSERT_EQ(prof_find_section(&pf, "LAST"), 1);
    EXPECT_EQ(prof_next_line(&pf, s, sizeof s), 1);
    EXPECT_STREQ(s, "a");
    EXPECT_EQ(prof_next_line(&pf, s, sizeof s), 0);  // an empty line
}

TEST_F(Profile, EditsKeepTheHexFormAndRespectTheCapacity) {
    open("[DIGITAL]\r\nDevicePort = 0x220\r\nDeviceIRQ = 7\r\nName = old\r\n[MIDI]\r\nA=1\r\n");
    ASSERT_EQ(prof_find_section(&pf, "DIGITAL"), 1);
    ASSERT_EQ(prof_find_key(&pf, "DevicePort"), 1);
    EXPECT_EQ(prof_set_int(&pf, 816), 1);
    ASSERT_EQ(prof_find_key(&pf, "DeviceIRQ"), 1);
    EXPECT_EQ(prof_set_int(&pf, 10), 1);
    ASSERT_EQ(prof_find_key(&pf, "Name"), 1);
    EXPECT_EQ(prof_set_string(&pf, "a longer name"), 1);
    EXPECT_EQ(prof_write_yesno(&pf, "DeviceIRQ", 0), 1);
    EXPECT_EQ(prof_write_yesno(&pf, "Missing", 1), 0);
    EXPECT_EQ(text(),
              "[DIGITAL]\r\nDevicePort = 0x330\r\nDeviceIRQ = No\r\nName = a longer name\r\n"
              "[MIDI]\r\nA=1\r\n");
    std::string before = text();
    ASSERT_EQ(prof_find_key(&pf, "Name"), 1);
    EXPECT_EQ(prof_set_string(&pf, std::string(1100, 'x').c_str()), 0);  // past the capacity
    EXPECT_EQ(prof_add_section(&pf, "MIDI"), 0);                         // exists
    EXPECT_EQ(text(), before);

    EXPECT_EQ(prof_add_string(&pf, "Name", "again", 10), 1);  // found: replaced
    EXPECT_EQ(prof_add_int(&pf, "DeviceDMA", 255, 10, 16), 1);
    EXPECT_EQ(prof_add_int(&pf, "Count", -3, 2, 10), 1);
    ASSERT_EQ(prof_find_section(&pf, "MIDI"), 1);
    EXPECT_EQ(prof_delete_key(&pf, "A"), 1);
    EXPECT_EQ(prof_add_section(&pf, "NEW"), 1);
    EXPECT_EQ(prof_add_string(&pf, "Key", "v", 4), 1);
    EXPECT_EQ(text(),
              "[DIGITAL]\r\nCount= -3\r\nDeviceDMA = 0xFF\r\nDevicePort = 0x330\r\n"
              "DeviceIRQ = No\r\nName = again\r\n[MIDI]\r\n\r\n[NEW]\r\nKey = v\r\n");
    EXPECT_EQ(prof_delete_section(&pf, "DIGITAL"), 1);
    EXPECT_EQ(prof_delete_section(&pf, "GONE"), 0);
    EXPECT_EQ(text(), "[MIDI]\r\n\r\n[NEW]\r\nKey = v\r\n");
    EXPECT_EQ(prof_close(&pf), 1);
    EXPECT_EQ(dir.read("hmiset.cfg"), "[MIDI]\r\n\r\n[NEW]\r\nKey = v\r\n");
}

TEST_F(Profile, BufferWithoutFinalCarriageReturn) {
    open("[MIDI]\r\nDeviceID=5\r\nName = last");
    int32_t v = 0;
    char s[16];
    ASSERT_EQ(prof_find_section(&pf, "MIDI"), 1);
    EXPECT_EQ(prof_read_int(&pf, "DeviceID", &v), 1);
    EXPECT_EQ(v, 5);
    EXPECT_EQ(prof_read_string(&pf, "Name", s, sizeof s), 1);
    EXPECT_STREQ(s, "last");
    EXPECT_EQ(prof_get_string(&pf, s, sizeof s), 0);
    EXPECT_EQ(prof_next_line(&pf, s, sizeof s), 1);
    EXPECT_EQ(prof_next_line(&pf, s, sizeof s), 1);
    EXPECT_STREQ(s, "Name = last");
    EXPECT_EQ(prof_next_line(&pf, s, sizeof s), 0);
    ASSERT_EQ(prof_find_key(&pf, "Name"), 1);
    EXPECT_EQ(prof_set_int(&pf, 12), 1);
    EXPECT_EQ(text(), "[MIDI]\r\nDeviceID=5\r\nName = 12");
    EXPECT_EQ(prof_delete_key(&pf, "Name"), 1);
    EXPECT_EQ(text(), "[MIDI]\r\nDeviceID=5\r\n");
    EXPECT_EQ(prof_find_key(&pf, "Nam"), 0);
    // A key cut by the end of the buffer is not found, and nothing reads past it.
    prof_close(&pf);
    open("[A]\r\nKe");
    ASSERT_EQ(prof_find_section(&pf, "A"), 1);
    EXPECT_EQ(prof_find_key(&pf, "Key"), 0);
    EXPECT_EQ(prof_find_key(&pf, "Ke"), 1);
    EXPECT_EQ(prof_get_int(&pf, &v), 0);
    EXPECT_EQ(prof_find_section(&pf, "A]\r\nKe"), 0);
}

// The sound settings as a CR LF file, and the same text with other line ends.
std::string settings(const std::string& line_end) {
    std::string crlf =
        databuild::profile_text({{"DIGITAL",
                                  {{"DeviceID", "0xE100"},
                                   {"DevicePort", "0x220"},
                                   {"DeviceDMA", "1"},
                                   {"DeviceIRQ", "7"}}},
                                 {"MIDI", {{"DeviceID", "0xE101"}, {"DevicePort", "0x330"}}}});
    std::string out;
    for (size_t i = 0; i < crlf.size(); ++i) {
        if (crlf.compare(i, 2, "\r\n") == 0) {
            out += line_end;
            ++i;
        } else {
            out += crlf[i];
        }
    }
    return out;
}

bool cursors_inside(const ProfFile& pf) {
    for (int32_t p : {pf.scan_start, pf.section, pf.key, pf.value, pf.list_cursor, pf.line_cursor})
        if (p != PROF_NONE && (p < 0 || p > pf.length)) return false;
    return true;
}

TEST_F(Profile, EveryLineEndReadsTheSameValues) {
    for (const char* line_end : {"\r\n", "\n", "\r"}) {
        SCOPED_TRACE(testing::PrintToString(line_end));
        open(settings(line_end));
        int32_t v[6] = {};
        ASSERT_EQ(prof_find_section(&pf, "DIGITAL"), 1);
        EXPECT_EQ(prof_read_int(&pf, "DeviceID", &v[0]), 1);
        EXPECT_EQ(prof_read_int(&pf, "DevicePort", &v[1]), 1);
        EXPECT_EQ(prof_read_int(&pf, "DeviceDMA", &v[2]), 1);
        EXPECT_EQ(prof_read_int(&pf, "DeviceIRQ", &v[3]), 1);
        ASSERT_EQ(prof_find_section(&pf, "MIDI"), 1);
        EXPECT_EQ(prof_read_int(&pf, "DeviceID", &v[4]), 1);
        EXPECT_EQ(prof_read_int(&pf, "DevicePort", &v[5]), 1);
        EXPECT_EQ(std::vector<int32_t>(v, v + 6),
                  (std::vector<int32_t>{0xE100, 0x220, 1, 7, 0xE101, 0x330}));
        char s[32];
        ASSERT_EQ(prof_find_section(&pf, "MIDI"), 1);
        EXPECT_EQ(prof_next_line(&pf, s, sizeof s), 1);
        EXPECT_STREQ(s, "DeviceID=0xE101");
        EXPECT_EQ(prof_next_line(&pf, s, sizeof s), 1);
        EXPECT_STREQ(s, "DevicePort=0x330");
        EXPECT_EQ(prof_next_line(&pf, s, sizeof s), 0);
        prof_close(&pf);
    }
}

// Edits keep every section, every cursor inside the buffer and the file's
// own line ends when it is written back.
TEST_F(Profile, EditsKeepSectionsCursorsAndLineEnds) {
    for (const char* line_end : {"\r\n", "\n", "\r"}) {
        SCOPED_TRACE(testing::PrintToString(line_end));
        std::string br = line_end;
        auto lines = [&](std::string text) {
            for (size_t at; (at = text.find('|')) != std::string::npos;) text.replace(at, 1, br);
            return text;
        };

        // The value of the found key, set: only that value changes.
        open(settings(br));
        ASSERT_EQ(prof_find_section(&pf, "DIGITAL"), 1);
        ASSERT_EQ(prof_find_key(&pf, "DeviceID"), 1);
        EXPECT_EQ(prof_set_string(&pf, "x"), 1);
        EXPECT_TRUE(cursors_inside(pf));
        ASSERT_EQ(prof_close(&pf), 1);
        std::string want = settings(br);
        want.replace(want.find("0xE100"), 6, "x");
        EXPECT_EQ(dir.read("hmiset.cfg"), want);

        // The value found in one section, set after moving to the next: the
        // next section's cursors follow, and a key added there lands there.
        open(settings(br));
        ASSERT_EQ(prof_find_section(&pf, "DIGITAL"), 1);
        ASSERT_EQ(prof_find_key(&pf, "DeviceID"), 1);
        ASSERT_EQ(prof_find_section(&pf, "MIDI"), 1);
        EXPECT_EQ(prof_set_string(&pf, "x"), 1);
        EXPECT_TRUE(cursors_inside(pf));
        EXPECT_EQ(prof_add_string(&pf, "Volume", "9", 0), 1);
        EXPECT_TRUE(cursors_inside(pf));
        EXPECT_EQ(prof_add_section(&pf, "NEW"), 1);
        EXPECT_EQ(prof_add_int(&pf, "Id", 255, 0, 16), 1);
        EXPECT_TRUE(cursors_inside(pf));
        ASSERT_EQ(prof_close(&pf), 1);
        EXPECT_EQ(dir.read("hmiset.cfg"),
                  lines("[DIGITAL]|DeviceID=x|DevicePort=0x220|DeviceDMA=1|DeviceIRQ=7||"
                        "[MIDI]|Volume= 9|DeviceID=0xE101|DevicePort=0x330||[NEW]|Id= 0xFF|"));

        // A key name is never matched inside a value: deleting "x" finds
        // nothing in "0xE100" and changes nothing.
        open(settings(br));
        ASSERT_EQ(prof_find_section(&pf, "DIGITAL"), 1);
        EXPECT_EQ(prof_delete_key(&pf, "x"), 0);
        EXPECT_EQ(prof_delete_key(&pf, "E100"), 0);
        EXPECT_EQ(prof_delete_key(&pf, "DeviceDMA"), 1);
        EXPECT_TRUE(cursors_inside(pf));
        EXPECT_EQ(text(), lines("[DIGITAL]|DeviceID=0xE100|DevicePort=0x220|DeviceIRQ=7||"
                                "[MIDI]|DeviceID=0xE101|DevicePort=0x330|"));
        prof_close(&pf);
    }
}

// A cursor inside text that an edit replaces moves to the start of the new
// text; none is left behind the end of the buffer.
TEST_F(Profile, CursorsInsideReplacedTextMoveToItsStart) {
    open("[A]\r\nk = 12345\r\n");
    ASSERT_EQ(prof_find_section(&pf, "A"), 1);
    ASSERT_EQ(prof_find_key(&pf, "k"), 1);
    char item[2];
    ASSERT_EQ(prof_get_string(&pf, item, sizeof item), 1);  // "1", the rest skipped
    int32_t value_start = pf.value + 1;
    EXPECT_EQ(pf.list_cursor, pf.length - 2);  // at the CR, inside the old value's line
    pf.line_cursor = pf.length - 4;            // inside "12345"
    // The list cursor is cleared by the set; the line cursor moves back.
    EXPECT_EQ(prof_set_int(&pf, 7), 1);
    EXPECT_EQ(text(), "[A]\r\nk = 7\r\n");
    EXPECT_EQ(pf.line_cursor, value_start);
    EXPECT_TRUE(cursors_inside(pf));
}

TEST_F(Profile, UnchangedFileIsNotRewritten) {
    open("[A]\r\nk=1\r\n");
    std::filesystem::remove(dir.host("hmiset.cfg"));
    EXPECT_EQ(prof_close(&pf), 1);
    EXPECT_FALSE(std::filesystem::exists(dir.host("hmiset.cfg")));
    EXPECT_EQ(prof_open(&pf, "missing.cfg"), 0);
}

TEST_F(Profile, CloseThatCannotWriteFailsAndFreesTheBuffer) {
    open("[A]\r\nk=1\r\n");
    ASSERT_EQ(prof_find_section(&pf, "A"), 1);
    ASSERT_EQ(prof_find_key(&pf, "k"), 1);
    ASSERT_EQ(prof_set_int(&pf, 2), 1);
    chmod(dir.host("hmiset.cfg").c_str(), 0444);  // refused for root too
    EXPECT_EQ(prof_close(&pf), 0);
    EXPECT_EQ(pf.buffer, nullptr);
    EXPECT_EQ(dir.read("hmiset.cfg"), "[A]\r\nk=1\r\n");
    // A path too long for the kept name is refused, so close cannot write
    // to a cut name.
    EXPECT_EQ(prof_open(&pf, (std::string(124, 'x') + ".cfg").c_str()), 0);
}

}  // namespace
