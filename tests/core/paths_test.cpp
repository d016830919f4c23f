/*
 * Checks how data files are located on the local disk and the CD. file_init reads orbitane.ini,
 * settles the CD path and lists the local directories; file_path then gives a local path for a
 * listed name and a CD path otherwise. ini_read_paths reads the same ini file separately, under
 * stricter rules, to fill home_dir and cd_drive. These results, the drive map and the environment
 * variable outlive a test, so the fixture clears them. Failures end the program and are therefore
 * tested in child processes.
 */
#include "core/paths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <regex>
#include <string>

#include "platform/files.h"
#include "tests/support/temp_dir.h"

namespace {

class Paths : public ::testing::Test {
   protected:
    // Drive E must start unmapped: a variable set in the surrounding environment would let the
    // test for an unreachable CD pass its access check.
    void SetUp() override {
        plat_drives_clear();
        unsetenv("ORBITANE_DRIVE_E");
        for (const char* d : {"ste", "anim", "pte", "pof", "save", "scripts", "pics"}) dir.mkdir(d);
    }
    void TearDown() override {
        file_shutdown();
        ini_paths_free();
        plat_drives_clear();
        unsetenv("ORBITANE_DRIVE_E");
    }
    TempDir dir;
};

TEST_F(Paths, LocalFilesAndTheCd) {
    dir.write("orbitane.ini", "[ORBITANE]\r\nhome=.\r\ncdrom=D\r\n[DRIVES]\r\nD=cd\r\n");
    // The CD check wants a subdirectory on the drive, so an empty cd directory would make
    // file_init exit.
    dir.mkdir("cd/DATA");
    dir.write("ste/Default.Pal", "p");
    dir.write("ZRNLIB1A.RES", "l");
    dir.mkdir("pics/sub.pcx");  // directories are not listed
    testing::internal::CaptureStdout();
    file_init();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "CDROM path: 'D:\\'\n");
    EXPECT_STREQ(cd_path, "D:\\");
    struct Case {
        int dir;
        const char* name;
        const char* path;
    } cases[] = {
        {DIR_STE, "DEFAULT.PAL", ".\\ste\\DEFAULT.PAL"},
        {DIR_STE, "default.pal", ".\\ste\\default.pal"},
        {DIR_CURRENT, "zrnlib1a.res", ".\\zrnlib1a.res"},
        {DIR_CURRENT, "ZRNLIB2.RES", "D:\\ZRNLIB2.RES"},
        {DIR_ANIM, "default.pal", "D:\\anim\\default.pal"},
        {DIR_PICS, "sub.pcx", "D:\\pics\\sub.pcx"},
    };
    // The result keeps the spelling asked for, although the disk has Default.Pal. Each directory
    // has its own listing, so default.pal under DIR_ANIM goes to the CD even though ste holds it.
    // A CD path is returned without a check that the file exists: nothing here creates
    // ZRNLIB2.RES.
    for (const auto& c : cases) EXPECT_STREQ(file_path(c.dir, c.name), c.path) << c.name;
    // This call takes no directory and searches the listed ones by name. It has no CD fallback, so
    // an unlisted name gives null.
    EXPECT_STREQ(file_local_path("default.PAL"), ".\\ste\\default.PAL");
    EXPECT_EQ(file_local_path("zrnlib2.res"), nullptr);
    // What was listed at start-up decides, not what appears later.
    dir.write("save/late.sav", "x");
    EXPECT_EQ(file_local_path("late.sav"), nullptr);
}

