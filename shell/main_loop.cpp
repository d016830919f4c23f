/*
 * Plays one run after another: main_loop reads the settings, loads the current profile, shows the
 * title, calls flight_loop and saves when it returns. The title leaves its choice in
 * state_previous, which becomes state_current unless fresh_start asks for the roster without a
 * player. During a run the flight loop calls enter_frontend, which runs one computer screen per
 * call and answers whether to fly on or quit. gamer and commanded_craft are shared by these steps
 * and may be null, which several of them test to tell the title or a fresh start from a run in
 * progress.
 */
#include "shell/main_loop.h"

#include <cstring>
#include <new>
#include <string>

#include "computers/interface.h"
#include "core/debuglog.h"
#include "core/fatal.h"
#include "core/keyboard.h"
#include "core/mfs.h"
#include "core/profiler.h"
#include "core/reslib.h"
#include "core/switches.h"
#include "flight/cockpit_panel.h"
#include "flight/elapse.h"
#include "flight/flight_loop.h"
#include "flight/joystick_controls.h"
#include "flight/tacscope.h"
#include "flight/tacscope_region.h"
#include "gfx2d/palette.h"
#include "gfx2d/screen.h"
#include "platform/gkit.h"
#include "platform/platform.h"
#include "player/craft_table.h"
#include "player/player_files.h"
#include "player/player_names.h"
#include "player/player_record.h"
#include "player/save_game.h"
#include "player/setup_file.h"
#include "pte/terrain_palette.h"
#include "scene/sky.h"
#include "scene/view.h"
#include "shell/handover.h"
#include "sound/music.h"
#include "sound/sound.h"
#include "world/region.h"
#include "world/route_course.h"

namespace {

constexpr const char* MODULE = "diruruvi";
constexpr const char* TITLE_PICTURE = "f_end.pcx";

constexpr int16_t GAME_MODE_XC = 21;
// A bit in setup_options[SETUP_HANDOVER]; enter_frontend clears it once it has written the
// settings out for the new player.
constexpr int16_t SETUP_PLAYER_CHANGED = 0x2000;
// Outside 0 to 9, so main_loop loads no profile for it and save_player_after_run does not write to
// it.
constexpr int16_t NO_PLAYER_SLOT = 99;

// Scan codes of the title's keys.
enum : int32_t {
    SCAN_Q = 16,
    SCAN_R = 19,
    SCAN_S = 31,
    SCAN_D = 32,
    SCAN_G = 34,
    SCAN_L = 38,
    SCAN_X = 45,
    SCAN_C = 46,
    SCAN_N = 49,
};

// The eight menu bands of the title picture, top to bottom, 27 rows apart.
constexpr int32_t TITLE_BAND_X = 430;
constexpr int32_t TITLE_BAND_TOP = 262;
constexpr int32_t TITLE_BAND_HEIGHT = 27;
// A click is turned into one of these codes and then handled like the typed key.
constexpr int32_t title_band_keys[8] = {SCAN_C, SCAN_N, SCAN_S, SCAN_R,
                                        SCAN_X, SCAN_G, SCAN_D, SCAN_Q};

// Every screen number the dispatcher of the computers runs.
bool dispatched_screen(uint16_t screen) {
    switch (screen) {
        case SCREEN_TRANSIT_1:
        case SCREEN_TRANSIT_2:
        case SCREEN_TRANSIT_STARBASE:
        case SCREEN_TRANSIT_5:
        case SCREEN_TRANSIT_6:
        case SCREEN_NAVITRON:
        case SCREEN_TRADE:
        case SCREEN_MISSION_CONTROL:
        case SCREEN_ROSTER:
        case SCREEN_COMMLINK:
        case SCREEN_LOGISTIX:
        case SCREEN_TACTICAL:
        case SCREEN_SAVE:
        case SCREEN_RESTORE:
        case SCREEN_DATABASE:
            return true;
        default:
            return false;
    }
}

// Fades out first so that the picture is built unseen. If the picture cannot be opened, the
// pointer and the palette still come back and the title's keys still work.
void title_draw() {
    palette_fade_out();
    gk_mouse_show(false);
    gk_move(0, 0);
    Library* lib = Get_Mfs_Lib(lib_frontend);
    int32_t size = 0;
    const int32_t handle = lib ? Open_File_In_Library(lib, TITLE_PICTURE, &size) : -1;
    if (handle >= 0 && size > 0) {
        uint8_t* picture = new (std::nothrow) uint8_t[size_t(size)];
        // Given a module name, alloc_failed ends the program, so the null pointer does not reach
        // the read below.
        if (!picture) alloc_failed(MODULE, __LINE__);
        // The decoder gets the count of bytes really read, which may be less than the size of the
        // file.
        const uint32_t got = lib_handle_read(handle, picture, uint32_t(size));
        gk_pcx_decode(picture, got);
        delete[] picture;
    }
    gk_mouse_show(true);
    // Without this the picture would stay behind the fade.
    palette_restore();
}

// After the computers: the course the navigation computer chose.
void course_step() {
    // enter_frontend clears navitron_used before each dispatched screen, so a destination left
    // from an earlier visit does not plot a course again.
    if (!navitron_used || !commanded_craft || !gamer) return;
    const std::string destination = player_get_text(gamer->destination_name);
    if (destination.empty()) return;
    if (view_kind == VIEW_TACTICAL) {
        // The destination is kept without the closing letter of the region's name, so it is added
        // here. The tactical view opens the region and plots no route.
        tacscope_open_region((destination + "z").c_str());
        return;
    }
    route_plot_course(commanded_craft->region, destination.c_str());
    // The orders change only if plotting left a route; otherwise the craft keeps its orders and
    // control bits.
    if (commanded_craft->route) {
        commanded_craft->orders = 5;  // FLYTO
        commanded_craft->nid_page = 1;
        commanded_craft->control_bits =
            uint8_t(commanded_craft->control_bits & ~(CONTROL_AUTOPILOT | CONTROL_AI_FULL));
    }
}

}  // namespace

