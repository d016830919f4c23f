/*
 * Walks the commander from the bay through the rooms to the Logistix and back, as a loop over page
 * states. Each page loads its highlights, registers the two screen halves as hot spots and hands
 * over to the video player, whose result is directly the next state. Page, hover callback and
 * player meet in transit_module: the callback leaves a choice there, the player draws and clears
 * it with each frame, and a press takes it as the answer. The same player also shows plain videos
 * without choices.
 */
#include "computers/transit.h"

#include <cstdio>

#include "computers/cinter_hotspot.h"
#include "computers/cinter_iconbar.h"
#include "computers/cinter_loop.h"
#include "computers/cinter_palette.h"
#include "computers/cinter_screen.h"
#include "computers/cinter_video.h"
#include "computers/interface.h"
#include "core/mfs.h"
#include "core/paths.h"
#include "platform/gkit.h"
#include "platform/smk_video.h"
#include "platform/timer.h"
#include "platform/video.h"
#include "shell/handover.h"

TransitModule transit_module{};

namespace {

// Each state has the same number as the choice that leads to it, because transit_screen assigns a
// page's result to its state unconverted; change both lists together.
enum : int32_t { STATE_LEAVE = 0, STATE_ROOMS = 1, STATE_BAY = 2, STATE_TRANSIT = 3 };
enum : int32_t { CHOICE_EXIT = 0, CHOICE_ROOMS = 1, CHOICE_BAY = 2, CHOICE_TRANSIT = 3 };

constexpr int32_t PAGE_RATE = 15;
constexpr int32_t FADE_STEPS = 16;
constexpr int32_t PALETTE_STEPS = 8;

// Highlight positions (row, column) by id: the bay at a base has its rooms
// choice where the transit is elsewhere.
constexpr int32_t BASE_BAY_POSITIONS[4][2] = {{74, 68}, {207, 388}, {74, 68}, {207, 388}};
// Indexed by choice id: exit and transit light up on the left, rooms and bay on the right.
constexpr int32_t PAGE_POSITIONS[4][2] = {{74, 68}, {207, 388}, {207, 388}, {74, 68}};

void fade_and_clear() {
    cinter_palette_fade(0, 256, FADE_STEPS, nullptr);
    cinter_mouse_hide();
    gk_clear();
    cinter_mouse_show();
}

// Waits, polling, until no mouse button is down, so that the press that made
// a choice is not taken again by the next page.
void wait_for_release() {
    for (;;) {
        int x = 0, y = 0, buttons = 0;
        gk_mouse_state(&x, &y, &buttons);
        cinter_state.mouse_buttons = buttons;
        if (!buttons) return;
        plat_sleep_ms(1);
    }
}

void add_half(int32_t left, int32_t right, int32_t id) {
    if (HotSpot* s = cinter_hotspot_rect(0, left, 480, right, 1, id, transit_hover))
        s->flags |= HOTSPOT_HOVER;
}

// Runs one page and returns the choice made. The player's 0 for a video that does not open equals
// CHOICE_EXIT, so the walk then ends instead of repeating the page.
int32_t transit_page(bool bay) {
    const int32_t background = cinter_background_number();
    const int32_t craft = cinter_commander_craft_kind();
    TransitModule& t = transit_module;
    // All four ids are loaded although a page offers two, so the player can index highlights and
    // positions by the choice alone.
    for (int32_t id = 0; id < 4; ++id) {
        const std::string name = transit_file_name(
            bay ? TRANSIT_BAY_HIGHLIGHT : TRANSIT_ROOM_HIGHLIGHT, background, craft, id);
        cinter_bitmap_load_pcx(lib_frontend, name.c_str(), &t.highlights[id], nullptr);
    }
    cinter_hotspot_free_lists(1, 1);
    t.hovered = 0;
    const bool at_base = bay && background == PLACE_STARBASE;
    const auto& positions = at_base ? BASE_BAY_POSITIONS : PAGE_POSITIONS;
    for (int32_t id = 0; id < 4; ++id) {
        t.positions[id][0] = positions[id][0];
        t.positions[id][1] = positions[id][1];
    }
    const int32_t left = bay ? CHOICE_EXIT : CHOICE_TRANSIT;
    // At a base the bay leads straight to the transit (3) on the right. Elsewhere its right half
    // leads to the rooms (1), and the transit is chosen from there.
    const int32_t right = bay ? (at_base ? CHOICE_TRANSIT : CHOICE_ROOMS) : CHOICE_BAY;
    add_half(0, 320, left);
    add_half(320, 640, right);
    const std::string video =
        transit_file_name(bay ? TRANSIT_BAY_VIDEO : TRANSIT_ROOM_VIDEO, background, craft, 0);
    const int32_t r = screen_video_play(file_path(DIR_ANIM, video.c_str()), 1, PAGE_RATE, 1);
    for (BitmapObject& h : t.highlights) cinter_bitmap_free(&h);
    // The halves cover the whole screen: left registered, the Logistix and
    // the screens after the transit would find them under the pointer.
    cinter_hotspot_free_lists(1, 0);
    return r;
}

}  // namespace

