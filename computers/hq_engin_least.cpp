// Not yet: the headquarters engineering screen is a plain page naming its
// screen number; Escape leaves it the way the screen leads back to the title
// (the flight loop's result 2, flight state 20).
#include <cstdio>

#include "computers/interface.h"
#include "core/fatal.h"
#include "core/keyboard.h"
#include "gfx2d/clip.h"
#include "gfx2d/palette.h"
#include "gfx2d/screen.h"
#include "gfx2d/text.h"
#include "platform/platform.h"
#include "shell/handover.h"

namespace {

constexpr uint16_t ESCAPE_SCAN = 0x01;
constexpr int32_t WHITE = 15;
constexpr int32_t GREY = 7;

void draw_placeholder(uint16_t screen) {
    char title[32];
    std::snprintf(title, sizeof title, "SCREEN %u", unsigned(screen));
    const ClipRect kept = clip_rect;
    clip_rect = {0, screen_width - 1, 0, screen_height - 1};
    clear_back_buffer(0);
    draw_text(title, screen_width / 2, screen_height / 2 - 12, TEXT_CENTRE_X, 1, WHITE);
    draw_text("NOT BUILT YET", screen_width / 2, screen_height / 2, TEXT_CENTRE_X, 1, GREY);
    draw_text("ESC RETURNS TO THE TITLE", screen_width / 2, screen_height / 2 + 12, TEXT_CENTRE_X,
              1, GREY);
    clip_rect = kept;
    present_frame();
    palette_restore();
}

void run_placeholder(uint16_t screen) {
    draw_placeholder(screen);
    for (;;) {
        const uint16_t key = plat_bios_key_read();
        // 0: the program is closing (the close handler ends it on its own).
        if (key == 0 || (key >> 8) == ESCAPE_SCAN) break;
    }
    palette_fade_out();
    state_previous = screen;
    state_current = SCREEN_FLIGHT;
    flight_exit = 2;
}

}  // namespace

uint16_t hq_engin_step(uint16_t action) {
    if (action == 1) {
        // The page reads the keys the way the computers do, past the game's
        // own handler.
        const bool had_handler = keyboard_installed();
        keyboard_close();
        run_placeholder(SCREEN_HQ_ENGINEERING);
        if (had_handler) keyboard_open();
    }
    return 4;
}
