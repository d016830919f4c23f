/*
 * Keeps the seats of one shuttle, ATV or transporter in step with the crew roster and draws both
 * on screen. tactlo_crew_places must run first: it sets the duty code and seat count and fills
 * tactlo_places, and the drawing and click code then works from those globals. Clicking a name
 * runs tactlo_take_person and clicking a box runs tactlo_release_place; both change the roster
 * duty and the seat array together, after which the click handler repaints just the row and box
 * concerned. Scrolling and the class menu rebuild the list through tactlo_class_list.
 */
#include "logistics/tactlo_crew.h"

#include <cstdio>
#include <string>

#include "computers/cinter_font.h"
#include "computers/cinter_hotspot.h"
#include "computers/cinter_iconbar.h"
#include "computers/cinter_screen.h"
#include "computers/interface.h"
#include "logistics/logistix_queries.h"
#include "logistics/rank_tables.h"
#include "logistics/roster.h"
#include "logistics/tactical.h"
#include "logistics/tactlo_loading.h"
#include "platform/gkit.h"
#include "player/carried_craft.h"
#include "player/crew_member.h"
#include "player/player_record.h"
#include "player/security.h"

// The zeros do not mean free, since 0 is a valid roster index; the place count of 0 keeps them
// from being read until tactlo_crew_places fills the array.
uint8_t tactlo_places[TACTLO_MAX_PLACES] = {};
int32_t tactlo_place_count = 0, tactlo_place_duty = DUTY_NONE, tactlo_place_offset = 34;
int32_t tactlo_crew_class = 1, tactlo_class_top = 0;

namespace {

// For shuttles and ATVs this is the code of craft number 0 and the craft's number is added to it:
// shuttle 2 marks its crew with 329, ATV 3 with 347.
constexpr int16_t DUTY_TRANSPORTER = 326, DUTY_SHUTTLE = 327, DUTY_ATV = 344;
constexpr int32_t MARINES = 6, PILOTS = 2, GUESTS = 7, COMMAND = 1;
constexpr int32_t LIST_LEFT = 390, LIST_RIGHT = 612, LIST_TOP = 100, LIST_PITCH = 15;
constexpr int32_t ARROW_COLUMN = 370, TITLE_ROW = 70, TITLE_COLUMN = 450;
constexpr int32_t BOX_WIDTH = 111, BOX_HEIGHT = 45;

// A class outside the table counts as empty, and so does class 0.
int32_t class_size() {
    return tactlo_crew_class >= 1 && tactlo_crew_class < PERSONNEL_CLASSES
               ? class_runs[tactlo_crew_class].count
               : 0;
}

// The scroll position is part of the sum, so the same row means another person after scrolling:
// with first 30, top 20 and row 2 the index is 52. Callers must pass a row of the list now shown.
int32_t index_of_row(int32_t row) {
    return class_runs[tactlo_crew_class].first + tactlo_class_top + row;
}

void place_corner(int32_t place, int32_t* x, int32_t* y) {
    tactlo_box_position(tactlo_place_position(place), x, y);
    *y += tactlo_place_offset;
}

// The holder may take or lose crew: it is aboard and it can be worked.
bool holder_open() {
    return !logistix_craft_deployed(holder_kind, holder_index) &&
           logistix_craft_operable(holder_kind, holder_index);
}

bool interceptor_available(int32_t n) {
    return interceptor_is_available(&gamer->interceptors[n]);
}

bool shuttle_present(int32_t n) {
    const int16_t s = gamer->shuttles[n].state;
    return s != CRAFT_DEPLOYED && s != CRAFT_DESTROYED;
}

// The row of a roster index in the list shown, -1 when it is not visible.
int32_t visible_row(int32_t index) {
    // Reverses index_of_row, then drops rows beyond the page or the class. With first 30, 25
    // people and top 20, five rows are shown: index 52 gives row 2, but 56 gives 6 and so -1.
    const int32_t row = index - class_runs[tactlo_crew_class].first - tactlo_class_top;
    const int32_t shown = class_size() - tactlo_class_top;
    return row >= 0 && row < TACTLO_CLASS_ROWS && row < shown ? row : -1;
}

// Paints from tactlo_places, so the array must be updated before this is called.
void draw_place(int32_t place) {
    int32_t x = 0, y = 0;
    place_corner(place, &x, &y);
    cinter_font_select(&tactical_font);
    if (tactlo_places[place] == ROSTER_NOBODY)
        tactlo_available_box(x, y);
    else
        tactlo_crew_box(tactlo_places[place], x, y);
}

// The spot's id is the signed number of rows to scroll, which tactlo_class_scroll adds to the top
// row. An inactive arrow is only a picture, so it cannot push the list past either end.
void arrow(int32_t which, bool active, int32_t y, int32_t id) {
    if (active)
        cinter_hotspot_bitmap(&arrow_bitmaps[which][1], y, ARROW_COLUMN, 5, id,
                              tactlo_class_scroll);
    else
        cinter_bitmap_blit(&arrow_bitmaps[which][0], y, ARROW_COLUMN, 1);
}

}  // namespace

