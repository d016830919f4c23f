/*
 * Draws the game's interface art in code and supplies it as sample data: backgrounds, icon strips,
 * arrows, logo videos and a few short sounds. Pictures are painted on a Canvas as palette indexes,
 * so they mean something only together with interface_palette(), which goes into each PCX and into
 * the first frame of each video. interface_library_entries() gathers the named pictures and
 * sounds, and add_interface() passes them on and writes the two videos as separate files. The
 * contributor line at the end hooks add_interface() into the build.
 */
#include "tools/databuild/interface_writer.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "tools/databuild/canvas.h"
#include "tools/databuild/pcx_writer.h"
#include "tools/databuild/sample.h"
#include "tools/databuild/smk_writer.h"
#include "tools/databuild/sound_writer.h"

namespace databuild {

namespace {

using namespace interface_colours;

// Fills count entries from dark to the full colour r, g, b, with components in 0..63. The + 4
// keeps the first entry above black: with count 32, k runs from 4 * 63 / 35 = 7 to 35 * 63 / 35 =
// 63, so the last entry is exactly the given colour.
void ramp(std::vector<uint8_t>& p, int first, int count, int r, int g, int b) {
    for (int i = 0; i < count; ++i) {
        const int k = (i + 4) * 63 / (count + 3);
        p[size_t(first + i) * 3] = uint8_t(r * k / 63);
        p[size_t(first + i) * 3 + 1] = uint8_t(g * k / 63);
        p[size_t(first + i) * 3 + 2] = uint8_t(b * k / 63);
    }
}

void entry(std::vector<uint8_t>& p, int n, int r, int g, int b) {
    p[size_t(n) * 3] = uint8_t(r);
    p[size_t(n) * 3 + 1] = uint8_t(g);
    p[size_t(n) * 3 + 2] = uint8_t(b);
}

// Theme of each place: the console's main ramp and its lettering.
struct Theme {
    // Palette index where the ramp starts. Drawing code adds up to 30 to it, so a theme's ramp
    // needs at least 31 entries, which is just what GREEN has.
    uint8_t ramp;
    const char* name;
};
// Indexed by place number, in the same order as the motif cases in location_background_pixels().
const Theme THEMES[5] = {{BLUE, "DEEP SPACE"},
                         {GREEN, "RUZORI HEADQUARTERS"},
                         {AMBER, "STARSTATION"},
                         {RUST, "STARBASE"},
                         {VIOLET, "SETTINGS AND PROFILES"}};

// One row per strip. Shorter rows are padded with null pointers, which must not reach the text
// drawing.
const char* const SCREEN_LABELS[][7] = {
    {"FLIGHT", "LOGISTIX", "TACTICAL", "NAVITRON", "ROSTER", "MISSION", "COMMLINK"},
    {"FLIGHT", "LOGISTIX", "TRADE", "MISSION", "COMMLINK"},
    {"FLIGHT", "LOGISTIX", "MISSION", "COMMLINK"},
    {"FLIGHT"},
};
// How many labels each row of SCREEN_LABELS really has; change both together, as this count also
// sets the strip's height.
const int ROW_ICONS[4] = {7, 5, 4, 1};

// Paints a solid triangle on colour 0. Row i is 2 * i + 1 pixels wide, so it grows from the tip at
// (8, 3) to the base at y = 10. Directions 0 to 3 are up, down, left and right: mirroring y turns
// it over, and swapping x and y lays it on its side.
std::vector<uint8_t> arrow_pixels(int direction, int state) {
    Canvas c(16, 16, 0);
    const uint8_t body = state ? uint8_t(AMBER + 28) : uint8_t(STEEL + 20);
    for (int i = 0; i < 8; ++i)
        for (int j = -i; j <= i; ++j) {
            // Pointing up, turned for the other directions.
            const int x = 8 + j, y = 3 + i;
            switch (direction) {
                case 0:
                    c.set(x, y, body);
                    break;
                case 1:
                    c.set(x, 15 - y, body);
                    break;
                case 2:
                    c.set(y, x, body);
                    break;
                default:
                    c.set(15 - y, x, body);
                    break;
            }
        }
    // Drawn last, so the border wins where the triangle's base touches column 15.
    c.frame(0, 0, 15, 15, state ? WHITE : uint8_t(STEEL + 10));
    return c.pixels;
}

// The entry list is a temporary owned by the loop, so its byte vectors can be moved out instead of
// copied.
void add_interface(SampleData& data) {
    for (auto& [name, bytes] : interface_library_entries()) data.add(1, name, std::move(bytes));
    data.write_file("anim\\gclogo.smk", logo_video_file(false));
    data.write_file("anim\\clogo.smk", logo_video_file(true));
}

}  // namespace

// 256 entries of three bytes, each component 0..63 as in a VGA palette. Entries not set below stay
// black.
std::vector<uint8_t> interface_palette() {
    std::vector<uint8_t> p(768, 0);
    static const uint8_t SIXTEEN[16][3] = {{0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},
                                           {42, 0, 0},   {42, 0, 42},  {42, 21, 0},  {42, 42, 42},
                                           {28, 28, 28}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
                                           {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63}};
    for (int i = 0; i < 16; ++i) entry(p, i, SIXTEEN[i][0], SIXTEEN[i][1], SIXTEEN[i][2]);
    entry(p, GREY, 32, 32, 32);
    ramp(p, 17, 15, 40, 40, 44);
    ramp(p, STEEL, 32, 44, 50, 58);
    ramp(p, BLUE, 32, 10, 24, 63);
    ramp(p, GREEN, 31, 12, 63, 24);
    entry(p, TEXT, 56, 60, 63);
    ramp(p, AMBER, 32, 63, 44, 8);
    ramp(p, VIOLET, 32, 44, 20, 63);
    ramp(p, RUST, 32, 63, 24, 12);
    ramp(p, 224, 22, 63, 63, 63);
    // The cycling colours at their cycles' first entries.
    entry(p, 246, 63, 0, 0);
    entry(p, 250, 40, 40, 63);
    entry(p, 251, 63, 0, 0);
    entry(p, 252, 0, 54, 0);
    entry(p, 253, 63, 63, 0);
    entry(p, 254, 55, 55, 55);
    entry(p, 255, 63, 63, 63);
    return p;
}

// A number outside 0..4 borrows the colours and name of place 0, but still falls to the default
// motif in the switch.
std::vector<uint8_t> location_background_pixels(int n) {
    const Theme& t = THEMES[n < 0 || n > 4 ? 0 : n];
    Canvas c(INTERFACE_WIDTH, INTERFACE_HEIGHT, uint8_t(t.ramp + 2));
    // The console: an outer frame, a screen well, a control strip below.
    c.frame(0, 0, 639, 479, uint8_t(t.ramp + 20));
    c.frame(3, 3, 636, 476, uint8_t(t.ramp + 12));
    c.fill(16, 56, 623, 420, uint8_t(t.ramp + 4));
    c.frame(16, 56, 623, 420, uint8_t(t.ramp + 24));
    c.fill(16, 430, 623, 470, uint8_t(t.ramp + 6));
    c.frame(16, 430, 623, 470, uint8_t(t.ramp + 18));
    // Six buttons, 44 pixels apart, each three shades brighter than the one before: offsets 10 to
    // 25 in the ramp.
    for (int k = 0; k < 6; ++k)
        c.fill(30 + k * 44, 440, 60 + k * 44, 460, uint8_t(t.ramp + 10 + 3 * k));
    c.text(t.name, 24, 18, 2, uint8_t(t.ramp + 30));
    // Per place a different motif in the screen well.
    switch (n) {
        case 0:  // stars through the window
            // Multiplying and wrapping scatters the stars the same way on each build, inside the
            // well. Star 7 lands at x = 24 + 679 % 590 = 113, y = 64 + 371 % 350 = 85.
            for (int i = 0; i < 160; ++i) c.set(24 + (i * 97) % 590, 64 + (i * 53) % 350, WHITE);
            break;
        case 1:  // the headquarters' grid
            for (int x = 16; x < 624; x += 38) c.fill(x, 56, x, 420, uint8_t(t.ramp + 8));
            for (int y = 56; y < 420; y += 38) c.fill(16, y, 623, y, uint8_t(t.ramp + 8));
            break;
        case 2:  // the docking rings of a station
            for (int r = 40; r < 180; r += 35)
                c.frame(320 - r, 238 - r, 320 + r, 238 + r, uint8_t(t.ramp + 16));
            break;
        case 3:  // the hangar bays of a base
            for (int x = 60; x < 600; x += 110) c.fill(x, 300, x + 80, 400, uint8_t(t.ramp + 12));
            break;
        default:  // shelves of the settings room
            for (int y = 90; y < 420; y += 60) c.fill(40, y, 600, y + 4, uint8_t(t.ramp + 14));
            break;
    }
    // The logo's corner stays plain.
    c.fill(520, 0, 639, 52, 0);
    return c.pixels;
}

// Returns the strip's pixels and, if height is not null, stores its height, which the PCX writer
// needs because it grows with the number of icons.
std::vector<uint8_t> icon_strip_pixels(int row, bool highlighted, int* height) {
    const int icons = ROW_ICONS[row < 0 || row > 3 ? 0 : row];
    const int h = ICON_STRIP_TOP + icons * ICON_PITCH;
    if (height) *height = h;
    const uint8_t base = highlighted ? AMBER : STEEL;
    Canvas c(ICON_STRIP_WIDTH, h, uint8_t(base + 6));
    // The top band keeps the steel shades in both states; only the icon area below changes when
    // highlighted.
    c.fill(0, 0, ICON_STRIP_WIDTH - 1, ICON_STRIP_TOP - 1, uint8_t(STEEL + 14));
    c.fill(10, 3, 99, 6, uint8_t(STEEL + 24));
    for (int i = 0; i < icons; ++i) {
        const int top = ICON_STRIP_TOP + i * ICON_PITCH;
        c.frame(2, top + 1, ICON_STRIP_WIDTH - 3, top + ICON_PITCH - 2, uint8_t(base + 24));
        const char* label = SCREEN_LABELS[row][i];
        c.text(label, (ICON_STRIP_WIDTH - text_extent(label, 1)) / 2, top + 6, 1,
               highlighted ? WHITE : TEXT);
    }
    return c.pixels;
}

// Each frame is drawn as horizontal lines whose length shrinks away from the middle row. The
// station emblem is a diamond centred on cx, the other a thin shape along the left edge of its
// frame.
std::vector<uint8_t> logo_video_file(bool station) {
    std::vector<SmkFrame> frames;
    const uint8_t colour = station ? uint8_t(AMBER + 26) : uint8_t(GREEN + 26);
    for (int f = 0; f < LOGO_FRAMES; ++f) {
        Canvas c(LOGO_WIDTH, LOGO_HEIGHT, 0);
        // An emblem turning about its upright axis: its width follows the turn.
        static const int WIDTHS[16] = {20, 19, 16, 12, 7, 3, 7, 12, 16, 19, 20, 19, 16, 12, 7, 3};
        // LOGO_FRAMES must not exceed the 16 widths listed.
        const int w = WIDTHS[f];
        const int cx = LOGO_WIDTH / 2, cy = LOGO_HEIGHT / 2;
        for (int y = -18; y <= 18; ++y) {
            // With w = 20 and y = 9, half is 20 * 9 / 18 = 10; at y = 18 it is 0, leaving a single
            // pixel.
            const int half = w * (18 - std::abs(y)) / 18;
            if (station)
                c.fill(cx - half, cy + y, cx + half, cy + y, colour);
            else
                c.fill(cx - w, cy + y, cx - w + (half > 0 ? 1 : 0) + half / 4, cy + y, colour);
        }
        c.frame(cx - w, cy - 19, cx + w, cy + 19, uint8_t(colour - 10));
        // Only the first frame carries the palette; the others pass an empty one.
        SmkFrame frame{c.pixels, f == 0 ? interface_palette() : std::vector<uint8_t>{}};
        frames.push_back(std::move(frame));
    }
    return smk_build(LOGO_WIDTH, LOGO_HEIGHT, frames, 100);
}

std::vector<std::pair<std::string, std::vector<uint8_t>>> interface_library_entries() {
    std::vector<std::pair<std::string, std::vector<uint8_t>>> out;
    const std::vector<uint8_t> palette = interface_palette();
    char name[32];
    for (int n = 0; n <= 4; ++n) {
        std::snprintf(name, sizeof name, "locbak%d.pcx", n);
        out.push_back({name, pcx_build_8bit(INTERFACE_WIDTH, INTERFACE_HEIGHT,
                                            location_background_pixels(n), palette)});
    }
    for (int k = 0; k < 8; ++k) {
        int h = 0;
        // Even k is the plain strip and odd k the highlighted one, so imenu5.pcx is row 2
        // highlighted. The call also sets h, so it must come before the PCX is built.
        const std::vector<uint8_t> pixels = icon_strip_pixels(k / 2, k % 2 == 1, &h);
        std::snprintf(name, sizeof name, "imenu%d.pcx", k);
        out.push_back({name, pcx_build_8bit(ICON_STRIP_WIDTH, h, pixels, palette)});
    }
    for (int a = 0; a < 4; ++a)
        for (int s = 0; s < 2; ++s) {
            // Direction first, then state: ar21.pcx is the left arrow in its bright state.
            std::snprintf(name, sizeof name, "ar%d%d.pcx", a, s);
            out.push_back({name, pcx_build_8bit(16, 16, arrow_pixels(a, s), palette)});
        }
    out.push_back({"soapfx6.wav", wav_noise(0.35, 61, 0.6, 0.1)});
    out.push_back({"s_5.wav", wav_tone(1800, 1400, 0.04, 90)});
    out.push_back({"s_7.wav", wav_tone(300, 900, 0.18, 60)});
    out.push_back({"clickit.wav", wav_tone(2400, 2400, 0.03, 80)});
    out.push_back({"scrtrans.wav", wav_noise(0.4, 7, 0.85, 0.0)});
    out.push_back({"scrtrane.wav", wav_tone(600, 200, 0.25, 70)});
    return out;
}

}  // namespace databuild

// The function sits in an unnamed namespace, so it can be named this way only within the same
// source file.
DATABUILD_CONTRIBUTOR(interface_art, 50, databuild::add_interface);
