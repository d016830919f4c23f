#include "core/reslib.h"

#include <gtest/gtest.h>

#include <cstring>

#include "core/paths.h"
#include "platform/files.h"
#include "tests/support/temp_dir.h"
#include "tools/databuild/library_writer.h"

namespace {

using databuild::LibraryEntry;

std::vector<uint8_t> bytes(const std::string& s) {
    return {s.begin(), s.end()};
}

std::string key_text(const char* name) {
    uint8_t key[16];
    Split_File_Name(key, name);
    std::string base(reinterpret_cast<char*>(key), strnlen(reinterpret_cast<char*>(key), 8));
    std::string ext(reinterpret_cast<char*>(key + 8), strnlen(reinterpret_cast<char*>(key + 8), 3));
    for (int i = 11; i < 16; ++i) EXPECT_EQ(key[i], 0) << name;
    return base + "|" + ext;
}

TEST(LookupKey, CutsBaseNameAndExtension) {
    struct Case {
        const char* name;
        const char* key;
    } cases[] = {
        {"objects.dat", "objects|dat"},
        {"longfilename.dat", "longfile|dat"},
        {"ABC.DEFG", "ABC.DEFG|"},       // a four-character extension is none
        {"abcdefgh.dat4", "abcdefgh|"},  // ... and the first 8 of the whole name
        {"ste\\DEFAULT.PAL", "DEFAULT|PAL"},
        {"C:sintab", "sintab|"},
        {"dir/sub\\x.y", "x|y"},
        {"a.b.cd", "a.b|cd"},
        {"f_end.pcx", "f_end|pcx"},
        {"name.", "name|"},
    };
    for (const auto& c : cases) EXPECT_EQ(key_text(c.name), c.key) << c.name;
    // A directory part and lower case give the key that compares equal.
    uint8_t a[16], b[16];
    Split_File_Name(a, "ste\\DEFAULT.PAL");
    Split_File_Name(b, "default.pal");
    for (int i = 0; i < 16; ++i) EXPECT_EQ(std::tolower(a[i]), b[i]) << i;
    const char* s = "x/abc.dat";
    EXPECT_EQ(Find_Extension(s, s + std::strlen(s)), s + 5);
    const char* t = "ab.c/def";
    EXPECT_EQ(Find_Extension(t, t + std::strlen(t)), nullptr);  // stops at the "/"
}

class Reslib : public ::testing::Test {
   protected:
    void SetUp() override {
        std::memset(&lib, 0, sizeof lib);
        dir.write("orbitane.ini", "[ORBITANE]\r\nhome=.\r\n");
        for (const char* d : {"ste", "anim", "pte", "pof", "save", "scripts", "pics"}) dir.mkdir(d);
    }
    void TearDown() override {
        Close_Library(&lib);
        Open_Loose_File(nullptr);
        file_shutdown();
    }
    void write_library(const std::vector<LibraryEntry>& records, bool dated) {
        dir.write("TEST.RES", databuild::library_build(records, dated));
    }
    // Lists the local directories as start-up does (for the loose files).
    void list_local_files() { file_init(); }

    std::vector<LibraryEntry> sample() {
        return {{"alpha.dat", bytes("0123456789")},
                {"BETA.DAT", {}},
                {"gamma", bytes("ggggg")},
                {"last.bin", bytes("xyz")}};
    }
    std::string read_record(int32_t handle, int32_t size) {
        std::string s(size_t(size), '\0');
        EXPECT_EQ(lib_handle_read(handle, s.data(), uint32_t(size)), uint32_t(size));
        return s;
    }

