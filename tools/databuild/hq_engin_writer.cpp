/*
 * Draws the engineering screen, its sheet of button images and four craft schematics, and packs
 * each as a 16-colour PCX for library 1. All are drawn on a Canvas in colour indexes and share the
 * palette of palette16. placed_images is the one list of where each button image lies:
 * button_picture draws from it and hq_button_images returns the same positions and labels, so the
 * two agree as long as both use it.
 */
#include "tools/databuild/hq_engin_writer.h"

#include <cstdio>
#include <cstring>

#include "tools/databuild/canvas.h"
#include "tools/databuild/pcx_writer.h"
#include "tools/databuild/sample.h"

namespace databuild {

// Both corners belong to the strip, which makes it 171 x 17. The extern declaration in the header
// is what lets other sources link to it, since a const at namespace level is otherwise local to
// its own source.
const int hq_title_strip[4] = {302, 151, 472, 167};

namespace {

// The layout in placed_images steps by 70 across and 32 down, which leaves 5 pixels between
// neighbouring images.
constexpr int IMAGE_W = 65, IMAGE_H = 27;

// The screen's colours: 2 the areas, 12 captions, 15 highlight; 5, 10, 11,
// 12 and 14 are the component colours (suspended, destroyed, damaged, sound,
// under repair).
enum : uint8_t {
    // The values index the table in palette16, so the names and the table's rows must keep the
    // same order.
    BLACK = 0,
    NAVY = 1,
    SLATE = 2,
    STEEL = 3,
    MAROON = 4,
    VIOLET = 5,
    OLIVE = 6,
    GREY = 7,
    DARK_GREY = 8,
    BLUE = 9,
    RED = 10,
    AMBER = 11,
    GREEN = 12,
    TEAL = 13,
    CYAN = 14,
    WHITE = 15,
};

// Returns 48 bytes, red, green and blue for each index, with components from 0 to 63.
std::vector<uint8_t> palette16() {
    static const uint8_t rgb[16][3] = {
        {0, 0, 0},    {0, 0, 24},   {6, 10, 16},  {16, 22, 30}, {28, 6, 6}, {40, 12, 52},
        {28, 28, 8},  {42, 42, 42}, {21, 21, 21}, {12, 20, 50}, {63, 8, 8}, {63, 44, 0},
        {10, 60, 16}, {8, 36, 36},  {10, 56, 63}, {63, 63, 63},
    };
    std::vector<uint8_t> p;
    for (const auto& c : rgb) p.insert(p.end(), c, c + 3);
    return p;
}

// Lines of a label split at '/', centred in the box.
void label(Canvas& c, const char* text, int x, int y, int w, int h, uint8_t colour) {
    char lines[2][24] = {};
    const char* slash = std::strchr(text, '/');
    if (slash) {
        std::snprintf(lines[0], sizeof lines[0], "%.*s", int(slash - text), text);
        std::snprintf(lines[1], sizeof lines[1], "%s", slash + 1);
    } else {
        std::snprintf(lines[0], sizeof lines[0], "%s", text);
    }
    // A line is 7 pixels high with 3 between two lines. In a box 27 high one line starts 10 below
    // the top edge, and two lines, 17 together, start 5 below it. Only the first '/' splits; a
    // line is cut to 23 characters.
    const int n = slash ? 2 : 1;
    const int top = y + (h - (n * 7 + (n - 1) * 3)) / 2;
    for (int i = 0; i < n; ++i)
        c.text(lines[i], x + (w - text_extent(lines[i], 1)) / 2, top + i * 10, 1, colour);
}

enum Look { NORMAL, PRESSED, DISABLED, ABSENT };

void button_image(Canvas& c, const HqImage& image, Look look) {
    // Both tables are indexed by Look, so their entries follow the order of that enum.
    static const uint8_t fill[4] = {NAVY, BLUE, DARK_GREY, MAROON};
    static const uint8_t ink[4] = {GREEN, WHITE, GREY, RED};
    c.fill(image.x, image.y, image.x + IMAGE_W - 1, image.y + IMAGE_H - 1, fill[look]);
    c.frame(image.x, image.y, image.x + IMAGE_W - 1, image.y + IMAGE_H - 1,
            look == PRESSED ? GREY : WHITE);
    label(c, image.label, image.x, image.y, IMAGE_W, IMAGE_H, ink[look]);
}

struct Placed {
    HqImage image;
    Look look;
};

std::vector<Placed> placed_images() {
    std::vector<Placed> out;
    out.push_back({{"EXIT", 228, 22}, NORMAL});
    out.push_back({{"EXIT", 228, 54}, PRESSED});
    out.push_back({{"----", 298, 118}, DISABLED});
    static const char* const groups[4] = {"STAR/BASTION", "INTER/CEPTORS", "SHUTTLES", "ATVS"};
    static const char* const decks[4] = {"DECK 1", "DECK 2", "DECK 3", "SUB DECK"};
    // HqImage keeps only a pointer to its label, so these names have to outlive the call; a local
    // array would leave the returned entries dangling. Each call writes the same texts again.
    static char names[4][3][8];
    for (int k = 0; k < 4; ++k) {
        // Columns start at 18, 88, 158 and 228, and the ATV columns (ax) go on at the same step
        // from 298 to 508. The last one ends at 572, inside the sheet's width of 574.
        const int x = 18 + 70 * k;
        out.push_back({{groups[k], x, 86}, NORMAL});
        out.push_back({{groups[k], x, 118}, PRESSED});
        out.push_back({{decks[k], x, 150}, NORMAL});
        out.push_back({{decks[k], x, 182}, PRESSED});
        std::snprintf(names[k][0], sizeof names[k][0], "IC %d", k + 1);
        std::snprintf(names[k][1], sizeof names[k][1], "SC %d", k + 1);
        std::snprintf(names[k][2], sizeof names[k][2], "ATV %d", k + 1);
        out.push_back({{names[k][0], x, 246}, NORMAL});
        out.push_back({{names[k][0], x, 278}, PRESSED});
        out.push_back({{names[k][0], x, 310}, ABSENT});
        out.push_back({{names[k][1], x, 342}, NORMAL});
        out.push_back({{names[k][1], x, 374}, PRESSED});
        const int ax = 298 + 70 * k;
        out.push_back({{names[k][2], ax, 22}, NORMAL});
        out.push_back({{names[k][2], ax, 54}, PRESSED});
        out.push_back({{names[k][2], ax, 86}, ABSENT});
    }
    return out;
}

std::vector<uint8_t> button_picture() {
    Canvas c(574, 402, BLACK);
    for (const Placed& p : placed_images()) button_image(c, p.image, p.look);
    const int* t = hq_title_strip;
    c.fill(t[0], t[1], t[2], t[3], SLATE);
    c.frame(t[0], t[1], t[2], t[3], GREY);
    c.text("ENGINEERING", t[0] + (t[2] - t[0] + 1 - text_extent("ENGINEERING", 2)) / 2, t[1] + 2, 2,
           GREEN);
    return pcx_build_16colour(c.width, c.height, c.pixels, palette16());
}

// A framed area: its outline one pixel outside, its inside colour 2.
void area(Canvas& c, int x1, int y1, int x2, int y2) {
    c.fill(x1, y1, x2, y2, SLATE);
    c.frame(x1 - 1, y1 - 1, x2 + 1, y2 + 1, STEEL);
}

std::vector<uint8_t> screen_picture() {
    Canvas c(640, 480, BLACK);
    c.fill(0, 0, 639, 479, NAVY);
    area(c, 7, 8, 328, 236);         // picture
    area(c, 350, 30, 631, 375);      // list
    area(c, 7, 316, 328, 473);       // information panel
    // Has to come after the list: the two overlap, and this area's frame at row 371 and its inside
    // from row 372 replace the list's lowest rows.
    area(c, 350, 372, 631, 386);     // messages
    area(c, 350, 392, 631, 405);     // finances
    // 171 x 17, the size of hq_title_strip.
    c.fill(464, 6, 634, 22, BLACK);  // room for the title strip
    c.text("SYSTEMS", 360, 12, 2, GREY);
    return pcx_build_16colour(c.width, c.height, c.pixels, palette16());
}

// A schematic: hull outline, decks, a label; on colour 2.
std::vector<uint8_t> schematic(int w, int h, const char* name, int sections) {
    Canvas c(w, h, SLATE);
    const int left = 10, right = w - 11, top = 14, bottom = h - 12;
    c.frame(left, top, right, bottom, GREY);
    c.line(left, top, left - 8 + w / 8, (top + bottom) / 2, STEEL);
    c.line(right, top, right + 6 - w / 8, (top + bottom) / 2, STEEL);
    for (int s = 1; s < sections; ++s) {
        // Dividers stand between sections, so there is one fewer than sections. On the 221-high
        // Starbastion picture with 4 sections, top is 14 and bottom 209, which puts them at rows
        // 62, 111 and 160.
        const int y = top + (bottom - top) * s / sections;
        c.fill(left + 2, y, right - 2, y, DARK_GREY);
    }
    for (int x = left + 20; x < right; x += 40) c.fill(x, top + 2, x, bottom - 2, DARK_GREY);
    c.text(name, (w - text_extent(name, 1)) / 2, 3, 1, WHITE);
    return pcx_build_16colour(c.width, c.height, c.pixels, palette16());
}

void add_hq_engin(SampleData& data) {
    for (auto& [name, bytes] : hq_engin_library_entries()) data.add(1, name, std::move(bytes));
}

}  // namespace

std::vector<HqImage> hq_button_images() {
    std::vector<HqImage> out;
    for (const Placed& p : placed_images()) out.push_back(p.image);
    return out;
}

std::vector<std::pair<std::string, std::vector<uint8_t>>> hq_engin_library_entries() {
    return {
        {"LOGISTIX.PCX", screen_picture()},
        {"LOGBTN.PCX", button_picture()},
        {"BASTDECK.PCX", schematic(272, 221, "STAR BASTION", 4)},
        {"SHDECK.PCX", schematic(272, 221, "SHUTTLE", 2)},
        {"ATVDECK.PCX", schematic(272, 221, "ATV", 2)},
        {"INTDECK.PCX", schematic(241, 222, "INTERCEPTOR", 2)},
    };
}

}  // namespace databuild

DATABUILD_CONTRIBUTOR(hq_engin_art, 51, databuild::add_hq_engin);
