/*
 * Runs the tactical computer: a main picture with a four-part menu, and a personnel page where a
 * person's assignment is changed by clicking it. The main loop opens a sub-screen and takes its
 * return value as the next choice, so sub-screens can lead straight to one another. On the
 * personnel page a class is shown as a header and pages of rows, whose hot spots call back to
 * redraw a row, a page or the class. They share personnel_class, tactical_page and show_locations.
 * A click steps through the duty codes until one passes the rules for that person's group.
 */
#include "logistics/tactical.h"

#include "computers/cinter_hotspot.h"
#include "computers/cinter_loop.h"
#include "computers/cinter_palette.h"
#include "computers/cinter_screen.h"
#include "core/mfs.h"
#include "logistics/flight_status.h"
#include "logistics/logistics_screens.h"
#include "logistics/medibay.h"
#include "logistics/roster.h"
#include "logistics/tactlo_bar.h"
#include "platform/gkit.h"
#include "platform/platform.h"
#include "player/carried_craft.h"
#include "player/component.h"
#include "player/craft_ops.h"
#include "player/crew_member.h"
#include "player/player_record.h"
#include "shell/handover.h"

FontHandle tactical_font{};
SoundEffect tactical_select_sound{};
BitmapObject tactical_work_pictures[2] = {};
// Counted from 0 and set back to 0 whenever a class is shown, since another class may have fewer
// pages.
int32_t tactical_page = 0;
// 0 shows assignments, which can be clicked; 1 shows locations, which cannot. The choice outlasts
// a change of class.
int32_t show_locations = 0;