// Band 2 lies between 262 + 2 * 27 = 316 and 343, so y from 317 to 342 gives SCAN_S. A click on
// row 316 or 343 itself falls between bands and gives 0.
int32_t title_band_key(int32_t x, int32_t y) {
    if (x <= TITLE_BAND_X) return 0;
    for (int band = 0; band < 8; ++band) {
        const int32_t top = TITLE_BAND_TOP + band * TITLE_BAND_HEIGHT;
        if (y > top && y < top + TITLE_BAND_HEIGHT) return title_band_keys[band];
    }
    return 0;
}

// Starts the XC player from nothing: the old player and the old XC files go first, so neither
// carries over into the new game.
void new_xc_player() {
    player_delete(gamer);
    gamer = nullptr;
    plat_file_delete("playerxc.log");
    plat_file_delete("playerxc.cmd");
    plat_file_delete("playerxc.cml");
    plat_file_delete("save\\playerxc.sav");
    gamer = player_construct();
    // save_player_after_run compares the player's game_mode with this same number to choose the XC
    // save.
    setup_options[SETUP_GAME_MODE] = GAME_MODE_XC;
    player_new_game(gamer, 33);
    gamer->scenario = 2;
    gamer->mission = 0;
    gamer->command_craft_kind = 0;  // an interceptor
    player_set_text(gamer->docked_place, "");
    player_set_text(gamer->start_region, "XC1Z");
    // main_loop goes by both of these after the title: state_previous becomes the next screen, and
    // a fresh_start left at 1 would delete the player just made.
    state_current = state_previous = SCREEN_FLIGHT;
    fresh_start = 0;
}