// Both results are set before the kind is tested, so an unknown kind or a craft number outside
// 0..3 yields no places, and taking or releasing is then refused.
void tactlo_holder_places(int32_t kind, int32_t index, int32_t* duty, int32_t* count) {
    *duty = DUTY_NONE;
    *count = 0;
    if (kind == KIND_TRANSPORTER) {
        *duty = DUTY_TRANSPORTER;
        *count = 10;
    } else if (kind == KIND_SHUTTLE && index >= 0 && index < 4) {
        *duty = DUTY_SHUTTLE + index;
        *count = 20;
    } else if (kind == KIND_ATV && index >= 0 && index < 4) {
        *duty = DUTY_ATV + index;
        *count = 4;
    }
}

void tactlo_crew_places(int32_t kind, int32_t index) {
    tactlo_holder_places(kind, index, &tactlo_place_duty, &tactlo_place_count);
    tactlo_place_offset = tactlo_place_count == 10 ? 100 : 34;
    int32_t n = 0;
    // Stops at the seat count: if more people hold the duty than there are places, the later ones
    // in roster order get no box but keep their duty.
    for (int32_t i = 0; i < ROSTER_PLACES && n < tactlo_place_count; ++i)
        if (gamer && crew_member(gamer, i) && crew_duty(gamer, i) == tactlo_place_duty)
            tactlo_places[n++] = uint8_t(i);
    // Clears up to the array's full size, not just the holder's count, so nobody from a larger
    // holder shown earlier stays behind.
    for (; n < TACTLO_MAX_PLACES; ++n) tactlo_places[n] = ROSTER_NOBODY;
}

int32_t tactlo_place_position(int32_t place) {
    return tactlo_place_count == 4 ? place + 8 : place;
}

int16_t tactlo_person_movable(int32_t row) {
    CrewMember* m = crew_member(gamer, index_of_row(row));
    if (!m) return 0;
    const uint16_t flags = person_flags(m);
    if (!(flags & CREW_ACTIVE)) return 0;
    if (tactlo_crew_class == MARINES && !(flags & CREW_READY)) return 0;
    const int16_t d = person_duty(m);
    if (d >= 302 && d <= 305) return interceptor_available(d - 302);
    if (d >= 306 && d <= 309) return interceptor_available(d - 306);
    if ((d >= 310 && d <= 313) || d == DUTY_PLANET) return 0;
    if (d >= 327 && d <= 330) return shuttle_present(d - 327);
    if (d >= 336 && d <= 339) return shuttle_present(d - 336);
    return 1;
}

