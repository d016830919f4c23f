// The terrain engine's ini keys, its path texts and its fatal routine.
#include "pte/pte_paths.h"

#include "pte/pte_fatal.h"
#include "tests/pte/pte_fixture.h"

namespace {

// The tests write an ini file into the temporary directory, call pteReadIni and read the three
// global texts it fills. The failing runs happen in child processes, since the fatal routine
// exits.
class PtePaths : public PteTest {};

TEST_F(PtePaths, KeysAnywhereBuildThePaths) {
    struct Case {
        const char* ini;
        const char* primary;
        const char* alternate;
        const char* file;
    };
    // The primary path is home with a closing backslash added if it lacks one. The alternate path
    // is the cdrom drive letter in front of home without its own drive: D:\GAMES\X with E: gives
    // E:\GAMES\X\, and the colon may be left out of the cdrom value. The resource file name is cut
    // to 12 characters, so the 16 letters of the last case end at L.
    const Case cases[] = {
        {"[ORBITANE]\r\nhome=D:\\GAMES\\X\r\ncdrom=E:\r\nptefiles=PTEDATA.RES\r\n",
         "D:\\GAMES\\X\\", "E:\\GAMES\\X\\", "PTEDATA.RES"},
        // No section at all, keys in another order, a value with trailing blanks.
        {"ptefiles=TERRAIN.RES   \t\r\nhome=\\GAMES\r\ncdrom=E\r\n", "\\GAMES\\", "E:\\GAMES\\",
         "TERRAIN.RES"},
        // A directory without a drive.
        {"[ORBITANE]\r\nhome=.\r\ncdrom=D\r\nptefiles=PTEDATA.RES\r\n", ".\\", "D:\\.\\",
         "PTEDATA.RES"},
        // A commented-out key is no key; a comment behind a value is cut.
        {"[A]\r\n;home=C:\\OLD\r\n[B]\r\nhome=C:\\NEW\\ ; the new one\r\ncdrom=F\r\n[C]\r\n"
         "ptefiles=ABCDEFGHIJKLMNOP\r\n",
         "C:\\NEW\\", "F:\\NEW\\", "ABCDEFGHIJKL"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ini);
        dir.write("orbitane.ini", c.ini);
        open_log();
        pteReadIni("orbitane.ini");
        EXPECT_STREQ(primary_pte_path, c.primary);
        EXPECT_STREQ(alternate_pte_path, c.alternate);
        EXPECT_STREQ(pte_resource_file, c.file);
        // The whole log is compared, so each round needs a log that holds only its own three
        // lines.
        EXPECT_EQ(log_text(), std::string("$CFG$  Primary PTE Path: ") + c.primary +
                                  "\n$CFG$  Alternate PTE Path: " + c.alternate +
                                  "\n$CFG$  PTE Resource File: " + c.file + "\n");
        std::fclose(pte_log);
        // The pointer is cleared along with the close, so nothing later writes to or closes the
        // same stream again.
        pte_log = nullptr;
    }
}

TEST_F(PtePaths, IniFromZarnhome) {
    // The ini exists only in the subdirectory that zarnhome names, and pteReadIni is given the
    // bare file name.
    dir.write("home/orbitane.ini", "home=.\r\ncdrom=D\r\nptefiles=P.RES\r\n");
    setenv("zarnhome", "home", 1);
    pteReadIni("orbitane.ini");
    unsetenv("zarnhome");
    EXPECT_STREQ(pte_resource_file, "P.RES");
}

TEST_F(PtePaths, IniFailuresAreFatal) {
    struct Case {
        const char* ini;  // null: none written
        const char* zarnhome;
        const char* message;
    };
    // With no ini in the current directory, the message depends on zarnhome: unset, the home
    // directory cannot be found; set to a place without the file, the open fails. An empty home=
    // counts as missing, just like a commented-out cdrom.
    const Case cases[] = {
        {nullptr, nullptr, "pteReadIni\\(\\): could not get environment string for home dir"},
        {nullptr, "elsewhere", "pteConfigure\\(\\): failed to open configuration file"},
        {"home=.\r\ncdrom=D\r\n", nullptr, "pteConfigure\\(\\): .ini file incomplete"},
        {"home=\r\ncdrom=D\r\nptefiles=P.RES\r\n", nullptr,
         "pteConfigure\\(\\): .ini file incomplete"},
        {"home=.\r\n;cdrom=D\r\nptefiles=P.RES\r\n", nullptr,
         "pteConfigure\\(\\): .ini file incomplete"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // A file left by an earlier round would be read in place of the absence a null ini stands
        // for.
        std::remove(dir.host("orbitane.ini").c_str());
        if (c.ini) dir.write("orbitane.ini", c.ini);
        EXPECT_EXIT(
            {
                if (c.zarnhome)
                    setenv("zarnhome", c.zarnhome, 1);
                else
                    unsetenv("zarnhome");
                pteReadIni("orbitane.ini");
            },
            testing::ExitedWithCode(1), std::string("^FATAL ERROR, PTE: ") + c.message + "\n$");
    }
}

TEST_F(PtePaths, FatalErrorClosesTheLogWithItsMessage) {
    EXPECT_EXIT(
        {
            open_log();
            pteLogPrint("before\n");
            pteFatalError("ReadPlanet(): required cfg entry missing");
        },
        testing::ExitedWithCode(1),
        "^FATAL ERROR, PTE: ReadPlanet\\(\\): required cfg entry missing\n$");
    // Read by the parent after the child has exited, so the text must have reached the disk before
    // the exit. The log gets the bare message without the "FATAL ERROR, PTE:" prefix that stderr
    // shows.
    EXPECT_EQ(dir.read("pte.log"),
              "before\nReadPlanet(): required cfg entry missing\n"
              "\nFATAL ERROR ENCOUNTERED! CLOSING LOG ...\n");
}

TEST_F(PtePaths, FatalErrorUndoesTheLibrarysMachineState) {
    // A timer and the mouse are active when the error strikes, and the exit must still come with
    // code 1 and the formatted message. This pattern has no ^ in front, so output ahead of the
    // message is accepted.
    EXPECT_EXIT(
        {
            timer_install(72);
            gfx_mouse_on();
            pteFatalError("message %d", 5);
        },
        testing::ExitedWithCode(1), "FATAL ERROR, PTE: message 5\n");
    EXPECT_EXIT(pteEngineAbort("z out of bounds: %d", 100), testing::ExitedWithCode(1),
                "^FATAL ERROR, PTE: z out of bounds: 100\n$");
}

}  // namespace
