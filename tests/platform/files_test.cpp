/*
 * Checks the layer that maps DOS paths and drive letters onto host directories and writes files so
 * that a failure leaves the old contents whole. Each test works in a temporary directory, calls
 * the layer with DOS paths, and looks at the result through the host file system. Drive mappings,
 * the drive's environment variable and the armed write faults are shared by the whole process, so
 * the fixture clears them around each test. Several tests fork or kill child processes to catch
 * writes half done.
 */
#include "platform/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/temp_dir.h"

namespace {

// The names on disk mix upper and lower case on purpose, so a DOS path in another case is found
// only by a search that ignores case.
class Files : public ::testing::Test {
   protected:
    void SetUp() override {
        plat_drives_clear();
        // A value inherited from the shell would override the ini file's mapping.
        unsetenv("ORBITANE_DRIVE_D");
        dir.write("Ste/Default.PAL", "pal");
        dir.mkdir("save");
        dir.mkdir("cd/Data");
        dir.write("cd/Data/Intro.Vid", "vid");
        dir.mkdir("other");
        // Only written here: D: means nothing until a test loads the file. The drive's directory
        // is given relative, and cd is the one made above.
        dir.write("orbitane.ini", "[ORBITANE]\r\ncdrom=D\r\n[DRIVES]\r\nD=cd\r\n");
    }
    void TearDown() override {
        plat_drives_clear();
        // Turns the write fault off again, also when a test failed while it was armed.
        plat_files_fail_writes(-1, false);
        unsetenv("ORBITANE_DRIVE_D");
    }
    TempDir dir;
};

// Parts that exist come back in the case they have on disk, and a missing last part keeps the case
// it was asked in. A path may go up and down as long as it stays below its starting directory.
TEST_F(Files, TranslatesDosPathsAndRefusesEscapes) {
    plat_drives_load(dir.host("orbitane.ini").c_str());
    struct Case {
        const char* dos;
        bool ok;
        std::string host;  // below the temporary directory
    } cases[] = {
        {"ste\\default.pal", true, "/Ste/Default.PAL"},
        {".\\STE\\DEFAULT.PAL", true, "/Ste/Default.PAL"},
        {"ste/default.pal", true, "/Ste/Default.PAL"},
        {"SAVE\\NEW.SAV", true, "/save/NEW.SAV"},  // the last part need not exist
        {"ste\\..\\orbitane.ini", true, "/orbitane.ini"},
        {"d:\\data\\intro.vid", true, "/cd/Data/Intro.Vid"},
        {"D:DATA\\INTRO.VID", true, "/cd/Data/Intro.Vid"},
        {"..\\..\\etc\\passwd", false, ""},
        {"ste\\..\\..\\x", false, ""},
        {"D:\\..\\orbitane.ini", false, ""},  // out of the drive's directory
        {"Q:\\x.dat", false, ""},             // unmapped drive
        {"/etc/passwd", false, ""},
        {"", false, ""},
    };
    for (const auto& c : cases) {
        std::string host;
        // When a path is refused only the return value counts, so the expected host is left empty.
        EXPECT_EQ(plat_path_translate(c.dos, &host), c.ok) << c.dos;
        if (c.ok) {
            EXPECT_EQ(host, dir.path() + c.host) << c.dos;
        }
    }
    // A host path inside the configured directories is taken as it is.
    std::string host;
    EXPECT_TRUE(plat_path_translate((dir.path() + "/ste/DEFAULT.pal").c_str(), &host));
    EXPECT_EQ(host, dir.path() + "/Ste/Default.PAL");
}

// The variable is set after the ini file was loaded and still takes effect, so it is looked up at
// each use and not only at loading. Only the directory it names has Intro.Vid at its top, which
// tells the two mappings apart.
TEST_F(Files, DriveFromEnvironmentWinsOverIni) {
    plat_drives_load(dir.host("orbitane.ini").c_str());
    dir.write("other/Intro.Vid", "env");
    setenv("ORBITANE_DRIVE_D", dir.host("other").c_str(), 1);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(plat_file_read_all("D:\\INTRO.VID", &bytes));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "env");
    unsetenv("ORBITANE_DRIVE_D");
    EXPECT_FALSE(plat_file_exists("D:\\INTRO.VID"));
    EXPECT_TRUE(plat_file_exists("D:\\DATA\\INTRO.VID"));
    plat_drives_clear();
    EXPECT_FALSE(plat_file_exists("D:\\DATA\\INTRO.VID"));
}