TEST_F(Paths, CdromValueForms) {
    // Each level needs a directory below it, because E:\, E:\DATA and E:\DATA\MORE are all used as
    // CD paths and each must pass the access check.
    dir.mkdir("cde/DATA/MORE/X");
    setenv("ORBITANE_DRIVE_E", dir.host("cde").c_str(), 1);
    // A bare drive letter and a directory both end up with one closing backslash. Key and section
    // ignore case here, text after the value is dropped, and of two cdrom lines the later one
    // counts. Whenever no value is found, the path falls back to the current directory.
    struct Case {
        const char* ini;
        const char* cd_path;
    } cases[] = {
        {"[ORBITANE]\ncdrom=E\n", "E:\\"},
        {"[orbitane]\r\nCDROM\t=\te: trailing\r\n", "E:\\"},
        {"[ORBITANE]\r\n CDROM=E\r\n", ".\\"},  // not at the line start
        {"[ORBITANE]\r\nCDROM=E:\\DATA\r\n", "E:\\DATA\\"},
        {"[ORBITANE]\r\nCDROM=E:\\DATA\\\r\nCDROM=E:\\DATA\\MORE\r\n", "E:\\DATA\\MORE\\"},
        {"[ORBITANE]\r\ncdrom=\r\n", ".\\"},                 // no value
        {"[ORBITANE]\r\n;cdrom=E\r\n", ".\\"},               // a comment
        {"[OTHER]\r\ncdrom=E\r\n", ".\\"},                   // another section
        {"\r\n[ORBITANE]\r\ncdrom=E\r\nhome=.\r\n", ".\\"},  // a blank line ends it
        {"[ORBITANE]\r\nhome=.\r\n\r\ncdrom=E\r\n", ".\\"},
    };
    for (const auto& c : cases) {
        dir.write("orbitane.ini", c.ini);
        testing::internal::CaptureStdout();
        file_init();
        testing::internal::GetCapturedStdout();
        EXPECT_STREQ(cd_path, c.cd_path) << c.ini;
        // Ends this round's setup so that the next file_init starts afresh with the rewritten ini
        // file.
        file_shutdown();
    }
}

TEST_F(Paths, FileInitFailures) {
    EXPECT_EXIT(file_init(), ::testing::ExitedWithCode(255), "^Could not open orbitane.ini\n");
    dir.write("orbitane.ini", "[ORBITANE]\r\ncdrom=E\r\n");
    chmod(dir.host("orbitane.ini").c_str(), 0444);  // read-only: refused for root too
    EXPECT_EXIT(file_init(), ::testing::ExitedWithCode(255), "^Could not open orbitane.ini\n");
    // Makes the file writable again; otherwise the cases below would stop at the ini file and
    // never reach the CD check.
    chmod(dir.host("orbitane.ini").c_str(), 0644);
    // E is not mapped, so nothing is readable there.
    EXPECT_EXIT(
        {
            stdout_to_stderr();
            file_init();
        },
        ::testing::ExitedWithCode(1), "CDROM path: 'E:\\\\'\nCannot access the CDROM\n");
    // A mapped directory with files but no subdirectory does not pass either.
    dir.write("cde/file.dat", "x");
    // The variable is set in the parent and inherited by the child, so E is now mapped and only
    // the missing subdirectory makes the check fail.
    setenv("ORBITANE_DRIVE_E", dir.host("cde").c_str(), 1);
    EXPECT_EXIT(
        {
            stdout_to_stderr();
            file_init();
        },
        ::testing::ExitedWithCode(1), "Cannot access the CDROM\n");
}

TEST_F(Paths, FilePathThatDoesNotFitItsBufferEndsTheProgram) {
    // No ini read: the CD path is ".\\". 2 + 8 + 1013 characters just fit
    // the 1024-byte buffer with its zero; one more does not.
    std::string name(1013, 'b');
    EXPECT_EQ(std::strlen(file_path(DIR_SCRIPTS, name.c_str())), 1023u);
    name += 'b';
    EXPECT_EXIT(
        {
            stdout_to_stderr();
            file_path(DIR_SCRIPTS, name.c_str());
        },
        ::testing::ExitedWithCode(10), "Path too long");
    // LOCAL_DIR_COUNT is the first index past the valid ones, 0 to 7, so the message reports 8.
    EXPECT_EXIT(
        {
            stdout_to_stderr();
            file_path(LOCAL_DIR_COUNT, "x.dat");
        },
        ::testing::ExitedWithCode(10), "bad data directory 8 for x\\.dat");
}