// Every refusal comes before the first write, so a -1 leaves the roster and the places as they
// were. Someone who already has the holder's duty is refused too, or he would fill two places.
int32_t tactlo_take_person(int32_t row) {
    if (!gamer || !holder_open()) return -1;
    int32_t place = -1;
    for (int32_t i = 0; i < tactlo_place_count && place < 0; ++i)
        if (tactlo_places[i] == ROSTER_NOBODY) place = i;
    const int32_t index = index_of_row(row);
    if (place < 0 || !tactlo_person_movable(row) || crew_duty(gamer, index) == tactlo_place_duty)
        return -1;
    crew_assign_duty(gamer, index, int16_t(tactlo_place_duty));
    tactlo_places[place] = uint8_t(index);
    return place;
}

int32_t tactlo_release_place(int32_t place) {
    if (!gamer || place < 0 || place >= tactlo_place_count || !holder_open()) return -1;
    // The index is read before the place is cleared because the caller needs it to find the
    // person's row.
    const int32_t index = tactlo_places[place];
    if (index == ROSTER_NOBODY) return -1;
    crew_assign_duty(gamer, index, DUTY_ON_STATION);
    tactlo_places[place] = ROSTER_NOBODY;
    return index;
}

// Both arguments are ignored; the boxes come from the globals set by tactlo_crew_places. The
// spot's id is the place number, which tactlo_release_place receives on a click. Free places get a
// spot as well, so a box filled later is clickable without registering again.
void tactlo_crew_boxes(int32_t, int32_t) {
    tactlo_place_offset = tactlo_place_count == 10 ? 100 : 34;
    cinter_mouse_hide();
    cinter_hotspot_free_lists(4, 1);
    for (int32_t i = 0; i < tactlo_place_count; ++i) {
        draw_place(i);
        int32_t x = 0, y = 0;
        place_corner(i, &x, &y);
        cinter_hotspot_rect(y, x, y + BOX_HEIGHT, x + BOX_WIDTH, 4, i, tactlo_place_clicked);
    }
    cinter_mouse_show();
}

void tactlo_crew_box(int32_t index, int32_t x, int32_t y) {
    tactlo_empty_box(x, y);
    gk_colour(250);
    cinter_font_select(&tactical_font);
    const std::string name = crew_display_name(gamer, index);
    // Low roster indices are fixed posts, so the index alone picks the title. In the pilot branch
    // the number is the index less 8, so index 12 reads "COMBAT PILOT #4".
    if (index <= PLACE_TACTICAL_OFFICER) {
        cinter_text_centre(
            y + 12, x + 55,
            index == PLACE_COMMANDER ? commander_rank_title(gamer) : officer_title(index));
        cinter_text_centre(y + 27, x + 55, name.c_str());
    } else if (index < PLACE_FIRST_SYSTEM_ENGINEER) {
        char title[32];
        std::snprintf(title, sizeof title, "COMBAT PILOT #%d", int(index - 8));
        cinter_text_centre(y + 12, x + 55, title);
        cinter_text_centre(y + 27, x + 55, name.c_str());
    } else {
        cinter_text_centre(y + 20, x + 55, name.c_str());
    }
}

// Old spots are freed before new ones are registered, so a redraw does not stack a second set on
// the first. Pass reset when the class changes, as the old top row may lie beyond the new class's
// end.
void tactlo_class_list(int32_t c, int32_t reset) {
    tactlo_crew_class = c >= 1 && c < PERSONNEL_CLASSES ? c : 1;
    if (reset) tactlo_class_top = 0;
    const int32_t last = class_size() - 1;
    cinter_mouse_hide();
    cinter_panel_open(TITLE_ROW, ARROW_COLUMN, 380, 242);
    cinter_hotspot_free_lists(5, 1);
    arrow(0, tactlo_class_top > 0, LIST_TOP, -TACTLO_CLASS_ROWS);
    int32_t n = last - tactlo_class_top + 1;
    if (n > TACTLO_CLASS_ROWS) n = TACTLO_CLASS_ROWS;
    for (int32_t r = 0; r < n; ++r) tactlo_class_row(r, 1);
    // Active only while someone lies below the page. With 45 people last is 44: tops 0 and 20 give
    // 20 and 40, so the arrow works; top 40 gives 60, and the page shows the remaining five.
    arrow(1, tactlo_class_top + TACTLO_CLASS_ROWS <= last, LIST_TOP + 20, TACTLO_CLASS_ROWS);
    if (HotSpot* s = cinter_hotspot_bitmap(&roster_titles[tactlo_crew_class][1], TITLE_ROW,
                                           TITLE_COLUMN, 5, 0, tactlo_class_menu))
        s->flags |= HOTSPOT_HOVER;
    cinter_mouse_show();
}

