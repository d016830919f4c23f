/*
 * Runs the computer screens as a chain: a number picks a screen, the screen's answer is the next
 * number, and the chain stops when none is due or flight_exit is set. The outermost dispatch saves
 * the video mode and palette and loads the shared bitmaps, font and sounds; when it ends, it frees
 * them and restores both. Cases that depend on the place set state_current and then call the
 * location update, which picks its place by that state and by screen_param_text, and uses the text
 * up. Screens are called through screen_entries, so a replacement needs no change in the
 * dispatcher.
 */
#include "computers/interface.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "computers/cinter_bitmap.h"
#include "computers/cinter_font.h"
#include "computers/cinter_hotspot.h"
#include "computers/cinter_iconbar.h"
#include "computers/cinter_loop.h"
#include "computers/cinter_palette.h"
#include "computers/cinter_screen.h"
#include "computers/cinter_sound.h"
#include "computers/cinter_video.h"
#include "computers/commlink.h"
#include "computers/config_screen.h"
#include "computers/database.h"
#include "computers/market.h"
#include "computers/miscon.h"
#include "computers/navitron.h"
#include "computers/restore.h"
#include "computers/trade.h"
#include "computers/transit.h"
#include "core/mfs.h"
#include "logistics/logistics_screens.h"
#include "platform/gkit.h"
#include "player/crew_member.h"
#include "player/idx_tables.h"
#include "player/player_names.h"
#include "player/player_record.h"
#include "player/setup_file.h"
#include "shell/handover.h"

// Counts the dispatches in progress, so a screen that starts another one neither reloads the
// shared resources nor frees them under its caller.
int32_t interface_depth = 0;
int32_t interface_video_mode = 25;
int32_t interface_saved_mode = 0;
uint8_t interface_saved_palette[768] = {};
char screen_param_text[SCREEN_PARAM_SIZE] = {};
char commlink_param[SCREEN_PARAM_SIZE] = {};
const uint8_t* current_planet = nullptr;
const uint8_t* current_star = nullptr;
char region_banner[9] = {};
int32_t holder_kind = 0;
int32_t holder_index = -1;

const ScreenEntries default_screen_entries = {
    transit_screen,  config_screen,          navitron_screen, trade_screen,    miscon_screen,
    roster_screen,   restore_screen,         save_screen,     commlink_screen, logistix_screen,
    tactical_screen, ruzori_database_screen, market_restock,
};
ScreenEntries screen_entries = default_screen_entries;

namespace {

constexpr int32_t INTERFACE_MODE = 25;
constexpr int32_t FIELD_NAME = 10, FIELD_SYSTEM = 20, FIELD_STATION = 10, FIELD_BASE = 10,
                  FIELD_REGION = 9, FIELD_STAR = 20;
constexpr int32_t LAUNCHED = 10;
constexpr int32_t SHUTTLE_AT_BASE = 15;
constexpr int32_t SHIP_STATE_LANDED = 3;
constexpr int32_t SHUTTLE_LOCATION_BASE = 46;

std::string field(const char* text, int32_t width) {
    return text ? player_get_text(text, size_t(width)) : std::string();
}

// Cuts the text to fit and terminates it. The "%s" keeps a percent sign in a name from being read
// as a format.
void copy_bounded(char* to, size_t size, const std::string& text) {
    std::snprintf(to, size, "%s", text.c_str());
}

// The cases whose screen's result is the next number.
bool answered(int32_t screen) {
    // When one of these answers 0, the foot of the dispatch loop puts state_current in place of
    // the number. The transit, save and database cases are absent because they set next themselves
    // and drop the screen's answer.
    switch (screen) {
        case SCREEN_CONFIG:
        case SCREEN_NAVITRON:
        case SCREEN_TRADE:
        case SCREEN_MISSION_CONTROL:
        case SCREEN_ROSTER:
        case SCREEN_COMMLINK:
        case SCREEN_LOGISTIX:
        case SCREEN_TACTICAL:
        case SCREEN_RESTORE:
        case SCREEN_RESTORE_OR_NEW:
            return true;
        default:
            return false;
    }
}

int32_t launch_word(int32_t screen) {
    return screen == SCREEN_TRANSIT_STARBASE ? 2 : 1;
}

// The cases that run a screen after the location update.
int32_t located_screen(int32_t number, int32_t (*screen)()) {
    // Must come before the update, which switches on it: for SCREEN_COMMLINK the screen text is
    // moved to commlink_param before it is cleared.
    state_current = uint16_t(number);
    interface_update_location();
    return screen();
}

// Runs the transit screen and leaves for flight whatever that screen returns. The dispatcher has
// no case for SCREEN_FLIGHT, so the chain ends there unless a restart is pending.
int32_t transit_case(int32_t number) {
    state_current = uint16_t(number);
    // Filled in from the current planet so that the location update can find the same planet again
    // by name.
    if (gamer && current_planet) {
        const std::string place = number == SCREEN_TRANSIT_STARBASE
                                      ? field(planet_base_name(current_planet), FIELD_BASE)
                                      : field(planet_station_name(current_planet), FIELD_STATION);
        player_set_text(gamer->docked_place, place.c_str());
    }
    background_number = cinter_place_kind();
    cinter_update_holder();
    interface_update_location();
    background_number = cinter_place_kind();
    cinter_logo_video(0);
    screen_entries.transit();
    setup_options[SETUP_HANDOVER] = int16_t(launch_word(number));
    // An empty docked place is how the location update recognises being in space. Craft 1 to 4 are
    // interceptors and 5 to 8 shuttles, so craft 6 marks shuttles[1]; other numbers mark nothing.
    if (gamer) {
        player_set_text(gamer->docked_place, "");
        const int32_t craft = gamer->commanded_craft;
        if (craft >= 1 && craft <= 4) gamer->interceptors[craft - 1].state = LAUNCHED;
        if (craft >= 5 && craft <= 8) gamer->shuttles[craft - 5].state = LAUNCHED;
    }
    return SCREEN_FLIGHT;
}

}  // namespace

