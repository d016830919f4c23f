// Terrain files: the local map read and written back, the path rule, the
// objects' chains and races, the extended textures, the section cache and
// the files that are refused.
#include "pte/pte_files.h"

#include <string>

#include "pte/pte_textures.h"
#include "tests/pte/pte_fixture.h"

namespace {

// Reads terrain files made by the builder and compares the result with the specification they were
// built from. pteReadPteFile() fills the one local map: three layers, the object chains and the
// extended texture list. pteReadGlobalSection() fills one of four cached sections instead. Writing
// goes the other way, from the local map and pte_header to a file named after the header's map
// name, so a read has to come before it.
class PteFiles : public PteTest {
   protected:
    // The reference points into the builder's list, which has to outlive the test. An unknown name
    // is recorded as a failure and the first map returned, so that there is still something valid
    // to refer to.
    const databuild::PteMapSpec& map(const std::string& name) {
        for (const databuild::PteMapSpec& m : databuild::sample_pte_maps())
            if (m.name == name) return m;
        ADD_FAILURE() << name;
        return databuild::sample_pte_maps().front();
    }
    // Takes the cell array as an argument so that the local map and a cached section are counted
    // alike.
    static int32_t chain_length(pteObject* const* cells) {
        int32_t n = 0;
        for (int i = 0; i < PTE_CELLS; ++i)
            for (const pteObject* o = cells[i]; o; o = o->next) ++n;
        return n;
    }
};

TEST_F(PteFiles, AVersionThreeMapReadsAndWritesBackByteForByte) {
    sample_planet();
    const databuild::PteMapSpec& lake = map("lake_c");
    ASSERT_EQ(pteReadPteFile("lake_c"), pte_layer1);
    EXPECT_EQ(std::vector<uint8_t>(pte_layer1, pte_layer1 + PTE_CELLS), lake.heights);
    EXPECT_EQ(std::vector<uint16_t>(pte_layer2, pte_layer2 + PTE_CELLS), lake.ids);
    EXPECT_EQ(std::vector<uint8_t>(pte_layer3, pte_layer3 + PTE_CELLS), lake.colours);
    EXPECT_EQ(pte_layer2_rows[0], 0);
    EXPECT_EQ(pte_object_count_read, 3);
    const pteObject* base = pte_cells[61 * 256 + 101];
    ASSERT_NE(base, nullptr);
    EXPECT_STREQ(base->name, "BASE");
    EXPECT_EQ(base->descriptor, pteFindObjectByType("BASE"));
    EXPECT_EQ(base->id, 100);
    ASSERT_EQ(pte_ext_count(ext_texture_list), 16);
    // The key is row * 255 + column, 15400 for cell (100, 60), and not the index used for the
    // layers.
    EXPECT_EQ(ext_texture_list->texture.cell_key, 60 * 255 + 100);
    EXPECT_EQ(ext_texture_list->texture.texture, &pte_textures[8]);
    EXPECT_EQ(ext_texture_list->next->previous, ext_texture_list);

    const std::vector<uint8_t> built = databuild::pte_file_build(lake);
    // With the original gone, the file compared below can only be the one just written.
    std::remove("pte/lake_c.pte");
    ASSERT_EQ(pteWritePteFile(&pte_header, pte_layer1), 1);
    EXPECT_EQ(dir.read("pte/lake_c.pte"), std::string(built.begin(), built.end()));
}

TEST_F(PteFiles, WritingCountsTheObjectsItWrites) {
    sample_planet();
    pteReadPteFile("hills_a.pte");  // the extension is not doubled
    pteObject extra{};
    std::snprintf(extra.name, sizeof extra.name, "TOWER");
    pteInsertObject(&extra, 0, 0);
    // The map name in the header decides which file is written, so hills_a itself stays as it was.
    std::snprintf(pte_header.map_name, sizeof pte_header.map_name, "copy_a");
    // A wrong count on purpose: the writer has to count the chains, 4 objects read and 1 inserted,
    // and put 5 into the header.
    pte_header.object_count = 99;
    pteWritePteFile(&pte_header, pte_layer1);
    EXPECT_EQ(pte_header.object_count, 5);
    pteReadPteFile("copy_a");
    EXPECT_EQ(pte_object_count_read, 5);
    EXPECT_EQ(chain_length(pte_cells), 5);
    EXPECT_STREQ(pte_cells[0]->name, "TOWER");  // cell order: (0, 0) first
}

TEST_F(PteFiles, ReadsReplaceObjectsAndKeepListsAsTheirVersionSays) {
    sample_planet();
    pteReadPteFile("lake_c");
    pteReadPteFile("ridge_b");  // version 2: the list stays
    EXPECT_EQ(pte_ext_count(ext_texture_list), 16);
    // The objects are replaced whatever the version, so ridge_b's two are all that is left, though
    // the texture list is still lake_c's.
    EXPECT_EQ(chain_length(pte_cells), 2);
    pteReadPteFile("hills_a");  // version 3 without descriptors
    EXPECT_EQ(pte_ext_count(ext_texture_list), 0);
    EXPECT_EQ(chain_length(pte_cells), 4);
}

TEST_F(PteFiles, ACellsObjectsKeepTheirFileOrderAndTheirRaceRule) {
    sample_planet();
    databuild::PteMapSpec m{"crowd", 2, {}, {}, {}, {}, {}};
    for (int32_t id : {7, 8, 9})
        m.objects.push_back(databuild::pte_sample_object("ROVER", 3, 4, id, 0));
    dir.write("pte/crowd.pte", databuild::pte_file_build(m));
    PhysicalPlanetRecord planet{};
    // The reader looks at the current planet for the race, so a local record serves; it is taken
    // away again before it goes out of scope.
    current_pplanet = &planet;
    pteReadPteFile("crowd");
    const pteObject* o = pte_cells[4 * 256 + 3];
    for (int32_t id : {7, 8, 9}) {
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o->id, id);
        EXPECT_EQ(o->race, 1);  // sb_race 0 keeps the file's race
        o = o->next;
    }
    EXPECT_EQ(o, nullptr);
    // A planet race other than 0 overrides the race stored in the file.
    planet.sb_race = 4;
    pteReadPteFile("crowd");
    EXPECT_EQ(pte_cells[4 * 256 + 3]->race, 4);
    current_pplanet = nullptr;
}