std::string transit_file_name(int32_t what, int32_t background, int32_t craft_kind, int32_t id) {
    // The headquarters' bay is a station's.
    const int32_t k = background == PLACE_HEADQUARTERS ? PLACE_STARSTATION : background;
    // Two full-width numbers still fit: "dock", 11 + 11 characters, ".pcx" and the terminator make
    // 31.
    char name[32];
    switch (what) {
        case TRANSIT_BAY_VIDEO:
            std::snprintf(name, sizeof name, "bay%d%d.smk", int(k), int(craft_kind));
            break;
        case TRANSIT_ROOM_VIDEO:
            // Room and ride names take the background unmapped, so the headquarters keeps its own
            // number in them.
            std::snprintf(name, sizeof name, "room%d.smk", int(background));
            break;
        case TRANSIT_RIDE_VIDEO:
            std::snprintf(name, sizeof name, "loctran%d.smk", int(background));
            break;
        case TRANSIT_BAY_HIGHLIGHT:
            // Only a station's bay has highlights by craft: kind 2 with id 1 gives dock21.pcx.
            // Other bays share the dockx set with the rooms.
            if (k == PLACE_STARSTATION)
                std::snprintf(name, sizeof name, "dock%d%d.pcx", int(craft_kind), int(id));
            else
                std::snprintf(name, sizeof name, "dockx%d.pcx", int(id));
            break;
        default:
            std::snprintf(name, sizeof name, "dockx%d.pcx", int(id));
            break;
    }
    return name;
}

int32_t transit_hover(HotSpot* spot) {
    // Stored one higher because CHOICE_EXIT is 0 and must differ from no choice.
    transit_module.hovered = spot->id + 1;
    return 0;
}

int32_t transit_bay_page() {
    return transit_page(true);
}

int32_t transit_room_page() {
    return transit_page(false);
}

int32_t transit_screen() {
    TransitModule& t = transit_module;
    cinter_sound_load(lib_frontend, "seldest.wav", &t.selection_sound);
    SoundEffect ride_sound{};
    cinter_sound_load(lib_frontend, "trans.wav", &ride_sound);
    // Both pages set previous before a transit can be chosen, so its first value is never returned
    // to.
    int32_t state = STATE_BAY, previous = 0;
    for (bool leave = false; !leave;) {
        switch (state) {
            case STATE_ROOMS:
                previous = STATE_ROOMS;
                fade_and_clear();
                state = transit_room_page();
                break;
            case STATE_BAY:
                previous = STATE_BAY;
                fade_and_clear();
                state = transit_bay_page();
                break;
            case STATE_TRANSIT: {
                cinter_sound_play(&ride_sound);
                cinter_mouse_hide();
                const std::string ride =
                    transit_file_name(TRANSIT_RIDE_VIDEO, cinter_background_number(), 0, 0);
                screen_video_play(file_path(DIR_ANIM, ride.c_str()), 0, 0, 0);
                cinter_mouse_show();
                interface_enter(SCREEN_LOGISTIX);
                cinter_palette_fade(0, 256, FADE_STEPS, nullptr);
                gk_clear();
                // Back to the page the transit was chosen on: the bay at a base, the rooms
                // elsewhere.
                state = previous;
                break;
            }
            default:
                leave = true;
                break;
        }
    }
    cinter_sound_free(&t.selection_sound);
    cinter_sound_free(&ride_sound);
    fade_and_clear();
    return 2;
}