int32_t interface_enter(uint16_t screen) {
    interface_dispatch(screen);
    return 0;
}

int32_t interface_dispatch(int32_t start) {
    int32_t next = start;
    // Set when restore(1) answers with mission control. The chain then runs that screen, and the
    // first number without a case becomes 1 instead of ending the dispatch.
    bool restart = false;
    int32_t current = 0;
    cinter_update_holder();
    if (interface_depth == 0) interface_open();
    ++interface_depth;
    do {
        // Only the first pass can find 0 here, because the loop ends on 0. The event loop is
        // therefore entered only for a start of 0.
        if (next == 0) {
            current = cinter_event_loop();
        } else {
            current = next;
            next = 0;
        }
        cinter_update_holder();
        switch (current) {
            case SCREEN_TRANSIT_1:
            case SCREEN_TRANSIT_2:
            case SCREEN_TRANSIT_STARBASE:
            case SCREEN_TRANSIT_5:
            case SCREEN_TRANSIT_6:
                next = transit_case(current);
                break;
            case SCREEN_CONFIG:
                state_current = SCREEN_CONFIG;
                next = screen_entries.config();
                break;
            case SCREEN_NAVITRON:
                state_current = SCREEN_NAVITRON;
                interface_update_location();
                navitron_used = 1;
                next = screen_entries.navitron();
                break;
            case SCREEN_TRADE:
                next = located_screen(current, screen_entries.trade);
                break;
            case SCREEN_MISSION_CONTROL:
                next = located_screen(current, screen_entries.miscon);
                break;
            case SCREEN_ROSTER:
                state_current = SCREEN_ROSTER;
                interface_update_location();
                // A player without an identity gets the restore screen in mode 1 instead. Unlike
                // SCREEN_RESTORE_OR_NEW, an answer other than mission control does not set
                // flight_exit here, so it is run as the next screen.
                if (gamer && gamer->identity != 0) {
                    next = screen_entries.roster();
                } else {
                    next = screen_entries.restore(1);
                    if (next == SCREEN_MISSION_CONTROL) restart = true;
                }
                break;
            case SCREEN_COMMLINK:
                next = located_screen(current, screen_entries.commlink);
                break;
            case SCREEN_LOGISTIX:
                next = located_screen(current, screen_entries.logistix);
                break;
            case SCREEN_TACTICAL:
                next = located_screen(current, screen_entries.tactical);
                break;
            case SCREEN_SAVE:
                // The answer is dropped. With flight_exit at 2 the loop ends while current is
                // still SCREEN_SAVE, and that is the number left in state_current.
                screen_entries.save();
                next = 0;
                flight_exit = 2;
                break;
            case SCREEN_RESTORE:
                next = screen_entries.restore(0);
                // Its own number as the answer ends the dispatch; passed on as next, it would open
                // the restore screen again at once.
                if (next == SCREEN_RESTORE) {
                    next = 0;
                    flight_exit = 2;
                }
                break;
            case SCREEN_RESTORE_OR_NEW:
                // Any answer but mission control ends the dispatch, even one that names another
                // screen, because the loop also tests flight_exit.
                next = screen_entries.restore(1);
                if (next == SCREEN_MISSION_CONTROL)
                    restart = true;
                else
                    flight_exit = 2;
                break;
            case SCREEN_DATABASE:
                database_active = 1;
                screen_entries.database();
                database_active = 0;
                next = 0;
                flight_exit = 2;
                break;
            default:
                next = restart ? 1 : 0;
                restart = false;
                break;
        }
        // A screen that answers 0 without leaving the computers goes back to
        // where it said (the Navitron sets state_current first); taken as
        // its own number it would run again at once.
        if (answered(current) && next == 0 && flight_exit == 0) current = state_current;
    } while (next != 0 && flight_exit == 0);
    if (--interface_depth == 0) interface_close();
    // The old state_current has to be saved before it is overwritten. After a screen that answered
    // 0, current was itself copied from state_current, so both end up equal.
    state_previous = state_current;
    state_current = uint16_t(current);
    return current;
}

