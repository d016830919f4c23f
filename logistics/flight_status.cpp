/*
 * Draws one carried craft at a time and lets the player change its assignment, arming, engineers
 * and seats. flight_status_screen loads the pictures, draws item 0 and hands control to the event
 * loop; from then on the work is done in hotspot callbacks, which read the craft from
 * flight_status_item, change the records under gamer through the flight_status_ functions and
 * redraw the panels affected. Hotspot list 2 holds the selector and the arrows, list 3 the pilot
 * rows, and a redraw frees a list before filling it again.
 */
#include "logistics/flight_status.h"

#include <cstdio>
#include <string>

#include "computers/cinter_font.h"
#include "computers/cinter_hotspot.h"
#include "computers/cinter_iconbar.h"
#include "computers/cinter_loop.h"
#include "computers/cinter_screen.h"
#include "computers/cinter_sound.h"
#include "computers/interface.h"
#include "core/global.h"
#include "core/mfs.h"
#include "logistics/logistix.h"
#include "logistics/logistix_queries.h"
#include "logistics/rank_tables.h"
#include "logistics/tactical.h"
#include "logistics/tactlo_loading.h"
#include "platform/gkit.h"
#include "player/carried_craft.h"
#include "player/component.h"
#include "player/craft_ops.h"
#include "player/crew_classes.h"
#include "player/crew_member.h"
#include "player/player_record.h"

int32_t flight_status_item = 0;
int32_t pilot_row_top = 106, copilot_row_top = 120;
int32_t portrait_shown = -1;