int32_t title_key_action(int32_t key, bool* redraw) {
    if (redraw) *redraw = false;
    // Brings the code into 0 to 99, negative ones too: 146 gives 46, and -54 gives -54 + 100 = 46,
    // both SCAN_C.
    switch (((key % 100) + 100) % 100) {
        case SCAN_C:
            return TITLE_CONTINUE;
        case SCAN_N:
            return TITLE_NEW_GAME;
        case SCAN_S:
            state_previous = SCREEN_SAVE;
            return TITLE_CONTINUE;
        case SCAN_R:
        case SCAN_L:
            state_previous = SCREEN_RESTORE;
            return TITLE_CONTINUE;
        case SCAN_X:
            new_xc_player();
            return TITLE_CONTINUE;
        case SCAN_G:
            palette_fade_out();
            // Leaves state_current at the configuration screen; main_loop sets it anew once the
            // title is left.
            enter_config_screen();
            if (redraw) *redraw = true;
            return 0;
        case SCAN_D:
            state_previous = SCREEN_DATABASE;
            return TITLE_CONTINUE;
        case SCAN_Q:
            return TITLE_QUIT;
        default:
            return 0;
    }
}

int32_t title_screen_run() {
    // The default for the C key, which sets no screen of its own; the S, R, L and D keys put
    // theirs over it.
    state_previous = SCREEN_FLIGHT;
    music_play_random();
    for (;;) {
        title_draw();
        int x = 0, y = 0, buttons = 0;
        gk_mouse_state(&x, &y, &buttons);
        // Starts from the button's present state, so a button still held from before does not
        // count as a click.
        bool was_down = buttons & 1;
        int32_t remembered = 0;
        bool redraw = false;
        while (!redraw) {
            plat_sleep_ms(5);
            gk_mouse_state(&x, &y, &buttons);
            const bool down = buttons & 1;
            int32_t key = 0;
            if (down && !was_down) {
                // The band is taken where the button goes down and acts when it comes up, wherever
                // the pointer is by then. A press outside the bands stores 0, and its release does
                // nothing.
                remembered = title_band_key(x, y);
            } else if (!down && was_down && remembered) {
                key = remembered;
                remembered = 0;
            }
            was_down = down;
            // A finished click goes before the keyboard; a key waiting in the queue is taken on a
            // later pass.
            if (!key) key = key_queue_pop();
            if (!key) continue;
            const int32_t result = title_key_action(key, &redraw);
            if (result) return result;
        }
    }
}

// Shows the title in its own mode and puts hires and the craft back afterwards. The graphics mode
// is entered anew before and after only when hires was off.
int32_t title_screen() {
    const int32_t old_hires = hires;
    hires = 1;  // the title is always 640x480
    if (!old_hires) {
        enter_graph_mode();
        init_graph_mode();
        palette_load(nullptr, 0);
    }
    CraftRecord* const kept_craft = commanded_craft;
    // With no craft set, a configuration screen opened from the title skips the steps for the
    // ship's sound, terrain palette and panel.
    commanded_craft = nullptr;
    if (state_previous == SCREEN_DATABASE) state_previous = SCREEN_FLIGHT;
    const int32_t result = title_screen_run();
    // A craft set while the title ran is kept; otherwise the earlier one returns.
    if (!commanded_craft) commanded_craft = kept_craft;
    hires = old_hires;
    if (!old_hires) {
        palette_fade_out();
        enter_graph_mode();
        init_graph_mode();
    } else {
        // No mode change hides the picture here, so the 256 palette entries are set to black
        // instead.
        const uint8_t black[256 * 3] = {};
        gk_dac_write(0, 256, black);
    }
    panel_view = -1;
    return result;
}

