/*
 * Runs a visit to the navigation computer: shows the galaxy chart, opens system charts in the
 * middle window and stores chosen destinations in the PLAYER. navitron_screen calls navitron_open,
 * repeats navitron_poll while it returns 2, then closes. A poll gives the icon bar its turn first
 * and then handles one key, which can select a cell, go back to the galaxy or mark a destination.
 * navitron_star ties the steps together: it must name the system before navitron_show_chart runs,
 * since corruption is looked up by it, and the marker search reads it later.
 */
#include "computers/navitron.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "computers/cinter_font.h"
#include "computers/cinter_hotspot.h"
#include "computers/cinter_loop.h"
#include "computers/cinter_palette.h"
#include "computers/cinter_screen.h"
#include "computers/frontend_keys.h"
#include "computers/interface.h"
#include "core/fatal.h"
#include "core/mfs.h"
#include "core/random.h"
#include "core/record_image.h"
#include "platform/gkit.h"
#include "player/component.h"
#include "player/idx_tables.h"
#include "player/player_names.h"
#include "player/player_record.h"
#include "player/player_stock.h"
#include "shell/handover.h"

int16_t navitron_mode = NAVITRON_WORKING;
int16_t navitron_chart_shown = 0;
int16_t navitron_star = 0;
uint8_t navitron_corrupt[25] = {};