// Pass register_spot as 0 to repaint a row whose spot already exists. The spot stores the row, not
// the person, so the index is worked out again at the click.
void tactlo_class_row(int32_t row, int32_t register_spot) {
    const int32_t y = LIST_TOP + LIST_PITCH * row;
    const int32_t index = index_of_row(row);
    cinter_mouse_hide();
    cinter_font_select(&tactical_font);
    std::string name;
    if (crew_flags(gamer, index) == CREW_VACANT)
        name = "<VACANT>";
    else if (tactlo_crew_class == COMMAND)
        name = index == PLACE_COMMANDER ? commander_rank_title(gamer) : officer_title(index);
    else if (tactlo_crew_class == PILOTS)
        name = crew_officer_name(gamer, index);
    else if (tactlo_crew_class == GUESTS)
        name = crew_guest_name(gamer, index);
    else
        name = crew_display_name(gamer, index);
    cinter_panel_open(y, LIST_LEFT, LIST_PITCH, 223);
    gk_colour(crew_colour(gamer, index));
    cinter_text_left(y, LIST_LEFT, name.c_str());
    cinter_text_right(y, LIST_RIGHT, crew_duty_text(gamer, index));
    if (register_spot)
        cinter_hotspot_rect(y, LIST_LEFT, y + LIST_PITCH, LIST_RIGHT, 5, row,
                            tactlo_person_clicked);
    cinter_mouse_show();
}

int32_t tactlo_person_clicked(HotSpot* spot) {
    if (!spot) return 0;
    const int32_t place = tactlo_take_person(spot->id);
    if (place < 0) return 0;
    cinter_mouse_hide();
    tactlo_class_row(spot->id, 0);
    draw_place(place);
    cinter_mouse_show();
    return 0;
}

int32_t tactlo_place_clicked(HotSpot* spot) {
    if (!spot) return 0;
    const int32_t index = tactlo_release_place(spot->id);
    if (index < 0) return 0;
    cinter_mouse_hide();
    const int32_t row = visible_row(index);
    // The person released may belong to another class or be scrolled out of view; then only the
    // box is repainted.
    if (row >= 0) tactlo_class_row(row, 0);
    draw_place(spot->id);
    cinter_mouse_show();
    return 0;
}

int32_t tactlo_class_scroll(HotSpot* spot) {
    if (!spot) return 0;
    tactlo_class_top += spot->id;
    tactlo_class_list(tactlo_crew_class, 0);
    return 0;
}

int32_t tactlo_class_menu(HotSpot*) {
    const int32_t pitch = roster_titles[0][1].height + 1;
    int32_t width = 0;
    for (auto& t : roster_titles)
        if (t[1].width > width) width = t[1].width;
    BitmapObject strips[2] = {};
    roster_class_strips(strips, 1, pitch, width);
    // Class 0 is not offered, so menu entry 0 stands for class 1 and the choice is raised by one.
    // A negative choice, or the class already shown, leaves the list and its scroll position
    // alone.
    const int32_t items = PERSONNEL_CLASSES - 1;
    const int32_t chosen = cinter_slide_menu(strips, TITLE_ROW, TITLE_COLUMN, items, 0, pitch, 65,
                                             445, strips[0].height + 80, strips[0].width + 460);
    cinter_bitmap_free(&strips[0]);
    cinter_bitmap_free(&strips[1]);
    const int32_t c = chosen + 1;
    if (chosen >= 0 && c < PERSONNEL_CLASSES && c != tactlo_crew_class) tactlo_class_list(c, 1);
    return 0;
}
