/*
 * Builds the videos and highlight pictures of the transit pages, with two tones. Pages are drawn
 * once as a canvas, then copied per frame with a moving light and encoded as a Smacker video;
 * highlights become PCX files laid out to match the signs painted into the pages. Videos are made
 * by name: transit_video_files lists the names and transit_video turns each into its file.
 * add_transit puts the pictures and tones into library 1 and writes the videos to the anim
 * directory.
 */
#include "tools/databuild/transit_writer.h"

#include <cstdio>

#include "tools/databuild/canvas.h"
#include "tools/databuild/interface_writer.h"
#include "tools/databuild/pcx_writer.h"
#include "tools/databuild/sample.h"
#include "tools/databuild/smk_writer.h"
#include "tools/databuild/sound_writer.h"

namespace databuild {

namespace {

using namespace interface_colours;

constexpr int W = INTERFACE_WIDTH, H = INTERFACE_HEIGHT;
constexpr int FRAME_MS = 100;
// Where the pages' highlights sit (top-left): the upper left and lower
// right choice.
constexpr int UPPER_X = 68, UPPER_Y = 74, LOWER_X = 388, LOWER_Y = 207;

// Indexed by the id in the names of the highlight files, so the order is part of the naming.
const char* const CHOICE_LABELS[4] = {"EXIT", "ROOMS", "BAY", "TRANSIT"};
// The order has to match the cases of craft(), since one index picks both the name and the
// drawing.
const char* const CRAFT_NAMES[4] = {"STARBASTION", "INTERCEPTOR", "SHUTTLE", "ATV"};

uint8_t place_ramp(int k) {
    return k == 3 ? RUST : k == 2 ? AMBER : BLUE;
}

// A sign of a choice in the place where its highlight is drawn.
void sign(Canvas& c, const char* label, int x, int y, uint8_t ramp) {
    // The inset of 10 and the label's place are the same as in highlight(), so a highlight drawn
    // at (x, y) covers this sign exactly.
    c.fill(x + 10, y + 10, x + HIGHLIGHT_WIDTH - 11, y + HIGHLIGHT_HEIGHT - 11, uint8_t(ramp + 6));
    c.frame(x + 10, y + 10, x + HIGHLIGHT_WIDTH - 11, y + HIGHLIGHT_HEIGHT - 11,
            uint8_t(ramp + 20));
    centred(c, label, x + HIGHLIGHT_WIDTH / 2, y + HIGHLIGHT_HEIGHT / 2 - 10, 3, TEXT);
}

void craft(Canvas& c, int kind, uint8_t colour) {
    const int cx = 320, cy = 300;
    switch (kind) {
        case 0:  // the capital ship's long hull
            c.fill(cx - 150, cy - 24, cx + 150, cy + 24, colour);
            c.fill(cx - 60, cy - 50, cx + 40, cy - 24, colour);
            break;
        case 1:  // an arrowhead
            // One column per step, from a single pixel at the left to 59 rows high at i = 59, so
            // the arrow points left.
            for (int i = 0; i < 60; ++i) c.fill(cx - 60 + i, cy - i / 2, cx - 60 + i, cy + i / 2, colour);
            break;
        case 2:  // a box with a ramp
            c.fill(cx - 70, cy - 30, cx + 70, cy + 30, colour);
            c.fill(cx + 70, cy + 10, cx + 100, cy + 30, colour);
            break;
        default:  // a crawler on wheels
            c.fill(cx - 50, cy - 20, cx + 50, cy + 10, colour);
            for (int w = -40; w <= 40; w += 40) c.fill(cx + w - 10, cy + 10, cx + w + 10, cy + 30, colour);
            break;
    }
}

// Frames of one picture with a light of 8 x 8 moving along a row: every
// frame differs, and only the blocks the light crosses change.
std::vector<uint8_t> lit_video(const Canvas& base, int frames, int light_y) {
    std::vector<SmkFrame> out;
    out.reserve(size_t(frames));
    for (int f = 0; f < frames; ++f) {
        // A fresh copy each time, or the lights of earlier frames would stay and form a trail. The
        // base has to be W x H, the size given to the encoder.
        Canvas c = base;
        // Dividing by frames rather than frames - 1 stops the light one step short of W - 40.
        const int x = 40 + f * (W - 80) / frames;
        c.fill(x, light_y, x + 7, light_y + 7, WHITE);
        // The first frame alone carries the palette; an empty one goes with the others.
        out.push_back({std::move(c.pixels), f == 0 ? interface_palette() : std::vector<uint8_t>{}});
    }
    return smk_build(W, H, out, FRAME_MS);
}

Canvas page_base(int k, const char* title, const char* left, const char* right) {
    const uint8_t ramp = place_ramp(k);
    Canvas c(W, H, uint8_t(ramp + 2));
    c.fill(0, 380, W - 1, H - 1, uint8_t(ramp + 8));  // the floor
    // The divider ends at row 379, just above the floor. The left label goes to the upper sign and
    // the right one to the lower.
    c.fill(319, 0, 320, 379, uint8_t(ramp + 12));     // the two halves
    c.text(title, 24, 24, 2, uint8_t(ramp + 28));
    sign(c, left, UPPER_X, UPPER_Y, ramp);
    sign(c, right, LOWER_X, LOWER_Y, ramp);
    return c;
}

std::vector<uint8_t> highlight(const char* label, const char* mark) {
    Canvas c(HIGHLIGHT_WIDTH, HIGHLIGHT_HEIGHT, 0);
    // Four nested outlines, one shade darker per step inwards. Between them and the fill, pixels 4
    // to 9 from the edge keep colour 0.
    for (int i = 0; i < 4; ++i)
        c.frame(i, i, HIGHLIGHT_WIDTH - 1 - i, HIGHLIGHT_HEIGHT - 1 - i, uint8_t(LIGHT + 21 - i));
    // A fill no video uses, so that a highlight left in a frame shows.
    c.fill(10, 10, HIGHLIGHT_WIDTH - 11, HIGHLIGHT_HEIGHT - 11, uint8_t(VIOLET + 20));
    centred(c, label, HIGHLIGHT_WIDTH / 2, HIGHLIGHT_HEIGHT / 2 - 10, 3, WHITE);
    // A null mark leaves the second line out, as the dockx pictures need.
    if (mark) centred(c, mark, HIGHLIGHT_WIDTH / 2, HIGHLIGHT_HEIGHT - 26, 1, WHITE);
    return pcx_build_8bit(HIGHLIGHT_WIDTH, HIGHLIGHT_HEIGHT, c.pixels, interface_palette());
}

void add_transit(SampleData& data) {
    for (auto& [name, bytes] : transit_library_entries()) data.add(1, name, std::move(bytes));
    for (auto& [name, bytes] : transit_video_files()) data.write_file("anim\\" + name, bytes);
}

}  // namespace

std::vector<uint8_t> menutran_video() {
    Canvas base(W, H, 0);
    std::vector<SmkFrame> frames;
    frames.reserve(MENUTRAN_FRAMES);
    constexpr int BAND = 24;
    for (int f = 0; f < MENUTRAN_FRAMES; ++f) {
        Canvas c = base;
        // Here the divisor is one less than the frame count, so the band starts at column 0 and in
        // the last frame ends exactly at W - 1. This needs at least two frames.
        const int x = f * (W - BAND) / (MENUTRAN_FRAMES - 1);
        c.fill(x, 0, x + BAND - 1, H - 1, uint8_t(STEEL + 8));
        c.fill(x + BAND / 2 - 2, 0, x + BAND / 2 + 1, H - 1, uint8_t(LIGHT + 10));
        frames.push_back(
            {std::move(c.pixels), f == 0 ? interface_palette() : std::vector<uint8_t>{}});
    }
    return smk_build(W, H, frames, FRAME_MS);
}

// Finds a name by building each known one and comparing, so numbers never have to be parsed out of
// it. For example bay32.smk matches k = 3, m = 2 and gets the title BASE BAY - SHUTTLE. An unknown
// name gives an empty result.
std::vector<uint8_t> transit_video(const std::string& name) {
    if (name == "menutran.smk") return menutran_video();
    char want[32], title[48];
    for (int k : {0, 2, 3}) {
        const char* place = k == 3 ? "BASE" : k == 2 ? "STATION" : "SPACE DOCK";
        for (int m = 0; m < 4; ++m) {
            std::snprintf(want, sizeof want, "bay%d%d.smk", k, m);
            if (name != want) continue;
            std::snprintf(title, sizeof title, "%s BAY - %s", place, CRAFT_NAMES[m]);
            // Place 3 offers TRANSIT where the other two offer ROOMS.
            Canvas c = page_base(k, title, "EXIT", k == 3 ? "TRANSIT" : "ROOMS");
            craft(c, m, uint8_t(STEEL + 24));
            return lit_video(c, PAGE_VIDEO_FRAMES, 360);
        }
    }
    for (int k = 0; k < 4; ++k) {
        std::snprintf(want, sizeof want, "room%d.smk", k);
        if (name == want) {
            std::snprintf(title, sizeof title, "ROOMS %d", k);
            return lit_video(page_base(k, title, "TRANSIT", "BAY"), PAGE_VIDEO_FRAMES, 360);
        }
        std::snprintf(want, sizeof want, "loctran%d.smk", k);
        if (name == want) {
            // Ride 1 borrows the amber of place 2; place_ramp(1) would give the same blue as ride
            // 0.
            const uint8_t ramp = place_ramp(k == 1 ? 2 : k);
            Canvas c(W, H, 0);
            for (int r = 0; r < 8; ++r)
                c.frame(40 + r * 34, 30 + r * 26, W - 41 - r * 34, H - 31 - r * 26,
                        uint8_t(ramp + 4 + r * 3));
            centred(c, "TRANSIT", W / 2, H / 2 - 7, 2, TEXT);
            return lit_video(c, RIDE_FRAMES, H / 2 + 20);
        }
    }
    return {};
}

std::vector<NamedFile> transit_video_files() {
    std::vector<std::string> names = {"menutran.smk"};
    char name[32];
    for (int k : {0, 2, 3})
        for (int m = 0; m < 4; ++m) {
            // Place 1 is left out, as in transit_video. The two lists have to agree: a name listed
            // here that it does not know would end up as an empty file.
            std::snprintf(name, sizeof name, "bay%d%d.smk", k, m);
            names.push_back(name);
        }
    for (const char* format : {"room%d.smk", "loctran%d.smk"})
        for (int k = 0; k < 4; ++k) {
            // The format is a variable, so each string in the list has to take exactly one int.
            std::snprintf(name, sizeof name, format, k);
            names.push_back(name);
        }
    std::vector<NamedFile> out;
    for (const std::string& n : names) out.push_back({n, transit_video(n)});
    return out;
}

std::vector<NamedFile> transit_library_entries() {
    std::vector<NamedFile> out;
    out.push_back({"trans.wav", wav_tone(220, 1320, 0.45, 80)});
    out.push_back({"seldest.wav", wav_tone(1500, 1700, 0.03, 70)});
    char name[16];
    for (int id = 0; id < 4; ++id) {
        std::snprintf(name, sizeof name, "dockx%d.pcx", id);
        out.push_back({name, highlight(CHOICE_LABELS[id], nullptr)});
    }
    for (int m = 0; m < 4; ++m)
        for (int id = 0; id < 4; ++id) {
            // m is the craft and id the choice: dock23.pcx reads TRANSIT with SHUTTLE below it.
            std::snprintf(name, sizeof name, "dock%d%d.pcx", m, id);
            out.push_back({name, highlight(CHOICE_LABELS[id], CRAFT_NAMES[m])});
        }
    return out;
}

}  // namespace databuild

DATABUILD_CONTRIBUTOR(transit_art, 50, databuild::add_transit);