namespace {

constexpr int32_t ITEMS = 12, ITEM_PITCH = 23;
constexpr int32_t VALUE_RIGHT = 240, ARROW_COLUMN = 245;
constexpr int32_t STATUS_ROW = 50, ENGINEERS_ROW = 64, ASSIGNMENT_ROW = 78, ARM_ROW = 92;
// Engineers are counted 0 to 19 here but sit at crew places 37 to 56, so FIRST_ENGINEER is added
// before a place is looked up.
constexpr int32_t PILOTS = 8, FIRST_ENGINEER = 37, ENGINEERS = 20;
constexpr int16_t DUTY_READYING = 314;
constexpr int32_t PORTRAIT_TOP = 240, PORTRAIT_CENTRE = 491;
constexpr int32_t CELL_WIDTH = 72, CELL_HEIGHT = 84, FACE_WIDTH = 70, FACE_HEIGHT = 74;
const char* const headings[7] = {"LF", "FF", "AI", "DF", "BA", "CM", "CK"};
const int32_t heading_columns[7] = {460, 485, 510, 535, 560, 585, 610};

BitmapObject strips[2] = {};
BitmapObject portraits{};
SoundEffect pilot_select_sound{};

// Items run in blocks of four per kind: item 6 gives 6 / 4 + 1 = kind 2 and 6 % 4 = index 2, the
// third craft of the second kind.
int32_t kind_shown() {
    return flight_status_item / 4 + 1;
}
int32_t index_shown() {
    return flight_status_item % 4;
}

// An interceptor reduced to its pod counts as destroyed too, which both hides its details and
// closes its seats to new pilots.
bool interceptor_destroyed(int32_t n) {
    const int16_t s = gamer->interceptors[n].state;
    return s == CRAFT_DESTROYED || s == CRAFT_POD;
}

bool craft_destroyed(int32_t kind, int32_t n) {
    if (kind == KIND_INTERCEPTOR) return interceptor_destroyed(n);
    if (kind == KIND_SHUTTLE) return gamer->shuttles[n].state == CRAFT_DESTROYED;
    return gamer->atvs[n].state == CRAFT_DESTROYED;
}

int16_t craft_state(int32_t kind, int32_t n) {
    if (kind == KIND_INTERCEPTOR) return gamer->interceptors[n].state;
    if (kind == KIND_SHUTTLE) return gamer->shuttles[n].state;
    return gamer->atvs[n].state;
}

int16_t reactor_charge(int32_t kind, int32_t n) {
    if (kind == KIND_INTERCEPTOR) return gamer->interceptors[n].reactor_power;
    if (kind == KIND_SHUTTLE) return gamer->shuttles[n].reactor_power;
    return gamer->atvs[n].reactor_power;
}

// A value right-aligned at the value column of a status row.
void value(int32_t row, const char* text) {
    cinter_text_right(row, VALUE_RIGHT, text);
}

void label_and_value(int32_t row, const char* label, const char* text) {
    cinter_text_left(row, 25, label);
    value(row, text);
}

// The finders return a roster slot, not a crew place; ROSTER_NOBODY must be caught before
// pilot_place turns the slot into a place. Any seat but 0 means the co-pilot's.
std::string seat_name(int32_t n, int32_t seat) {
    const int32_t slot =
        seat == 0 ? pilot_find_for_interceptor(gamer, n) : copilot_find_for_interceptor(gamer, n);
    if (slot == ROSTER_NOBODY) return "<VACANT>";
    return crew_officer_name(gamer, pilot_place(slot));
}

const char* assignment_text(int32_t kind, int32_t n) {
    if (kind == KIND_INTERCEPTOR) return interceptor_mission_name(gamer->interceptors[n].mission);
    if (kind == KIND_SHUTTLE) return shuttle_mission_name(gamer->shuttles[n].mission_action);
    return atv_status_text(gamer, n);
}

// Both 12 and 0 read as off, so a zeroed record shows OFF; other values read as on.
bool auto_arm_off(int32_t n) {
    const uint8_t b = gamer->interceptors[n].rearm_mode;
    return b == 12 || b == 0;
}

// Leaves the null font and colour 250 selected. flight_status_draw counts on that, since it writes
// the lines below without choosing either again.
void draw_status_line(int32_t kind, int32_t n) {
    cinter_font_select(nullptr);
    gk_colour(250);
    label_and_value(STATUS_ROW, "FLIGHT STATUS :", craft_status_name(craft_state(kind, n)));
    const int16_t s = craft_state(kind, n);
    if (kind == KIND_INTERCEPTOR && (s == CRAFT_READYING || s == CRAFT_ENGINEERING)) {
        const int32_t t = interceptor_ready_time(gamer, n);
        cinter_font_select(&tactical_font);
        cinter_text_left(STATUS_ROW, 250, t ? game_datetime_string(uint32_t(t)) : "- - - - -");
        cinter_font_select(nullptr);
    }
}

void draw_engineers(int32_t n) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d/%02d", int(flight_status_readying(n)),
                  int(flight_status_engineers_available()));
    cinter_font_select(nullptr);
    gk_colour(250);
    value(ENGINEERS_ROW, text);
}

void draw_seat(int32_t n, int32_t seat) {
    const int32_t row = seat == 0 ? pilot_row_top : copilot_row_top;
    cinter_panel_open(row, 100, 14, 140);
    cinter_font_select(nullptr);
    gk_colour(250);
    value(row, seat_name(n, seat).c_str());
}

void remove_portrait() {
    // The doubled portrait's width, also when the pictures of the visit that
    // showed it are gone.
    const int32_t w = 2 * FACE_WIDTH;
    // With w = 140 the panel starts at 491 - 70 = column 421 and is 144 wide; its 190 rows take in
    // the one or two caption lines under the picture as well.
    cinter_panel_open(PORTRAIT_TOP, PORTRAIT_CENTRE - w / 2, 190, w + 4);
    portrait_shown = -1;
}

