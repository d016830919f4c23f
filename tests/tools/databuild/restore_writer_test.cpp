// The builder's art of the save and restore screens and of mission control:
// every picture in library 1, decoded, within the read limit, at its size;
// the boxes hold their fields and buttons; the sample scenario's description
// file reads back record by record.
#include "tools/databuild/restore_writer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "computers/cinter_font.h"
#include "computers/des_reader.h"
#include "core/mfs.h"
#include "platform/gkit.h"
#include "tests/support/temp_dir.h"
#include "tests/tools/databuild/library_art.h"

namespace {

using namespace databuild;

TEST(RestoreArt, EveryPictureDecodesWithinTheReadLimit) {
    TempDir dir;
    const int32_t lib = open_sample_library(dir.path());
    ASSERT_EQ(lib, 1);
    std::map<std::string, std::pair<int, int>> wanted;
    for (const char* screen : {"srs0.pcx", "srs1.pcx", "srs3.pcx", "misconnn.pcx", "misconon.pcx"})
        wanted[screen] = {640, 480};
    char name[16];
    for (int k = 0; k < 5; ++k) {
        std::snprintf(name, sizeof name, "blnkbut%d.pcx", k);
        wanted[name] = {ROW_BUTTON_WIDTH, ROW_BUTTON_HEIGHT};
    }
    for (int k = 0; k < 4; ++k)
        for (int a = 0; a < 2; ++a) {
            std::snprintf(name, sizeof name, "srb%d%d.pcx", k, a);
            wanted[name] = {ACTION_BUTTON_WIDTH, ACTION_BUTTON_HEIGHT};
        }
    wanted["ngbox.pcx"] = {NEW_GAME_BOX_WIDTH, NEW_GAME_BOX_HEIGHT};
    wanted["sabox.pcx"] = {SAVE_BOX_WIDTH, SAVE_BOX_HEIGHT};
    expect_library_art(lib, wanted);

    // Each field at its template's width in the box font and each button
    // (a row and a column larger than its picture) inside its box, at the
    // places the screens put them.
    FontHandle font{};
    ASSERT_TRUE(cinter_font_load("cognac10.fgf", lib, &font));
    cinter_font_select(&font);
    struct Inside {
        const char* what;
        int box_width, box_height;
        int x, y, width, height;
    } inside[] = {
        {"commander", NEW_GAME_BOX_WIDTH, NEW_GAME_BOX_HEIGHT, 100, 43,
         gk_text_width("XXXXXXXXXXXXX", 13), 10},
        {"ship", NEW_GAME_BOX_WIDTH, NEW_GAME_BOX_HEIGHT, 100, 61,
         gk_text_width("XXXXXXXXXXXXXXXXXXX", 19), 10},
        {"new game OK", NEW_GAME_BOX_WIDTH, NEW_GAME_BOX_HEIGHT, 102, 82, ACTION_BUTTON_WIDTH + 1,
         ACTION_BUTTON_HEIGHT + 1},
        {"new game Cancel", NEW_GAME_BOX_WIDTH, NEW_GAME_BOX_HEIGHT, 249, 82,
         ACTION_BUTTON_WIDTH + 1, ACTION_BUTTON_HEIGHT + 1},
        {"save name", SAVE_BOX_WIDTH, SAVE_BOX_HEIGHT, 89, 20,
         gk_text_width("XXXXXXXXXXXXXXXXXXXXXXXXX", 25), 10},
        {"save OK", SAVE_BOX_WIDTH, SAVE_BOX_HEIGHT, 89, 47, ACTION_BUTTON_WIDTH + 1,
         ACTION_BUTTON_HEIGHT + 1},
        {"save Cancel", SAVE_BOX_WIDTH, SAVE_BOX_HEIGHT, 165, 47, ACTION_BUTTON_WIDTH + 1,
         ACTION_BUTTON_HEIGHT + 1},
    };
    for (const Inside& i : inside) {
        SCOPED_TRACE(i.what);
        EXPECT_GT(i.width, 0);
        EXPECT_LE(i.x + i.width, i.box_width);
        EXPECT_LE(i.y + i.height, i.box_height);
    }
    cinter_font_select(nullptr);
    cinter_font_free(&font);
    mfs_reset();
}

TEST(RestoreArt, TheSampleScenarioReadsBackRecordByRecord) {
    TempDir dir;
    const int32_t lib = open_sample_library(dir.path());
    ASSERT_EQ(lib, 1);
    MfsEntry* entry = MfsFindEntry(lib, "ZARN0100.DES");
    ASSERT_NE(entry, nullptr);
    const uint8_t* bytes = static_cast<const uint8_t*>(DerefLink(lib, entry));
    ASSERT_NE(bytes, nullptr);
    const std::vector<uint8_t> file(bytes, bytes + entry->size);
    DesRecordStream stream(file.data(), file.size());
    DesReader reader{};
    des_reader_attach(&reader, &stream);
    std::vector<std::string> lines;
    while (!stream.at_end()) {
        const char* line = des_read_record(&reader);
        ASSERT_NE(line, nullptr) << "record " << lines.size();
        lines.push_back(line);
    }
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(lines[0], "[scenario]");
    const auto at = [&](const char* s) {
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i] == s) return int(i);
        return -1;
    };
    EXPECT_GT(at("[description]"), 1);
    EXPECT_GT(at("[QA]"), at("[description]") + 1);
    char title[80];
    des_scenario_title(file.data(), file.size(), title);
    // The title is the section's first record that is not empty.
    size_t first = 1;
    while (first < lines.size() && lines[first].empty()) ++first;
    ASSERT_LT(first, lines.size());
    EXPECT_STREQ(title, lines[first].c_str());
    mfs_reset();
}

}  // namespace
