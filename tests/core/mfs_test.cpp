/*
 * Exercises the library reader from building a file to reading its bytes: tests write libraries
 * into a temporary directory, open them into numbered slots with MFS_INIT, look names up with
 * MfsFindEntry and fetch the data with DerefLink. Slots, read buffer and fatal flag are global, so
 * the fixture resets them before and after each test. MfsSetLimits has to run before the first
 * DerefLink, because a read without cache memory ends the program. Tests with loose files also
 * need file_init after those files are written. Fatal errors run in a child process and are judged
 * by exit code and message.
 */
#include "core/mfs.h"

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

class Mfs : public ::testing::Test {
   protected:
    // The ini file is needed because file_init exits with 255 when it cannot open one. It has no
    // cdrom key, so the CD path stays the current directory and no drive has to be mapped.
    void SetUp() override {
        mfs_reset();
        mfs_fatal_flag = 0;
        dir.write("orbitane.ini", "[ORBITANE]\r\nhome=.\r\n");
        for (const char* d : {"ste", "anim", "pte", "pof", "save", "scripts", "pics"}) dir.mkdir(d);
    }
    // Runs after a failed ASSERT too, so open slots or a raised flag do not leak into the next
    // test.
    void TearDown() override {
        mfs_reset();
        file_shutdown();
        mfs_fatal_flag = 0;
    }
    void library(const char* name, const std::vector<LibraryEntry>& records, bool dated = true) {
        dir.write(name, databuild::library_build(records, dated));
    }
    // Copies the bytes out at once, since the next read reuses the buffer. The length comes from
    // the entry because the data has no closing zero, and the "<null>" text turns a failed read
    // into a plain mismatch instead of a crash.
    std::string deref(int32_t lib, MfsEntry* e) {
        const char* p = static_cast<const char*>(DerefLink(lib, e));
        return p ? std::string(p, size_t(e->size)) : std::string("<null>");
    }
    TempDir dir;
};

TEST_F(Mfs, OpensSlotsInOrderUpToSixteen) {
    library("A.RES", {{"a.dat", bytes("a")}});
    EXPECT_EQ(MFS_INIT(0, "nothere.res"), 0);  // a missing file takes no slot
    // The library was written as A.RES and is opened as a.res, so case is ignored. Opening the
    // same file again takes a new slot each time; the seventeenth try returns 0, just as a missing
    // file does, and is not fatal.
    for (int i = 1; i <= 16; ++i) EXPECT_EQ(MFS_INIT(0, "a.res"), i);
    EXPECT_EQ(MFS_INIT(0, "a.res"), 0);
    EXPECT_EQ(mfs_slot_count(), 16);
    EXPECT_EQ(Get_Mfs_Lib(16)->count, 1);
}

TEST_F(Mfs, FindsAndReadsRecordsIntoOneBuffer) {
    library("ONE.RES", {{"first.dat", bytes("first")}, {"second.dat", bytes("2nd")}});
    // The undated library stores the name without an extension, yet the lookup of first.dat below
    // finds it.
    library("TWO.RES", {{"first", bytes("undated")}}, false);
    // The limit counts units of 1024 bytes. 128 gives 131072, less than the largest single read,
    // so the buffer is raised to MFS_MAX_READ; 512 at the end of the test is above it and is taken
    // as given.
    MfsSetLimits(128, 0);
    EXPECT_EQ(mfs_cache_size(), MFS_MAX_READ);
    ASSERT_EQ(MFS_INIT(0, "one.res"), 1);
    ASSERT_EQ(MFS_INIT(0, "two.res"), 2);
    MfsEntry* a = MfsFindEntry(1, "SECOND.DAT");
    ASSERT_NE(a, nullptr);
    // Kind 0 marks data that comes from the library; numbers count from 1, so the second record
    // has number 2.
    EXPECT_EQ(a->kind, 0);
    EXPECT_EQ(a->number, 2);
    EXPECT_EQ(a->record, 2u);
    EXPECT_EQ(a->size, 3);
    MfsEntry* b = MfsFindEntry(2, "first.dat");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->number, 1);
    void* first = DerefLink(1, a);
    EXPECT_EQ(std::string(static_cast<char*>(first), 3), "2nd");
    void* second = DerefLink(2, b);
    EXPECT_EQ(second, first);  // the second read overwrites the first
    EXPECT_EQ(std::string(static_cast<char*>(second), 7), "undated");
    EXPECT_EQ(MfsFindEntry(1, "third.dat"), nullptr);
    // A null entry and an unknown name both give null, unlike the bad slots and bad records in
    // FatalErrors, which end the program.
    EXPECT_EQ(DerefLink(1, nullptr), nullptr);
    EXPECT_EQ(MfsLoad(1, "third.dat"), nullptr);
    ASSERT_NE(MfsLoad(1, "first.dat"), nullptr);
    MfsSetLimits(512, 0);
    EXPECT_EQ(mfs_cache_size(), 512 * 1024);
}