void show_portrait(int32_t k) {
    if (portraits.pixels) {
        BitmapObject* work = tactical_work_pictures;
        cinter_bitmap_free(&work[0]);
        // The sheet holds four faces a row. Pilot 6 is in row 1, column 2, so the crop starts at
        // row 1 * 84 + 1 = 85 and column 2 * 72 + 1 = 145; the 1 steps over the cell's edge.
        cinter_bitmap_crop(&portraits, &work[0], (k / 4) * CELL_HEIGHT + 1,
                           (k % 4) * CELL_WIDTH + 1, FACE_HEIGHT, FACE_WIDTH);
        tactlo_double_picture(&work[0], &work[1]);
    }
    const BitmapObject& big = tactical_work_pictures[1];
    cinter_sound_play(&pilot_select_sound);
    cinter_bitmap_blit(&big, PORTRAIT_TOP, PORTRAIT_CENTRE - big.width / 2, 0);
    cinter_font_select(nullptr);
    gk_colour(250);
    const int32_t place = pilot_place(k);
    cinter_text_centre(250 + big.height, PORTRAIT_CENTRE, crew_officer_name(gamer, place));
    if (!flight_status_pilot_available(k))
        cinter_text_centre(264 + big.height, PORTRAIT_CENTRE, crew_duty_text(gamer, place));
    portrait_shown = k;
}

int32_t selector(HotSpot*) {
    const int32_t chosen = cinter_slide_menu(strips, 15, 25, ITEMS, 0, ITEM_PITCH, 10, 20,
                                             25 + strips[0].height, 35 + strips[0].width);
    if (chosen >= 0 && chosen < ITEMS && chosen != flight_status_item) {
        cinter_mouse_hide();
        flight_status_draw(chosen);
        cinter_mouse_show();
    }
    return 0;
}

int32_t engineers_clicked(HotSpot* spot) {
    const int32_t n = index_shown();
    // The sign of the id tells the two arrows apart: flight_status_draw registers 1 for one more
    // engineer and -1 for one fewer.
    if (spot->id > 0)
        flight_status_add_engineer(n);
    else
        flight_status_remove_engineer(n);
    cinter_mouse_hide();
    cinter_panel_open(ENGINEERS_ROW, 180, 14, 60);
    draw_engineers(n);
    // The status line is redrawn too, because adding an engineer can turn an OFFLINE craft to
    // readying and so bring up a ready time. The panel reaches column 351 to cover that time.
    cinter_panel_open(STATUS_ROW, 25, 14, 326);
    draw_status_line(KIND_INTERCEPTOR, n);
    cinter_mouse_show();
    return 0;
}

int32_t assignment_clicked(HotSpot*) {
    const int32_t kind = kind_shown(), n = index_shown();
    flight_status_next_assignment(kind, n);
    cinter_mouse_hide();
    cinter_font_select(nullptr);
    gk_colour(250);
    cinter_panel_open(ASSIGNMENT_ROW, 120, 14, 120);
    value(ASSIGNMENT_ROW, assignment_text(kind, n));
    cinter_mouse_show();
    return 0;
}

int32_t auto_arm_clicked(HotSpot*) {
    const int32_t n = index_shown();
    flight_status_toggle_auto_arm(n);
    cinter_mouse_hide();
    cinter_panel_open(ARM_ROW, 200, 14, 40);
    cinter_font_select(nullptr);
    gk_colour(250);
    value(ARM_ROW, auto_arm_off(n) ? "OFF" : "ON");
    cinter_mouse_show();
    return 0;
}

void after_seat_change(int32_t n, int32_t seat) {
    cinter_mouse_hide();
    combat_pilot_list();
    draw_seat(n, seat);
    cinter_mouse_show();
}

int32_t pilot_seat_clicked(HotSpot*) {
    if (flight_status_empty_seat(index_shown(), 0)) after_seat_change(index_shown(), 0);
    return 0;
}

int32_t copilot_seat_clicked(HotSpot*) {
    if (flight_status_empty_seat(index_shown(), 1)) after_seat_change(index_shown(), 1);
    return 0;
}