namespace {

constexpr int32_t NAVITRON_SLOT = 2;  // the ship's component slot
constexpr int32_t HYPERSPACE_DRIVE = 331;
constexpr int32_t CELL_WIDTH = 64, CELL_HEIGHT = 48;
constexpr int32_t WINDOW_TOP = 96, WINDOW_LEFT = 128;
constexpr int32_t BLOCK_WIDTH = 48, BLOCK_ROWS = 26, CELL_ROWS = 36;
constexpr int32_t SCRAMBLE_MOVES = 48;
constexpr int32_t MARKER_REACH = 10;  // a marker answers strictly closer than this

constexpr uint8_t COLOUR_CLEAR = 0, COLOUR_GRID = 5, COLOUR_WARNING = 8, COLOUR_TEXT = 9,
                  COLOUR_FRAME = 15;

// The low byte is the character, 0x53 for 'S' and 0x73 for 's', so a letter needs two values to
// answer with and without Shift. Alt-Q has no character and ends in 00.
constexpr uint16_t KEY_ALT_Q = 0x1000, KEY_PAD_ENTER = 0xE00D, KEY_S = 0x1F53, KEY_s = 0x1F73,
                   KEY_H = 0x2348, KEY_h = 0x2368;

constexpr const char* NO_PLACE = "- - - - -";

FontHandle navitron_font{};
bool visit_open = false;  // until navitron_close
// Taken once in navitron_open; the status lines compare against it, so it must not follow changes
// made during the visit.
std::string previous_destination;
int16_t labels_drawn = 0;
int32_t chosen_screen = 0;

std::string upper(std::string text) {
    for (char& c : text) c = char(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

PlanetRecord planet(int32_t n) {
    PlanetRecord r{};
    if (const uint8_t* rec = planet_record(n)) image_read(planet_record_layout, &r, rec);
    return r;
}

StarRecord star(int32_t n) {
    StarRecord r{};
    if (const uint8_t* rec = star_record(n)) image_read(star_record_layout, &r, rec);
    return r;
}

template <size_t N>
std::string text(const char (&field)[N]) {
    return player_get_text(field, N);
}

// The PLANET.IDX record of that name, or -1.
int32_t place_index(const std::string& name) {
    // An empty name is refused up front so that it cannot match a record whose name is empty. The
    // comparison is exact, so both callers pass the name in upper case.
    if (name.empty()) return -1;
    for (int32_t n = 0; n < PLANET_RECORDS && planet_record(n); ++n)
        if (text(planet(n).name) == name) return n;
    return -1;
}

// The STAR.IDX record of that system name, or -1.
int32_t star_index(const std::string& system) {
    for (int32_t n = 0; n < STAR_RECORDS && star_record(n); ++n)
        if (text(star(n).name) == system) return n;
    return -1;
}

// The chart of the place of that name, navitron_star set to its system;
// empty when the place or its system is unknown.
std::string chart_of_place(const std::string& name) {
    // navitron_star changes only when both the place and its system are found, so a failed lookup
    // leaves the last system in force.
    const int32_t p = place_index(upper(name));
    if (p < 0) return {};
    const int32_t s = star_index(text(planet(p).system));
    if (s < 0) return {};
    navitron_star = int16_t(s);
    return text(star(s).chart);
}

// "PLACE/SYSTEM"; a name no record has stands as it is, an empty one is
// shown as no place.
std::string label(const std::string& name) {
    if (name.empty()) return NO_PLACE;
    const std::string place = upper(name);
    const int32_t p = place_index(place);
    if (p < 0) return name;
    const std::string system = text(planet(p).system);
    if (star_index(system) < 0) return name;
    return place + "/" + system;
}

std::string place_name() {
    return player_get_text(gamer->region_name);
}
std::string destination() {
    return player_get_text(gamer->destination_name);
}
std::string hsd_destination() {
    return player_get_text(gamer->third_name);
}
bool has_hyperspace_drive() {
    return player_stock(gamer, HYPERSPACE_DRIVE) > 0;
}

void draw_text(uint8_t colour, const std::string& line, int32_t x, int32_t y) {
    gk_colour(colour);
    interface_text(line.c_str(), x, y);
}

// A picture of the chart library decoded at its own size, keeping the
// screen's palette; a picture the kit refuses stays empty.
BitmapObject load_chart(const char* file, const char* missing) {
    if (!MfsFindEntry(lib_frontend, file)) frontend_fatal(missing);
    BitmapObject picture{};
    cinter_bitmap_load_pcx(lib_frontend, file, &picture, nullptr);
    return picture;
}

// The colour-15 frame along the picture's own edge.
void frame(BitmapObject* picture) {
    if (!picture->pixels) return;
    const int32_t w = picture->width, h = picture->height;
    for (int32_t x = 0; x < w; ++x)
        picture->pixels[x] = picture->pixels[size_t(h - 1) * w + x] = COLOUR_FRAME;
    for (int32_t y = 0; y < h; ++y)
        picture->pixels[size_t(y) * w] = picture->pixels[size_t(y) * w + w - 1] = COLOUR_FRAME;
}

// 0..7.
int32_t draw_eighth() {
    // Scales a 15-bit random number: 32767 * 8 >> 15 is 7, so the result stays below 8; 4096 gives
    // 1.
    return (game_rand() * 8) >> 15;
}

// The first place of the current system whose marker is within 9 pixels of
// the pointer on both axes; empty for none.
std::string place_under_pointer() {
    const int32_t x = cinter_state.mouse_column, y = cinter_state.mouse_row;
    const std::string system = text(star(navitron_star).name);
    for (int32_t n = 0; n < PLANET_RECORDS && planet_record(n); ++n) {
        const PlanetRecord p = planet(n);
        if (text(p.system) != system) continue;
        // Marker positions are relative to the chart, so the window's corner is added: chart
        // column 100 lies at screen column 228 and answers from 219 to 237.
        const int32_t cx = WINDOW_LEFT + p.chart_column, cy = WINDOW_TOP + p.chart_row;
        if (cx - MARKER_REACH < x && x < cx + MARKER_REACH && cy - MARKER_REACH < y &&
            y < cy + MARKER_REACH)
            return text(p.name);
    }
    return {};
}

bool chart_usable() {
    return navitron_chart_shown && !navitron_corrupt[navitron_star];
}

// Enter: true when the cell leaves the screen.
bool select_cell() {
    char letter = 0, digit = 0;
    if (!navitron_cell_at(cinter_state.mouse_column, cinter_state.mouse_row, &letter, &digit))
        return false;
    // Cells C to H and 7 to 2 lie under the chart window: C starts at 2 * 64 = 128 and row 7 at 2
    // * 48 = 96, the window's corner. While a chart covers them they must not select a hidden
    // system.
    if (navitron_chart_shown && letter >= 'C' && letter <= 'H' && digit >= '2' && digit <= '7')
        return false;
    // The bottom right cell, columns 576 to 639 and rows 432 to 479, is the exit.
    if (letter == 'J' && digit == '0') return true;
    for (int32_t s = 0; s < STAR_RECORDS && star_record(s); ++s) {
        const std::string location = text(star(s).location);
        const size_t colon = location.find(':');
        if (colon == std::string::npos) continue;
        // The cell follows the colon: a location ending in ":E5" belongs to cell E5. The first
        // star that matches wins, and navitron_star is set before the chart is drawn so that this
        // system's own corruption flag applies.
        const std::string cell = location.substr(colon + 1);
        if (cell.size() < 2 || cell[0] != letter || cell[1] != digit) continue;
        navitron_star = int16_t(s);
        navitron_show_chart(text(star(s).chart).c_str());
        navitron_chart_shown = 1;
        return false;
    }
    return false;
}

void back_to_galaxy() {
    if (!navitron_chart_shown) return;
    // Repaints just the window, because a system chart is drawn there and leaves the cells around
    // it alone.
    BitmapObject middle = load_chart("NAVFIX.PCX", "Could not find NAVFIX.PCX!");
    cinter_bitmap_blit(&middle, WINDOW_TOP, WINDOW_LEFT, 0);
    cinter_bitmap_free(&middle);
    navitron_chart_shown = 0;
}

void set_destination() {
    if (!chart_usable()) return;
    const std::string place = place_under_pointer();
    // The ship's present place is refused as a destination; set_hsd_destination makes no such
    // test.
    if (place.empty() || place == place_name()) return;
    player_set_name2(gamer, place.c_str());
    navitron_status_lines();
}

void set_hsd_destination() {
    if (!has_hyperspace_drive() || !chart_usable()) return;
    const std::string place = place_under_pointer();
    if (place.empty()) return;
    player_set_name3(gamer, place.c_str());
    navitron_status_lines();
}

}  // namespace

bool navitron_cell_at(int32_t x, int32_t y, char* letter, char* digit) {
    // Integer division finds the cell: x 200 gives 200 / 64 = 3, 'D'; y 100 gives 100 / 48 = 2,
    // counted down from 9 to '7'. Off the screen the outputs are left untouched.
    if (x < 0 || x >= 10 * CELL_WIDTH || y < 0 || y >= 10 * CELL_HEIGHT) return false;
    *letter = char('A' + x / CELL_WIDTH);
    *digit = char('0' + 9 - y / CELL_HEIGHT);
    return true;
}

void navitron_scramble(BitmapObject* chart) {
    if (!chart || !chart->pixels) return;
    // Blocks of 26 rows are moved on a pitch of 36, so 10 rows of a cell keep their old pixels.
    // Source and target differ in both row and column, and later moves may pick up blocks that
    // were already moved.
    for (int32_t i = 0; i < SCRAMBLE_MOVES; ++i) {
        const int32_t a = draw_eighth(), b = draw_eighth();
        int32_t c = draw_eighth();
        while (c == a) c = draw_eighth();
        int32_t d = draw_eighth();
        while (d == b) d = draw_eighth();
        // c differs from a, so the two blocks are 48 columns apart or more.
        cinter_bitmap_copy(chart, chart, CELL_ROWS * b, BLOCK_WIDTH * a, BLOCK_ROWS, BLOCK_WIDTH,
                           CELL_ROWS * d, BLOCK_WIDTH * c, 0);
    }
    gk_colour(COLOUR_WARNING);
    cinter_bitmap_text(chart, 148, 192, ALIGN_CENTRE, "*** DATA CORRUPTION ***");
    gk_colour(COLOUR_TEXT);
}

int32_t navitron_show_chart(const char* name) {
    if (navitron_mode == NAVITRON_MALFUNCTIONING) return 0;
    char file[24];
    std::snprintf(file, sizeof file, "%s.PCX", name);
    char missing[48];
    std::snprintf(missing, sizeof missing, "Could not find %s !", file);
    BitmapObject chart = load_chart(file, missing);
    // The frame comes after the scrambling, or pieces of it would be carried into the picture and
    // its edge broken up.
    if (navitron_corrupt[navitron_star]) navitron_scramble(&chart);
    frame(&chart);
    cinter_bitmap_blit(&chart, WINDOW_TOP, WINDOW_LEFT, 0);
    cinter_bitmap_free(&chart);
    return 1;
}

void navitron_status_lines() {
    if (navitron_mode == NAVITRON_MALFUNCTIONING) {
        draw_text(COLOUR_WARNING, "The Navitron computer is malfunctioning", 25, 408);
        draw_text(COLOUR_WARNING, "and cannot be accessed. Please repair.", 25, 426);
        return;
    }
    const bool drive = has_hyperspace_drive();
    if (!labels_drawn) {
        draw_text(COLOUR_TEXT, "Current Location:", 25, 408);
        draw_text(COLOUR_TEXT, label(place_name()), 170, 408);
        draw_text(COLOUR_TEXT, "Previous Destination:", 25, 426);
        draw_text(COLOUR_TEXT, label(previous_destination), 170, 426);
        draw_text(COLOUR_TEXT, "Current Destination:", 25, 444);
        if (drive) draw_text(COLOUR_TEXT, "HSD Destination:", 25, 462);
        labels_drawn = 1;
    } else {
        // Clears columns 170 to 318 and rows 435 to 465, where both destination lines stand. The
        // grid lines at 3 * 64 = 192 and 4 * 64 = 256 run through that area and are drawn again;
        // the next cell edge, 320, lies just outside.
        gk_colour(COLOUR_CLEAR);
        gk_fill_rect(170, 318, 435, 465);
        gk_colour(COLOUR_GRID);
        for (int32_t x : {3 * CELL_WIDTH, 4 * CELL_WIDTH}) {
            gk_move(x, 434);
            gk_line_to(x, 466);
        }
    }
    // Both lines compare with the destination held at opening.
    const std::string now = destination();
    // On opening, the destination equals the one just saved, so this line starts as no place and
    // shows a name once a different one is chosen.
    draw_text(COLOUR_TEXT, now == previous_destination ? NO_PLACE : label(now), 170, 444);
    if (drive) {
        const std::string hsd = hsd_destination();
        draw_text(COLOUR_TEXT, hsd == previous_destination ? NO_PLACE : label(hsd), 170, 462);
    }
}

int32_t navitron_open() {
    visit_open = true;
    cinter_font_load("COGNAC10.FGF", lib_frontend, &navitron_font);
    cinter_mouse_hide();
    uint8_t palette[768];
    screen_palette_capture = palette;
    cinter_show_background("NAVCHART.PCX");
    screen_palette_capture = nullptr;
    cinter_palette_fade(0, 256, 32, palette);
    cinter_bitmap_free(&screen_background);
    // The screen's texts are drawn in its own font.
    cinter_font_select(&navitron_font);

    std::memset(navitron_corrupt, 0, sizeof navitron_corrupt);
    const ComponentStatus* unit = component_of_slot(gamer, NAVITRON_SLOT);
    if (component_is_destroyed(unit)) {
        // The filter is set before the second fade so that the same palette comes up through it;
        // navitron_screen takes it away at the end.
        cinter_state.palette_filter = cinter_palette_red_filter;
        cinter_palette_fade(0, 256, 32, palette);
        navitron_mode = NAVITRON_MALFUNCTIONING;
    } else if (component_needs_repair(unit)) {
        const int32_t integrity = component_integrity(unit);
        // The systems are drawn separately: a number from 0 to 99 above the integrity marks a
        // chart as corrupted. At integrity 60 the values 61 to 99 do so, about 39 charts in a
        // hundred.
        for (int32_t s = 0; s < STAR_RECORDS; ++s)
            navitron_corrupt[s] = ((game_rand() * 100) >> 15) > integrity ? 1 : 0;
        navitron_mode = NAVITRON_DAMAGED;
        draw_text(COLOUR_WARNING, "WARNING: This system may malfunction", 35, 15);
    } else {
        navitron_mode = NAVITRON_WORKING;
    }

    navitron_chart_shown = 0;
    const std::string banner = player_get_text(region_banner, sizeof region_banner);
    const std::string chart = chart_of_place(banner);
    if (!chart.empty() && navitron_mode != NAVITRON_MALFUNCTIONING)
        navitron_chart_shown = int16_t(navitron_show_chart(chart.c_str()));
    // The place is written to the PLAYER only after its chart was shown, so an unknown place or a
    // destroyed unit leaves the stored name alone.
    if (navitron_chart_shown) player_set_name1(gamer, upper(banner).c_str());

    previous_destination = destination();
    labels_drawn = 0;
    navitron_status_lines();
    cinter_hotspot_free_lists(0, 1);
    cinter_mouse_show();
    return 2;
}

int32_t navitron_poll() {
    const int32_t chosen = cinter_run_loop(LOOP_SINGLE_PASS | LOOP_ICON_BAR);
    if (chosen >= 0) {
        // The screen is not closed here; navitron_screen does that after its loop. The choice is
        // kept aside because -1 says only that one was made.
        chosen_screen = chosen;
        return -1;
    }
    const int32_t key = interface_poll_key();
    if (key == 0) return 2;
    cinter_mouse_hide();
    bool leave = navitron_mode == NAVITRON_MALFUNCTIONING;
    if (!leave) {
        switch (uint16_t(key)) {
            case KEY_ALT_Q:
                leave = true;
                break;
            case KEY_ENTER:
            case KEY_PAD_ENTER:
                leave = select_cell();
                break;
            case KEY_S:
            case KEY_s:
                set_destination();
                break;
            case KEY_H:
            case KEY_h:
                set_hsd_destination();
                break;
            case KEY_SPACE:
                back_to_galaxy();
                break;
            default:
                break;  // Escape too: only Alt-Q and the exit cell leave
        }
    }
    if (leave) {
        state_current = state_previous;
        navitron_close();
        return 4;
    }
    cinter_mouse_show();
    return 2;
}

void navitron_close() {
    // Leaving by a key closes from navitron_poll and again from navitron_screen; the flag makes
    // the second call do nothing. The font is deselected before it is freed, so that no freed font
    // stays selected.
    if (!visit_open) return;
    visit_open = false;
    cinter_font_select(nullptr);
    cinter_font_free(&navitron_font);
}

int32_t navitron_screen() {
    // If this screen was also the previous one, going back would lead straight into it again, so
    // flight is taken instead.
    if (!gamer) {
        // Nothing to chart without a PLAYER: back where the screen came from.
        state_current =
            state_previous == SCREEN_NAVITRON ? uint16_t(SCREEN_FLIGHT) : state_previous;
        return 0;
    }
    chosen_screen = 0;
    int32_t step = navitron_open();
    while (step == 2) step = navitron_poll();
    navitron_close();
    cinter_state.palette_filter = nullptr;
    cinter_bitmap_free(&screen_background);
    return step == -1 ? chosen_screen : 0;
}
