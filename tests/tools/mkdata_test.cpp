// mkdata DIR writes a directory the game starts in: its ini passes both
// readers and the CD check, and its six libraries open through the Mfs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "core/mfs.h"
#include "core/paths.h"
#include "platform/files.h"
#include "tests/support/temp_dir.h"
#include "tools/databuild/sample.h"

namespace {

// Runs the real mkdata program in a shell and then starts up on its output in the game's own
// order: file_init, the ini paths, the six libraries.
TEST(Mkdata, WritesADataDirectoryTheGameOpens) {
    TempDir dir;
    std::string command = std::string(ORBITANE_BIN_DIR) + "/mkdata " + dir.path() + " >/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    for (const char* d : {"ste", "anim", "pte", "pof", "save", "scripts", "pics"})
        EXPECT_TRUE(std::filesystem::is_directory(dir.host(d))) << d;

    // The captured text must be exactly the one CD line, so any other output from file_init fails
    // the test too.
    testing::internal::CaptureStdout();
    file_init();  // would end the program if the CD check failed
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "CDROM path: 'D:\\'\n");
    ASSERT_EQ(ini_read_paths(), 0);
    EXPECT_STREQ(home_dir, ".");
    EXPECT_STREQ(cd_drive, "D:\\");

    // Starting from an empty library state makes the slots predictable: the six libraries must
    // land in slots 1 to 6 in the order of names.
    mfs_reset();
    MfsSetLimits(128, 0);
    const char* names[6] = {"ZRNLIB1A.RES", "ZRNLIB2.RES", "ZRNLIB3.RES",
                            "RAVADO4.ZID",  "ZRNLIB5.RES", "ZRNLIB6.RES"};
    // This capture only keeps the output of the opening calls out of the test log; its text is
    // dropped.
    testing::internal::CaptureStdout();
    for (int i = 0; i < 6; ++i) {
        const char* path = file_path(DIR_CURRENT, names[i]);
        EXPECT_EQ(std::string(path), std::string(".\\") + names[i]);
        EXPECT_EQ(MFS_INIT(0, path), i + 1) << names[i];
    }
    testing::internal::GetCapturedStdout();
    // Every entry of every library can be found by its name and read.
    for (int slot = 1; slot <= 6; ++slot) {
        Library* lib = Get_Mfs_Lib(slot);
        for (uint32_t i = 0; i < lib->count; ++i) {
            LibraryDirEntry e = library_dir_entry(lib, i);
            std::string name = e.name;
            // An entry without an extension is looked up by its bare name, with no trailing dot.
            if (e.extension[0]) name += std::string(".") + e.extension;
            MfsEntry* entry = MfsFindEntry(slot, name.c_str());
            ASSERT_NE(entry, nullptr) << slot << " " << name;
            EXPECT_NE(DerefLink(slot, entry), nullptr);
            // The entry's size is compared with the directory's record size for kind 0 only;
            // entries of other kinds just have to be found and read.
            if (entry->kind == 0) {
                EXPECT_EQ(entry->size, library_record_size(lib, i)) << name;
            }
        }
    }
    // The engineering screen's pictures: four-plane 16-colour, of the sizes
    // the screen pastes.
    struct Picture {
        const char* name;
        int min_width, min_height;
        // When exact is false the two sizes are lower limits: LOGBTN.PCX may be larger than 573 by
        // 401 but not smaller.
        bool exact;
    } pictures[] = {{"LOGISTIX.PCX", 640, 480, true}, {"LOGBTN.PCX", 573, 401, false},
                    {"BASTDECK.PCX", 272, 221, true}, {"SHDECK.PCX", 272, 221, true},
                    {"ATVDECK.PCX", 272, 221, true},  {"INTDECK.PCX", 241, 222, true}};
    for (const Picture& p : pictures) {
        MfsEntry* entry = MfsFindEntry(1, p.name);
        ASSERT_NE(entry, nullptr) << p.name;
        const uint8_t* h = static_cast<const uint8_t*>(DerefLink(1, entry));
        ASSERT_NE(h, nullptr);
        EXPECT_EQ(h[3], 1) << p.name << ": one bit a plane";
        EXPECT_EQ(h[65], 4) << p.name << ": four planes";
        // A PCX header keeps its window at bytes 4 to 11 as little-endian 16-bit values, left,
        // top, right, bottom, with the last column and row included. A right edge stored as 7F 02
        // is 127 + 2 * 256 = 639, which with a left edge of 0 gives a width of 640.
        const int width = (h[8] | h[9] << 8) - (h[4] | h[5] << 8) + 1;
        const int height = (h[10] | h[11] << 8) - (h[6] | h[7] << 8) + 1;
        if (p.exact) {
            EXPECT_EQ(width, p.min_width) << p.name;
            EXPECT_EQ(height, p.min_height) << p.name;
        } else {
            EXPECT_GE(width, p.min_width) << p.name;
            EXPECT_GE(height, p.min_height) << p.name;
        }
    }
    // The libraries, file layer, ini paths and drives are all global state, so each is cleared for
    // the tests that follow.
    mfs_reset();
    file_shutdown();
    ini_paths_free();
    plat_drives_clear();
}

