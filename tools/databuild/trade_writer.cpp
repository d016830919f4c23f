/*
 * Draws the two trade pages and their buttons as paletted canvases and encodes them as PCX entries
 * of library 1. The pages start as colour 0 and gain opaque tabs and wells, while the buttons are
 * opaque throughout. trade_page_pixels gives a page unencoded, and trade_library_entries encodes
 * that same result with the interface palette. add_trade, named in the contributor line at the
 * end, moves the entries into the data set.
 */
#include "tools/databuild/trade_writer.h"

#include <cstdio>

#include "tools/databuild/canvas.h"
#include "tools/databuild/interface_writer.h"
#include "tools/databuild/pcx_writer.h"
#include "tools/databuild/sample.h"

namespace databuild {

namespace {

// Colours of the interface palette.
constexpr uint8_t WHITE = 15;
constexpr uint8_t STEEL = 32;  // 32..63 dark to bright
constexpr uint8_t BLUE = 64;
constexpr uint8_t TEXT = 127;
constexpr uint8_t AMBER = 128;

void tab(Canvas& c, int x0, int x1, const char* label, bool lit) {
    c.fill(x0, 436, x1, 465, uint8_t(lit ? AMBER + 20 : STEEL + 8));
    c.frame(x0, 436, x1, 465, uint8_t(lit ? AMBER + 30 : STEEL + 20));
    // Half of x0 + x1 is the middle of the tab, and taking off the text's width before halving
    // centres the label on it.
    c.text(label, (x0 + x1 - text_extent(label, 1)) / 2, 447, 1, lit ? WHITE : TEXT);
}

// A framed well for texts: a dark fill the panels are restored from.
void well(Canvas& c, int x0, int y0, int x1, int y1) {
    c.fill(x0, y0, x1, y1, uint8_t(BLUE + 2));
    c.frame(x0, y0, x1, y1, uint8_t(STEEL + 22));
    // The outer frame lies 2 pixels outside the given box with a gap of one between, so neighbours
    // need that margin. The list well ends at 346 and the bays start at 350: their outer frames
    // meet in row 348.
    c.frame(x0 - 2, y0 - 2, x1 + 2, y1 + 2, uint8_t(STEEL + 12));
}

std::vector<uint8_t> button_pixels(const char* label, int width, int height, bool lit) {
    Canvas c(width, height, uint8_t(lit ? AMBER + 18 : STEEL + 6));
    c.frame(0, 0, width - 1, height - 1, uint8_t(lit ? AMBER + 30 : STEEL + 16));
    c.text(label, (width - text_extent(label, 1)) / 2, (height - 7) / 2, 1,
           lit ? WHITE : uint8_t(STEEL + 24));
    return c.pixels;
}

void add_trade(SampleData& data) {
    for (auto& [name, bytes] : trade_library_entries()) data.add(1, name, std::move(bytes));
}

}  // namespace

std::vector<uint8_t> trade_page_pixels(bool system) {
    Canvas c(640, 480, 0);
    tab(c, 15, 109, "GOODS", !system);
    // The tabs share column 109. This one is drawn second, so its left edge is the one that shows
    // there, lit or not.
    tab(c, 109, 202, "SYSTEM", system);
    if (system) {
        well(c, 24, 84, 316, 356);
        well(c, 334, 84, 616, 228);
        // The headings start at row 72, clear of the wells' outer frames at row 82.
        c.text("PLANET", 30, 72, 1, TEXT);
        c.text("STAR SYSTEM", 340, 72, 1, TEXT);
    } else {
        well(c, 52, 38, 584, 346);    // the list, its header and the category button
        well(c, 28, 350, 330, 400);   // the bays
        well(c, 338, 350, 630, 449);  // the description
        well(c, 45, 410, 299, 423);   // FINANCES
        c.fill(26, 100, 48, 140, uint8_t(STEEL + 4));  // behind the arrows
    }
    return c.pixels;
}

std::vector<std::pair<std::string, std::vector<uint8_t>>> trade_library_entries() {
    std::vector<std::pair<std::string, std::vector<uint8_t>>> out;
    const std::vector<uint8_t> palette = interface_palette();
    out.push_back({"trad02.pcx", pcx_build_8bit(640, 480, trade_page_pixels(false), palette)});
    out.push_back({"trad01.pcx", pcx_build_8bit(640, 480, trade_page_pixels(true), palette)});
    char name[16];
    // Personnel, beside the Logistix's cargo categories lxbut10..71.
    for (int j = 0; j <= 1; ++j) {
        // The last digit is the state: lxbut80.pcx is unlit and lxbut81.pcx lit.
        std::snprintf(name, sizeof name, "lxbut8%d.pcx", j);
        out.push_back({name, pcx_build_8bit(CATEGORY_WIDTH, CATEGORY_HEIGHT,
                                            button_pixels("PERSONNEL", CATEGORY_WIDTH,
                                                          CATEGORY_HEIGHT, j == 1),
                                            palette)});
    }
    // The index of a label goes into the file name, so the order here matters: tcbut10.pcx is an
    // unlit SELL and tcbut21.pcx a lit HIRE.
    static const char* const ROW_LABELS[3] = {"BUY", "SELL", "HIRE"};
    for (int b = 0; b < 3; ++b)
        for (int lit = 0; lit <= 1; ++lit) {
            std::snprintf(name, sizeof name, "tcbut%d%d.pcx", b, lit);
            out.push_back({name, pcx_build_8bit(TRADE_BUTTON_WIDTH, TRADE_BUTTON_HEIGHT,
                                                button_pixels(ROW_LABELS[b], TRADE_BUTTON_WIDTH,
                                                              TRADE_BUTTON_HEIGHT, lit == 1),
                                                palette)});
        }
    return out;
}

}  // namespace databuild

DATABUILD_CONTRIBUTOR(trade_art, 51, databuild::add_trade);
