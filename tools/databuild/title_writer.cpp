/*
 * Paints one full-screen picture in layers on a single canvas: sky, planet, title and menu bands.
 * title_pixels returns the raw colour indexes and title_picture wraps the same pixels as a PCX
 * with the default palette, which add_title puts into library 1. No input and no clock takes part,
 * so every run paints the same picture.
 */
#include "tools/databuild/title_writer.h"

#include <cstring>

#include "tools/databuild/canvas.h"
#include "tools/databuild/palette_writer.h"
#include "tools/databuild/pcx_writer.h"
#include "tools/databuild/sample.h"

namespace databuild {

namespace {

// DEFAULT.PAL's blocks used here.
constexpr uint8_t YELLOW = 14;
constexpr uint8_t WHITE = 15;
constexpr uint8_t LIGHT_GREY = 7;
constexpr uint8_t STEEL = 16;   // 16..63, dark to bright
constexpr uint8_t GREY = 64;    // 64..95
constexpr uint8_t GREEN = 112;  // blocks of 16, dark to bright
constexpr uint8_t BLUE = 128;
constexpr uint8_t GOLD = 144;

constexpr int BAND_LEFT = 436;
constexpr int BAND_RIGHT = 632;
constexpr int BAND_TOP = 262;
constexpr int BAND_HEIGHT = 27;

void draw_sky(Canvas& c) {
    // A deep blue night falling to black, with a fixed scatter of stars.
    for (int y = 0; y < TITLE_HEIGHT; ++y)
        c.fill(0, y, TITLE_WIDTH - 1, y, uint8_t(BLUE + 3 - (y * 4) / TITLE_HEIGHT));
    // A fixed seed keeps the stars in the same places. The unsigned product wraps at 32 bits, as
    // this kind of generator needs, and the shift drops the low bits, which repeat after short
    // periods.
    uint32_t seed = 1996;
    for (int i = 0; i < 400; ++i) {
        seed = seed * 1103515245u + 12345u;
        const int x = int((seed >> 8) % TITLE_WIDTH);
        seed = seed * 1103515245u + 12345u;
        const int y = int((seed >> 8) % TITLE_HEIGHT);
        // Stars 0, 9, 18 and so on are white; the rest take a grey from 72 to 95, from other bits
        // of the draw that gave y.
        const uint8_t colour = (i % 9 == 0) ? WHITE : uint8_t(GREY + 8 + (seed >> 4) % 24);
        c.set(x, y, colour);
    }
}

void draw_planet(Canvas& c) {
    // Lit from the upper right.
    const int cx = 190, cy = 360, r = 150;
    for (int y = cy - r; y <= cy + r; ++y)
        for (int x = cx - r; x <= cx + r; ++x) {
            const int dx = x - cx, dy = y - cy;
            if (dx * dx + dy * dy > r * r) continue;
            // dx - dy grows towards the upper right. The centre gets 8; at dx = 106, dy = -106 the
            // sum is 11 + 8 = 19, so the clamp is needed to stay in a block of 16 colours. Without
            // it bright land would run on into the blues.
            const int light = (dx - dy) * 8 / r + 8;  // 0 .. 16 across the disc
            const int level = light < 0 ? 0 : light > 15 ? 15 : light;
            const bool land = ((x / 23 + y / 17) % 5) == 0;
            c.set(x, y, uint8_t((land ? GREEN : BLUE) + level));
        }
}

void draw_bands(Canvas& c) {
    static const char* const labels[8][2] = {
        {"C", "CONTINUE"},   {"N", "NEW GAME"},  {"S", "SAVE GAME"}, {"R", "RESTORE GAME"},
        {"X", "XC MISSION"}, {"G", "CONFIGURE"}, {"D", "DATABASE"},  {"Q", "QUIT"},
    };
    for (int band = 0; band < 8; ++band) {
        // Each band draws its own top line and sides and leaves its lower edge to the next one.
        // The eighth starts at row 451, so the line after the loop, at row 478, closes it.
        const int top = BAND_TOP + band * BAND_HEIGHT;
        c.fill(BAND_LEFT, top + 1, BAND_RIGHT, top + BAND_HEIGHT - 1, uint8_t(STEEL + 4));
        c.fill(BAND_LEFT, top, BAND_RIGHT, top, uint8_t(STEEL + 30));
        c.fill(BAND_LEFT, top + 1, BAND_LEFT, top + BAND_HEIGHT - 1, uint8_t(STEEL + 30));
        c.fill(BAND_RIGHT, top + 1, BAND_RIGHT, top + BAND_HEIGHT - 1, uint8_t(STEEL + 30));
        const int text_y = top + 7;
        c.text(labels[band][0], BAND_LEFT + 10, text_y, 2, YELLOW);
        c.text(labels[band][1], BAND_LEFT + 40, text_y, 2, WHITE);
    }
    const int bottom = BAND_TOP + 8 * BAND_HEIGHT;
    c.fill(BAND_LEFT, bottom, BAND_RIGHT, bottom, uint8_t(STEEL + 30));
}

void draw_title(Canvas& c) {
    const char* name = "ORBITANE";
    const int x = (TITLE_WIDTH - text_extent(name, 8)) / 2;
    // The shadow goes first, 4 pixels right and down, so that the gold letters cover it.
    c.text(name, x + 4, 44, 8, 0, GREY);  // a shadow
    c.text(name, x, 40, 8, 0, GOLD);
    const char* line = "COMMAND OF THE STARBASTION";
    c.text(line, (TITLE_WIDTH - text_extent(line, 2)) / 2, 112, 2, LIGHT_GREY);
}

void add_title(SampleData& data) {
    data.add(1, "f_end.pcx", title_picture());
}

}  // namespace

std::vector<uint8_t> title_pixels() {
    Canvas c(TITLE_WIDTH, TITLE_HEIGHT);
    // The sky fills every row and would wipe out anything drawn before it; the planet then hides
    // the stars behind it.
    draw_sky(c);
    draw_planet(c);
    draw_title(c);
    draw_bands(c);
    return c.pixels;
}

std::vector<uint8_t> title_picture() {
    return pcx_build_8bit(TITLE_WIDTH, TITLE_HEIGHT, title_pixels(), default_palette());
}

}  // namespace databuild

DATABUILD_CONTRIBUTOR(title_picture, 50, databuild::add_title);
