// The tactical logistics screen's art in the sample data: every picture and
// the sound in library 1 with its size, the bar pictures as high as the bar
// and without holes (they are hot spots), and every weapon's sheet cell
// inside the sheet.
#include "tools/databuild/tactlo_writer.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "player/idx_tables.h"
#include "tests/support/temp_dir.h"
#include "tests/tools/databuild/library_art.h"
#include "tools/databuild/idx_writer.h"

namespace {

TEST(TactloArt, EveryEntryWithItsSize) {
    TempDir dir;
    const int32_t lib = open_sample_library(dir.path());
    ASSERT_EQ(lib, 1);
    // ar31.pcx is a picture but is listed as 0 by 0 like the sound, so no size is stated for it
    // here.
    std::map<std::string, std::pair<int, int>> wanted = {
        {"tlob6.pcx", {280, 36}},   {"weapon1h.pcx", {464, 427}}, {"selpest.wav", {0, 0}},
        {"locra11.pcx", {220, 36}}, {"locra21.pcx", {220, 36}},   {"locra31.pcx", {220, 36}},
        {"locra4.pcx", {36, 36}},   {"tac3.pcx", {640, 480}},     {"slider05.pcx", {90, 11}},
        {"slider06.pcx", {72, 5}},  {"ar31.pcx", {0, 0}},
    };
    char name[24];
    for (int k = 0; k < 6; ++k) {
        // Only tlob0 to tlob5 share this size; tlob6 is 280 wide and already in the map, and
        // running the loop to 6 would overwrite its entry.
        std::snprintf(name, sizeof name, "tlob%d.pcx", k);
        wanted[name] = {80, 36};
    }
    for (int s = 0; s < 2; ++s) {
        for (int d = 0; d < 5; ++d) {
            std::snprintf(name, sizeof name, "tlobu%d%d.pcx", d, s);
            wanted[name] = {80, 36};
            std::snprintf(name, sizeof name, "tlobd%d%d.pcx", d, s);
            wanted[name] = {80, 36};
        }
        std::snprintf(name, sizeof name, "uldall%d.pcx", s);
        wanted[name] = {120, 24};
        std::snprintf(name, sizeof name, "jetall%d.pcx", s);
        wanted[name] = {120, 24};
    }
    expect_library_art(lib, wanted);
    mfs_reset();
}

TEST(TactloArt, BarPicturesHaveNoHoles) {
    char name[24];
    for (int k = 0; k <= 6; ++k) {
        std::snprintf(name, sizeof name, "tlob%d.pcx", k);
        int w = 0, h = 0;
        // The pixels come straight from the builder, so this test needs neither a data directory
        // nor a library.
        const std::vector<uint8_t> px = databuild::tactlo_picture_pixels(name, &w, &h);
        ASSERT_EQ(h, 36) << name;
        // Colour 0 is what counts as a hole.
        for (uint8_t c : px) ASSERT_NE(c, 0) << name;
    }
}

TEST(TactloArt, EveryWeaponCellLiesInsideTheSheet) {
    const std::vector<uint8_t> weapons = databuild::idx_weapons();
    ASSERT_EQ(weapons.size(), size_t(WEAPONS_RECORDS * WEAPONS_RECORD_SIZE));
    for (int w = 0; w < WEAPONS_RECORDS; ++w) {
        const uint8_t* rec = weapons.data() + w * WEAPONS_RECORD_SIZE;
        // Bytes 40 and 42 of a record hold the cell's column and row. Cells are 111 by 45 and
        // repeat every 115 by 47 pixels from (8, 6), so column 1, row 2 starts at (123, 100). In a
        // sheet of 464 by 427, the size expected of weapon1h.pcx above, column 3 ends at 8 + 345 +
        // 111 = 464 and row 8 at 6 + 376 + 45 = 427, an exact fit.
        const int x = 8 + 115 * idx_i16(rec, 40), y = 6 + 47 * idx_i16(rec, 42);
        // The lower bounds catch a negative column or row, which the upper bounds would let
        // through.
        EXPECT_GE(x, 0) << w;
        EXPECT_GE(y, 0) << w;
        EXPECT_LE(x + 111, databuild::WEAPON_SHEET_WIDTH) << w;
        EXPECT_LE(y + 45, databuild::WEAPON_SHEET_HEIGHT) << w;
    }
}

}  // namespace
