/*
 * Draws a set of small paletted pictures in code and packs them, with one short tone, as entries
 * of library 1. An internal list of named canvases is the single source: tactlo_library_entries
 * encodes it as PCX files, and tactlo_picture_pixels hands out the same canvases unencoded, so the
 * two views agree. Nothing is kept between calls, so each call to either one draws the whole list
 * again. The contributor line at the end names add_tactlo, which moves the entries into the data
 * set.
 */
#include "tools/databuild/tactlo_writer.h"

#include <cstdio>

#include "tools/databuild/canvas.h"
#include "tools/databuild/interface_writer.h"
#include "tools/databuild/pcx_writer.h"
#include "tools/databuild/sample.h"
#include "tools/databuild/sound_writer.h"

namespace databuild {

namespace {

// The interface palette's blocks used here.
constexpr uint8_t WHITE = 15;
constexpr uint8_t STEEL = 32;  // 32..63
constexpr uint8_t BLUE = 64;
constexpr uint8_t GREEN = 96;
constexpr uint8_t TEXT = 127;
constexpr uint8_t AMBER = 128;
constexpr int BAR_HEIGHT = 36;

// A framed button: no colour 0 inside its outline, so every pixel of it is
// a hot spot.
void button(Canvas& c, int x0, int w, int h, const char* text, bool lit, uint8_t fill,
            int text_row) {
    // An unlit button ignores fill and takes a steel face, so callers may pass 0 for it. A lit one
    // needs a fill other than 0 to keep its whole face a hot spot.
    c.fill(x0, 0, x0 + w - 1, h - 1, lit ? fill : uint8_t(STEEL + 6));
    c.frame(x0, 0, x0 + w - 1, h - 1, lit ? WHITE : uint8_t(STEEL + 16));
    centred(c, text, x0 + w / 2, text_row, 1, lit ? WHITE : TEXT);
}

Canvas labelled(int w, int h, const char* text, bool lit, uint8_t fill) {
    Canvas c(w, h, 0);
    // (h - 7) / 2 centres a 7-row line of text: row 14 in a bar of 36 rows, row 8 in a button of
    // 24.
    button(c, 0, w, h, text, lit, fill, (h - 7) / 2);
    return c;
}

// The root picture: transporter, capital ship, interceptors, shuttles and
// ATVs, each a pictogram over a short label.
Canvas root_picture() {
    static const char* const labels[5] = {"TRANS", "SHIP", "ICS", "SCS", "ATVS"};
    Canvas c(280, BAR_HEIGHT, 0);
    for (int k = 0; k < 5; ++k) {
        const int x = 56 * k;
        // Five buttons of 56 columns fill the 280 exactly, with the label at row 26. The button
        // has to come first, since its fill would cover the pictogram, which keeps to rows 4 to
        // 21.
        button(c, x, 56, BAR_HEIGHT, labels[k], false, 0, BAR_HEIGHT - 10);
        const uint8_t ink = uint8_t(GREEN + 14);
        const int cx = x + 28;
        switch (k) {
            case 0:  // a beam between two pads
                c.fill(cx - 10, 4, cx + 10, 6, ink);
                c.fill(cx - 1, 7, cx + 1, 18, uint8_t(BLUE + 14));
                c.fill(cx - 10, 19, cx + 10, 21, ink);
                break;
            case 1:  // a long hull
                c.fill(cx - 18, 10, cx + 14, 16, ink);
                c.line(cx + 14, 10, cx + 20, 13, ink);
                c.line(cx + 14, 16, cx + 20, 13, ink);
                break;
            case 2:  // a dart
                c.line(cx - 10, 20, cx, 5, ink);
                c.line(cx + 10, 20, cx, 5, ink);
                c.line(cx - 10, 20, cx + 10, 20, ink);
                break;
            case 3:  // a box with wings
                c.fill(cx - 8, 8, cx + 8, 18, ink);
                c.fill(cx - 14, 12, cx + 14, 14, ink);
                break;
            default:  // wheels under a body
                c.fill(cx - 12, 8, cx + 12, 15, ink);
                c.fill(cx - 10, 17, cx - 6, 21, uint8_t(STEEL + 20));
                c.fill(cx + 6, 17, cx + 10, 21, uint8_t(STEEL + 20));
                break;
        }
    }
    return c;
}

// The weapon sheet: the 29 weapons in columns 0..2 of rows 0..8 and column
// 3 of rows 0 and 1, the three probes in column 3 of rows 4..6 and the empty
// box in column 3 of row 7.
Canvas weapon_sheet() {
    Canvas c(WEAPON_SHEET_WIDTH, WEAPON_SHEET_HEIGHT, uint8_t(STEEL + 1));
    // Both ends count, so x + 110 and y + 44 give 111 x 45. Column 3 runs from 353 to 463 and row
    // 8 from 382 to 426, which are the last column and row of the sheet; a change to the steps or
    // the sheet size has to keep this fit. A negative shape leaves the box empty.
    auto cell = [&](int col, int row, int shade, int shape) {
        const int x = 8 + 115 * col, y = 6 + 47 * row;
        c.fill(x, y, x + 110, y + 44, uint8_t(STEEL + 3));
        c.frame(x, y, x + 110, y + 44, uint8_t(STEEL + 18));
        if (shape < 0) return;
        const uint8_t ink = uint8_t(shade);
        const int cx = x + 55, cy = y + 16;
        c.fill(cx - 30, cy - 3, cx + 20, cy + 3, ink);
        // The shape number sets one to four blocks here and a nose of 4 to 8 columns below. Shapes
        // repeat after 20 but shades after 8, so no two of the 29 weapons look alike: 0 and 20
        // share a shape, in colours 104 and 108.
        for (int k = 0; k <= shape % 4; ++k)
            c.fill(cx - 26 + 12 * k, cy - 8, cx - 22 + 12 * k, cy - 4, ink);
        c.line(cx + 20, cy - 3, cx + 20 + 4 + shape % 5, cy, ink);
        c.line(cx + 20, cy + 3, cx + 20 + 4 + shape % 5, cy, ink);
    };
    for (int w = 0; w < 29; ++w) {
        // The first 27 go three to a row, so w = 26 lands in column 2 of row 8; 27 and 28 go on in
        // column 3, rows 0 and 1.
        const int col = w < 27 ? w % 3 : 3, row = w < 27 ? w / 3 : w - 27;
        cell(col, row, (w % 2 ? AMBER : GREEN) + 8 + w % 8, w);
    }
    // Shapes 1, 5 and 9 all give two blocks, so the probes differ by nose length (5, 4 and 8
    // columns) and by shade.
    for (int p = 0; p < 3; ++p) cell(3, 4 + p, BLUE + 10 + 2 * p, 4 * p + 1);
    cell(3, 7, 0, -1);
    return c;
}

// The flight-status selector: IC-1 to ATV-4 every 23 rows.
Canvas craft_selector(bool lit) {
    Canvas c(160, 276, 0);
    static const char* const kinds[3] = {"IC", "SC", "ATV"};
    char text[16];
    for (int a = 0; a < 12; ++a) {
        // a / 4 picks the kind and a % 4 + 1 the number: a = 5 gives SC-2, at row 115. Twelve rows
        // of 23 fill the height of 276.
        std::snprintf(text, sizeof text, "%s-%d", kinds[a / 4], a % 4 + 1);
        const int y = 23 * a;
        c.fill(0, y, 159, y + 22, lit ? uint8_t(BLUE + 12) : uint8_t(STEEL + 6));
        c.frame(0, y, 159, y + 22, lit ? WHITE : uint8_t(STEEL + 16));
        centred(c, text, 80, y + 8, 1, lit ? WHITE : TEXT);
    }
    return c;
}

// Eight pilots' portraits in 72 x 84 cells, each face in the cell's 70 x 74
// pixels from (1, 1).
Canvas pilot_portraits() {
    Canvas c(288, 168, uint8_t(STEEL + 1));
    for (int k = 0; k < 8; ++k) {
        const int x = 72 * (k % 4) + 1, y = 84 * (k / 4) + 1;
        c.fill(x, y, x + 69, y + 73, uint8_t(STEEL + 4 + k));
        const uint8_t skin = uint8_t(AMBER + 6 + k % 3), hair = uint8_t(STEEL + 20 + 2 * k);
        c.fill(x + 20, y + 14, x + 49, y + 52, skin);  // face
        // Drawn over the face, so its lower edge makes the brow: 16, 18 or 20 rows down by k % 3.
        // It has to end above the eyes, which start 28 rows down.
        c.fill(x + 18, y + 8, x + 51, y + 16 + k % 3 * 2, hair);
        c.fill(x + 27, y + 28, x + 30, y + 31, WHITE);  // eyes
        c.fill(x + 39, y + 28, x + 42, y + 31, WHITE);
        c.line(x + 29, y + 43, x + 40, y + 43 + (k % 2), uint8_t(AMBER + 2));
        c.fill(x + 10, y + 58, x + 59, y + 73, uint8_t(GREEN + 6 + k));  // flight suit
    }
    return c;
}

// The order here becomes the order of the library entries. Where a name ends in s, 0 is the unlit
// picture and 1 the lit one, with the same size and layout.
std::vector<std::pair<std::string, Canvas>> pictures() {
    std::vector<std::pair<std::string, Canvas>> out;
    auto add = [&](const std::string& name, const Canvas& c) { out.push_back({name, c}); };
    static const char* const pages[6] = {"WEAPONS", "PROBES", "MINES", "CREW", "CARGO", "DRONE"};
    char name[24], text[16];
    for (int k = 0; k < 6; ++k) {
        std::snprintf(name, sizeof name, "tlob%d.pcx", k);
        add(name, labelled(80, BAR_HEIGHT, pages[k], true, uint8_t(AMBER + 8)));
    }
    add("tlob6.pcx", root_picture());
    for (int d = 0; d < 5; ++d)
        for (int s = 0; s < 2; ++s) {
            // d = 0 is the choice of none. d = 3 with s = 1 gives tlobu31.pcx, a lit ATV 3, and
            // tlobd31.pcx, a lit DRONE 3.
            std::snprintf(name, sizeof name, "tlobu%d%d.pcx", d, s);
            if (d == 0)
                std::snprintf(text, sizeof text, "NO ATV");
            else
                std::snprintf(text, sizeof text, "ATV %d", d);
            add(name, labelled(80, BAR_HEIGHT, text, s == 1, uint8_t(BLUE + 12)));
            std::snprintf(name, sizeof name, "tlobd%d%d.pcx", d, s);
            if (d == 0)
                std::snprintf(text, sizeof text, "NO DRONE");
            else
                std::snprintf(text, sizeof text, "DRONE %d", d);
            add(name, labelled(80, BAR_HEIGHT, text, s == 1, uint8_t(BLUE + 12)));
        }
    for (int s = 0; s < 2; ++s) {
        std::snprintf(name, sizeof name, "uldall%d.pcx", s);
        add(name, labelled(120, 24, "UNLOAD ALL", s == 1, uint8_t(GREEN + 10)));
        std::snprintf(name, sizeof name, "jetall%d.pcx", s);
        add(name, labelled(120, 24, "JETTISON ALL", s == 1, uint8_t(AMBER + 10)));
    }
    add("weapon1h.pcx", weapon_sheet());
    add("lamenu0.pcx", craft_selector(false));
    add("lamenu1.pcx", craft_selector(true));
    add("bwpilots.pcx", pilot_portraits());
    return out;
}

void add_tactlo(SampleData& data) {
    // The returned list lives until the loop ends, and the non-const reference lets each file be
    // moved out of it.
    for (auto& [name, bytes] : tactlo_library_entries()) data.add(1, name, std::move(bytes));
}

}  // namespace

std::vector<std::pair<std::string, std::vector<uint8_t>>> tactlo_library_entries() {
    const std::vector<uint8_t> palette = interface_palette();
    std::vector<std::pair<std::string, std::vector<uint8_t>>> out;
    for (auto& [name, c] : pictures())
        out.push_back({name, pcx_build_8bit(c.width, c.height, c.pixels, palette)});
    out.push_back({"selpest.wav", wav_tone(1400, 1900, 0.05, 60)});
    return out;
}

// Both width and height are written whether or not the name is found, so neither may be null. The
// sound is not among the pictures: its name gives empty pixels and size 0 x 0.
std::vector<uint8_t> tactlo_picture_pixels(const std::string& name, int* width, int* height) {
    for (auto& [n, c] : pictures())
        if (n == name) {
            *width = c.width;
            *height = c.height;
            return c.pixels;
        }
    *width = *height = 0;
    return {};
}

}  // namespace databuild

DATABUILD_CONTRIBUTOR(tactlo_art, 51, databuild::add_tactlo);