    TempDir dir;
    Library lib;
};

TEST_F(Reslib, DatedLibraryFindsRecordsAndSizes) {
    write_library(sample(), true);
    Load_Library(&lib, "test.res");
    ASSERT_GT(lib.handle, 0);
    EXPECT_EQ(lib.count, 4);
    EXPECT_STREQ(Library_Name(&lib), "test.res");
    EXPECT_EQ(Find_Library_Record(&lib, "ALPHA.DAT"), 0);
    EXPECT_EQ(Find_Library_Record(&lib, "beta.dat"), 1);
    EXPECT_EQ(Find_Library_Record(&lib, "gamma"), 2);
    EXPECT_EQ(Find_Library_Record(&lib, "gamma.dat"), -1);  // the extension counts
    EXPECT_EQ(Find_Library_Record(&lib, "alpha"), -1);
    EXPECT_EQ(Find_Library_Record(&lib, "missing.dat"), -1);
    int32_t size = -5;
    int32_t h = Open_File_In_Library(&lib, "beta.dat", &size);
    EXPECT_EQ(h, lib.handle);
    EXPECT_EQ(size, 0);  // equal offsets: a record of size 0
    h = Open_File_In_Library(&lib, "last.bin", &size);
    ASSERT_EQ(size, 3);  // the last record runs up to the directory
    EXPECT_EQ(read_record(h, size), "xyz");
    EXPECT_EQ(Open_File_In_Library(&lib, "none.bin", &size), -1);
    h = Open_Library_Record(&lib, 0, &size);
    ASSERT_EQ(size, 10);
    EXPECT_EQ(read_record(h, size), "0123456789");
    EXPECT_EQ(Open_Library_Record(&lib, 3, &size), lib.handle);
    EXPECT_EQ(Open_Library_Record(&lib, 4, &size), -1);  // index = count
}

TEST_F(Reslib, HintComparesTheFollowingEntryFirst) {
    write_library(sample(), true);
    Load_Library(&lib, "test.res");
    EXPECT_EQ(lib.hint, 0);
    EXPECT_EQ(Find_Library_Record(&lib, "alpha.dat"), 0);
    EXPECT_EQ(lib.hint, 1);
    EXPECT_EQ(Find_Library_Record(&lib, "alpha.dat"), 0);  // hint misses, scan finds
    EXPECT_EQ(lib.hint, 1);
    EXPECT_EQ(Find_Library_Record(&lib, "beta.dat"), 1);  // taken at the hint
    EXPECT_EQ(lib.hint, 2);
    EXPECT_EQ(Find_Library_Record(&lib, "gamma"), 2);
    EXPECT_EQ(Find_Library_Record(&lib, "last.bin"), 3);
    EXPECT_EQ(lib.hint, 4);  // = count: not used next time
    EXPECT_EQ(Find_Library_Record(&lib, "alpha.dat"), 0);
}

TEST_F(Reslib, UndatedLibraryComparesBaseNamesOnly) {
    write_library(sample(), false);
    Load_Library(&lib, "test.res");
    ASSERT_GT(lib.handle, 0);
    EXPECT_EQ(Find_Library_Record(&lib, "GAMMA.XYZ"), 2);
    EXPECT_EQ(Find_Library_Record(&lib, "last"), 3);
    EXPECT_EQ(lib.hint, 0);  // no hint in an undated library
    int32_t size = 0;
    int32_t h = Open_File_In_Library(&lib, "alpha", &size);
    ASSERT_EQ(size, 10);
    EXPECT_EQ(read_record(h, size), "0123456789");
}

TEST_F(Reslib, UntaggedLibraryWithItsFirstRecordAfterSixIsSearchedAsUndated) {
    // Header (1 record, directory at 14), 4 stray bytes, the record "data"
    // at 10, one 12-byte entry. The short file name keeps the copy behind
    // the directory smaller than a dated comparison would read.
    std::vector<uint8_t> file = {1,   0,  14, 0, 0, 0,   'x', 'x', 'x', 'x', 'd', 'a', 't',
                                 'a', 10, 0,  0, 0, 'r', 'e', 'c', 0,   0,   0,   0,   0};
    dir.write("U", file);
    Load_Library(&lib, "U");
    ASSERT_GT(lib.handle, 0);
    EXPECT_EQ(Find_Library_Record(&lib, "REC"), 0);
    // Only 8 bytes are compared; a 12-byte comparison of "rec.u" would match
    // "U" in the name copy and read on past the end of the directory.
    EXPECT_EQ(Find_Library_Record(&lib, "rec.u"), 0);
    EXPECT_EQ(Find_Library_Record(&lib, "other"), -1);
    int32_t size = 0;
    int32_t h = Open_File_In_Library(&lib, "rec", &size);
    ASSERT_EQ(size, 4);
    EXPECT_EQ(read_record(h, size), "data");
}

TEST_F(Reslib, EmptyLibrariesFindNothing) {
    for (bool dated : {true, false}) {
        write_library({}, dated);
        Load_Library(&lib, "TEST.RES");
        ASSERT_GT(lib.handle, 0) << dated;
        EXPECT_EQ(lib.count, 0);
        EXPECT_EQ(Find_Library_Record(&lib, "alpha.dat"), -1);
        int32_t size = 0;
        EXPECT_EQ(Open_File_In_Library(&lib, "alpha.dat", &size), -1);
        EXPECT_EQ(Open_Library_Record(&lib, 0, &size), -1);
        Close_Library(&lib);
    }
}

TEST_F(Reslib, MissingFileLeavesHandleMinusOne) {
    Load_Library(&lib, "nothere.res");
    EXPECT_EQ(lib.handle, -1);
}

TEST_F(Reslib, LoadNamesHandleAndPathWhenOutputIsNotTheConsole) {
    write_library(sample(), true);
    Library missing{};
    testing::internal::CaptureStdout();  // a file, not the console
    Load_Library(&missing, "nothere.res");
    Load_Library(&lib, "test.res");
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "File " + std::to_string(lib.handle) + " is test.res\n");
}

