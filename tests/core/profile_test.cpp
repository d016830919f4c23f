#include "core/profile.h"

#include <gtest/gtest.h>

#include <string>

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