void main_loop() {
    for (;;) {
        fresh_start = 0;
        setup_read();
        if (gamer) {
            // A slot outside 0-9 was given up (a career-ending letter leaves
            // 99): no profile is current then, and none may take its place.
            const int16_t slot = setup_options[SETUP_PLAYER_SLOT];
            // The slot is tested first, so a load is tried only for 0 to 9. A failed load is
            // treated like a missing profile: the player is dropped and the slot set to 99.
            if (slot < 0 || slot > 9 || player_load_current(gamer) != 0) {
                player_delete(gamer);
                gamer = nullptr;
                fresh_start = 1;
                setup_options[SETUP_PLAYER_SLOT] = NO_PLAYER_SLOT;
            } else {
                state_current = state_previous;
                // A run that ended on the save screen goes on in flight instead of opening that
                // screen again.
                if (state_current == SCREEN_SAVE) state_current = state_previous = SCREEN_FLIGHT;
            }
        } else {
            fresh_start = 1;
        }
        if (!skip_title) {
            const int32_t result = title_screen();
            if (result == TITLE_QUIT) return;
            if (result == TITLE_NEW_GAME) fresh_start = 1;
            // Restoring needs no player. With none loaded fresh_start is 1 here, and without this
            // line the R key would lead to the roster instead of the restore screen.
            if (result == TITLE_CONTINUE && state_previous == SCREEN_RESTORE) fresh_start = 0;
        }
        // The switch counts for the first run; later runs show the title.
        skip_title = 0;
        // The database may be opened without a player, so it keeps its screen even on a fresh
        // start.
        if (fresh_start && state_previous != SCREEN_DATABASE) {
            player_delete(gamer);
            gamer = nullptr;
            state_current = SCREEN_ROSTER;
        } else {
            state_current = state_previous;
        }
        palette_fade_out();
        flight_exit = flight_loop();
        palette_fade_out();
        sound_stop_all();
        save_game_write();
        save_player_after_run();
        // Other values, such as 2, go round again to the title.
        if (flight_exit == 1) return;
    }
}

// Runs one screen and returns the new flight_exit. The set-up for a newly chosen screen is done
// once, when state_current differs from frontend_screen, and the return to flight is done once,
// while frontend_entered is set.
int32_t enter_frontend() {
    // A test object has no computers: the screen is turned back to flight at once.
    if (test_object) {
        frontend_screen = SCREEN_FLIGHT;
        state_current = SCREEN_FLIGHT;
        return 0;
    }
    set_player_location();
    if (state_current != frontend_screen) {
        log_printf(0, "Initiailising frontend with %d\n", int(state_current));
        frontend_screen = state_current;
        hq_step_action = 1;
        frontend_entered = 1;
        gk_mouse_show(false);
    }
    const uint16_t screen = state_current;
    if (dispatched_screen(screen)) {
        navitron_used = 0;
        // The keyboard is closed while the computers run and opened again before the course is
        // set.
        keyboard_close();
        interface_enter(state_current);
        keyboard_open();
        course_step();
    } else if (screen == SCREEN_CONFIG) {
        enter_config_screen();
    } else if (screen == SCREEN_HQ_ENGINEERING) {
        // The step returns the action for the next call, so this screen advances by one action
        // each time; a new entry starts again at 1.
        hq_step_action = hq_engin_step(hq_step_action);
    } else if (screen == SCREEN_HQ_OLD) {
        state_current = SCREEN_ROSTER;
    } else if (screen == SCREEN_FLIGHT) {
        // flying on
    } else if (screen == SCREEN_FRONT_END) {
        // A quit already pending when the computers are entered: a fresh run,
        // through the configuration screen.
        state_current = SCREEN_ROSTER;
        enter_config_screen();
    } else {
        // A number without a screen ends the run: 12, say, becomes SCREEN_FRONT_END here and the
        // function returns 1 below.
        state_current = SCREEN_FRONT_END;
    }
    if (setup_options[SETUP_HANDOVER] & SETUP_PLAYER_CHANGED) {
        setup_options[SETUP_HANDOVER] =
            int16_t(setup_options[SETUP_HANDOVER] & ~SETUP_PLAYER_CHANGED);
        log_printf(0, "PLAYER CHANGED TO %d\n", int(setup_options[SETUP_PLAYER_SLOT]));
        setup_write();
        save_game_write();
    }
    panel_view = -1;
    if (state_current == SCREEN_FLIGHT && frontend_entered) {
        log_printf(0, "Exit_option is %d\n", int(setup_options[SETUP_HANDOVER]));
        frontend_entered = 0;
        if (!hires) gk_mouse_show(true);
        clear_back_buffer(0);
        present_frame();
        gl_save_background();
        if (view_kind == VIEW_TACTICAL) tacscope_reset_centre();
        frontend_screen = SCREEN_FLIGHT;
    }
    if (state_current == SCREEN_FRONT_END) {
        // Puts back the screen the computers were entered with, because save_player_after_run
        // copies state_current into state_previous.
        state_current = frontend_screen;
        return 1;
    }
    return flight_exit;
}