// The loose file replaces the record when it is at least as new.
TEST_F(Reslib, LooseFileRuleByDosDateAndTime) {
    time_t record_time = local_time(1999, 5, 10, 12, 0, 0);
    uint16_t rec_date = (19 << 9) | (5 << 5) | 10, rec_time = 12 << 11;
    struct Case {
        long offset_seconds;
        bool dated;
        bool loose_wins;
    } cases[] = {
        {0, true, true},                   // same date, same time
        {2, true, true},                   // same date, later time
        {-2, true, false},                 // same date, earlier time
        {86400 - 4, true, true},           // later date, earlier time of day
        {-86400 + 4, true, false},         // earlier date, later time of day
        {-86400 * 400, false, true},       // an undated library always loses
        {-86400L * 365 * 24, true, true},  // 1975 has no DOS date: the loose file wins
    };
    for (const auto& c : cases) {
        auto records = sample();
        records[2].name = "gamma.txt";
        for (auto& r : records) {
            r.dos_date = rec_date;
            r.dos_time = rec_time;
        }
        write_library(records, c.dated);
        dir.write("ste/GAMMA.TXT", "loose!");
        dir.set_time("ste/GAMMA.TXT", record_time + c.offset_seconds);
        list_local_files();
        Load_Library(&lib, "test.res");
        EXPECT_EQ(Find_Library_Record(&lib, "gamma.txt"), c.loose_wins ? -2 - 2 : 2)
            << c.offset_seconds;
        EXPECT_STREQ(Loose_File_Path(), ".\\ste\\gamma.txt");
        int32_t size = 0;
        int32_t h = Open_File_In_Library(&lib, "gamma.txt", &size);
        if (c.loose_wins) {
            EXPECT_EQ(h, Loose_File_Handle());
            EXPECT_EQ(read_record(h, size), "loose!");
        } else {
            EXPECT_EQ(h, lib.handle);
            EXPECT_EQ(read_record(h, size), "ggggg");
        }
        Close_Library(&lib);
        file_shutdown();
    }
}

