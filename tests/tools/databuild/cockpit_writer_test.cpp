// The builder's cockpit pictures leave colour 0 wherever their seat's
// overlay draws, and the bridge picture carries a plate under every button
// the bridge's hot spots name.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "flight/cockpit_layout.h"
#include "tests/support/golden.h"
#include "tools/databuild/cockpit_writer.h"
#include "tools/databuild/palette_writer.h"

namespace {

using namespace cockpit_layout;
using databuild::COCKPIT_WIDTH;

// One rectangle of screen pixels with both corners inclusive, so a box one pixel wide has x0 ==
// x1. The text in what only serves to name the box when a pixel in it fails.
struct Box {
    int x0, y0, x1, y1;
    std::string what;
};

Box fill_box(const FillBox& b, const std::string& what) {
    return {b.x0, b.y0, b.x1, b.y1, what};
}
Box display_box(const DisplayBox& b, const std::string& what) {
    return {b.x0, b.y0, b.x1, b.y1, what};
}
// Each row of a gauge set holds a count, a width, a height and then x, y pairs, one pair per
// place. The loop reads four rows, so a set must have at least that many; a row with count 0 adds
// no box.
void gauge_boxes(const Gauge* set, std::vector<Box>* out, const std::string& what) {
    for (int g = 0; g < 4; ++g)
        for (int k = 0; k < set[g][0]; ++k) {
            // Place k has its x at index 3 + 2k and its y at 4 + 2k, so the third place (k = 2) is
            // read from indices 7 and 8.
            const int x = set[g][3 + 2 * k], y = set[g][4 + 2 * k];
            // The stored size is turned into an inclusive corner: x 100 with width 8 gives columns
            // 100 to 107.
            out->push_back({x, y, x + set[g][1] - 1, y + set[g][2] - 1,
                            what + " gauge " + std::to_string(g + 1)});
        }
}

// Every box the seat's panel variant draws into.
std::vector<Box> panel_boxes(int view) {
    // A view without a case below gets the message line as its only box, so a view added to
    // cockpit_panel_views needs a case here too, or its panel goes almost unchecked.
    std::vector<Box> b;
    switch (view) {
        case 0:
            // The view windows are written out as numbers in each case, while lamps, readouts and
            // displays come from the layout tables. A window that moves must be changed here by
            // hand.
            b.push_back({220, 30, 420, 193, "view"});
            b.push_back(display_box(pilot_panel_tacscan, "tacscan"));
            b.push_back(display_box(pilot_panel_cvd, "cvd"));
            b.push_back(display_box(pilot_missile_scope, "scope"));
            for (const Lamp& l : pilot_lamps) b.push_back(fill_box(l.box, l.label));
            for (const Readout& r : pilot_readouts) b.push_back(fill_box(r.box, "readout"));
            for (const Readout& r : pilot_condition_readouts) b.push_back(fill_box(r.box, "cond"));
            gauge_boxes(pilot_gauges, &b, "pilot");
            break;
        case 1:
            b.push_back({245, 30, 395, 193, "view"});
            for (const DisplayBox* d : {&copilot_panel_tacscan, &copilot_filter, &copilot_panel_nid,
                                        &copilot_panel_cvd, &copilot_missile_scope})
                b.push_back(display_box(*d, "display"));
            for (const Lamp& l : copilot_lamps) b.push_back(fill_box(l.box, l.label));
            for (const Readout& r : copilot_readouts) b.push_back(fill_box(r.box, "readout"));
            b.push_back(fill_box(copilot_blank, "blank"));
            break;
        case 11:
            // The turret's lamps are separate members, not a table, so a further lamp has to be
            // added to this list to be checked.
            for (const FillBox* f : {&turret_hires.tracked, &turret_hires.locked, &turret_hires.launch})
                b.push_back(fill_box(*f, "lamp"));
            b.push_back({20, 20, 619, 370, "view"});
            break;
        case 12:
            b.push_back({100, 100, 539, 240, "view"});
            b.push_back(display_box(shuttle_hires.panel_displays.tacscan, "tacscan"));
            b.push_back(display_box(shuttle_hires.panel_displays.cvd, "cvd"));
            for (const Lamp& l : shuttle_lamps) b.push_back(fill_box(l.box, l.label));
            for (const Readout& r : shuttle_readouts) b.push_back(fill_box(r.box, "readout"));
            gauge_boxes(shuttle_gauges, &b, "shuttle");
            break;
        case 16:
            b.push_back({203, 104, 432, 257, "view"});
            b.push_back(display_box(atv_hires.scan, "scan"));
            b.push_back(display_box(atv_hires.cvd, "cvd"));
            b.push_back(display_box(atv_missile_scope, "scope"));
            for (const Lamp& l : atv_lamps) b.push_back(fill_box(l.box, l.label));
            for (const Readout& r : atv_condition_readouts) b.push_back(fill_box(r.box, "cond"));
            gauge_boxes(atv_gauges, &b, "atv");
            break;
    }
    // Shared by all views: the bottom 15 rows, 465 to 479, over the full width.
    b.push_back({0, 465, 639, 479, "message line"});
    return b;
}

// Saves a picture for viewing by eye when COCKPIT_PICTURES is set; the variable's value is not
// looked at. No pixel is compared here.
void write_picture(const std::vector<uint8_t>& pixels, const std::string& name) {
    if (!std::getenv("COCKPIT_PICTURES")) return;
    const std::vector<uint8_t> dac = databuild::default_palette();
    golden_write_png(golden_from_rows(pixels.data(), 640, 480, 640, dac.data()),
                     golden_output_path(name));
}

TEST(CockpitWriter, EveryPanelBoxOfASeatIsSeeThrough) {
    for (int k = 0; k < 5; ++k) {
        // The views and the names are parallel arrays, so index k must stand for the same seat in
        // both.
        const int view = databuild::cockpit_panel_views[k];
        const std::vector<uint8_t> p = databuild::cockpit_panel_pixels(view);
        // The size is asserted before any pixel is read, because the loops below index the vector
        // without a bounds check.
        ASSERT_EQ(p.size(), size_t(640 * 480)) << view;
        write_picture(p, databuild::cockpit_panel_names[k]);
        // The bounds are inclusive, hence <=. The assertion ends the test at the first opaque
        // pixel, so an overlap gives one message instead of thousands, and the seats after it are
        // not checked in that run.
        for (const Box& b : panel_boxes(view))
            for (int y = b.y0; y <= b.y1; ++y)
                for (int x = b.x0; x <= b.x1; ++x)
                    ASSERT_EQ(p[size_t(y) * COCKPIT_WIDTH + x], 0)
                        << databuild::cockpit_panel_names[k] << " " << b.what << " at " << x << ","
                        << y;
        // And there is a panel: not everything is see-through.
        size_t opaque = 0;
        // An all-zero picture would pass the loop above. Each nonzero pixel adds 1 here, and more
        // than 2560 of them, four full rows, must be found.
        for (uint8_t c : p) opaque += c != 0;
        EXPECT_GT(opaque, size_t(640 * 4)) << view;
    }
    // A view that has no panel yields an empty vector, not a blank picture of full size.
    EXPECT_TRUE(databuild::cockpit_panel_pixels(4).empty());
}

TEST(CockpitWriter, BridgePlatesCoverTheButtonsAndTheWindowShowsThrough) {
    const std::vector<uint8_t> p = databuild::bridge_picture_pixels();
    ASSERT_EQ(p.size(), size_t(640 * 480));
    write_picture(p, "SBBRIDGE");
    // The reverse of the panel test: every pixel of a button's spot, edges included, must be
    // opaque.
    for (const CockpitSpot& s : bridge_spots_hires) {
        // Spots of other kinds need no plate, so they may lie over colour 0.
        if (s.kind != SPOT_BUTTON) continue;
        for (int y = s.y0; y <= s.y1; ++y)
            for (int x = s.x0; x <= s.x1; ++x)
                ASSERT_NE(p[size_t(y) * COCKPIT_WIDTH + x], 0) << "action " << s.action;
    }
    // The view window is see-through away from the plates; the band, the
    // console and the glass of the displays are steel (16-63).
    EXPECT_EQ(p[size_t(200) * COCKPIT_WIDTH + 320], 0);
    // Six probes, two rows by three columns, stand for the steel areas; the rest of those areas is
    // not swept.
    for (const int y : {50, 400})
        for (const int x : {100, 320, 600}) {
            const uint8_t c = p[size_t(y) * COCKPIT_WIDTH + x];
            // The cast makes a failure print the colour as a number, since a uint8_t would be
            // streamed as a character.
            EXPECT_TRUE(c >= 16 && c <= 63) << x << "," << y << " " << int(c);
        }
}

}  // namespace