// Root can open a file for writing whatever its mode says, so the layer has to look at the mode
// bits itself.
TEST_F(Files, ReadOnlyFromModeBitsEvenForRoot) {
    chmod(dir.host("Ste/Default.PAL").c_str(), 0444);
    EXPECT_TRUE(plat_file_read_only("ste\\default.pal"));
    EXPECT_FALSE(plat_file_read_only("orbitane.ini"));
    for (const char* mode : {"r+b", "w", "wb", "a", "r+"})
        EXPECT_EQ(plat_fopen("ste\\default.pal", mode), nullptr) << mode;
    FILE* f = plat_fopen("ste\\default.pal", "rb");
    ASSERT_NE(f, nullptr);
    fclose(f);
    // Replacing by rename and deleting need write permission on the directory, not on the file, so
    // the host alone would allow both.
    EXPECT_FALSE(plat_write_atomic("ste\\default.pal", "new", 3));
    EXPECT_FALSE(plat_file_delete("ste\\default.pal"));
    EXPECT_EQ(dir.read("Ste/Default.PAL"), "pal");
    EXPECT_EQ(plat_fopen("save", "rb"), nullptr);  // a directory is no file
}

// A DOS date packs years since 1980, month and day; a DOS time packs hours, minutes and half
// seconds. 2001 is stored as 21, and second 7 as 3, which reads back as 6.
TEST_F(Files, DosDateAndTimeInTwoSecondSteps) {
    dir.set_time("Ste/Default.PAL", local_time(2001, 2, 3, 4, 5, 7));
    uint16_t date = 0, time = 0;
    ASSERT_TRUE(plat_file_dos_datetime("STE\\DEFAULT.PAL", &date, &time));
    EXPECT_EQ(date, (21 << 9) | (2 << 5) | 3);
    EXPECT_EQ(time, (4 << 11) | (5 << 5) | 3);
    std::vector<PlatDirEntry> list;
    ASSERT_TRUE(plat_dir_list("ste\\*.*", &list));
    ASSERT_EQ(list.size(), 1u);
    // The listing and the direct query must agree on the same file.
    EXPECT_EQ(list[0].dos_date, date);
    EXPECT_EQ(list[0].dos_time, time);
    // Before 1980 a DOS date cannot hold it.
    dir.set_time("Ste/Default.PAL", local_time(1975, 6, 1, 12, 0, 0));
    EXPECT_FALSE(plat_file_dos_datetime("ste\\default.pal", &date, &time));
    EXPECT_FALSE(plat_file_dos_datetime("ste\\missing.pal", &date, &time));
}

TEST_F(Files, ListsWithWildcardsAndAttributes) {
    dir.write("cd/Readme", "x");
    chmod(dir.host("cd/Readme").c_str(), 0444);
    plat_drives_load(dir.host("orbitane.ini").c_str());
    std::vector<PlatDirEntry> list;
    ASSERT_TRUE(plat_dir_list("D:\\*.*", &list));
    // Two entries and no more: the host's own . and .. are not listed.
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].name, "Data");
    EXPECT_EQ(list[0].attributes & DOS_ATTR_DIRECTORY, DOS_ATTR_DIRECTORY);
    EXPECT_EQ(list[1].name, "Readme");  // no extension, still matched by *.*
    // Masked to these two bits, so another attribute would not upset the check.
    EXPECT_EQ(list[1].attributes & (DOS_ATTR_READONLY | DOS_ATTR_DIRECTORY), DOS_ATTR_READONLY);
    EXPECT_EQ(list[1].size, 1u);
    ASSERT_TRUE(plat_dir_list("d:\\data\\*.VID", &list));
    ASSERT_EQ(list.size(), 1u);
    // No match in an existing directory is a success with an empty list, which also shows that the
    // entry from the call before is cleared. A missing directory is a failure.
    EXPECT_TRUE(plat_dir_list("ste\\X*.*", &list));
    EXPECT_TRUE(list.empty());
    EXPECT_FALSE(plat_dir_list("nowhere\\*.*", &list));
    EXPECT_EQ(plat_file_size("ste\\default.pal"), 3);
    EXPECT_EQ(plat_file_size("ste\\none.pal"), -1);
}