// Craft numbers start at 1 and are split into groups of four. Craft 6 gives n = 5, so holder_index
// is 1 and the result 1; craft 4 gives n = 3, index 3 and result 0.
int32_t cinter_update_holder() {
    const int32_t kind = cinter_commander_craft_kind();
    int32_t result = 0;
    if (kind == 0) {
        holder_index = -1;
    } else {
        const int32_t n = gamer->commanded_craft - 1;
        holder_index = n % 4;
        result = n / 4;
    }
    holder_kind = kind;
    return result;
}

// Works in stages: take a name from the docked place, let the state and the screen text override
// it, fall back to EARTH, then look up the planet and, by its system name, the star. A lookup
// without a match leaves current_planet or current_star as it was.
void interface_update_location() {
    std::string place;
    const std::string docked = gamer ? player_get_text(gamer->docked_place) : std::string();
    // An empty name matches nothing: in space the docked place is empty, as
    // are the station and base names of places that have none.
    for (int32_t n = 0; !docked.empty() && n < PLANET_RECORDS; ++n) {
        const uint8_t* rec = planet_record(n);
        if (!rec) break;
        // Whichever of the three names matched, the planet's own name is kept, because the later
        // search does not compare base names.
        if (docked == field(planet_name(rec), FIELD_NAME) ||
            docked == field(planet_station_name(rec), FIELD_STATION) ||
            docked == field(planet_base_name(rec), FIELD_BASE)) {
            place = field(planet_name(rec), FIELD_NAME);
            break;
        }
    }
    // The comparisons below are case-sensitive. The cast matters because toupper is undefined for
    // most negative values, which a signed char can hold.
    for (char& c : screen_param_text) c = char(std::toupper(static_cast<unsigned char>(c)));
    screen_param_text[SCREEN_PARAM_SIZE - 1] = 0;
    const std::string param = screen_param_text;
    bool arrival = false;
    switch (state_current) {
        case SCREEN_TRANSIT_1:
            place = "EARTH";
            arrival = true;
            break;
        case SCREEN_TRANSIT_STARBASE:
            if (!param.empty()) place = param;
            arrival = true;
            break;
        // Without a text this is no arrival, and the place found from the docked name stands.
        case SCREEN_TRANSIT_5:
            if (!param.empty()) {
                place = param;
                arrival = true;
            }
            break;
        // The first character is the page code, so the place starts at the second, and a
        // one-character text leaves the place alone. The commlink gets the whole text, code
        // included.
        case SCREEN_COMMLINK:
            copy_bounded(commlink_param, sizeof commlink_param, param);
            if (param.size() > 1) place = param.substr(1);
            break;
        default:
            break;
    }
    // A non-zero reserved_21176 overrides even a place given by the screen text.
    if (place.empty() || (gamer && gamer->reserved_21176 != 0)) place = "EARTH";
    // There is no break on a match, so the last matching record wins, whereas the docked search
    // above stops at the first.
    for (int32_t n = 0; n < PLANET_RECORDS; ++n) {
        const uint8_t* rec = planet_record(n);
        if (!rec) break;
        if (place == field(planet_name(rec), FIELD_NAME) ||
            place == field(planet_station_name(rec), FIELD_STATION))
            current_planet = rec;
    }
    if (current_planet) {
        const std::string system = field(planet_system_name(current_planet), FIELD_SYSTEM);
        for (int32_t n = 0; n < STAR_RECORDS; ++n) {
            const uint8_t* rec = star_record(n);
            if (!rec) break;
            if (system == field(star_system_name(rec), FIELD_STAR)) current_star = rec;
        }
    }
    if (gamer && current_planet) {
        const std::string name = field(planet_name(current_planet), FIELD_NAME);
        // market_restock reads current_planet, so the planet must be settled first. It also
        // rescales the stored item prices, so each extra call compounds them.
        if (arrival && name != player_get_text(gamer->docked_place)) {
            if (screen_entries.restock) screen_entries.restock();
            const std::string code = field(planet_region_stem(current_planet), FIELD_REGION);
            player_set_text(gamer->start_region,
                            (state_current == SCREEN_TRANSIT_STARBASE ? code : code + "Z").c_str());
        }
        // docked_place is rewritten only now because the arrival test above compares its old
        // value.
        if (state_current == SCREEN_TRANSIT_1 || state_current == SCREEN_TRANSIT_5) {
            player_set_text(gamer->docked_place,
                            field(planet_station_name(current_planet), FIELD_STATION).c_str());
            player_set_name1(gamer, name.c_str());
            const int32_t craft = gamer->commanded_craft;
            const CrewMember* commander = crew_member(gamer, 0);
            // For craft 6 the commander's location must be 46 + 6 = 52, and shuttles[1] is the one
            // marked. The new state_current later becomes state_previous in the dispatcher, unless
            // the transit screen changes it.
            if (gamer->ship_state == SHIP_STATE_LANDED && craft >= 5 && craft <= 8 && commander &&
                commander->current_location_id == SHUTTLE_LOCATION_BASE + craft) {
                copy_bounded(commlink_param, sizeof commlink_param,
                             name == "EARTH" ? std::string("RUZORIHQ") : name);
                state_current = SCREEN_COMMLINK;
                gamer->shuttles[craft - 5].state = SHUTTLE_AT_BASE;
            }
        }
    }
    const std::string banner = gamer ? player_get_text(gamer->region_name) : std::string();
    if (!gamer) {
        copy_bounded(region_banner, sizeof region_banner, "EARTH");
    } else {
        std::snprintf(region_banner, sizeof region_banner, "%.8s",
                      banner.empty() ? "EARTH" : banner.c_str());
    }
    // The text serves one update. Left in place, it could send a later one to the same location.
    screen_param_text[0] = 0;
}