TEST_F(Paths, IniReadPaths) {
    // A null drive marks an ini file that must be refused: home appears twice and uses up both
    // keys, so cdrom is not reached. An unknown key such as foo does not count towards the two. Of
    // the CD path only the drive is kept, so E:\DATA gives E:\.
    struct Case {
        const char* ini;
        const char* home;
        const char* drive;
    } cases[] = {
        {"[ORBITANE]\r\nhome=C:\\GAMES\\ORB\r\ncdrom=E:\\DATA\r\n", "C:\\GAMES\\ORB", "E:\\"},
        {"\n[ORBITANE]\ncdrom=D\nhome=.\n", ".", "D:\\"},  // blank first line, LF only
        {"[ORBITANE]\r\nhome=a\r\nhome=b\r\ncdrom=X\r\n", "b", nullptr},  // two keys taken
        {"[X]\r\ncdrom=Z\r\n[ORBITANE]\r\nfoo=1\r\ncdrom=Q\r\nhome=h\r\n", "h", "Q:\\"},
    };
    for (const auto& c : cases) {
        dir.write("orbitane.ini", c.ini);
        if (!c.drive) {
            EXPECT_EXIT(ini_read_paths(), ::testing::ExitedWithCode(1),
                        "FATAL ERROR, FRONTEND: Internal Error logged in ORBITANE.LOG");
            continue;
        }
        // Called again for each case without freeing in between; the new values take the place of
        // the old ones, and TearDown frees the last.
        EXPECT_EQ(ini_read_paths(), 0) << c.ini;
        EXPECT_STREQ(home_dir, c.home);
        EXPECT_STREQ(cd_drive, c.drive);
    }
}

TEST_F(Paths, IniReadPathsFailuresAreLogged) {
    // Unlike file_init, this reader wants home= in lower case, and a space inside the section
    // brackets makes the section count as missing. When both keys are absent, cdrom is the one
    // reported.
    struct Case {
        const char* ini;  // null: no file
        const char* logged;
    } cases[] = {
        {nullptr, "ORBITANE: Missing ORBITANE.INI\r\n"},
        {"[ORBITANE ]\r\nhome=.\r\ncdrom=D\r\n", "ORBITANE: ORBITANE.INI missing [ORBITANE]\r\n"},
        {"[ORBITANE]\r\nhome=.\r\n[DRIVES]\r\ncdrom=D\r\n",
         "ORBITANE: Invalid cdrom= entry in ORBITANE.INI\r\n"},
        {"[ORBITANE]\r\nHOME=.\r\ncdrom=D\r\n",
         "ORBITANE: Invalid home= entry in ORBITANE.INI\r\n"},
        {"[ORBITANE]\r\n", "ORBITANE: Invalid cdrom= entry in ORBITANE.INI\r\n"},
    };
    for (const auto& c : cases) {
        // Both files are removed first, so the null case finds no ini file and the log holds just
        // the line from this case.
        std::filesystem::remove(dir.host("orbitane.ini"));
        std::filesystem::remove(dir.host("ORBITANE.LOG"));
        if (c.ini) dir.write("orbitane.ini", c.ini);
        // The logged reason, then the line that points at the log.
        const std::string reason = std::string(c.logged).substr(10, std::strlen(c.logged) - 12);
        // The reason was cut from the log line by dropping the 10 characters of "ORBITANE: " and
        // the final CR LF: 32 characters leave 20 for "Missing ORBITANE.INI". Its brackets and
        // dots are escaped here because the expected output is a regular expression.
        EXPECT_EXIT(ini_read_paths(), ::testing::ExitedWithCode(1),
                    "^" + std::regex_replace(reason, std::regex("[\\[\\].]"), "\\$&") +
                        "\nFATAL ERROR, FRONTEND: Internal Error logged in ORBITANE.LOG\n");
        // The child wrote the log into the shared temporary directory, so the parent can read it
        // after the exit.
        EXPECT_EQ(dir.read("ORBITANE.LOG"), c.logged);
    }
}

TEST_F(Paths, HomeFilePath) {
    dir.write("orbitane.ini", "[ORBITANE]\r\nhome=save\r\ncdrom=D\r\n[DRIVES]\r\nD=cd\r\n");
    dir.mkdir("cd/DATA");
    dir.write("save/PLAYER1.CMD", "h");
    dir.write("cd/PLAYER2.CMD", "c");
    testing::internal::CaptureStdout();
    file_init();
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(ini_read_paths(), 0);
    // The home directory is tried first, then the CD. In contrast to file_path, a name found in
    // neither place gives null instead of an unchecked CD path.
    EXPECT_STREQ(home_file_path("player1.cmd"), "save\\player1.cmd");
    EXPECT_STREQ(home_file_path("PLAYER2.CMD"), "D:\\PLAYER2.CMD");
    EXPECT_EQ(home_file_path("PLAYER3.CMD"), nullptr);
}

}  // namespace