// Serves the pointer entering a row, leaving it and clicking it. spot->on clear means the pointer
// has gone, and the portrait goes with it; otherwise the row's portrait is shown, and a held
// button also tries to seat the pilot.
int32_t pilot_row_clicked(HotSpot* spot) {
    if (!spot) return 0;
    if (!spot->on) {
        if (portrait_shown != -1) {
            cinter_mouse_hide();
            remove_portrait();
            cinter_mouse_show();
        }
        return 0;
    }
    // Copied before anything else: after_seat_change frees hotspot list 3, to which this spot
    // belongs, so spot must not be read once a pilot is seated.
    const int32_t k = spot->id;
    if (cinter_state.mouse_buttons && kind_shown() == KIND_INTERCEPTOR) {
        const int32_t seat = flight_status_seat_pilot(index_shown(), k);
        if (seat >= 0) after_seat_change(index_shown(), seat);
    }
    if (k != portrait_shown) {
        cinter_mouse_hide();
        if (portrait_shown != -1) remove_portrait();
        show_portrait(k);
        cinter_mouse_show();
    }
    return 0;
}

void arrow_spot(int32_t arrow, int32_t y, int32_t x, int32_t id, HotSpotCallback cb) {
    cinter_hotspot_bitmap(&arrow_bitmaps[arrow][1], y, x, 2, id, cb);
}

}  // namespace

// Steps the craft's order by one and wraps round. A null gamer, an index outside 0 to 3 or an
// unknown kind changes nothing.
void flight_status_next_assignment(int32_t kind, int32_t n) {
    if (!gamer || n < 0 || n > 3) return;
    // In int: an unassigned 0x7fff steps to 1, and a negative value from a
    // damaged record stays within the names.
    auto step = [](int32_t v, int32_t count) { return ((v + 1) % count + count) % count; };
    // Each kind wraps at its own count: 7, 9 or 4. A mission of 6 goes to 7 % 7 = 0; a damaged -5
    // goes to -4 % 7 = -4, then (-4 + 7) % 7 = 3.
    if (kind == KIND_INTERCEPTOR)
        gamer->interceptors[n].mission = int16_t(step(gamer->interceptors[n].mission, 7));
    else if (kind == KIND_SHUTTLE)
        gamer->shuttles[n].mission_action = int16_t(step(gamer->shuttles[n].mission_action, 9));
    else if (kind == KIND_ATV)
        gamer->atvs[n].order_code = int16_t(step(gamer->atvs[n].order_code, 4));
}

void flight_status_toggle_auto_arm(int32_t n) {
    if (!gamer || n < 0 || n > 3) return;
    gamer->interceptors[n].rearm_mode = auto_arm_off(n) ? 11 : 12;
}

int32_t flight_status_readying(int32_t n) {
    int32_t count = 0;
    for (int32_t i = 0; i < 2; ++i)
        if (flight_engineer_find(gamer, n, i) != ROSTER_NOBODY) ++count;
    return count;
}

int32_t flight_status_engineers_available() {
    int32_t count = 0;
    for (int32_t i = 0; i < ENGINEERS; ++i)
        if (crew_is_available(crew_member(gamer, FIRST_ENGINEER + i))) ++count;
    return count;
}

bool flight_status_add_engineer(int32_t n) {
    if (!gamer || n < 0 || n > 3) return false;
    if (flight_status_readying(n) >= 2 || flight_status_engineers_available() == 0) return false;
    int32_t chosen = -1;
    // Two passes: the engineers on station are tried before those with no duty, the lowest place
    // first. The one chosen gets duty 314 + n, so interceptor 2 gives 316.
    for (int16_t wanted : {DUTY_ON_STATION, DUTY_NONE}) {
        for (int32_t i = 0; i < ENGINEERS && chosen < 0; ++i) {
            const int32_t place = FIRST_ENGINEER + i;
            if ((crew_flags(gamer, place) & CREW_ACTIVE) && crew_duty(gamer, place) == wanted)
                chosen = place;
        }
        if (chosen >= 0) break;
    }
    if (chosen < 0) return false;
    crew_assign_duty(gamer, chosen, int16_t(DUTY_READYING + n));
    InterceptorRecord& r = gamer->interceptors[n];
    // Only an OFFLINE craft is started on its 30 minutes; one in another state keeps both its
    // state and its minutes.
    if (r.state == CRAFT_OFFLINE) {
        r.state = CRAFT_READYING;
        r.readying_minutes = 30;
    }
    return true;
}