TEST_F(Reslib, LooseFileWithoutRecord) {
    write_library(sample(), true);
    dir.write("pics/extra.pcx", "picture");
    list_local_files();
    Load_Library(&lib, "test.res");
    // Not reported by the lookup, but open with its path kept.
    EXPECT_EQ(Find_Library_Record(&lib, "EXTRA.PCX"), -1);
    EXPECT_NE(Loose_File_Handle(), -1);
    EXPECT_STREQ(Loose_File_Path(), ".\\pics\\EXTRA.PCX");
    int32_t size = 0;
    int32_t h = Open_File_In_Library(&lib, "extra.pcx", &size);
    ASSERT_EQ(size, 7);
    EXPECT_EQ(read_record(h, size), "picture");
    // The next lookup closes it.
    EXPECT_EQ(Find_Library_Record(&lib, "alpha.dat"), 0);
    EXPECT_EQ(Loose_File_Handle(), -1);
    EXPECT_STREQ(Loose_File_Path(), "");
}

// Damages the directory of a two-record library.
std::vector<uint8_t> damaged(int what) {
    auto lib = databuild::library_build(
        {{"one.dat", std::vector<uint8_t>(8, 1)}, {"two.dat", std::vector<uint8_t>(8, 2)}}, true);
    uint32_t dir = databuild::library_directory_offset(lib);
    switch (what) {
        case 0:  // descending offsets: the second record before the first
            lib[dir + 20] = 9;
            break;
        case 1:  // an offset past the directory
            lib[dir + 20] = uint8_t(dir + 1);
            break;
        case 2:  // a directory that runs past the end of the file
            lib.resize(lib.size() - 1);
            break;
        case 3:  // more records than the directory holds
            lib[0] = 3;
            break;
        case 4:  // a header shorter than 10 bytes
            lib.resize(8);
            break;
    }
    return lib;
}

TEST_F(Reslib, FatalErrors) {
    struct Case {
        int damage;  // -1: none
        const char* call;
        const char* message;
    } cases[] = {
        {0, "load", "Error reading header records from library bad.res\\.\n"},
        {1, "load", "Error reading header records from library bad.res\\.\n"},
        {2, "load", "Error reading header records from library bad.res\\.\n"},
        {3, "load", "Error reading header records from library bad.res\\.\n"},
        {4, "load", "Error reading header for library bad.res\\.\n"},
        {-1, "load null", "NULL pointer passed to Load_Library\\."},
        {-1, "open null", "NULL pointer passed to Open_File_In_Library\\."},
        {-1, "open closed", "Attempt to read x\\.dat from closed image library\\."},
        {-1, "record null", "NULL pointer passed to Open_Library_Record \\(.* rec 7\\)\\."},
        {-1, "record closed", "Attempt to open record 7 in a closed library file\\."},
        {-1, "find null", "Find_Library_Record called with NULL pointer\\."},
        {-1, "find closed", "Find_Library_Record\\(x\\.dat\\) called with closed library\\."},
    };
    for (const auto& c : cases) {
        if (c.damage >= 0) dir.write("bad.res", damaged(c.damage));
        std::string call = c.call;
        int32_t size;
        Library closed{};
        EXPECT_EXIT(
            {
                stdout_to_stderr();
                if (call == "load") Load_Library(&lib, "bad.res");
                if (call == "load null") Load_Library(nullptr, "bad.res");
                if (call == "open null") Open_File_In_Library(&closed, nullptr, &size);
                if (call == "open closed") Open_File_In_Library(&closed, "x.dat", &size);
                if (call == "record null") Open_Library_Record(nullptr, 7, &size);
                if (call == "record closed") Open_Library_Record(&closed, 7, &size);
                if (call == "find null") Find_Library_Record(nullptr, "x.dat");
                if (call == "find closed") Find_Library_Record(&closed, "x.dat");
                std::exit(0);
            },
            ::testing::ExitedWithCode(10), c.message)
            << c.call << " " << c.damage;
    }
}

}  // namespace
