// The Navitron's charts in the sample data: the 27 pictures are in library
// 1 within the read limit and decode at their sizes; the middle window is
// the galaxy chart's own middle; the star systems' cells and the places'
// markers agree with what the screen can click and point at; the labels fit
// the status lines.
#include "tools/databuild/navitron_writer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <set>
#include <string>

#include "core/mfs.h"
#include "core/record_image.h"
#include "platform/gkit.h"
#include "platform/platform.h"
#include "platform/testsupport.h"
#include "player/idx_tables.h"
#include "tests/support/temp_dir.h"
#include "tools/databuild/font_writer.h"
#include "tools/databuild/idx_writer.h"
#include "tools/databuild/sample.h"

namespace {

// A picture decoded by the kit, top row first; empty when it does not decode.
struct Decoded {
    // A failed decode leaves both sizes 0, so a caller that asserts the width is also protected
    // when it indexes pixels.
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;
};

// Takes the size from the picture's extents, lets the kit draw into a buffer of just that size,
// and hands the buffer over only if the decode succeeds. The fixture must have set a graphics mode
// first.
Decoded decode(const uint8_t* bytes, size_t length) {
    Decoded d;
    int x0 = 0, x1 = -1, y0 = 0, y1 = -1;
    if (gk_pcx_extents(bytes, length, &x0, &x1, &y0, &y1) != GK_PCX_OK) return d;
    const int w = x1 - x0 + 1, h = y1 - y0 + 1;
    std::vector<uint8_t> pixels(size_t(w) * h);
    // The kit draws straight into this vector's memory, so the vector must not be resized or moved
    // before the buffer is released.
    const int vb = gk_vb_define(pixels.data(), w, h);
    if (!vb) return d;
    gk_vb_open(vb);
    gk_move(0, 0);
    const int result = gk_pcx_decode(bytes, length);
    // Closing and releasing come before the result is examined, so a failed decode does not leave
    // the buffer open for the next call.
    gk_vb_close();
    gk_vb_release(vb);
    if (result != GK_PCX_OK) return d;
    d.width = w;
    d.height = h;
    d.pixels = std::move(pixels);
    return d;
}

// A record's text field may fill its whole width with no terminator. The length is therefore
// capped: "ABC" in a field of 8 gives 3 characters, a full field gives 8.
std::string text(const char* field, size_t width) {
    return std::string(field, strnlen(field, width));
}

// Unpacks the builder's table record by record through the layout, record s starting at s *
// STAR_RECORD_SIZE. The table must hold STAR_RECORDS whole records, as the length is not checked.
std::vector<StarRecord> stars() {
    const std::vector<uint8_t> b = databuild::idx_stars();
    std::vector<StarRecord> out(STAR_RECORDS);
    for (int s = 0; s < STAR_RECORDS; ++s)
        image_read(star_record_layout, &out[s], b.data() + size_t(s) * STAR_RECORD_SIZE);
    return out;
}

// Works as stars() does, with the planet table's own layout and record size.
std::vector<PlanetRecord> planets() {
    const std::vector<uint8_t> b = databuild::idx_planets();
    std::vector<PlanetRecord> out(PLANET_RECORDS);
    for (int p = 0; p < PLANET_RECORDS; ++p)
        image_read(planet_record_layout, &out[p], b.data() + size_t(p) * PLANET_RECORD_SIZE);
    return out;
}

class NavitronCharts : public ::testing::Test {
   protected:
    // The mode is set last, after the resets, so that they cannot undo it. A failed assertion here
    // keeps the test body from running.
    void SetUp() override {
        ASSERT_TRUE(plat_init());
        plat_reset_for_tests();
        gk_reset();
        ASSERT_TRUE(gk_mode_set(25));
    }
    // Runs even when a test stops at an assertion, so the library opened by the first test is
    // closed here and not in the test itself.
    void TearDown() override {
        mfs_reset();
        gk_reset();
    }
};

TEST_F(NavitronCharts, PicturesDecodeAtTheirSizesAndTheMiddleIsTheChartsOwn) {
    TempDir dir;
    ASSERT_TRUE(databuild::write_sample_data(dir.path()));
    mfs_reset();
    MfsSetLimits(128, 0);
    const int32_t lib = MFS_INIT(0, "ZRNLIB1A.RES");
    ASSERT_EQ(lib, 1);
    // The lambda returns a value, which the bare return inside an ASSERT would not allow, so it
    // uses EXPECT and returns an empty Decoded. The caller's assertion on the width then stops the
    // test.
    auto load = [&](const std::string& name) {
        MfsEntry* entry = MfsFindEntry(lib, name.c_str());
        EXPECT_NE(entry, nullptr) << name;
        if (!entry) return Decoded{};
        EXPECT_LE(entry->size, MFS_MAX_READ) << name;
        const uint8_t* bytes = static_cast<const uint8_t*>(DerefLink(lib, entry));
        EXPECT_NE(bytes, nullptr) << name;
        return bytes ? decode(bytes, size_t(entry->size)) : Decoded{};
    };
    const Decoded galaxy = load("NAVCHART.PCX");
    ASSERT_EQ(galaxy.width, 640);
    ASSERT_EQ(galaxy.height, 480);
    const Decoded middle = load("NAVFIX.PCX");
    ASSERT_EQ(middle.width, 384);
    ASSERT_EQ(middle.height, 288);
    // The window starts at column 128, row 96 of the galaxy chart, which centres it: 128 + 384 +
    // 128 = 640 and 96 + 288 + 96 = 480. Each row must match byte for byte.
    for (int y = 0; y < 288; ++y)
        ASSERT_EQ(0, std::memcmp(&middle.pixels[size_t(y) * 384],
                                 &galaxy.pixels[size_t(96 + y) * 640 + 128], 384))
            << "row " << y;
    // Each system's chart, with a marker's outline where each of its places
    // lies (the outline in the builder's marker colour, 4 pixels left).
    const std::vector<PlanetRecord> places = planets();
    for (const StarRecord& s : stars()) {
        const Decoded chart = load(text(s.chart, sizeof s.chart) + ".PCX");
        ASSERT_EQ(chart.width, 384) << s.chart;
        ASSERT_EQ(chart.height, 288) << s.chart;
        int marked = 0;
        for (const PlanetRecord& p : places) {
            // A place belongs to the system whose name it carries; there is no index linking the
            // two tables.
            if (text(p.system, sizeof p.system) != text(s.name, sizeof s.name)) continue;
            ++marked;
            // For a place at column 200, row 100 this reads index 100 * 384 + 196 = 38596.
            EXPECT_EQ(chart.pixels[size_t(p.chart_row) * 384 + p.chart_column - 4], 96 + 28)
                << p.name;
        }
        // Also catches names that stopped matching, since the loop above would then check nothing.
        EXPECT_GE(marked, 3) << s.name;
    }
    // The corner under the logo and the icon bar is plain.
    for (int y = 0; y < 48; ++y)
        for (int x = 513; x < 640; ++x) ASSERT_EQ(galaxy.pixels[size_t(y) * 640 + x], 0);
}

TEST_F(NavitronCharts, CellsMarkersAndLabelsFitTheScreen) {
    // The screen's texts in its font measure the places kept free.
    const std::vector<uint8_t> font = databuild::fgf_cognac10();
    const int slot = gk_font_register(font.data(), font.size());
    ASSERT_GT(slot, 0);
    gk_font_select(slot);
    const char* warning = "WARNING: This system may malfunction";
    // The column where the warning ends when drawn from column 35. The width depends on the
    // selected font, so the font must be selected before this line.
    const int warning_end = 35 + gk_text_width(warning, int(std::strlen(warning)));

    std::set<std::string> cells;
    int inside = 0, outside = 0;
    const std::vector<StarRecord> all = stars();
    for (const StarRecord& s : all) {
        const std::string location = text(s.location, sizeof s.location);
        SCOPED_TRACE(location);
        const size_t colon = location.find(':');
        ASSERT_NE(colon, std::string::npos);
        // The cell is what follows the colon, one letter and one digit: a location ending in ":C7"
        // is column C, row 7.
        const std::string cell = location.substr(colon + 1);
        ASSERT_EQ(cell.size(), 2u);
        const char letter = cell[0], digit = cell[1];
        ASSERT_TRUE(letter >= 'A' && letter <= 'J' && digit >= '0' && digit <= '9');
        EXPECT_TRUE(cells.insert(cell).second) << "two systems in one cell";
        EXPECT_NE(cell, "J0");                        // the exit
        EXPECT_FALSE(digit == '9' && letter >= 'I');  // under the logo and icon bar
        EXPECT_FALSE(digit <= '1' && letter <= 'E');  // the status lines
        // Ten columns of 64 pixels fill the 640 of the screen; C starts at 128.
        const int left = (letter - 'A') * 64;
        // In row 9 a cell must start at or after the warning's end. With an end of 300, column E
        // (left 256) would be refused and F (left 320) accepted.
        EXPECT_FALSE(digit == '9' && left < warning_end);  // the warning line
        // Six columns from C make 384 pixels starting at 128, the same span as the middle window
        // in the test above.
        const bool middle = letter >= 'C' && letter <= 'H' && digit >= '2' && digit <= '7';
        (middle ? inside : outside) += 1;
    }
    EXPECT_EQ(cells.size(), 25u);
    // Both kinds must occur, so the sample data has systems within the middle window and beyond
    // it.
    EXPECT_GT(inside, 0);
    EXPECT_GT(outside, 0);

    const std::vector<PlanetRecord> places = planets();
    for (size_t i = 0; i < places.size(); ++i) {
        const PlanetRecord& p = places[i];
        const std::string system = text(p.system, sizeof p.system);
        SCOPED_TRACE(text(p.name, sizeof p.name));
        bool known = false;
        for (const StarRecord& s : all) known |= text(s.name, sizeof s.name) == system;
        EXPECT_TRUE(known) << system;
        EXPECT_GE(p.chart_column, 0);
        EXPECT_LT(p.chart_column, 384);
        EXPECT_GE(p.chart_row, 0);
        EXPECT_LT(p.chart_row, 288);
        // Looking only at earlier places measures each pair once. Places of different systems are
        // skipped, as they lie on different charts.
        for (size_t j = 0; j < i; ++j) {
            const PlanetRecord& q = places[j];
            if (text(q.system, sizeof q.system) != system) continue;
            const int dx = p.chart_column - q.chart_column, dy = p.chart_row - q.chart_row;
            // Squares are compared to avoid a root: offsets 12 and 16 give 400 and just pass, 19
            // and 0 give 361 and fail.
            EXPECT_GE(dx * dx + dy * dy, 20 * 20) << "too near " << q.name;
        }
        const std::string label = text(p.name, sizeof p.name) + "/" + system;
        // Measured in the font selected at the start of the test, which is why the slot is
        // released only after this loop.
        EXPECT_LE(gk_text_width(label.c_str(), int(label.size())), 148) << label;
    }
    gk_font_release(slot);
}

}  // namespace