// Only the engineer's duty changes. The craft keeps its state and readying_minutes, even when its
// last engineer leaves.
bool flight_status_remove_engineer(int32_t n) {
    if (!gamer || n < 0 || n > 3) return false;
    const int32_t slot = flight_engineer_find(gamer, n, 0);
    if (slot == ROSTER_NOBODY) return false;
    crew_assign_duty(gamer, FIRST_ENGINEER + slot, DUTY_ON_STATION);
    return true;
}

bool flight_status_pilot_available(int32_t k) {
    return gamer && k >= 0 && k < PILOTS && crew_is_available(crew_member(gamer, pilot_place(k)));
}

int32_t flight_status_seat_pilot(int32_t n, int32_t k) {
    if (!gamer || n < 0 || n > 3 || !flight_status_pilot_available(k)) return -1;
    // Nobody sits in a wreck: nothing could take him out again.
    if (interceptor_destroyed(n)) return -1;
    int32_t seat = -1;
    if (pilot_find_for_interceptor(gamer, n) == ROSTER_NOBODY)
        seat = 0;
    else if (copilot_find_for_interceptor(gamer, n) == ROSTER_NOBODY)
        seat = 1;
    if (seat < 0) return -1;
    // The duty number carries both seat and craft: 302 to 305 for pilots, 306 to 309 for
    // co-pilots. The co-pilot of interceptor 2 gets 308.
    crew_assign_duty(gamer, pilot_place(k), int16_t((seat == 0 ? 302 : 306) + n));
    return seat;
}

bool flight_status_empty_seat(int32_t n, int32_t seat) {
    if (!gamer || n < 0 || n > 3) return false;
    const int32_t slot =
        seat == 0 ? pilot_find_for_interceptor(gamer, n) : copilot_find_for_interceptor(gamer, n);
    if (slot == ROSTER_NOBODY) return false;
    crew_stand_down(gamer, pilot_place(slot));
    return true;
}

// Rebuilds list 3 from nothing: the old spots are freed first, or each redraw would lay another
// set over the rows. Runs for each interceptor drawn and after a seat change, as a pilot's arrow
// depends on his being free.
void combat_pilot_list() {
    cinter_mouse_hide();
    cinter_hotspot_free_lists(3, 1);
    cinter_font_select(nullptr);
    gk_colour(250);
    cinter_text_centre(70, 491, "COMBAT PILOTS");
    cinter_font_select(&tactical_font);
    gk_colour(7);
    for (int h = 0; h < 7; ++h) cinter_text_right(85, heading_columns[h], headings[h]);
    for (int32_t k = 0; k < PILOTS; ++k) combat_pilot_row(k);
    // This zero-sized rectangle is no pilot's row. Its flags are set outright, not added to as the
    // rows' are, so HOTSPOT_LEAVE stands alone.
    if (HotSpot* s = cinter_hotspot_rect(0, 0, 0, 0, 3, -1, pilot_row_clicked))
        s->flags = HOTSPOT_LEAVE;
    cinter_mouse_show();
}

// Rows are 17 apart: pilot 7 starts at 100 + 7 * 17 = 219 and its 16-row panel ends at 235, above
// the portrait at 240. A place with no crew member gets no row and no hotspot.
void combat_pilot_row(int32_t k) {
    const int32_t y = 100 + 17 * k;
    const int32_t place = pilot_place(k);
    CrewMember* m = crew_member(gamer, place);
    if (!m) return;
    cinter_panel_open(y, 350, 16, 238);
    cinter_font_select(&tactical_font);
    cinter_colour_role(crew_colour(gamer, place));
    cinter_text_left(y, 373, crew_officer_name(gamer, place));
    if (flight_status_pilot_available(k)) cinter_bitmap_blit(&arrow_bitmaps[2][1], y, 350, 1);
    const uint16_t flags = person_flags(m);
    // Dead is tested first, so a member with both flags shows as dead. Neither case prints
    // figures.
    if (flags & CREW_DEAD) {
        cinter_text_centre(y, 535, "- - DEAD - -");
    } else if (flags & CREW_CLONING) {
        cinter_text_centre(y, 535, "- - CLONING - -");
    } else {
        const auto* pilot = static_cast<const Pilot*>(m);
        const int32_t values[7] = {crew_health(m), crew_fatigue(m), m->experience, pilot->skill_1,
                                   pilot->skill_2, pilot->sorties,  pilot->kills};
        char text[16];
        for (int h = 0; h < 7; ++h) {
            std::snprintf(text, sizeof text, "%d", int(values[h]));
            cinter_text_right(y, heading_columns[h], text);
        }
    }
    if (HotSpot* s = cinter_hotspot_rect(y, 350, y + 14, 610, 3, k, pilot_row_clicked))
        s->flags |= HOTSPOT_HOVER;
}

