/*
 * Draws the pictures of the save and restore screens on canvases and encodes each as an 8-bit PCX
 * with the interface palette. restore_library_entries gathers the full screens, row buttons,
 * action buttons and boxes under their file names, and add_restore moves them into library 1. The
 * column frames are worked out from the button sizes in the header, so a change there moves the
 * artwork too.
 */
#include "tools/databuild/restore_writer.h"

#include <cstdio>

#include "tools/databuild/canvas.h"
#include "tools/databuild/interface_writer.h"
#include "tools/databuild/pcx_writer.h"
#include "tools/databuild/sample.h"

namespace databuild {

namespace {

using namespace interface_colours;

constexpr uint8_t PLAIN_EDGE = STEEL + 10, ACTIVE_EDGE = GREEN + 20, HIGHLIGHT = AMBER + 24;

std::vector<uint8_t> pcx(const Canvas& c) {
    return pcx_build_8bit(c.width, c.height, c.pixels, interface_palette());
}

// Two-pixel frames, so a frame drawn over another covers it whole.
void thick_frame(Canvas& c, uint8_t colour) {
    // The corners given to frame are part of the line, hence the last pixel is at width - 1 and
    // the inner ring at width - 2.
    c.frame(0, 0, c.width - 1, c.height - 1, colour);
    c.frame(1, 1, c.width - 2, c.height - 2, colour);
}

// Colour 0 everywhere but the titles and the frames of the two columns.
std::vector<uint8_t> screen_picture(const char* title, const char* left, const char* right) {
    Canvas c(INTERFACE_WIDTH, INTERFACE_HEIGHT, 0);
    c.fill(16, 14, 500, 46, uint8_t(STEEL + 4));
    c.frame(16, 14, 500, 46, uint8_t(STEEL + 20));
    c.text(title, 28, 20, 3, WHITE);
    const int columns[2] = {25, 330};
    const char* titles[2] = {left, right};
    for (int k = 0; k < 2; ++k) {
        const int x = columns[k];
        // Sized for ten rows 30 pixels apart from y = 80: the last one starts at 350, and the
        // frame closes at 350 + 26 + 3 = 379.
        c.frame(x - 4, 74, x + ROW_BUTTON_WIDTH + 3, 80 + 30 * 9 + ROW_BUTTON_HEIGHT + 3,
                uint8_t(STEEL + 16));
        centred(c, titles[k], x + ROW_BUTTON_WIDTH / 2, 60, 1, TEXT);
    }
    c.frame(3, 434, 210, 471, uint8_t(STEEL + 16));
    return pcx(c);
}

std::vector<uint8_t> row_button(int k) {
    Canvas c(ROW_BUTTON_WIDTH, ROW_BUTTON_HEIGHT, 0);
    switch (k) {
        case 0:
            c.fill(0, 0, c.width - 1, c.height - 1, uint8_t(STEEL + 3));
            thick_frame(c, PLAIN_EDGE);
            break;
        case 1:
            c.fill(0, 0, c.width - 1, c.height - 1, uint8_t(GREEN + 4));
            thick_frame(c, ACTIVE_EDGE);
            break;
        // From here on only the frame is drawn and the inside stays colour 0. Cases 3 and 4 repeat
        // the edge colours of buttons 0 and 1, so either can replace a highlight frame drawn in
        // the same place.
        case 2:
            thick_frame(c, HIGHLIGHT);
            break;
        case 3:
            thick_frame(c, PLAIN_EDGE);
            break;
        default:
            thick_frame(c, ACTIVE_EDGE);
            break;
    }
    return pcx(c);
}

std::vector<uint8_t> action_button(int k, bool active) {
    // k indexes this table directly and must be 0 to 3; the same number becomes the first digit of
    // the file name.
    static const char* const LABELS[4] = {"OK", "EXIT", "DELETE", "RESTORE"};
    Canvas c(ACTION_BUTTON_WIDTH, ACTION_BUTTON_HEIGHT, 0);
    draw_button(c, 0, 0, c.width - 1, c.height - 1, active ? uint8_t(GREEN + 10) : uint8_t(GREY),
                active ? WHITE : uint8_t(STEEL + 8), LABELS[k], 12, 1,
                active ? WHITE : uint8_t(STEEL + 14));
    return pcx(c);
}

std::vector<uint8_t> box_picture(bool new_game) {
    const int w = new_game ? NEW_GAME_BOX_WIDTH : SAVE_BOX_WIDTH;
    const int h = new_game ? NEW_GAME_BOX_HEIGHT : SAVE_BOX_HEIGHT;
    Canvas c(w, h, uint8_t(BLUE + 3));
    thick_frame(c, uint8_t(BLUE + 22));
    if (new_game) {
        c.text("NEW COMMANDER", 12, 10, 2, WHITE);
        c.text("COMMANDER", 20, 45, 1, TEXT);
        c.text("SHIP", 20, 63, 1, TEXT);
    } else {
        c.text("SAVE AS", 20, 22, 1, TEXT);
    }
    return pcx(c);
}

void add_restore(SampleData& data) {
    // The list is a temporary that lives until the loop ends and is not const, so the bytes can be
    // moved out instead of copied.
    for (auto& [name, bytes] : restore_library_entries()) data.add(1, name, std::move(bytes));
}

}  // namespace

std::vector<NamedFile> restore_library_entries() {
    std::vector<NamedFile> out;
    out.push_back({"srs0.pcx", screen_picture("RESTORE GAME", "COMMANDERS", "SAVED GAMES")});
    out.push_back({"srs1.pcx", screen_picture("SAVE GAME", "COMMANDER", "SAVED GAMES")});
    out.push_back({"srs3.pcx", screen_picture("NEW OR RESTORE", "COMMANDERS", "SAVED GAMES")});
    // The longest name, "blnkbut4.pcx", needs 12 characters and the closing zero.
    char name[16];
    for (int k = 0; k < 5; ++k) {
        std::snprintf(name, sizeof name, "blnkbut%d.pcx", k);
        out.push_back({name, row_button(k)});
    }
    for (int k = 0; k < 4; ++k)
        for (int a = 0; a < 2; ++a) {
            // The button comes first and the state second, so the active DELETE button is
            // srb21.pcx.
            std::snprintf(name, sizeof name, "srb%d%d.pcx", k, a);
            out.push_back({name, action_button(k, a == 1)});
        }
    out.push_back({"ngbox.pcx", box_picture(true)});
    out.push_back({"sabox.pcx", box_picture(false)});
    return out;
}

}  // namespace databuild

DATABUILD_CONTRIBUTOR(restore_art, 50, databuild::add_restore);
