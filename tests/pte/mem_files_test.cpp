// Memory files over the terrain engine's two libraries.
#include "pte/mem_files.h"

#include "tests/pte/pte_fixture.h"

namespace {

class MemFiles : public PteTest {};

// Reads from the current position to the end; any negative result from MFSfgetc ends the loop.
std::string read_all(MemFile* f) {
    std::string out;
    for (int c; (c = MFSfgetc(f)) >= 0;) out += char(c);
    return out;
}

TEST_F(MemFiles, EntriesComeByTheirLastNameTerrainLibraryFirst) {
    // The tools library is the first argument and the terrain library the second. Both hold
    // ice.pal, with different text, to show which one is searched first.
    libraries({{"ice.pal", bytes_of("tools-ice")}, {"only.pcx", bytes_of("tools-only")}},
              {{"ice.pal", bytes_of("terrain-ice")}});
    // The log must be open before the first file is, or the library messages checked below would
    // be missed.
    open_log();
    MemFile* f = MFSfopen("C:\\GAMES\\pte\\ice.pal", "rb", nullptr);
    EXPECT_EQ(read_all(f), "terrain-ice");
    EXPECT_EQ(f->_bufsize, 11);
    MFSfclose(f);
    f = MFSfopen("only.pcx", "rb", nullptr);
    EXPECT_EQ(read_all(f), "tools-only");
    MFSfclose(f);
    // The handle can still be examined after closing because it points to a reusable slot; closing
    // clears the slot's pointers.
    EXPECT_EQ(f->_base, nullptr);
    EXPECT_EQ(f->entry, nullptr);
    const std::string log = log_text();
    EXPECT_NE(log.find("$MFS$  library: \"ptetools.res\" opened.\n"), std::string::npos);
    EXPECT_NE(log.find("$MFS$ library: \"PTEDATA.RES\" opened on primary path: \".\\\"\n"),
              std::string::npos);
    EXPECT_NE(log.find("$MFS$ link to ice.pal established and de-referenced\n$MFS$ _ptr:"),
              std::string::npos);
    EXPECT_NE(log.find("_bufsize:11\n"), std::string::npos);
}

TEST_F(MemFiles, TerrainLibraryOnTheAlternatePath) {
    dir.write("orbitane.ini", "[ORBITANE]\r\n[DRIVES]\r\nD=cd\r\n");
    // Maps drive D to the cd directory, where the terrain library is. The primary path points to a
    // directory that doesn't exist, so the open has to fall back to D.
    plat_drives_load(dir.host("orbitane.ini").c_str());
    dir.write("ptetools.res", databuild::library_build({}, true));
    dir.write("cd/PTEDATA.RES", databuild::library_build({{"a.cfg", bytes_of("x")}}, true));
    std::snprintf(primary_pte_path, sizeof primary_pte_path, ".\\nothere\\");
    open_log();
    MFSfclose(MFSfopen("a.cfg", "r", nullptr));
    EXPECT_NE(
        log_text().find("$MFS$ library: \"PTEDATA.RES\" opened on alternate path: \"D:\\\"\n"),
        std::string::npos);
    // The drive table is global and would otherwise carry over into later tests.
    plat_drives_clear();
}

TEST_F(MemFiles, LinesBytesAndBlocks) {
    std::vector<uint8_t> block(700, 7);
    libraries({}, {{"lines.txt", bytes_of("ab\r\nc")}, {"block.pal", block}});
    MemFile* f = MFSfopen("lines.txt", "r", nullptr);
    char line[16];
    ASSERT_NE(MFSfgets(line, sizeof line, f), nullptr);
    EXPECT_STREQ(line, "ab\n");
    // The failed call consumes nothing, so the last byte can still be read with MFSfgetc.
    EXPECT_EQ(MFSfgets(line, sizeof line, f), nullptr);  // one byte left: no line
    EXPECT_EQ(MFSfgetc(f), 'c');
    EXPECT_EQ(MFSfgetc(f), -1);
    int32_t at = 0;
    ASSERT_EQ(MFSfsetpos(f, &at), 0);
    EXPECT_EQ(MFSfgets(line, 0, f), nullptr);
    ASSERT_NE(MFSfgets(line, 2, f), nullptr);  // a count of 2 holds one byte
    EXPECT_STREQ(line, "a");
    MFSfclose(f);

    f = MFSfopen("block.pal", "rb", nullptr);
    uint8_t palette[768];
    at = 5;
    ASSERT_EQ(MFSfsetpos(f, &at), 0);
    // From position 5 there are 695 bytes left. A request for 768 is refused as a whole instead of
    // being cut short, and the position stays at 5.
    EXPECT_EQ(MFSfread(palette, 1, 768, f), 0u);
    EXPECT_EQ(MFSfgetpos(f, &at), 0);
    EXPECT_EQ(at, 5);
    // 5 * 139 is exactly the 695 bytes left. The result counts bytes, not items as fread does.
    EXPECT_EQ(MFSfread(palette, 5, 139, f), 695u);
    // The product is 2 to the power 80, which wraps to 0 in a 64-bit size_t, so the sizes can't
    // simply be multiplied and compared.
    EXPECT_EQ(MFSfread(palette, size_t(1) << 40, size_t(1) << 40, f), 0u);
    const int32_t outside[] = {-1, 701};
    for (int32_t bad : outside) EXPECT_EQ(MFSfsetpos(f, &bad), 1);
    MFSfclose(f);
    // A closed slot answers 1 and changes nothing.
    at = 123;
    EXPECT_EQ(MFSfgetpos(f, &at), 1);
    EXPECT_EQ(at, 123);
    EXPECT_EQ(MFSfsetpos(f, &at), 1);
    EXPECT_EQ(f->_ptr, nullptr);
    EXPECT_EQ(MFSfclose(nullptr), 0);
}

TEST_F(MemFiles, SlotsAreTakenInTurn) {
    libraries({}, {{"a.txt", bytes_of("a")}, {"empty.txt", {}}});
    MemFile* first = MFSfopen("empty.txt", "r", nullptr);  // 0 bytes: still a buffer
    EXPECT_NE(first->_base, nullptr);
    EXPECT_EQ(MFSfgetc(first), -1);
    MFSfclose(first);
    // Each file is closed at once, yet the next open takes the following slot instead of reusing
    // the free one. After 64 opens the turn comes back to slot 0.
    for (int i = 1; i < 64; ++i) {
        MemFile* f = MFSfopen("a.txt", "r", nullptr);
        EXPECT_EQ(f, mem_file_slot(i));
        MFSfclose(f);
    }
    EXPECT_EQ(MFSfopen("a.txt", "r", nullptr), mem_file_slot(0));  // the 65th
}

TEST_F(MemFiles, FailuresEndTheProgram) {
    // The messages are regular expressions, hence the escaped parentheses. In the last case
    // nothing is closed, so the 65th open comes back to slot 0 while it is still in use.
    struct Case {
        const char* what;
        bool terrain_library;
        const char* open;
        int opens;
        const char* message;
    };
    const Case cases[] = {
        {"no terrain library", false, "a.txt", 1,
         "MFSfopen\\(\\): cannot open MFS library: PTEDATA.RES"},
        {"no entry", true, "pte\\gone.pcx", 1,
         "MFSfopen\\(\\): could not get MFS link to: gone.pcx"},
        {"65th open over an open slot", true, "a.txt", 65,
         "MFSfopen\\(\\): no free memory file slot"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without a terrain library the tools library does hold a.txt, which shows that having the
        // entry there isn't enough.
        if (c.terrain_library)
            libraries({}, {{"a.txt", bytes_of("a")}});
        else
            dir.write("ptetools.res", databuild::library_build({{"a.txt", bytes_of("a")}}, true));
        EXPECT_EXIT(
            {
                for (int i = 0; i < c.opens; ++i) MFSfopen(c.open, "r", nullptr);
            },
            testing::ExitedWithCode(1), std::string("FATAL ERROR, PTE: ") + c.message);
        // Removes the library so that each case starts with just the files it writes itself.
        std::remove(dir.host("PTEDATA.RES").c_str());
    }
}

TEST_F(MemFiles, UseMfsZeroReadsConfigurationFromDisk) {
    libraries({{"sky.pcx", bytes_of("picture")}}, {{"pte.cfg", bytes_of("from library\r\n")}});
    dir.write("pte.cfg", "from disk\r\nline two\r\n");
    // The variable has to be set before the file is opened. It is removed before the first
    // assertion, since a failed ASSERT leaves the test and would leave it set for others.
    setenv("USE_MFS", "0", 1);
    open_log();
    PteFile* cfg = pteFileOpen("pte.cfg", "r");
    unsetenv("USE_MFS");
    ASSERT_NE(cfg, nullptr);
    char line[81];
    ASSERT_NE(pteFileGets(line, sizeof line, cfg), nullptr);
    // A file read from disk keeps its carriage return, while the library version drops it. The
    // position after the line is therefore 9 + 2 = 11.
    EXPECT_STREQ(line, "from disk\r\n");
    int32_t at = 0;
    ASSERT_EQ(pteFileGetPos(cfg, &at), 0);
    EXPECT_EQ(at, 11);
    at = 0;
    ASSERT_EQ(pteFileSetPos(cfg, &at), 0);
    EXPECT_EQ(pteFileGetc(cfg), 'f');
    pteFileClose(cfg);
    // A configuration file missing from disk gives null, unlike a missing library entry, which
    // ends the program.
    EXPECT_EQ(pteFileOpen("nothere.cfg", "r"), nullptr);
    // Pictures still come from the libraries.
    MemFile* sky = MFSfopen("sky.pcx", "rb", nullptr);
    EXPECT_EQ(read_all(sky), "picture");
    MFSfclose(sky);
    EXPECT_NE(log_text().find("$MFS$  .cfg files will be read from disk\n"), std::string::npos);
}

TEST_F(MemFiles, ConfigurationFromTheLibraryByDefault) {
    libraries({}, {{"pte.cfg", bytes_of("from library\r\n")}});
    dir.write("pte.cfg", "from disk\r\n");
    PteFile* cfg = pteFileOpen("pte.cfg", "r");
    char line[81];
    ASSERT_NE(pteFileGets(line, sizeof line, cfg), nullptr);
    // Both copies exist, and without USE_MFS the library's copy is used, with its carriage return
    // removed.
    EXPECT_STREQ(line, "from library\n");
    pteFileClose(cfg);
}

}  // namespace