// Wraps the configuration screen: settings are written, keyboard and profiler closed, and after it
// palette, keyboard, controls and profiler are set up again from what the screen left.
void enter_config_screen() {
    Region* region = commanded_craft ? commanded_craft->region : nullptr;
    // An open scope region goes before the craft's own for the palette put back afterwards.
    if (scope_region) region = scope_region;
    profile_close();
    // Written first, since setup_read below loads the settings again and would lose changes not
    // yet in the file.
    setup_write();
    keyboard_close();
    state_current = SCREEN_CONFIG;
    interface_enter(SCREEN_CONFIG);
    clouds_reset();
    palette_load(nullptr, 0);
    if (region) palette_load(region->palette_name, region->surface);
    keyboard_open();
    palette_fade_out();
    setup_read();
    // Comes after setup_read, so the controls open with the settings just read.
    control_open();
    profile_open();
    if (commanded_craft) {
        sound_update_ship_loops(commanded_craft);
        pteLoadTerrainPalette();
        if (region) palette_load(region->palette_name, region->surface);
        panel_view = -1;
    }
}

// Brings the player record up to date, then writes it, then the settings. The place, fuel and time
// must be in the record before it is saved. An XC player goes to its own save and skips these
// steps.
void save_player_after_run() {
    if (test_object || !gamer) return;
    if (gamer->game_mode == GAME_MODE_XC) {
        player_save_xc(gamer);
        return;
    }
    // init gives its blank player identity 0; it is no career and is not written.
    if (gamer->identity == 0) return;
    set_player_location();
    craft_fuel_to_gamer();
    elapse_time();
    elapse_time_after();
    state_previous = state_current;
    const int16_t slot = setup_options[SETUP_PLAYER_SLOT];
    if (slot >= 0 && slot <= 9) {
        player_save_current(gamer);
    } else if (gamer->player_slot >= 0 && gamer->player_slot <= 9) {
        // The slot was given up by a career-ending letter: the ended career
        // is written to its own files with the status the letter set, so
        // they no longer read as an active career, and no PLAYER99 pair is
        // made. A record of no profile slot is not written at all.
        player_save(gamer, gamer->player_slot);
    }
    log_printf(0, "Player profile %d saved \n", int(setup_options[SETUP_HANDOVER]));
    log_printf(0, "Writing setup.cfg with index %d\n", int(setup_options[SETUP_PLAYER_SLOT]));
    setup_write();
}

void set_player_location() {
    if (!commanded_craft || !commanded_craft->region) return;
    const Region* region = commanded_craft->region;
    // One byte is held back from the copy, so the name ends in a zero even when cut at 19
    // characters.
    char name[20] = {};
    if (region->name) std::strncpy(name, region->name, sizeof name - 1);
    const size_t length = std::strlen(name);
    // On surface 0 the last letter is dropped: a region named XC1Z is stored as XC1.
    if (region->surface == 0 && length > 0) name[length - 1] = '\0';
    player_set_name1(gamer, name);
}