int32_t screen_video_frame(SmkVideo* video, BitmapObject* frame, int32_t interactive,
                           int32_t last_sounded) {
    TransitModule& m = transit_module;
    // Done before the blit, so the new pixels are not shown in the colours of the frame before.
    if (smk_palette_changed(video)) cinter_palette_fade(0, 256, PALETTE_STEPS, smk_palette(video));
    smk_decode_frame(video, frame->pixels);
    const int32_t n = interactive ? m.hovered - 1 : -1;
    // Receives the pixels the highlight will cover. If they cannot be saved, no highlight is
    // drawn, as it could not be taken out again.
    BitmapObject under{};
    if (n >= 0 && n < 4) {
        const BitmapObject& h = m.highlights[n];
        const int32_t row = m.positions[n][0], column = m.positions[n][1];
        if (cinter_bitmap_crop(frame, &under, row, column, h.height, h.width))
            cinter_bitmap_copy(frame, &h, 0, 0, h.height, h.width, row, column, 1);
    }
    cinter_mouse_hide();
    cinter_bitmap_blit(frame, 0, 0, 0);
    cinter_mouse_show();
    if (n >= 0 && n < 4) {
        // Going from choice 0 to 3 and back sounds each time. Leaving 0 for no choice and
        // returning to it is silent, since last_sounded is kept.
        if (n != last_sounded) {
            cinter_sound_play(&m.selection_sound);
            last_sounded = n;
        }
        // The decoder's own pixels back, where the highlight was.
        cinter_bitmap_copy(frame, &under, 0, 0, under.height, under.width, m.positions[n][0],
                           m.positions[n][1], 0);
        cinter_bitmap_free(&under);
        // Cleared with the frame, so the highlight goes out unless the hover callback sets it
        // again before the next one.
        m.hovered = 0;
    }
    return last_sounded;
}

int32_t screen_video_play(const char* path, int32_t interactive, int32_t rate, int32_t loop) {
    // The wait below ends once t + a is behind the clock: with t = 100, a = 1 draws at 102, a = 0
    // at 101 and a = -2 at once.
    const int32_t a = rate > 0 ? 1 : rate < 0 ? -2 : 0;
    int32_t last_sounded = -1;
    SmkVideo* video = smk_open(path, nullptr);
    if (!video) return 0;
    BitmapObject frame{};
    cinter_bitmap_create(&frame, nullptr, smk_height(video), smk_width(video));
    if (!frame.pixels) {
        smk_close(video);
        return 0;
    }
    TransitModule& m = transit_module;
    // The icon bar and the logo video are held during the play; their earlier settings are kept
    // and put back at the end.
    const int32_t kept_lock = cinter_icon_bar_lock(1);
    m.hovered = 0;
    const int32_t kept_pause = cinter_video_pause(&logo_video, 1);
    const BitmapObject* kept_frame = m.frame;
    m.frame = &frame;
    int32_t t = cinter_clock();
    int32_t result = 0;
    bool chosen = false;
    const int32_t last_frame = smk_frame_count(video) - 1;
    // Only a press in interactive mode sets chosen, so a looping play needs interactive on to end.
    while (!chosen) {
        // One pass of the screen's hot spots per turn; the frame waits for
        // the clock (a negative rate never waits here).
        for (;;) {
            if (interactive) {
                cinter_run_loop(LOOP_SINGLE_PASS);
                // A press counts only when a choice has been hovered since the last drawn frame;
                // elsewhere it is ignored.
                if (cinter_state.mouse_buttons && m.hovered) {
                    result = m.hovered - 1;
                    chosen = true;
                    break;
                }
            }
            if (t + a < cinter_clock()) break;
            if (!interactive) plat_sleep_ms(1);
        }
        if (chosen) break;
        last_sounded = screen_video_frame(video, &frame, interactive, last_sounded);
        // Drawn frames reach the screen only at a refresh.
        if (a < 0) plat_video_wait_retrace();
        // Tested after the draw, so the last frame is shown too.
        if (!loop && smk_frame_index(video) >= last_frame) break;
        // A refused frame starts the video again from frame 0: a play that
        // does not loop would never reach its last frame.
        if (!smk_next_frame(video) && !loop) break;
        // The next wait starts from here and not from a fixed schedule: a slow frame delays the
        // video, and no frame is skipped to catch up.
        t = cinter_clock();
    }
    if (chosen) wait_for_release();
    // Put back before the picture is freed, so transit_module never points at released pixels.
    m.frame = kept_frame;
    cinter_bitmap_free(&frame);
    cinter_icon_bar_lock(kept_lock);
    cinter_video_pause(&logo_video, kept_pause);
    smk_close(video);
    return result;
}