namespace {

constexpr int32_t TACTICAL_SYSTEM_SLOT = 12;
constexpr int32_t TRANSPORTER_SLOT = 6;
constexpr int32_t FADE_STEPS = 32;

// The position is the location id, so the order must not change.
const char* const location_names[LOCATION_COUNT] = {
    "STARBASTION",
    "TURBO SHAFT",
    "DECK1 FORE CORRIDOR",
    "BRIDGE",
    "DECK1 MID CORRIDOR",
    "TRANSPORTER ROOM",
    "OPERATIONS",
    "DECK1 AFT CORRIDOR",
    "GALLEY",
    "PERSONNEL QTRS 1",
    "TROOP QTRS 1",
    "PERSONNEL QTRS 2",
    "TROOP QTRS 2",
    "DECK2 FORE CORRIDOR",
    "DECK2 MID CORRIDOR",
    "OFFICERS QTRS",
    "DECK2 AFT CORRIDOR",
    "MEDIBAY",
    "RESEARCH LAB",
    "DETENTION HOLD",
    "CARGO BAY 1",
    "CARGO BAY 2",
    "DECK3 FORE CORRIDOR",
    "WEAPONS POD 1",
    "MINE LAUNCH BAY",
    "FORE LASER TURRET",
    "WEAPONS POD 2",
    "DECK3 MID CORRIDOR",
    "TRACTOR BEAM CONTROL",
    "PROBE LAUNCH BAY",
    "ENGINEERING",
    "DECK3 AFT CORRIDOR",
    "FLIGHT DECK",
    "INTERCEPTOR BAY 1",
    "INTERCEPTOR BAY 2",
    "INTERCEPTOR BAY 3",
    "INTERCEPTOR BAY 4",
    "ENGINE ROOM",
    "SDECK MID CORRIDOR",
    "MID LASER TURRET",
    "SDECK AFT CORRIDOR",
    "SHUTTLE LAUNCH BAY",
    "TROOP DEPLOYMENT BAY",
    "AFT LASER TURRET",
    "BULKHEAD",
    "FITNESS CENTER",
    "LIBRARY",
    "INTERCEPTOR 1",
    "INTERCEPTOR 2",
    "INTERCEPTOR 3",
    "INTERCEPTOR 4",
    "SHUTTLE 1",
    "SHUTTLE 2",
    "SHUTTLE 3",
    "SHUTTLE 4",
    "ATV 1",
    "ATV 2",
    "ATV 3",
    "ATV 4",
    "PLANET",
};

struct MenuSpot {
    int32_t left, right, id;
};
// Left and right columns of the menu parts. The id is what the event loop hands back to
// tactical_screen to choose the sub-screen.
const MenuSpot menu_spots[4] = {
    {14, 63, TACTICAL_PERSONNEL},
    {63, 108, TACTICAL_FLIGHT_STATUS},
    {108, 154, TACTICAL_LOGISTICS},
    {154, 201, TACTICAL_MEDIBAY},
};

// Class 0 and numbers out of range fall back to the layout of class 1, so the index stays inside
// the table.
const RankTableLayout& layout_of(PersonnelClass c) {
    return tactical_layouts[c >= 1 && c < PERSONNEL_CLASSES ? c : 1];
}

// Centres the table on column 320: a width of 400 starts it at 120.
int32_t table_left(PersonnelClass c) {
    return 320 - rank_table_width(layout_of(c)) / 2;
}

bool interceptor_free(PLAYER* p, int32_t n) {
    return interceptor_is_available(&p->interceptors[n]);
}

bool shuttle_out(PLAYER* p, int32_t n) {
    return p->shuttles[n].state == 3 || p->shuttles[n].state == 10;
}

// A slot without a component counts as not intact.
bool transporter_intact(PLAYER* p) {
    const ComponentStatus* c = component_of_slot(p, TRANSPORTER_SLOT);
    return c && !component_is_destroyed(c);
}

bool duty_locked(PLAYER* p, int16_t d) {
    if (d >= 302 && d <= 305) return !interceptor_free(p, d - 302);
    if (d >= 306 && d <= 309) return !interceptor_free(p, d - 306);
    if (d >= 327 && d <= 330) return shuttle_out(p, d - 327);
    return (d >= 310 && d <= 313) || d == DUTY_PLANET || d == DUTY_ESCAPED ||
           (d >= 336 && d <= 339) || d == 343;
}

// Decides whether duty d may be given now. The group is the personnel class less one, so group 5
// is class 6. Tests placed before the evacuate line also hold during an evacuation; those after it
// are refused then, so their order matters.
bool duty_allowed(PLAYER* p, int32_t group, bool ready, bool evacuate, int32_t d) {
    const bool marine = group == 5;
    // A seat needs an available interceptor and nobody assigned to it yet; 306..309 repeat this
    // for the copilot.
    if (d >= 302 && d <= 305)
        return group == 1 && interceptor_free(p, d - 302) &&
               pilot_find_for_interceptor(p, d - 302) == ROSTER_NOBODY;
    if (d >= 306 && d <= 309)
        return group == 1 && interceptor_free(p, d - 306) &&
               copilot_find_for_interceptor(p, d - 306) == ROSTER_NOBODY;
    // Marines must be ready before they may go to the transporter, unless the ship is being
    // evacuated; the shuttles below follow the same rule.
    if (d == 326)
        return transporter_intact(p) && crew_find_at_transporter(p, 9) == ROSTER_NOBODY &&
               (evacuate || !marine || ready);
    if (d >= 327 && d <= 330)
        return !shuttle_out(p, d - 327) && crew_find_on_shuttle(p, d - 327, 19) == ROSTER_NOBODY &&
               (evacuate || !marine || ready);
    if (d == 334) return group == 6 || group == 7;
    // Accepted for everybody, which guarantees that the search in tactical_next_duty ends.
    if (d == DUTY_NONE) return true;
    if (evacuate) return false;
    if (d == DUTY_ON_STATION || d == DUTY_MEDIBAY) return true;
    if (d >= 314 && d <= 317)
        return group == 3 && interceptor_free(p, d - 314) &&
               flight_engineer_find(p, d - 314, 1) == ROSTER_NOBODY;
    if (d == 331) return marine;
    if (d == DUTY_PREP_FOR_COMBAT) return marine && !ready;
    return false;
}

// Forward the codes form a ring: DUTY_ON_STATION up to 348, then DUTY_NONE, then DUTY_ON_STATION
// again. Codes below the start enter at DUTY_ON_STATION.
int32_t step_duty(int32_t d, int32_t direction) {
    if (direction >= 0) {
        if (d == DUTY_NONE || d < DUTY_ON_STATION) return DUTY_ON_STATION;
        if (d >= 348) return DUTY_NONE;
        return d + 1;
    }
    if (d < DUTY_ON_STATION) return DUTY_NONE;
    if (d == DUTY_NONE) return 348;
    return d - 1;
}

// Declared early because the callbacks below redraw through these functions, which in turn
// register the callbacks.
void draw_row(PersonnelClass c, int32_t n, bool redraw);
void draw_page(PersonnelClass c);

// The marker's spot is drawn again with the other id, so a button still down
// would toggle back at once: the page changes once the button is up.
void wait_for_release() { cinter_wait_buttons_up(); }

int32_t toggle_locations(HotSpot* spot) {
    show_locations = spot->id;
    wait_for_release();
    tactical_show_class(personnel_class);
    return 0;
}

// The id is -1 or 1. No range check is needed here because draw_page registers an arrow only when
// there is a page in that direction.
int32_t turn_page(HotSpot* spot) {
    const RankTableLayout& t = layout_of(personnel_class);
    tactical_page += spot->id;
    cinter_mouse_hide();
    cinter_panel_open(t.top + 42, 20, 450 - (t.top + 42), 600);
    draw_page(personnel_class);
    cinter_mouse_show();
    return 0;
}

int32_t assignment_clicked(HotSpot* spot) {
    // The id is the row within the whole class, not within the page. With a class starting at crew
    // index 12, row 3 is person 15.
    const int32_t index = class_runs[personnel_class].first + spot->id;
    const int16_t d = tactical_next_duty(gamer, index, 1);
    cinter_mouse_hide();
    if (CrewMember* m = crew_member(gamer, index)) m->set_duty(d);
    // Redrawing leaves the row's hot spot registered, so the same row can be clicked again for the
    // next duty.
    draw_row(personnel_class, spot->id, true);
    cinter_mouse_show();
    return 0;
}

void draw_header(PersonnelClass c) {
    const RankTableLayout& t = layout_of(c);
    const int32_t x0 = table_left(c);
    rank_draw_header(t, x0, &tactical_font, show_locations == 1);
    // The marker beside the last column's second line toggles it.
    BitmapObject* marker = &arrow_bitmaps[2][1];
    const int32_t right = x0 + rank_table_width(t);
    // The spot carries the mode to switch to, the opposite of the present one, which
    // toggle_locations simply stores.
    cinter_hotspot_bitmap(marker, t.top + 14, right + 5, 2, show_locations == 0 ? 1 : 0,
                          toggle_locations);
}

void draw_row(PersonnelClass c, int32_t n, bool redraw) {
    const RankTableLayout& t = layout_of(c);
    const int32_t x0 = table_left(c);
    const int32_t y = t.top + 42 + (n % t.rows_per_block) * t.pitch;
    // Only a single redrawn row clears its own strip; a full page is drawn on a panel that was
    // just opened.
    if (redraw) cinter_panel_open(y, x0, t.pitch, 620 - x0);
    RankRow row;
    tactical_row_cells(gamer, c, n, show_locations, &row);
    int32_t starts[RANK_MAX_COLUMNS] = {};
    rank_draw_cells(t, row, y, x0, &tactical_font, starts);
    // A person who is not alive, or a row showing locations, gets neither marker nor click spot.
    if (!row.alive || show_locations != 0) return;
    const int last = t.column_count - 1;
    const int32_t width = rank_columns[RANK_ASSIGNMENT].width;
    BitmapObject* marker = &arrow_bitmaps[2][1];
    if (!redraw)
        cinter_hotspot_rect(y, starts[last], y + t.pitch - 1,
                            starts[last] + width + 5 + marker->width, 4, n, assignment_clicked);
    cinter_bitmap_blit(marker, y, starts[last] + width + 5, 1);
}

void draw_page(PersonnelClass c) {
    const RankTableLayout& t = layout_of(c);
    cinter_hotspot_free_lists(3, 1);
    const int32_t y = t.top + 42;
    const int32_t x = table_left(c) - arrow_bitmaps[0][1].width - 5;
    if (tactical_page > 0)
        cinter_hotspot_bitmap(&arrow_bitmaps[0][1], y, x, 3, -1, turn_page);
    else
        cinter_bitmap_blit(&arrow_bitmaps[0][0], y, x, 1);
    // With 25 persons and 10 per page, page 1 still offers the next one since 20 < 25, while page
    // 2 does not since 30 > 25.
    if ((tactical_page + 1) * t.rows_per_block < t.persons)
        cinter_hotspot_bitmap(&arrow_bitmaps[1][1], y + 20, x, 3, 1, turn_page);
    else
        cinter_bitmap_blit(&arrow_bitmaps[1][0], y + 20, x, 1);
    for (int32_t i = 0; i < t.rows_per_block; ++i) {
        const int32_t n = tactical_page * t.rows_per_block + i;
        if (n < t.persons) draw_row(c, n, false);
    }
}

int32_t run_sub_screen(int32_t id) {
    switch (id) {
        case TACTICAL_LOGISTICS:
            return tactical_logistics_screen();
        case TACTICAL_FLIGHT_STATUS:
            return flight_status_screen();
        case TACTICAL_PERSONNEL:
            return tactical_personnel_screen();
        default:
            return medibay_screen();
    }
}

}  // namespace