void interface_open() {
    interface_video_mode = INTERFACE_MODE;
    interface_saved_mode = gk_mode_get();
    gk_dac_read(0, 256, interface_saved_palette);
    if (interface_saved_mode != INTERFACE_MODE) {
        gk_mode_set(INTERFACE_MODE);
        gk_clear();
        cinter_palette_fade(0, 256, 0, nullptr);
    }
    gk_retrace_wait(false);
    cinter_logo_video(1);
    char name[16];
    for (int a = 0; a < 4; ++a)
        for (int s = 0; s < 2; ++s) {
            std::snprintf(name, sizeof name, "ar%d%d.pcx", a, s);
            cinter_bitmap_load_pcx(lib_frontend, name, &arrow_bitmaps[a][s], nullptr);
        }
    for (int k = 0; k < ICON_ROWS * 2; ++k) {
        std::snprintf(name, sizeof name, "imenu%d.pcx", k);
        cinter_bitmap_load_pcx(lib_frontend, name, &icon_strips[k], nullptr);
    }
    cinter_font_load("small11.fgf", lib_frontend, &default_font);
    cinter_state.idle_hook = [] { interface_idle_step(); };
    cinter_cycle_init(&cycle_246, 246, 5, cycle_246_table, 1);
    cinter_cycle_init(&cycle_252, 252, 16, cycle_252_table, 2);
    cinter_cycle_init(&cycle_251, 251, 8, cycle_251_table, 1);
    cinter_cycle_init(&cycle_253, 253, 6, cycle_253_table, 2);
    cinter_cycle_init(&cycle_254, 254, 6, cycle_254_table, 2);
    cinter_sound_load(lib_frontend, "soapfx6.wav", &sound_wipe);
    cinter_sound_load(lib_frontend, "s_5.wav", &sound_click);
    cinter_sound_load(lib_frontend, "s_7.wav", &sound_slide);
    cinter_sound_load(lib_frontend, "clickit.wav", &sound_select);
    cinter_sound_load(lib_frontend, "scrtrans.wav", &sound_transition);
    cinter_sound_load(lib_frontend, "scrtrane.wav", &sound_transition_end);
    cinter_sound_play(&sound_click);
    background_number = cinter_place_kind();
}

void interface_close() {
    cinter_video_close(&logo_video);
    cinter_logo_forget();
    cinter_font_free(&default_font);
    for (BitmapObject& strip : icon_strips) cinter_bitmap_free(&strip);
    for (auto& arrow : arrow_bitmaps)
        for (BitmapObject& state : arrow) cinter_bitmap_free(&state);
    cinter_hotspot_free_lists(0, 1);
    cinter_palette_fade(0, 256, 16, nullptr);
    gk_clear();
    cinter_cursor_colour(255);
    // The palette is written after any mode change, so whatever that change does to the colours is
    // replaced by the saved ones.
    if (interface_saved_mode != interface_video_mode) gk_mode_set(interface_saved_mode);
    gk_dac_write(0, 256, interface_saved_palette);
    cinter_mouse_show();
    gk_retrace_wait(true);
    cinter_sound_free(&sound_wipe);
    cinter_sound_free(&sound_click);
    cinter_sound_free(&sound_slide);
    cinter_sound_free(&sound_select);
    cinter_sound_free(&sound_transition);
    cinter_sound_free(&sound_transition_end);
}