TEST_F(Files, AtomicWriteReplacesOrLeavesTheOldFile) {
    std::string big(200000, 'n');
    // A full disk midway: the call fails, the old file stays, no temporary.
    plat_files_fail_writes(70000, false);
    EXPECT_FALSE(plat_write_atomic("ste\\default.pal", big.data(), big.size()));
    EXPECT_EQ(dir.read("Ste/Default.PAL"), "pal");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.host("Ste")),
                            std::filesystem::directory_iterator()),
              1);
    // A crash midway: the old file is still whole.
    plat_files_fail_writes(70000, true);
    // The statement runs in a child process, which exits with code 3 at the fault. The parent's
    // fault stays armed and has to be turned off before the next write.
    EXPECT_EXIT(plat_write_atomic("ste\\default.pal", big.data(), big.size()),
                ::testing::ExitedWithCode(3), "");
    plat_files_fail_writes(-1, false);
    EXPECT_EQ(dir.read("Ste/Default.PAL"), "pal");
    EXPECT_TRUE(plat_write_atomic("ste\\default.pal", big.data(), big.size()));
    EXPECT_EQ(dir.read("Ste/Default.PAL"), big);
    EXPECT_TRUE(plat_write_atomic("save\\new.sav", "s", 1));
    EXPECT_EQ(dir.read("save/new.sav"), "s");
    // The file was made as new.sav, so the delete must find it in another case.
    EXPECT_TRUE(plat_file_delete("save\\NEW.SAV"));
    EXPECT_FALSE(plat_file_exists("save\\new.sav"));
}

// Two programs writing the same file over and over: every write succeeds,
// and a reader always finds one whole version, never a part or nothing.
TEST_F(Files, TwoWritersOfOneFileNeverShareATemporaryFile) {
    // Different letters and lengths, so a cut or mixed file equals neither version.
    const std::string versions[2] = {std::string(48000, 'a'), std::string(52000, 'b')};
    pid_t writers[2];
    for (int w = 0; w < 2; ++w) {
        writers[w] = fork();
        ASSERT_GE(writers[w], 0);
        if (writers[w] == 0) {
            int failed = 0;
            for (int i = 0; i < 300; ++i)
                if (!plat_write_atomic("SETUP.CFG", versions[w].data(), versions[w].size()))
                    ++failed;
            // An exit status holds 8 bits, so 256 failures would read as 0 without the cap. _exit
            // leaves at once, so the child does not go on into the rest of the test.
            _exit(failed > 255 ? 255 : failed);
        }
    }
    // A status of -1 means the writer is still running; the parent reads until both have ended.
    int reads = 0, torn = 0, status[2] = {-1, -1};
    while (status[0] < 0 || status[1] < 0) {
        // Once a version has been seen, an empty read counts as torn, since replacing a file must
        // leave no moment without one.
        const std::string now = dir.read("SETUP.CFG");
        // Before the first write there is no file yet.
        if (!now.empty() || reads > 0) {
            ++reads;
            if (now != versions[0] && now != versions[1]) ++torn;
        }
        for (int w = 0; w < 2; ++w) {
            int st = 0;
            // WNOHANG keeps the reader going while the writers work. 256 marks a writer ended by a
            // signal, a value no exit code can have.
            if (status[w] < 0 && waitpid(writers[w], &st, WNOHANG) == writers[w])
                status[w] = WIFEXITED(st) ? WEXITSTATUS(st) : 256;
        }
    }
    EXPECT_EQ(status[0], 0) << "failed writes";
    EXPECT_EQ(status[1], 0) << "failed writes";
    EXPECT_EQ(torn, 0) << "of " << reads << " reads";
    // No temporary file is left beside it.
    int files = 0;
    // Counts names that begin with SETUP.CFG, which would include a temporary file named after it.
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
        files += e.path().filename().string().rfind("SETUP.CFG", 0) == 0;
    EXPECT_EQ(files, 1);
}