const char* ship_location_name(int32_t id) {
    return id >= 0 && id < LOCATION_COUNT ? location_names[id] : "N/A";
}

// Finds the next duty the person may take, starting after the present one. The group comes from
// personnel_class, so the index must belong to the class on show. A locked duty is returned
// unchanged, and a missing person gives DUTY_NONE.
int16_t tactical_next_duty(PLAYER* player, int32_t index, int32_t direction) {
    CrewMember* m = crew_member(player, index);
    if (!m) return DUTY_NONE;
    const int16_t present = person_duty(m);
    if (duty_locked(player, present)) return present;
    const int32_t group = personnel_class - 1;
    const bool evacuate = player->ship_condition == CONDITION_EVACUATE;
    int32_t d = present;
    for (;;) {
        d = step_duty(d, direction);
        // A side effect of the search: during an evacuation the person is marked as an evacuee
        // even if the duty found equals the old one. The ready flag is read afterwards.
        if (evacuate) m->set_flags(CREW_EVACUEE);
        const bool ready = person_flags(m) & CREW_READY;
        if (duty_allowed(player, group, ready, evacuate, d)) return int16_t(d);
    }
}

void tactical_show_class(PersonnelClass c) {
    personnel_class = c;
    cinter_mouse_hide();
    // The title spot and the header's marker both go into list 2, so it must be emptied before
    // they are registered.
    cinter_hotspot_free_lists(2, 1);
    roster_title_spot(c);
    cinter_panel_open(60, 20, 390, 600);
    tactical_page = 0;
    draw_header(c);
    draw_page(c);
    cinter_mouse_show();
}