// Redraws the left panel for item a, taking 0 when a is out of range, and registers the hotspots
// that suit the craft. The selector's spot comes before the return for a destroyed craft, so that
// another craft can still be chosen from there.
void flight_status_draw(int32_t a) {
    flight_status_item = a >= 0 && a < ITEMS ? a : 0;
    const int32_t kind = kind_shown(), n = index_shown();
    holder_kind = kind;
    holder_index = n;
    const int32_t rows = logistix_row_count(kind, n);
    cinter_mouse_hide();
    cinter_panel_open(15, 25, 415, 321);
    cinter_hotspot_free_lists(2, 0);
    if (kind == KIND_INTERCEPTOR) {
        combat_pilot_list();
    } else {
        cinter_hotspot_free_lists(3, 1);
        // Shuttles and ATVs have no pilot list, so the background is put back over rows 70 to 425,
        // headings and portrait included.
        cinter_bitmap_blit_part(&screen_background, 70, 350, 355, 275, 70, 350, 0);
    }
    if (HotSpot* s = cinter_hotspot_rect(15, 25, 38, 25 + strips[1].width, 2, 0, selector))
        s->flags |= HOTSPOT_HOVER;
    // Cuts the item's own band out of the strip: item 5 starts at row 5 * 23 = 115.
    cinter_bitmap_blit_part(&strips[1], ITEM_PITCH * flight_status_item, 0, ITEM_PITCH,
                            strips[1].width, 15, 25, 1);
    // Returns before the arrows are registered, so a wreck can be looked at but its assignment and
    // arming cannot be changed.
    if (craft_destroyed(kind, n)) {
        gk_colour(251);
        cinter_font_select(nullptr);
        label_and_value(STATUS_ROW, "FLIGHT STATUS :", "DESTROYED");
        cinter_mouse_show();
        return;
    }
    // The components, and their average.
    cinter_font_select(&tactical_font);
    char text[48];
    int32_t sum = 0;
    const int32_t first_slot = logistix_first_slot(kind, n);
    for (int32_t i = 0; i < rows; ++i) {
        const ComponentStatus* c = logistix_row_component(kind, n, i);
        // A missing component leaves its line empty and does not move the later ones up, as y
        // follows i.
        if (!c) continue;
        const int32_t y = 145 + 14 * i;
        gk_colour(logistix_status_colour(component_status(c), component_integrity(c)));
        cinter_text_left(y, 25, logistix_system_name(logistix_row_system_type(kind, n, i)).c_str());
        std::snprintf(text, sizeof text, "%d%%", int(component_integrity(c)));
        cinter_text_right(y, VALUE_RIGHT, text);
        sum += component_integrity(c);
        if (component_status(c) == COMPONENT_UNDER_REPAIR) {
            // Nobody on it: there is no end to show.
            const int32_t end = repair_completion_time(gamer, first_slot + i);
            cinter_text_left(y, 250, end ? game_datetime_string(uint32_t(end)) : "- - - - -");
        }
    }
    gk_colour(252);
    const int32_t y = 155 + 14 * rows;
    // Whole-number division: 100, 90 and 85 give 275 / 3 = 91. A craft with no rows shows 0
    // instead of dividing by zero.
    std::snprintf(text, sizeof text, "%d%%", int(rows ? sum / rows : 0));
    cinter_text_left(y, 25, "OPERATIONAL AVERAGE :");
    value(y, text);
    std::snprintf(text, sizeof text, "%d%%", int(reactor_charge(kind, n)));
    cinter_text_left(y + 14, 25, "REACTOR CHARGE :");
    value(y + 14, text);
    // The status block.
    draw_status_line(kind, n);
    const bool aboard = logistix_craft_on_board(kind, n);
    if (kind == KIND_INTERCEPTOR) {
        cinter_text_left(ENGINEERS_ROW, 25, "FLIGHT ENGINEERS :");
        draw_engineers(n);
    }
    label_and_value(ASSIGNMENT_ROW, "ASSIGNMENT :", assignment_text(kind, n));
    if (kind == KIND_INTERCEPTOR) {
        label_and_value(ARM_ROW, "AUTO ARM :", auto_arm_off(n) ? "OFF" : "ON");
        label_and_value(pilot_row_top, "PILOT :", seat_name(n, 0).c_str());
        label_and_value(copilot_row_top, "CO-PILOT :", seat_name(n, 1).c_str());
    } else if (kind == KIND_SHUTTLE) {
        int32_t crew = 0;
        for (int32_t i = 0; i < 20; ++i) crew += crew_find_on_shuttle(gamer, n, i) != ROSTER_NOBODY;
        std::snprintf(text, sizeof text, "%d", int(crew));
        label_and_value(106, "TOTAL CREW:", text);
    } else {
        int32_t crew = 0, missiles = 0;
        for (int32_t i = 0; i < 4; ++i) crew += crew_find_on_atv(gamer, n, i) != ROSTER_NOBODY;
        for (int16_t w : gamer->atvs[n].weapons) missiles += w != EMPTY_WEAPON_SLOT;
        std::snprintf(text, sizeof text, "%d", int(crew));
        label_and_value(106, "TOTAL CREW:", text);
        std::snprintf(text, sizeof text, "%d", int(missiles));
        label_and_value(120, "TOTAL MISSILES:", text);
    }
    // A craft that is away still gets its figures, but no arrows.
    if (aboard) {
        if (kind == KIND_INTERCEPTOR) {
            arrow_spot(0, ENGINEERS_ROW, ARROW_COLUMN, 1, engineers_clicked);
            arrow_spot(1, ENGINEERS_ROW, 265, -1, engineers_clicked);
            arrow_spot(0, ARM_ROW, ARROW_COLUMN, 1, auto_arm_clicked);
            arrow_spot(3, pilot_row_top, ARROW_COLUMN, -1, pilot_seat_clicked);
            arrow_spot(3, copilot_row_top, ARROW_COLUMN, -1, copilot_seat_clicked);
        }
        arrow_spot(0, ASSIGNMENT_ROW, ARROW_COLUMN, 1, assignment_clicked);
    }
    cinter_mouse_show();
}

// The background and the pictures must be loaded before the first draw, which reads strips[1] for
// the selector's size and may copy from the background. Each visit starts at item 0, whatever was
// shown last.
int32_t flight_status_screen() {
    cinter_mouse_hide();
    cinter_show_background("tac2.pcx");
    logistix_load_picture(&portraits, "bwpilots.pcx");
    logistix_load_picture(&strips[0], "lamenu0.pcx");
    logistix_load_picture(&strips[1], "lamenu1.pcx");
    cinter_sound_load(lib_frontend, "selpest.wav", &pilot_select_sound);
    flight_status_draw(0);
    cinter_mouse_show();
    const int32_t r = cinter_event_loop();
    cinter_hotspot_free_lists(2, 1);
    cinter_bitmap_free(&portraits);
    cinter_bitmap_free(&strips[0]);
    cinter_bitmap_free(&strips[1]);
    tactlo_free_work_pictures();
    cinter_font_select(nullptr);
    cinter_sound_free(&pilot_select_sound);
    return r;
}