// A writer of this test program only: its output is what the test says, so
// the builder's output can change between two runs.
std::string varying_text = "one\n";
// Off except inside one test, because add_varying runs for every write_sample_data call made in
// this process.
bool write_players_file = false;
void add_varying(databuild::SampleData& data) {
    data.write_text("varying.txt", varying_text);
    if (write_players_file) data.write_text("SETUP.CFG", "mine");
}
// Registration reaches only the builder linked into this program. Tests that start the mkdata
// binary never see varying.txt, which is why their expected output does not mention it.
DATABUILD_CONTRIBUTOR(mkdata_test_varying, 1000, add_varying);

// Returns what mkdata prints on its standard output; its error output is not captured. The pipe is
// read to the end before pclose, which waits for the program and yields its status. A pipe that
// cannot be opened gives status -1 and so a failure. EXPECT is used because ASSERT cannot return
// from a function with a result.
std::string run_mkdata(const std::string& dir) {
    const std::string command = std::string(ORBITANE_BIN_DIR) + "/mkdata " + dir;
    FILE* p = popen(command.c_str(), "r");
    std::string out;
    char buf[512];
    size_t n;
    while (p && (n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    const int status = p ? pclose(p) : -1;
    EXPECT_EQ(status, 0) << command;
    return out;
}

TEST(Mkdata, UpdateKeepsWhatOthersChanged) {
    TempDir dir;
    run_mkdata(dir.path());
    // The player's files, an edited ini and a lost palette.
    const char* players[] = {"SETUP.CFG", "JOYSTICK.SET", "PLAYER0.PRO", "save/player0.sg0"};
    // These files did not come from mkdata, and the runs below must leave them alone without a
    // message.
    for (const char* f : players) dir.write(f, std::string("the player's ") + f);
    const std::string ini = dir.read("orbitane.ini") + "[DRIVES]\nD=/media/cd\n";
    dir.write("orbitane.ini", ini);
    const std::string palette = dir.read("ste/DESERT.PAL");
    std::filesystem::remove(dir.host("ste/DESERT.PAL"));
    // The library is not touched by the test; its bytes are kept to show that a second run gives
    // the same ones.
    const std::string library = dir.read("ZRNLIB2.RES");

    // The second pass shows that keeping the edited ini does not make mkdata take it for its own
    // output: it must be reported and kept again.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        const std::string out = run_mkdata(dir.path());
        // The whole output is compared, so restoring the lost palette and passing over the
        // player's files must both be silent.
        EXPECT_EQ(out,
                  "mkdata: kept orbitane.ini, changed since mkdata wrote it (delete it for a new "
                  "one)\nsample data written to " +
                      dir.path() + "\n");
        EXPECT_EQ(dir.read("orbitane.ini"), ini);
        EXPECT_EQ(dir.read("ste/DESERT.PAL"), palette);
        EXPECT_EQ(dir.read("ZRNLIB2.RES"), library);
        for (const char* f : players) EXPECT_EQ(dir.read(f), std::string("the player's ") + f);
    }
}

TEST(Mkdata, UpdateRewritesItsOwnFilesWhenTheBuilderChanges) {
    TempDir dir;
    // Set here as well as at the definition, so the test does not depend on what ran before it.
    varying_text = "one\n";
    ASSERT_TRUE(databuild::write_sample_data(dir.path(), true));
    EXPECT_EQ(dir.read("varying.txt"), "one\n");

    varying_text = "two\n";  // nobody changed it: the new output replaces it
    testing::internal::CaptureStdout();
    ASSERT_TRUE(databuild::write_sample_data(dir.path(), true));
    // Replacing a file that nobody edited is silent; only a kept file is reported.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(dir.read("varying.txt"), "two\n");

    dir.write("varying.txt", "edited\n");  // now somebody did
    varying_text = "three\n";
    testing::internal::CaptureStdout();
    ASSERT_TRUE(databuild::write_sample_data(dir.path(), true));
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "mkdata: kept varying.txt, changed since mkdata wrote it (delete it for a new "
              "one)\n");
    EXPECT_EQ(dir.read("varying.txt"), "edited\n");

    // A writer asking for one of the player's files is refused.
    write_players_file = true;
    // The refusal goes to the error output and makes the call return false, unlike a kept file,
    // which is reported on standard output and still counts as success.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(databuild::write_sample_data(dir.path(), true));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "mkdata: SETUP.CFG is the player's own file and is not written\n");
    // Both globals go back to their first values, or later calls in this process would be refused
    // too.
    write_players_file = false;
    EXPECT_FALSE(std::filesystem::exists(dir.host("SETUP.CFG")));
    varying_text = "one\n";
}

TEST(Mkdata, UsageWithoutDirectory) {
    // The usage text is discarded; only the non-zero exit status matters.
    std::string command = std::string(ORBITANE_BIN_DIR) + "/mkdata 2>/dev/null";
    EXPECT_NE(std::system(command.c_str()), 0);
}

}  // namespace
