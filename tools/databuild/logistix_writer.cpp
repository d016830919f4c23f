/*
 * Draws the Logistix computer's pictures on canvases of palette indexes and hands them over as PCX
 * files for library 1. pictures() is the one place that pairs names with drawings;
 * logistix_library_entries() encodes its list with the interface palette, and
 * logistix_picture_pixels() searches the same list for raw pixels, so both see the same art. The
 * colour constants must agree with the palette that interface_palette() returns, since pixels hold
 * only indexes.
 */
#include "tools/databuild/logistix_writer.h"

#include <cstdio>
#include <functional>

#include "tools/databuild/canvas.h"
#include "tools/databuild/interface_writer.h"
#include "tools/databuild/pcx_writer.h"
#include "tools/databuild/sample.h"

namespace databuild {

// Files of a set are numbered from 01 up to its count, 90 files in all.
const int logistix_placement_counts[7] = {12, 12, 20, 7, 15, 11, 13};

namespace {

// The interface palette's blocks used here.
constexpr uint8_t WHITE = 15;
constexpr uint8_t STEEL = 32;  // 32..63
constexpr uint8_t BLUE = 64;
constexpr uint8_t GREEN = 96;
constexpr uint8_t TEXT = 127;
constexpr uint8_t AMBER = 128;
constexpr uint8_t PLACEMENT = 10;  // where the status colour goes

struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;
};

Picture of(const Canvas& c) {
    return {c.width, c.height, c.pixels};
}

// cx is the middle of the text: half its extent at scale 1 is taken off. y is passed on unchanged.
void centred(Canvas& c, const char* text, int cx, int y, uint8_t colour) {
    c.text(text, cx - text_extent(text, 1) / 2, y, 1, colour);
}

// The screen pictures: frames around the Logistix's panels over colour 0,
// where the location background shows.
Picture screen(int lit_tab, bool tabs) {
    Canvas c(640, 480, 0);
    const uint8_t edge = uint8_t(STEEL + 18), inner = uint8_t(STEEL + 8);
    c.frame(22, 18, 304, 196, edge);  // title bar and deck picture
    c.frame(24, 44, 302, 194, inner);
    c.frame(30, 202, 300, 244, inner);     // the strips
    c.frame(40, 246, 324, 432, edge);      // information panel
    // The right edge comes to 638, inside the 640 columns.
    c.frame(326, 56, 642 - 4, 442, edge);  // right-hand panel
    c.text("LOGISTIX", 340, 22, 2, uint8_t(STEEL + 26));
    if (tabs) {
        struct Tab {
            int x0, x1;
            const char* label;
        };
        // The tabs leave no column free between them: 79 is followed by 80 and 137 by 138.
        const Tab t[3] = {{17, 79, "SYSTEMS"}, {80, 137, "CARGO"}, {138, 199, "POWER"}};
        for (int k = 0; k < 3; ++k) {
            // lit_tab counts from 1, so 0 leaves all three tabs dark, as "1_lo-on.pcx" has them.
            const bool lit = k + 1 == lit_tab;
            c.fill(t[k].x0, 436, t[k].x1, 465, lit ? uint8_t(AMBER + 10) : uint8_t(STEEL + 4));
            c.frame(t[k].x0, 436, t[k].x1, 465, lit ? WHITE : uint8_t(STEEL + 16));
            centred(c, t[k].label, (t[k].x0 + t[k].x1) / 2, 447, lit ? WHITE : TEXT);
        }
    }
    return of(c);
}

// Builds on the screen without tabs. A Picture has no drawing methods, so its pixels go back into
// a canvas, which must have the same 640 x 480 size.
Picture docked_screen() {
    Picture p = screen(0, false);
    Canvas c(640, 480, 0);
    c.pixels = p.pixels;
    c.text("DOCKED REPAIRS", 120, 440, 1, uint8_t(STEEL + 26));
    c.fill(45, 410, 299, 423, 0);  // the FINANCES line's place stays plain
    return of(c);
}

// A 220 x 36 strip of four parts with a pictogram and a label each.
Picture strip(const char* const labels[4], uint8_t colour) {
    Canvas c(220, 36, 0);
    for (int n = 0; n < 4; ++n) {
        // Four parts of 55 pixels fill the 220. The last starts at 165 and its box spans 167 to
        // 217; x + 27 is the middle of a box.
        const int x = n * 55;
        c.fill(x + 2, 2, x + 52, 33, uint8_t(STEEL + 4));
        c.frame(x + 2, 2, x + 52, 33, uint8_t(STEEL + 20));
        c.fill(x + 20, 6, x + 34, 16, colour);
        c.frame(x + 20, 6, x + 34, 16, WHITE);
        centred(c, labels[n], x + 27, 22, TEXT);
    }
    return of(c);
}

// Points left: column i of the head reaches i rows above and below row 18, from one pixel at x = 8
// to 23 rows at x = 19. The shaft then carries on from x = 20.
Picture back_arrow() {
    Canvas c(36, 36, 0);
    for (int i = 0; i < 12; ++i) c.fill(8 + i, 18 - i, 8 + i, 18 + i, uint8_t(AMBER + 20));
    c.fill(20, 13, 30, 23, uint8_t(AMBER + 20));
    c.frame(1, 1, 34, 34, uint8_t(STEEL + 20));
    return of(c);
}

// A deck or craft outline, 270 x 150, drawn at (40, 28).
Picture outline(int kind) {
    Canvas c(270, 150, 0);
    // Each case fills the hull first and draws the edges afterwards, so that the fill can't cover
    // them.
    const uint8_t hull = uint8_t(BLUE + 6), edge = uint8_t(BLUE + 24);
    switch (kind) {
        case 0:  // the ship: a long hull with a bow
            for (int y = 8; y < 142; ++y) {
                // d is the distance from the middle row 75. At row 8 it is 67, so the hull spans
                // 32 to 195; at row 75 it spans 10 to 262. The end points of the edge lines below
                // repeat these results and must change with the formula.
                const int d = y < 75 ? 75 - y : y - 75;
                c.fill(10 + d / 3, y, 262 - d, y, hull);
            }
            c.line(10 + 22, 8, 262 - 67, 8, edge);
            c.line(10 + 22, 141, 262 - 66, 141, edge);
            c.line(10, 75, 32, 8, edge);
            c.line(10, 75, 32, 141, edge);
            c.line(195, 8, 262, 75, edge);
            c.line(196, 141, 262, 75, edge);
            break;
        case 1:  // an interceptor: a dart
            for (int y = 20; y < 130; ++y) {
                // The left end moves in four times as fast as the right: row 20 has d = 55 and
                // spans 150 to 228, row 75 spans 40 to 255.
                const int d = y < 75 ? 75 - y : y - 75;
                c.fill(40 + d * 2, y, 255 - d / 2, y, hull);
            }
            c.frame(40, 20, 255, 129, edge);
            break;
        case 2:  // a shuttle: a box with a nose
            c.fill(30, 25, 230, 125, hull);
            c.fill(230, 45, 262, 105, hull);
            c.frame(30, 25, 230, 125, edge);
            c.frame(230, 45, 262, 105, edge);
            break;
        default:  // an ATV: a body on tracks
            c.fill(50, 40, 240, 110, hull);
            c.fill(40, 110, 250, 135, uint8_t(STEEL + 10));
            c.frame(50, 40, 240, 110, edge);
            break;
    }
    // The ship's label is 8 rows higher than the others, at 134 instead of 142.
    c.text(
        kind == 0 ? "STAR BASTION" : (kind == 1 ? "INTERCEPTOR" : (kind == 2 ? "SHUTTLE" : "ATV")),
        8, 142 - 8 * (kind == 0), 1, TEXT);
    return of(c);
}

// A placement picture, 8 to 14 pixels: colour 10 inside a dark outline.
Picture placement(int kind, int set, int n) {
    // The remainders keep both sides within 8 to 14 and make them vary with n. Kind 0, set 0, n =
    // 1 gives 11 x 13. The result depends on the arguments alone, so each run draws the same
    // picture.
    const int w = 8 + (n * 3 + set + kind) % 7;
    const int h = 8 + (n * 5 + kind) % 7;
    Canvas c(w, h, 0);
    if (n % 3 == 2) {  // a diamond
        for (int y = 0; y < h; ++y) {
            // Scales the distance from the middle row to the width, multiplying before dividing to
            // keep precision. For 14 x 11 pixels, row 5 has d = 0 and spans 0 to 13, and row 3 has
            // d = 2 and spans 2 to 11.
            const int d = (y < h / 2 ? h / 2 - y : y - h / 2) * w / h;
            c.fill(d, y, w - 1 - d, y, uint8_t(STEEL + 2));
            c.fill(d + 1, y, w - 2 - d, y, PLACEMENT);
        }
    } else {
        c.fill(0, 0, w - 1, h - 1, uint8_t(STEEL + 2));
        // Stops one pixel short on each side, which leaves the fill before it as the outline.
        c.fill(1, 1, w - 2, h - 2, PLACEMENT);
    }
    return of(c);
}

// The colour counts only when lit; a dark band is steel whatever is passed. The first and last
// rows stay colour 0.
Picture band(int width, int height, const char* label, bool lit, uint8_t colour) {
    Canvas c(width, height, 0);
    c.fill(0, 1, width - 1, height - 2, lit ? colour : uint8_t(STEEL + 6));
    c.frame(0, 1, width - 1, height - 2, lit ? WHITE : uint8_t(STEEL + 14));
    // Takes the text as 7 rows high: a band of 18 rows puts it at y = 5, one of 24 at y = 8.
    centred(c, label, width / 2, (height - 7) / 2, lit ? WHITE : uint8_t(STEEL + 20));
    return of(c);
}

Picture gauge_frame(int width, int height) {
    Canvas c(width, height, 0);
    c.fill(0, 0, width - 1, height - 1, uint8_t(STEEL + 2));
    c.frame(0, 0, width - 1, height - 1, uint8_t(STEEL + 20));
    c.fill(2, 2, 11, height - 3, uint8_t(STEEL + 12));
    return of(c);
}

Picture gauge_fill(int width, int height) {
    Canvas c(width, height, 0);
    // Brightens from left to right within the green ramp: 46 pixels wide, the columns run from 104
    // to 123, short of the text colour 127.
    for (int x = 0; x < width; ++x)
        c.fill(x, 0, x, height - 1, uint8_t(GREEN + 8 + x * 20 / width));
    return of(c);
}

std::vector<std::pair<std::string, Picture>> pictures() {
    std::vector<std::pair<std::string, Picture>> out;
    // One buffer serves all the numbered names; push_back makes a string of it before the next
    // snprintf overwrites it.
    char name[32];
    out.push_back({"1_lo-on.pcx", screen(0, true)});
    out.push_back({"1_lo-cra.pcx", screen(1, true)});
    out.push_back({"1_lo-car.pcx", screen(2, true)});
    out.push_back({"1_lo-pow.pcx", screen(3, true)});
    out.push_back({"engineer.pcx", docked_screen()});
    static const char* const kinds[4] = {"SHIP", "ICS", "SHUTTLES", "ATVS"};
    static const char* const decks[4] = {"DECK 1", "DECK 2", "DECK 3", "SUB"};
    static const char* const ics[4] = {"IC 1", "IC 2", "IC 3", "IC 4"};
    static const char* const scs[4] = {"SC 1", "SC 2", "SC 3", "SC 4"};
    static const char* const atvs[4] = {"ATV 1", "ATV 2", "ATV 3", "ATV 4"};
    // Indexed by the same k as the outlines, so the order here must match kinds and the cases of
    // outline().
    static const char* const* const seconds[4] = {decks, ics, scs, atvs};
    out.push_back({"logcra0.pcx", strip(kinds, uint8_t(AMBER + 16))});
    for (int k = 0; k < 4; ++k) {
        std::snprintf(name, sizeof name, "locra%d1.pcx", k);
        out.push_back({name, strip(seconds[k], uint8_t(GREEN + 16))});
        std::snprintf(name, sizeof name, "locra%d.pcx", k);
        out.push_back({name, outline(k)});
    }
    out.push_back({"locra4.pcx", back_arrow()});
    for (int s = 0; s < 7; ++s) {
        // The first four sets are the ship's decks, kind 0 with sets 0 to 3; the rest are kinds 1
        // to 3 with set 0. So s = 2 starts with "p02p01.pcx" and s = 5 with "p20p01.pcx".
        const int kind = s < 4 ? 0 : s - 3, set = s < 4 ? s : 0;
        for (int n = 0; n < logistix_placement_counts[s]; ++n) {
            std::snprintf(name, sizeof name, "p%d%dp%02d.pcx", kind, set, n + 1);
            out.push_back({name, placement(kind, set, n)});
        }
    }
    static const char* const buttons[5] = {"REPLACE UNIT", "REPAIR WITH PARTS", "REFIT", "REPLACE",
                                           "REPAIR"};
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 2; ++j) {
            // The second digit is the state, 1 for lit.
            std::snprintf(name, sizeof name, "lxcbut%d%d.pcx", i, j);
            out.push_back({name, band(255, 18, buttons[i], j == 1, uint8_t(BLUE + 14))});
        }
    // Each fill is 18 pixels narrower and 6 lower than the frame before it: 46 x 8 for 64 x 14, 72
    // x 5 for 90 x 11.
    out.push_back({"slider01.pcx", gauge_frame(64, 14)});
    out.push_back({"slider02.pcx", gauge_fill(46, 8)});
    out.push_back({"slider05.pcx", gauge_frame(90, 11)});
    out.push_back({"slider06.pcx", gauge_fill(72, 5)});
    static const char* const categories[7] = {"MISCELLANEOUS", "NORMAL MINERALS", "REPAIR MINERALS",
                                              "SPARE PARTS",   "WEAPONS",         "ILLEGAL ITEMS",
                                              "SPECIAL CARGO"};
    // These names count from 1 but the labels from 0: "lxbut10.pcx" is the dark MISCELLANEOUS.
    for (int i = 1; i <= 7; ++i)
        for (int j = 0; j < 2; ++j) {
            std::snprintf(name, sizeof name, "lxbut%d%d.pcx", i, j);
            out.push_back({name, band(180, 24, categories[i - 1], j == 1, uint8_t(AMBER + 8))});
        }
    out.push_back({"lxrb0.pcx", band(40, 16, "", false, 0)});
    out.push_back({"lxrb1.pcx", band(40, 16, "ALL", true, uint8_t(BLUE + 14))});
    out.push_back({"lxrb2.pcx", band(80, 24, "EJECT", true, uint8_t(AMBER + 8))});
    out.push_back({"lxrb3.pcx", band(80, 24, "CANCEL", true, uint8_t(STEEL + 14))});
    return out;
}

void add_logistix(SampleData& data) {
    for (auto& [name, bytes] : logistix_library_entries()) data.add(1, name, std::move(bytes));
}

}  // namespace

std::vector<std::pair<std::string, std::vector<uint8_t>>> logistix_library_entries() {
    // Made once and shared by all the files.
    const std::vector<uint8_t> palette = interface_palette();
    std::vector<std::pair<std::string, std::vector<uint8_t>>> out;
    for (auto& [name, p] : pictures())
        out.push_back({name, pcx_build_8bit(p.width, p.height, p.pixels, palette)});
    return out;
}

// Draws the whole set anew on each call. Both pointers are written in either outcome, so neither
// may be null; an unknown name gives size 0 x 0.
std::vector<uint8_t> logistix_picture_pixels(const std::string& name, int* width, int* height) {
    for (auto& [n, p] : pictures())
        if (n == name) {
            *width = p.width;
            *height = p.height;
            return p.pixels;
        }
    *width = *height = 0;
    return {};
}

}  // namespace databuild

DATABUILD_CONTRIBUTOR(logistix_art, 50, databuild::add_logistix);