TEST_F(Mfs, LooseFilesReplaceRecordsAndGetRunningNumbers) {
    library("ONE.RES", {{"table.dat", bytes("library")}});
    library("TWO.RES", {{"other.dat", bytes("o")}});
    dir.write("ste/TABLE.DAT", "loose table");
    dir.write("scripts/extra1.txt", "e1");
    dir.write("pics/extra2.txt", "e2");
    // Has to follow the writes above, because loose files are found through the listing made here.
    file_init();
    MfsSetLimits(128, 0);
    ASSERT_EQ(MFS_INIT(0, "one.res"), 1);
    ASSERT_EQ(MFS_INIT(0, "two.res"), 2);

    // The loose copy is newer than the record (24 October 1996).
    MfsEntry* t = MfsFindEntry(1, "table.dat");
    ASSERT_NE(t, nullptr);
    // Kind -1 marks a loose file. The entry keeps its record number, and its path takes the
    // spelling asked for, not the TABLE.DAT on disk.
    EXPECT_EQ(t->kind, -1);
    EXPECT_EQ(t->number, 1);
    EXPECT_STREQ(t->path, ".\\ste\\table.dat");
    EXPECT_EQ(deref(1, t), "loose table");
    // Made older than the record, it gives the record back on the next lookup.
    dir.set_time("ste/TABLE.DAT", local_time(1990, 1, 1, 0, 0, 0));
    // The lookup changes the same entry in place, so a pointer obtained earlier sees kind go from
    // -1 back to 0.
    EXPECT_EQ(MfsFindEntry(1, "table.dat"), t);
    EXPECT_EQ(t->kind, 0);
    EXPECT_EQ(deref(1, t), "library");

    // Loose files that no library holds: numbered from 4001, found through
    // any slot, the same path giving the same entry.
    MfsEntry* e1 = MfsFindEntry(1, "extra1.txt");
    ASSERT_NE(e1, nullptr);
    EXPECT_EQ(e1->kind, -1);
    EXPECT_EQ(e1->number, 4001);
    EXPECT_EQ(e1->size, 2);
    MfsEntry* e2 = MfsFindEntry(2, "EXTRA2.TXT");
    ASSERT_NE(e2, nullptr);
    // The running number is shared by all slots: this file is found through slot 2 and still
    // continues from 4001.
    EXPECT_EQ(e2->number, 4002);
    EXPECT_EQ(MfsFindEntry(2, "extra1.txt"), e1);
    EXPECT_EQ(deref(2, e2), "e2");
    // The list compares full paths exactly: another spelling is another entry.
    MfsEntry* e3 = MfsFindEntry(1, "EXTRA1.TXT");
    EXPECT_NE(e3, e1);
    EXPECT_EQ(e3->number, 4003);
}

TEST_F(Mfs, FreeCacheKeepsTheBufferAfterAFatalError) {
    MfsSetLimits(128, 0);
    mfs_fatal_flag = 1;
    MfsFreeCache();
    EXPECT_EQ(mfs_cache_size(), MFS_MAX_READ);
    mfs_fatal_flag = 0;
    // Only the flag has changed since the first call, and now the buffer is released and its size
    // reads 0.
    MfsFreeCache();
    EXPECT_EQ(mfs_cache_size(), 0);
}