// A pair killed at each of its writes and renames in turn: once its reader
// has settled it, both files are old or both new, and no note is left.
TEST_F(Files, APairKilledAtAnyCallIsWholeOnceSettled) {
    const std::string old_a = "old first", old_b = "old second";
    const std::string new_a(9000, 'A'), new_b(5000, 'B');  // more than one piece each
    bool ended = false;
    // Each round puts the old files back and kills the child one call later than before. The first
    // round in which the child ends by itself has passed every kill point; the limit of 40 only
    // stops an endless search.
    for (long call = 1; call < 40 && !ended; ++call) {
        SCOPED_TRACE(call);
        dir.write("save/a.dat", old_a);
        dir.write("save/b.dat", old_b);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The counter already holds earlier calls, so the kill point is given relative to it.
            plat_files_kill_at(plat_files_call_count() + call);
            _exit(plat_write_atomic_pair("save\\a.dat", new_a.data(), new_a.size(), "save\\b.dat",
                                         new_b.data(), new_b.size())
                      ? 0
                      : 1);
        }
        int status = 0;
        waitpid(child, &status, 0);
        // A killed child ended by a signal and did not exit, so this turns true only when the kill
        // point lay beyond the pair's last call.
        ended = WIFEXITED(status);
        if (ended) {
            EXPECT_EQ(WEXITSTATUS(status), 0);
        }
        // The note is named after the second file of the pair, so settling goes by that name.
        plat_pair_settle("save\\b.dat");
        const std::string a = dir.read("save/a.dat"), b = dir.read("save/b.dat");
        // One new file beside one old one is the state that must not survive settling.
        EXPECT_TRUE((a == old_a && b == old_b) || (a == new_a && b == new_b))
            << a.size() << " " << b.size();
        EXPECT_FALSE(plat_file_exists("save\\b.dat.~pair"));
        // Temporary files of a killed write are not part of what settling promises here, so the
        // test clears them before the next round.
        for (const auto& e : std::filesystem::directory_iterator(dir.host("save")))
            if (e.path().filename().string().find(".~tmp") != std::string::npos)
                std::filesystem::remove(e.path());  // a killed write's garbage
    }
    EXPECT_TRUE(ended) << "the pair takes more calls than tried";
}

// A note that names anything but a pair's own temporary files moves nothing.
TEST_F(Files, ANoteNamingOtherFilesIsOnlyRemoved) {
    dir.write("save/b.dat", "b");
    dir.write("other/keep.txt", "keep");
    dir.write("save/x.~tmpABCDEF", "x");
    const std::string save = dir.host("save/"), other = dir.host("other/");
    // Read as source and target in turn, these lines would move keep.txt over b.dat and then x
    // over keep.txt. All three files must stay as they are, even x, whose name does look like a
    // temporary one.
    dir.write("save/b.dat.~pair", other + "keep.txt\n" + save + "b.dat\n" + save +
                                      "x.~tmpABCDEF\n" + other + "keep.txt\n");
    plat_pair_settle("save\\b.dat");
    EXPECT_EQ(dir.read("save/b.dat"), "b");
    EXPECT_EQ(dir.read("other/keep.txt"), "keep");
    EXPECT_EQ(dir.read("save/x.~tmpABCDEF"), "x");
    EXPECT_FALSE(plat_file_exists("save\\b.dat.~pair"));
}

TEST_F(Files, AppendRewritesTheWholeFileOrCreatesItWhenAsked) {
    EXPECT_FALSE(plat_file_append("save\\log.txt", "a", 1, false)) << "not there, not made";
    EXPECT_FALSE(plat_file_exists("save\\log.txt"));
    // The zero byte is data: the length is passed apart, and the expected string below is built
    // with its length too.
    EXPECT_TRUE(plat_file_append("save\\log.txt", "a\0", 2, true));
    // Another case of the same name must add to the existing file and not make a second one.
    EXPECT_TRUE(plat_file_append("save\\LOG.TXT", "bc", 2, false));
    EXPECT_EQ(dir.read("save/log.txt"), std::string("a\0bc", 4));
    chmod(dir.host("save/log.txt").c_str(), 0444);
    // Permission to create does not override a read-only file, and the old contents stay.
    EXPECT_FALSE(plat_file_append("save\\log.txt", "d", 1, true)) << "read-only";
    EXPECT_EQ(dir.read("save/log.txt"), std::string("a\0bc", 4));
}

// The replaced file keeps its mode bits; a new file gets the usual ones.
TEST_F(Files, AtomicWriteKeepsTheModeOfTheFileItReplaces) {
    // 0640 differs from what a new file gets under the common umask, so a replacement made without
    // copying the mode would show.
    chmod(dir.host("Ste/Default.PAL").c_str(), 0640);
    EXPECT_TRUE(plat_write_atomic("ste\\default.pal", "new", 3));
    struct stat st;
    ASSERT_EQ(stat(dir.host("Ste/Default.PAL").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    // Fixes the umask so the result does not depend on who runs the test: 0666 without 022 is
    // 0644. It is put back right after the write, before any check can leave the test.
    const mode_t mask = umask(022);
    EXPECT_TRUE(plat_write_atomic("save\\fresh.sav", "s", 1));
    umask(mask);
    ASSERT_EQ(stat(dir.host("save/fresh.sav").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0644u);
}

}  // namespace
