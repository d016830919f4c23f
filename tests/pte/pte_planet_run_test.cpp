// The sample planet entered from mkdata's whole data directory, as the game
// will enter it: the log, the generated object file, the local map and the
// pictures of all its textures, pinned and the same in two runs.
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>

#include "core/crc32.h"
#include "pte/pte_enter.h"
#include "pte/pte_textures.h"
#include "tests/pte/pte_fixture.h"
#include "tests/pte/pte_log_text.h"
#include "tests/support/golden.h"
#include "tests/support/golden_text.h"
#include "tools/databuild/sample.h"

namespace {

// The one test enters the planet twice, each time in a fresh data directory, and compares
// everything the two runs produced. The first run is also held against stored checksums and a
// stored log, so a deliberate change to generation or drawing means updating those values.
class PtePlanetRun : public PteTest {};

// Everything one run leaves behind that must repeat exactly. generated_again starts as true, the
// failing value, so it passes only if a run has really cleared it.
struct PlanetRun {
    std::string log;  // without the memory files' buffer addresses
    std::string pof;
    uint32_t layers = 0;
    std::string objects;
    GoldenFrame textures;
    bool generated_again = true;
};

PlanetRun enter_earths(TempDir& dir) {
    PlanetRun r;
    EXPECT_TRUE(databuild::write_sample_data(dir.path()));
    // PTELOG has to be set while pteConfigure runs; the log it leads to is read back below, and
    // the variable is removed so that it does not leak into other tests.
    setenv("PTELOG", "1", 1);
    pteConfigure("orbitane.ini");
    unsetenv("PTELOG");
    pte_view = {};
    pte_view.fine[0] = 2040000;
    pte_view.fine[1] = 2040000;
    pte_view.fine[2] = 100000;
    EXPECT_EQ(pteEnterPhysicalPlanet("earths", &pte_view), 1);
    // The log is written through a buffered stream, so without the flush the file read next could
    // lack its last lines.
    std::fflush(pte_log);
    r.log = pte_log_without_addresses(dir.read("pte.log"));
    r.pof = dir.read("pof/earths.pof");
    std::vector<uint8_t> layers(pte_layer1, pte_layer1 + PTE_CELLS);
    // The 16-bit cells are split by hand, low byte first, so the checksum does not depend on the
    // byte order of the machine.
    for (int i = 0; i < PTE_CELLS; ++i)
        layers.push_back(uint8_t(pte_layer2[i])), layers.push_back(uint8_t(pte_layer2[i] >> 8));
    layers.insert(layers.end(), pte_layer3, pte_layer3 + PTE_CELLS);
    r.layers = crc32_update(0, layers.data(), layers.size());
    // Objects are listed by cell and, within a cell, in list order, so a changed order shows up as
    // well as a changed object.
    for (int cell = 0; cell < PTE_CELLS; ++cell)
        for (const pteObject* o = pte_cells[cell]; o; o = o->next)
            r.objects += std::string(o->name) + " " + std::to_string(cell) + " " +
                         std::to_string(o->id) + " " + std::to_string(o->frame.position[2]) + "\n";
    // Every texture of the local map, 16 to a row.
    std::set<uint16_t> ids(pte_layer2, pte_layer2 + PTE_CELLS);
    // Rounded up to whole rows: 16 textures need 1 row, 17 need (17 + 15) / 16 = 2.
    const int rows = int(ids.size() + 15) / 16;
    std::vector<uint8_t> sheet(size_t(16 * 64) * size_t(rows * 64), 0);
    int n = 0;
    // The set yields its ids in rising order, so a texture's place on the sheet depends only on
    // which ids occur. Texture number 17, counted from 0, goes to row 1, column 1, and its first
    // byte is at 64 * 1024 + 64.
    for (uint16_t id : ids) {
        // A null texture fails the test but not the loop: its square stays 0 and the count still
        // moves on.
        const uint8_t* t = pteGetTerrainTexture(id);
        EXPECT_NE(t, nullptr) << id;
        for (int y = 0; t && y < 64; ++y)
            std::memcpy(&sheet[size_t((n / 16) * 64 + y) * 1024 + size_t(n % 16) * 64], t + y * 64,
                        64);
        ++n;
    }
    r.textures = golden_from_rows(sheet.data(), 1024, rows * 64, 1024, pte_palette);
    // The first entry did log "Regenerating!", so the search for a second one starts behind what
    // the log already held.
    const size_t before = dir.read("pte.log").size();
    pteEnterPhysicalPlanet("earths", &pte_view);
    std::fflush(pte_log);
    r.generated_again = dir.read("pte.log").find("Regenerating!", before) != std::string::npos;
    return r;
}

TEST_F(PtePlanetRun, EnteringEarthsGivesTheSameFilesMapAndTexturesEveryTime) {
    const PlanetRun first = enter_earths(dir);
    EXPECT_FALSE(first.generated_again);
    // These must appear in this order, with other lines allowed between them. The entries without
    // a newline are only the beginnings of their lines.
    const char* const lines[] = {
        "$EPP$  Entering Physical Planet: earths\n",
        "$EPP$  Cannot open .pof file for physical planet: \"earths\" Regenerating!\n",
        "Doing Global Planetary AutoGen for: earths\n",
        "$AG$   Inserting POF object BASE into map 0 at ",
        "Dynamic Map Reload Start\n",
        "$DMR$  map 0 data transfer: locals x1:128,y1:128,x2:255,y2:255\n",
        "$DMR$  map 16 data transfer",
        "$DMR$  map 2 data transfer",
        "$DMR$  map 240 data transfer",
        "Dynamic Map Reload Finished\n",
    };
    expect_in_order(first.log, lines);
    expect_golden_text("pte", "earths_entry.log", pte_log_folded(first.log));
    // The file starts with the magic number 0xFF123456, lowest byte first.
    EXPECT_EQ(first.pof.substr(0, 4), std::string("\x56\x34\x12\xFF", 4));
    EXPECT_GT(first.pof.size(), POF_HEADER_SIZE + 100 * POF_RECORD_SIZE);
    EXPECT_FALSE(first.objects.empty());
    EXPECT_GOLDEN(first.textures, "pte_earths_textures", 0xd72d86c1u);
    EXPECT_EQ(first.layers, 0x1c61738fu);
    EXPECT_EQ(crc32_update(0, first.pof.data(), first.pof.size()), 0x0dde7e0cu);

    // The first run's state and its open log must be gone before the second begins, or the second
    // would start from a filled engine and write to the old file.
    reset_all();
    if (pte_log) std::fclose(pte_log);
    pte_log = nullptr;
    {
        // A new directory has no object file yet, so the second run generates one instead of
        // loading the first run's result.
        TempDir again;
        const PlanetRun second = enter_earths(again);
        EXPECT_EQ(second.log, first.log);
        EXPECT_EQ(second.pof, first.pof);
        EXPECT_EQ(second.layers, first.layers);
        EXPECT_EQ(second.objects, first.objects);
        EXPECT_EQ(golden_checksum(second.textures), golden_checksum(first.textures));
        // Runs inside the block, before the directory of the second run is destroyed.
        reset_all();
    }
}

}  // namespace