TEST_F(Mfs, ReadCeilingIsFixedWhateverTheLimit) {
    library("BIG.RES", {{"small.dat", bytes("s")},
                        {"exact.dat", std::vector<uint8_t>(262144, 7)},
                        {"over.dat", std::vector<uint8_t>(262145, 8)}});
    dir.write("ste/big.bin", std::string(262145, 'b'));
    dir.write("ste/fits.bin", std::string(262144, 'f'));
    file_init();
    // This makes a buffer of 524288 bytes, so over.dat with 262145 would fit in it. It is refused
    // all the same, because the ceiling of 262144 bytes does not grow with the buffer.
    MfsSetLimits(512, 0);
    ASSERT_EQ(MFS_INIT(0, "big.res"), 1);
    MfsEntry* exact = MfsFindEntry(1, "exact.dat");
    ASSERT_NE(exact, nullptr);
    auto* p = static_cast<uint8_t*>(DerefLink(1, exact));
    ASSERT_NE(p, nullptr);
    // The last byte, at index 262143, shows that the whole record was read.
    EXPECT_EQ(p[262143], 7);
    MfsEntry* fits = MfsFindEntry(1, "fits.bin");
    ASSERT_NE(fits, nullptr);
    EXPECT_EQ(static_cast<char*>(DerefLink(1, fits))[262143], 'f');
    // A death test matches what the child writes to stderr, so stdout has to be redirected before
    // the message is printed.
    EXPECT_EXIT(
        {
            stdout_to_stderr();
            DerefLink(1, MfsFindEntry(1, "over.dat"));
        },
        ::testing::ExitedWithCode(10),
        "File 'lib big.res, rec 2' to big to read into MFS buffer.\n");
    // The same ceiling holds for loose files, which the message names by path instead of library
    // and record. The pattern is a regular expression inside a C string, so four backslashes stand
    // for one.
    EXPECT_EXIT(
        {
            stdout_to_stderr();
            DerefLink(1, MfsFindEntry(1, "big.bin"));
        },
        ::testing::ExitedWithCode(10),
        "File '.\\\\ste\\\\big.bin' to big to read into MFS buffer.");
}

TEST_F(Mfs, FatalErrors) {
    library("ONE.RES", {{"first.dat", bytes("first")}});
    ASSERT_EQ(MFS_INIT(0, "one.res"), 1);
    MfsEntry* good = MfsFindEntry(1, "first.dat");
    ASSERT_NE(good, nullptr);
    struct Case {
        int call;
        const char* message;
    } cases[] = {
        {0, "DerefLink without any cache memory!"},
        {1, "Bad thread id in MfsFindEntry\\(17, \"x\\.dat\"\\)"},
        {2, "Bad thread id in MfsFindEntry\\(0, \"x\\.dat\"\\)"},
        {3, "Bad thread id in Get_Mfs_Lib\\(0\\)"},
        {4, "Get_Mfs_Lib for a closed library\\."},
        {5, "NULL slot passed to MfsAllocSlot"},
        {6, "AllocSlot: Bad record number \\(2\\)\n"},
        {7, "Can't open \\.\\\\ste\\\\gone\\.dat \\(out of file handles\\?\\)"},
        {8, "Find_Library_Record\\(x\\.dat\\) called with closed library\\."},
    };
    for (const auto& c : cases) {
        // Each case runs in its own child, so limits set there do not reach the next one. A call
        // that returns gets to the exit with code 0 and fails the test.
        EXPECT_EXIT(
            {
                stdout_to_stderr();
                if (c.call != 0) MfsSetLimits(128, 0);
                MfsEntry bad = *good;
                switch (c.call) {
                    case 0:
                        DerefLink(1, good);
                        break;
                    case 1:
                        // Valid slots run from 1 to 16, so 17 and the 0 of the next case are the
                        // nearest values outside.
                        MfsFindEntry(17, "x.dat");
                        break;
                    case 2:
                        MfsFindEntry(0, "x.dat");
                        break;
                    case 3:
                        Get_Mfs_Lib(0);
                        break;
                    case 4:
                        // Slot 2 is in range but nothing was opened there, which is reported
                        // differently from a bad number.
                        Get_Mfs_Lib(2);
                        break;
                    case 5:
                        MfsAllocSlot(1, nullptr);
                        break;
                    case 6:
                        // The library holds one record, so 2 is the first number past its end.
                        bad.record = 2;
                        DerefLink(1, &bad);
                        break;
                    case 7: {
                        char path[] = ".\\ste\\gone.dat";
                        bad.kind = -1;
                        bad.path = path;
                        DerefLink(1, &bad);
                        break;
                    }
                    case 8:
                        MfsFindEntry(2, "x.dat");
                        break;
                }
                std::exit(0);
            },
            ::testing::ExitedWithCode(10), c.message)
            << c.call;
    }
}

}  // namespace