TEST_F(PteFiles, TheAlternatePathIsTriedAndNamedWhenBothFail) {
    sample_planet();
    dir.mkdir("alt/pte");
    dir.write("alt/pte/only.pte", databuild::pte_file_build(map("plain_d")));
    // The alternate path carries its own trailing separator, and "pte\" is added behind it. When
    // both places fail, the message names this second one.
    std::snprintf(alternate_pte_path, sizeof alternate_pte_path, ".\\alt\\");
    pteReadPteFile("only");
    EXPECT_EQ(pte_layer1[105 * 256 + 105], 70);
    EXPECT_EXIT(
        pteReadPteFile("gone"), testing::ExitedWithCode(1),
        "FATAL ERROR, PTE: pteReadPteFile\\(\\) File open error: \\.\\\\alt\\\\pte\\\\gone\\.pte");
}

TEST_F(PteFiles, TheSectionCacheFillsFourSlotsInTurn) {
    sample_planet();
    const char* names[] = {"hills_a", "ridge_b", "lake_c", "plain_d"};
    // Each new name takes the next slot, and the slot's address shows which one it was.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(pteReadGlobalSection(names[i]), &pte_sections[i]);
    EXPECT_EQ(pte_ext_count(pte_sections[2].ext_list), 16);
    EXPECT_EQ(chain_length(pte_sections[0].cells), 4);
    // Cached: no file is opened.
    std::remove("pte/ridge_b.pte");
    EXPECT_EQ(pteReadGlobalSection("ridge_b"), &pte_sections[1]);
    // A fifth replaces the first slot filled, freeing its objects.
    EXPECT_EQ(pteReadGlobalSection("mzbase"), &pte_sections[0]);
    EXPECT_STREQ(pte_sections[0].name, "mzbase");
    EXPECT_EQ(chain_length(pte_sections[0].cells), 3);
    EXPECT_EQ(pte_sections[0].layer1[0], 30);
    // Still in its old slot: the replacement touched only the first one.
    EXPECT_EQ(pteReadGlobalSection("lake_c"), &pte_sections[2]);
}

TEST_F(PteFiles, RefusedFilesEndWithTheirMessage) {
    sample_planet();
    std::vector<uint8_t> good = databuild::pte_file_build(map("hills_a"));
    // Each case alters its own copy, so one defect at a time is tested against an otherwise good
    // file.
    auto variant = [&](auto change) {
        std::vector<uint8_t> b = good;
        change(b);
        return b;
    };
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        bool section;
        const char* message;
    };
    const Case cases[] = {
        {"version 4", variant([](auto& b) { b[4] = 4; }), false,
         "pteReadPteFile\\(\\): invalid ptefile version"},
        {"version 4 as a section", variant([](auto& b) { b[4] = 4; }), true,
         "pteReadGlobalSection\\(\\): invalid ptefile version"},
        {"another magic", variant([](auto& b) { b[0] = 0; }), false,
         "pteReadPteFile\\(\\): not a valid \\.pte file"},
        {"cut in the layers", variant([](auto& b) { b.resize(5000); }), false,
         "pteReadPteFile\\(\\): \\.\\\\pte\\\\bad\\.pte is cut short"},
        {"cut in the objects", variant([](auto& b) { b.resize(b.size() - 10); }), true,
         "pteReadGlobalSection\\(\\): \\.\\\\pte\\\\bad\\.pte is cut short"},
        {"an object outside the map", variant([](auto& b) {
             // 0x8000000 is 256 << 19, the first position past the last cell, written into an
             // object's record.
             put_le32(&b[PTE_HEADER_SIZE + PTE_LAYERS_SIZE + 9 + 112], 0x8000000u);
         }),
         false, "pteReadPteFile\\(\\): object outside the map in \\.\\\\pte\\\\bad\\.pte"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dir.write("pte/bad.pte", c.bytes);
        // The two readers return different pointer types, so both are cast to void to fit one
        // conditional expression.
        EXPECT_EXIT(c.section ? (void)pteReadGlobalSection("bad") : (void)pteReadPteFile("bad"),
                    testing::ExitedWithCode(1), std::string("FATAL ERROR, PTE: ") + c.message);
    }
    // The section reader does not look at the magic.
    dir.write("pte/bad.pte", cases[2].bytes);
    // cases[2] is the "another magic" entry, so the order of the table matters. The first slot is
    // still free, because the section reads above ran in child processes.
    EXPECT_EQ(pteReadGlobalSection("bad"), &pte_sections[0]);
}

TEST_F(PteFiles, APaletteIsReadWholeOrNotAtAll) {
    configure("[end]\n", {{"full.pal", std::vector<uint8_t>(768, 9)},
                          {"part.pal", std::vector<uint8_t>(767, 5)}});
    uint8_t palette[768] = {};
    // The file is one byte short, and the caller's buffer must stay untouched rather than be
    // partly filled. The path works with or without a leading ".\".
    EXPECT_EQ(pteReadPalette("pte\\part.pal", palette), 0);
    EXPECT_EQ(palette[0], 0);
    EXPECT_EQ(pteReadPalette(".\\pte\\full.pal", palette), 1);
    EXPECT_EQ(palette[767], 9);
}

}  // namespace
