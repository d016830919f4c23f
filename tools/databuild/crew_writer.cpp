#include "tools/databuild/crew_writer.h"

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
constexpr uint8_t TEXT = 127;
constexpr uint8_t AMBER = 128;
constexpr uint8_t PANEL = uint8_t(STEEL + 2);  // the plain areas the screens draw into

void centred(Canvas& c, const char* text, int cx, int y, uint8_t colour) {
    c.text(text, cx - text_extent(text, 1) / 2, y, 1, colour);
}

// A screen picture: a frame over colour 0 (where the location background
// shows), the icon-bar corner left 0, a plain panel for the screen's own
// drawing, and, on the tactical pictures, the menu band.
Canvas screen(const char* title, int panel_y, int panel_x, int panel_h, int panel_w, bool menu,
              int lit) {
    Canvas c(640, 480, 0);
    const uint8_t edge = uint8_t(STEEL + 18);
    c.fill(8, 8, 520, 52, uint8_t(STEEL + 4));
    c.frame(8, 8, 520, 52, edge);
    c.text(title, 360, 30, 1, TEXT);
    c.fill(183, 26, 342, 49, PANEL);  // the class title's place
    c.fill(panel_x, panel_y, panel_x + panel_w - 1, panel_y + panel_h - 1, PANEL);
    c.frame(panel_x - 2, panel_y - 2, panel_x + panel_w + 1, panel_y + panel_h + 1, edge);
    if (menu) {
        struct Item {
            int x0, x1;
            const char* label;
        };
        const Item items[4] = {
            {14, 63, "PERS"}, {63, 108, "FLT"}, {108, 154, "LOG"}, {154, 201, "MED"}};
        for (int k = 0; k < 4; ++k) {
            const bool on = k + 1 == lit;
            c.fill(items[k].x0, 436, items[k].x1, 465,
                   on ? uint8_t(AMBER + 10) : uint8_t(STEEL + 6));
            c.frame(items[k].x0, 436, items[k].x1, 465, on ? WHITE : uint8_t(STEEL + 16));
            centred(c, items[k].label, (items[k].x0 + items[k].x1) / 2, 447, on ? WHITE : TEXT);
        }
    }
    return c;
}

// A label picture used as a hot spot: no colour 0 inside its outline.
Canvas label(int w, int h, const char* text, bool lit, uint8_t fill) {
    Canvas c(w, h, lit ? fill : uint8_t(STEEL + 6));
    c.frame(0, 0, w - 1, h - 1, lit ? WHITE : uint8_t(STEEL + 16));
    centred(c, text, w / 2, (h - 7) / 2, lit ? WHITE : TEXT);
    return c;
}

const char* const class_titles[9] = {
    "SERVICE RECORD", "COMMAND", "PILOTS", "SYSTEM ENGINEERS", "FLIGHT ENGINEERS",
    "MEDICS",         "MARINES", "GUESTS", "PRISONERS",
};
const char* const treatments[4] = {"HEAL", "CLONE", "RELEASE", "CURE"};

std::vector<std::pair<std::string, Canvas>> pictures() {
    std::vector<std::pair<std::string, Canvas>> out;
    auto add = [&](const std::string& name, const Canvas& c) { out.push_back({name, c}); };
    add("1ros_on.pcx", screen("CREW ROSTER", 60, 20, 400, 600, false, 0));
    add("tac0.pcx", screen("TACTICAL", 60, 20, 370, 600, true, 0));
    add("tac1.pcx", screen("PERSONNEL", 60, 20, 390, 600, true, 1));
    {
        // The craft's panel on the left from (15, 25) and the pilots' area on
        // the right; the icon bar's corner stays 0.
        Canvas c = screen("FLIGHT STATUS", 60, 20, 370, 600, true, 2);
        c.fill(25, 15, 345, 429, PANEL);
        c.fill(350, 70, 624, 424, PANEL);
        c.fill(530, 0, 639, 50, 0);
        add("tac2.pcx", c);
    }
    {
        // The bar from (23, 78) with the selection box left of it, over a
        // content area from (60, 20) to the right edge; the icon bar's
        // corner stays 0.
        Canvas c = screen("LOGISTICS", 60, 20, 370, 600, true, 3);
        c.fill(18, 23, 357, 58, PANEL);
        c.frame(16, 21, 359, 60, uint8_t(STEEL + 18));
        c.fill(20, 60, 639, 435, PANEL);
        c.fill(530, 0, 639, 50, 0);
        add("tac3.pcx", c);
    }
    {
        Canvas c = screen("MEDIBAY", 52, 29, 369, 433, true, 4);
        c.fill(500, 140, 619, 300, PANEL);  // the treatment buttons' column
        c.fill(300, 422, 639, 440, PANEL);  // the medical officer's line
        add("tac4.pcx", c);
    }
    char name[16];
    for (int k = 0; k < 9; ++k)
        for (int s = 0; s < 2; ++s) {
            std::snprintf(name, sizeof name, "rom%d%d.pcx", k, s);
            add(name, label(160, 24, class_titles[k], s == 1, uint8_t(BLUE + 12)));
        }
    for (int b = 0; b < 4; ++b)
        for (int s = 0; s < 2; ++s) {
            std::snprintf(name, sizeof name, "tmb%d%d.pcx", b, s);
            add(name, label(110, 28, treatments[b], s == 1, uint8_t(AMBER + 8)));
        }
    return out;
}

void add_crew(SampleData& data) {
    for (auto& [name, bytes] : crew_library_entries()) data.add(1, name, std::move(bytes));
}

}  // namespace

std::vector<std::pair<std::string, std::vector<uint8_t>>> crew_library_entries() {
    const std::vector<uint8_t> palette = interface_palette();
    std::vector<std::pair<std::string, std::vector<uint8_t>>> out;
    for (auto& [name, c] : pictures())
        out.push_back({name, pcx_build_8bit(c.width, c.height, c.pixels, palette)});
    out.push_back({"dispsnd.wav", wav_tone(900, 1300, 0.06, 70)});
    return out;
}

std::vector<uint8_t> crew_picture_pixels(const std::string& name, int* width, int* height) {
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

DATABUILD_CONTRIBUTOR(crew_art, 50, databuild::add_crew);
