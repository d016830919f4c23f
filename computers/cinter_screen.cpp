/*
 * Builds a screen's picture in screen_background, reveals it in interleaved passes, and reads the
 * place, craft kind and condition from the player's record. Opening a screen loads the background,
 * copies the screen's own picture over it and wipes the result in; panels, the condition line and
 * the scroll then cut their pieces from that same bitmap. It must therefore be loaded before any
 * of them is called and stay loaded while they are in use.
 */
#include "computers/cinter_screen.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "computers/cinter_font.h"
#include "computers/cinter_loop.h"
#include "computers/cinter_palette.h"
#include "computers/cinter_sound.h"
#include "computers/cinter_video.h"
#include "core/global.h"
#include "core/mfs.h"
#include "core/random.h"
#include "platform/gkit.h"
#include "platform/timer.h"
#include "player/idx_tables.h"
#include "player/player_record.h"
#include "shell/handover.h"

int32_t background_number = 0;
uint8_t* screen_palette_capture = nullptr;

namespace {

constexpr int32_t CONDITION_PANEL_WIDTH = 300;
constexpr int32_t CONDITION_PANEL_HEIGHT = 15;

// Returns at the next change of the clock, so the first wait may be much shorter than a full unit.
void wait_for_clock_change() {
    const int32_t start = cinter_clock();
    while (cinter_clock() == start) plat_sleep_ms(1);
}

// The interleaved row reveal of the opening pictures: -4 .. -7.
int32_t random_row_step(int32_t base) {
    // The remainder 0 to 3 is added to the base before the sign turns: base 4 gives -4 to -7, and
    // base 7, used for the chart, gives -7 to -10. The negative sign selects rows in
    // cinter_wipe_in.
    return -(game_rand() % 4) - base;
}

bool equal_ignoring_case(const std::string& a, const char* b) {
    const size_t n = std::strlen(b);
    // Equal lengths keep the index inside both strings in the loop below.
    if (a.size() != n) return false;
    for (size_t i = 0; i < n; ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) !=
            std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

}  // namespace

int32_t cinter_background_number() {
    return background_number;
}

int32_t cinter_set_background_number(int32_t number) {
    background_number = number;
    return number;
}

const char* cinter_background_name() {
    static char name[24];
    std::snprintf(name, sizeof name, "locbak%d.pcx", int(background_number));
    return name;
}

void cinter_show_screen_picture(const char* background, const char* picture) {
    // The tooltip is dropped without drawing its background back, as the new picture is about to
    // cover the screen.
    cinter_tooltip_clear(1, 0);
    cinter_bitmap_free(&screen_background);
    cinter_bitmap_load_pcx(lib_frontend, background, &screen_background, screen_palette_capture);
    if (picture) {
        BitmapObject over{};
        cinter_bitmap_load_pcx(lib_frontend, picture, &over, nullptr);
        cinter_bitmap_copy(&screen_background, &over, 0, 0, over.height, over.width, 0, 0, 1);
        cinter_bitmap_free(&over);
    }
    // Nothing here shows the pointer again; that is left to the caller.
    cinter_mouse_hide();
    cinter_sound_play(&sound_transition);
    cinter_wipe_in(&screen_background, 0, 0, 0, random_row_step(4), 1);
    // What the logo video saved from under itself belongs to the old picture, so its next step
    // must save it afresh.
    logo_video.recapture = 1;
}

void cinter_show_location_background(const char* picture) {
    cinter_show_screen_picture(cinter_background_name(), picture);
}

void cinter_show_background(const char* picture) {
    const int32_t s = state_current;
    cinter_tooltip_clear(1, 0);
    if (s == SCREEN_NAVITRON) {
        // A held picture would be lost under the chart.
        cinter_bitmap_free(&screen_background);
        cinter_bitmap_load_pcx(lib_frontend, picture, &screen_background, screen_palette_capture);
        cinter_sound_play(&sound_transition);
        logo_video.recapture = 1;
        cinter_mouse_hide();
        cinter_wipe_in(&screen_background, 0, 0, 0, random_row_step(7), 1);
    } else {
        cinter_show_location_background(picture);
    }
    cinter_font_select(nullptr);
    // Background 0 is space, so a docked ship gets no condition line, and neither does the chart.
    if (background_number != 0 || s == SCREEN_NAVITRON) return;
    if (s == SCREEN_CONFIG || s == SCREEN_MISSION_CONTROL || s == SCREEN_ROSTER ||
        s == SCREEN_COMMLINK)
        return;
    cinter_condition_line(450, 470);
}

// Rows go straight to the screen, while columns are gathered in a copy of the screen that is drawn
// whole after each pass. If that copy cannot be made, a column reveal draws nothing.
void cinter_wipe_in(const BitmapObject* picture, int32_t y, int32_t x, int32_t transparent,
                    int32_t step, int32_t per_tick) {
    if (!picture || !picture->pixels || step == 0) return;
    if (step < 0) {
        const int32_t n = -step;
        // Pass i draws every n-th row from row i. A picture 10 rows high with step -4 shows rows
        // 0, 4, 8, then 1, 5, 9, then 2, 6, then 3, 7.
        for (int32_t i = 0; i < n; ++i) {
            // The last group of rows may be short: rows past the picture are
            // not there to draw.
            for (int32_t r = 0; r + i < picture->height; r += n)
                cinter_bitmap_blit_part(picture, r + i, 0, 1, picture->width, y + r + i, x,
                                        transparent);
            if (per_tick) wait_for_clock_change();
        }
        return;
    }
    const int32_t n = step;
    BitmapObject work{};
    // Starting from what is on the screen keeps the old image in the columns not yet revealed and
    // behind transparent pixels.
    if (!cinter_bitmap_capture(&work, y, x, picture->height, picture->width, 0)) return;
    for (int32_t i = 0; i < n; ++i) {
        for (int32_t c = 0; c + i < picture->width; c += n)
            cinter_bitmap_copy(&work, picture, 0, c + i, picture->height, 1, 0, c + i, transparent);
        cinter_bitmap_blit(&work, y, x, 0);
        if (per_tick) wait_for_clock_change();
    }
    cinter_bitmap_free(&work);
}

void cinter_panel_open(int32_t y, int32_t x, int32_t height, int32_t width) {
    // Panels wider than 400 or higher than 250 open by rows, smaller ones by columns. The
    // condition panel, 300 by 15, opens by columns.
    const int32_t step = (width > 400 || height > 250) ? -5 : 5;
    BitmapObject cut{};
    if (!cinter_bitmap_crop(&screen_background, &cut, y, x, height, width)) return;
    cinter_wipe_in(&cut, y, x, 0, step, 0);
    cinter_bitmap_free(&cut);
}

// Each pass puts p, from its column s on, at the left of the frame and fills the remaining s
// columns at the right with the start of q. The width and the frame size come from a, so b is
// expected to have the same size.
void cinter_bitmap_wipe(const BitmapObject* a, const BitmapObject* b, int32_t y, int32_t x,
                        int32_t step) {
    if (!a || !b || !a->pixels || !b->pixels) return;
    const int32_t w = a->width;
    const BitmapObject* p = step > 0 ? a : b;
    const BitmapObject* q = step > 0 ? b : a;
    // At width 100, step 20 runs s through 0, 20, 40, 60, 80 and a leaves to the left. Step -20
    // runs it through 100, 80, 60, 40, 20, so b enters from the left and pushes a out to the
    // right.
    int32_t s = step > 0 ? 0 : w;
    const int32_t voice = cinter_sound_play(&sound_wipe);
    BitmapObject bg{}, frame{};
    if (cinter_bitmap_crop(&screen_background, &bg, y, x, a->height, w) &&
        cinter_bitmap_crop(&screen_background, &frame, y, x, a->height, w)) {
        // Without a step nothing would ever move: b comes at once.
        for (int32_t total = 0; step != 0 && total < w; total += std::abs(step), s += step) {
            // Paced, or a small step would be over before the next refresh.
            plat_sleep_ms(2);
            cinter_bitmap_copy(&frame, p, 0, s, p->height, p->width - s, 0, 0, 1);
            cinter_bitmap_copy(&frame, q, 0, 0, q->height, s, 0, q->width - s, 1);
            cinter_bitmap_blit(&frame, y, x, 0);
            // The pictures are copied with transparency, so the frame must go back to the plain
            // background or the last pass would show through.
            cinter_bitmap_copy(&frame, &bg, 0, 0, bg.height, bg.width, 0, 0, 0);
        }
        // The loop ends before b is fully in place, so b is drawn here once more at its exact
        // position.
        cinter_bitmap_copy(&frame, b, 0, 0, b->height, b->width, 0, 0, 1);
        cinter_bitmap_blit(&frame, y, x, 0);
    }
    cinter_bitmap_free(&bg);
    cinter_bitmap_free(&frame);
    cinter_sound_stop(voice);
}

// An empty docked place, or a name found in no planet record, counts as space. The headquarters
// name is matched without regard to case, station and base names exactly.
int32_t cinter_place_kind() {
    if (!gamer) return PLACE_SPACE;
    const std::string docked = player_get_text(gamer->docked_place);
    if (docked.empty()) return PLACE_SPACE;
    if (equal_ignoring_case(docked, "RUZORIHQ")) return PLACE_HEADQUARTERS;
    for (int32_t n = 0; n < PLANET_RECORDS; ++n) {
        const uint8_t* rec = planet_record(n);
        // The first missing record ends the search, so later ones are not looked at.
        if (!rec) break;
        if (docked == player_get_text(planet_station_name(rec), 10)) return PLACE_STARSTATION;
        if (docked == player_get_text(planet_base_name(rec), 10)) return PLACE_STARBASE;
    }
    return PLACE_SPACE;
}

int32_t cinter_commander_craft_kind() {
    if (!gamer) return 0;
    const int32_t n = gamer->commanded_craft;
    if (n >= 1 && n <= 4) return 1;
    if (n >= 5 && n <= 8) return 2;
    if (n >= 9 && n <= 12) return 3;
    return 0;
}

int32_t player_game_time(const PLAYER* player) {
    return player ? player->clock : 0;
}

void cinter_condition_line(int32_t y, int32_t x) {
    if (!gamer) return;
    static const char* const NAMES[5] = {"", "GREEN", "YELLOW", "RED", "EVACUATE"};
    static const int32_t COLOURS[5] = {0, 252, 253, 251, 251};
    const int32_t c = gamer->ship_condition;
    // Index 0 of both tables only fills the place of a condition that is refused here; EVACUATE
    // shares entry 251 with RED.
    if (c < 1 || c > 4) return;
    // Drawing the panel again from the background wipes out an earlier line before the new text
    // goes on. With x = 470 the panel starts at column 320.
    cinter_panel_open(y, x - CONDITION_PANEL_WIDTH / 2, CONDITION_PANEL_HEIGHT,
                      CONDITION_PANEL_WIDTH);
    char line[96];
    std::snprintf(line, sizeof line, "CONDITION: %s  %s", NAMES[c],
                  game_datetime_string(uint32_t(player_game_time(gamer))));
    gk_colour(COLOURS[c]);
    cinter_text_centre(y, x, line);
}