int32_t tactical_personnel_screen() {
    cinter_mouse_hide();
    cinter_show_background("tac1.pcx");
    cinter_hotspot_free_lists(2, 1);
    roster_class_pictures(1);
    tactical_show_class(1);
    cinter_mouse_show();
    const int32_t r = cinter_event_loop();
    cinter_hotspot_free_lists(2, 1);
    roster_class_pictures(0);
    // May be the id of another sub-screen, which tactical_screen then opens without going back to
    // its own menu.
    return r;
}

int32_t tactical_screen() {
    if (!gamer) {
        state_previous = state_current;
        return SCREEN_FLIGHT;
    }
    uint8_t palette[768];
    crew_screen_open("tac0.pcx", palette);
    cinter_hotspot_free_lists(1, 1);
    cinter_sound_load(lib_frontend, "dispsnd.wav", &tactical_select_sound);
    cinter_font_load("cognac10.fgf", lib_frontend, &tactical_font);
    const ComponentStatus* own = component_of_slot(gamer, TACTICAL_SYSTEM_SLOT);
    // With this system destroyed the picture is faded again through the red filter and no menu
    // spots are registered. An empty slot counts as working.
    if (own && component_is_destroyed(own)) {
        cinter_state.palette_filter = cinter_palette_red_filter;
        cinter_palette_fade(0, 256, FADE_STEPS, palette);
    } else {
        for (const MenuSpot& s : menu_spots)
            cinter_hotspot_rect(436, s.left, 465, s.right, 1, s.id, nullptr);
    }
    cinter_mouse_show();
    int32_t pending = 0, v = 0;
    for (;;) {
        // A sub-screen that returned 0 leads back to the menu's event loop. A value outside the
        // sub-screen range ends the loop and becomes this screen's result.
        v = pending ? pending : cinter_event_loop();
        if (v < TACTICAL_LOGISTICS || v > TACTICAL_MEDIBAY) break;
        pending = run_sub_screen(v);
    }
    cinter_hotspot_free_lists(1, 1);
    cinter_font_free(&tactical_font);
    cinter_sound_free(&tactical_select_sound);
    for (BitmapObject& b : tactical_work_pictures) cinter_bitmap_free(&b);
    cinter_font_select(nullptr);
    // Otherwise the red filter set for a destroyed system would carry over to the next screen.
    cinter_state.palette_filter = nullptr;
    state_previous = state_current;
    return v;
}
