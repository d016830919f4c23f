/*
 * Lists the crew who need medical care, page by page, and lets the player pick one and apply a
 * treatment. medibay_screen fills the patient list once; draw_page shows a part of it, and a click
 * on a row sets the selection and offers that patient's buttons. A button click goes through
 * medibay_treat, which tests the same conditions as the button display before it changes crew,
 * stock or power. Row numbers index medibay_patients, whose entries are roster places, and the two
 * must not be mixed up. Row and arrow spots live in hotspot list 3, treatment buttons in list 4.
 */
#include "logistics/medibay.h"

#include <cstdio>
#include <string>

#include "computers/cinter_bitmap.h"
#include "computers/cinter_font.h"
#include "computers/cinter_hotspot.h"
#include "computers/cinter_loop.h"
#include "computers/cinter_screen.h"
#include "core/mfs.h"
#include "logistics/rank_tables.h"
#include "logistics/tactical.h"
#include "platform/gkit.h"
#include "player/component.h"
#include "player/crew_classes.h"
#include "player/crew_member.h"
#include "player/idx_tables.h"
#include "player/player_stock.h"
#include "player/security.h"
#include "player/ship_power.h"

// Roster places in ascending order, fixed while the screen is open. A patient who is treated or
// released keeps the row until the screen is opened again.
int16_t medibay_patients[ROSTER_PLACES] = {};
int16_t medibay_patient_count = 0;
int32_t medibay_page = 0;
// A row number in medibay_patients, counted over all pages, or -1 for none.
int32_t medibay_selection = -1;

namespace {

constexpr int32_t CLONING_SLOT = 23;
constexpr int32_t CLONING_BACKUP_SLOT = 3;
constexpr int32_t BUTTON_ROW = 150, BUTTON_COLUMN = 500;
constexpr int32_t FIRST_ROW = 100, ROW_PITCH = 16, LEFT = 50, RIGHT = 460;

// The second index is 0 for the picture of a treatment that is not allowed and 1 for the clickable
// one.
BitmapObject treatment_pictures[TREATMENTS][2] = {};

// A slot without a component counts as not destroyed.
bool destroyed(PLAYER* p, int32_t slot) {
    const ComponentStatus* c = component_of_slot(p, slot);
    return c && component_is_destroyed(c);
}

void show_treatments(int32_t n);
void draw_row(int32_t n, bool redraw);

int32_t treatment_clicked(HotSpot* spot) {
    if (spot->id < 0 || spot->id >= medibay_patient_count) return 0;
    // The spot's id is the row and its user value the treatment. A refused treatment leaves the
    // screen and the selection as they are.
    if (!medibay_treat(gamer, medibay_patients[spot->id], spot->user)) return 0;
    // Cleared before the row is drawn again, because draw_row compares against it and would
    // otherwise paint the highlight once more.
    medibay_selection = -1;
    cinter_mouse_hide();
    show_treatments(-1);
    draw_row(spot->id, true);
    cinter_mouse_show();
    return 0;
}

// Draws the button column for row n, or clears it when n is negative. The old buttons are freed
// first in both cases, so no button of an earlier patient stays active.
void show_treatments(int32_t n) {
    cinter_hotspot_free_lists(4, 1);
    // The first picture's height sets the spacing for all of them: a height of 30 puts the buttons
    // at y = 150, 190, 230 and so on.
    const int32_t h = treatment_pictures[0][0].height;
    if (n < 0) {
        cinter_panel_open(BUTTON_ROW, BUTTON_COLUMN, TREATMENTS * (h + 10),
                          treatment_pictures[0][0].width);
        return;
    }
    const int32_t r = medibay_patients[n];
    for (int32_t b = 0; b < TREATMENTS; ++b) {
        const int32_t y = BUTTON_ROW + b * (h + 10);
        if (medibay_treatment_allowed(gamer, r, b)) {
            HotSpot* spot = cinter_hotspot_bitmap(&treatment_pictures[b][1], y, BUTTON_COLUMN, 4, n,
                                                  treatment_clicked);
            if (spot) spot->user = b;
        } else {
            cinter_bitmap_blit(&treatment_pictures[b][0], y, BUTTON_COLUMN, 1);
        }
    }
}

int32_t patient_clicked(HotSpot* spot) {
    cinter_mouse_hide();
    if (medibay_selection >= 0) {
        const int32_t old = medibay_selection;
        // The selection is dropped before the old row is redrawn; with it still set, that row
        // would keep its highlight next to the new one.
        medibay_selection = -1;
        draw_row(old, true);
    }
    medibay_selection = spot->id;
    show_treatments(spot->id);
    draw_row(spot->id, true);
    cinter_mouse_show();
    return 0;
}

std::string patient_name(PLAYER* p, int32_t r) {
    // This compares the whole flag word, so a place with other flags set besides goes on to the
    // group cases.
    if (crew_flags(p, r) == CREW_VACANT) return "<VACANT>";
    const int32_t group = crew_group_of(r), k = crew_index_in_group(r);
    if (group == 0) return k == 0 ? player_commander_name(p) : officer_title(k);
    if (group == 1) {
        const auto* officer = static_cast<const Officer*>(crew_member(p, r));
        const char* name = officer ? officer->name() : nullptr;
        return name ? name : "";
    }
    if (group == 6) {
        const auto* guest = static_cast<const Guest*>(crew_member(p, r));
        return guest ? player_get_text(guest->guest_name) : "";
    }
    return crew_display_name(p, r);
}

// A first drawing registers the row's hotspot; a redraw clears the row and paints it again, as the
// spot is still there and a second one would pile up. Rows beyond the list are ignored.
void draw_row(int32_t n, bool redraw) {
    if (n < 0 || n >= medibay_patient_count) return;
    // The remainder gives the line on the current page, so the first patient of each page stands
    // at y = 100.
    const int32_t y = (n % MEDIBAY_ROWS) * ROW_PITCH + FIRST_ROW;
    const int32_t r = medibay_patients[n];
    CrewMember* m = crew_member(gamer, r);
    if (!m) return;
    cinter_font_select(&tactical_font);
    if (redraw)
        cinter_panel_open(y - 2, LEFT, 18, 411);
    else
        cinter_hotspot_rect(y - 2, LEFT, y + 14, RIGHT, 3, n, patient_clicked);
    int16_t colour = crew_colour(gamer, r);
    if (n == medibay_selection) {
        gk_colour(254);
        gk_fill_rect(LEFT, RIGHT, y - 2, y + 14);
        colour = 16;
    }
    const uint16_t flags = person_flags(m);
    const std::string name = patient_name(gamer, r);
    // A living patient whose duty is no longer the medibay still has a row in the list and is
    // shown as released. The dead keep their duty text whatever the duty is.
    const char* assignment = person_duty(m) == DUTY_MEDIBAY || (flags & CREW_DEAD)
                                 ? crew_duty_text(gamer, r)
                                 : "RELEASED";
    const std::string assignment_text = assignment;
    char life[8] = "N/A", fatigue[8] = "N/A";
    if (flags & CREW_ACTIVE) {
        std::snprintf(life, sizeof life, "%d", int(crew_health(m)));
        std::snprintf(fatigue, sizeof fatigue, "%d", int(crew_fatigue(m)));
    }
    cinter_colour_role(colour);
    cinter_text_left(y, LEFT, name.c_str());
    cinter_text_centre(y, 190, life);
    cinter_text_centre(y, 250, fatigue);
    cinter_text_centre(y, 310, crew_status_text(gamer, r));
    cinter_text_right(y, RIGHT, assignment_text.c_str());
}

int32_t turn_page(HotSpot* spot);

void draw_page() {
    const int32_t x = LEFT - arrow_bitmaps[0][0].width - 5;
    cinter_hotspot_free_lists(3, 1);
    cinter_panel_open(FIRST_ROW, x, 320, 461 - x);
    // The arrow's id, -1 or 1, is the step that turn_page adds. An arrow becomes clickable only if
    // a page lies in that direction, and this is what keeps the page number in range.
    if (medibay_page > 0)
        cinter_hotspot_bitmap(&arrow_bitmaps[0][1], FIRST_ROW, x, 3, -1, turn_page);
    else
        cinter_bitmap_blit(&arrow_bitmaps[0][0], FIRST_ROW, x, 1);
    // A list of exactly MEDIBAY_ROWS patients fills page 0 and offers no next page; one patient
    // more does.
    if ((medibay_page + 1) * MEDIBAY_ROWS < medibay_patient_count)
        cinter_hotspot_bitmap(&arrow_bitmaps[1][1], FIRST_ROW + 20, x, 3, 1, turn_page);
    else
        cinter_bitmap_blit(&arrow_bitmaps[1][0], FIRST_ROW + 20, x, 1);
    // The last page may be short; draw_row skips the numbers past the end.
    for (int32_t i = 0; i < MEDIBAY_ROWS; ++i) draw_row(medibay_page * MEDIBAY_ROWS + i, false);
}

int32_t turn_page(HotSpot* spot) {
    medibay_page += spot->id;
    cinter_mouse_hide();
    // The selected row may leave the screen with its page, so the selection and its buttons are
    // removed before the new page is drawn.
    medibay_selection = -1;
    show_treatments(-1);
    draw_page();
    cinter_mouse_show();
    return 0;
}

void draw_header() {
    cinter_font_select(&tactical_font);
    cinter_colour_role(250);
    cinter_text_left(68, LEFT, "NAME");
    cinter_text_centre(52, 190, "LIFE");
    cinter_text_centre(68, 190, "FACTOR");
    cinter_text_centre(52, 250, "FATIGUE");
    cinter_text_centre(68, 250, "FACTOR");
    cinter_text_centre(68, 310, "STATUS");
    cinter_text_right(68, RIGHT, "ASSIGNMENT");
    for (int y : {84, 86}) {
        gk_move(LEFT, y);
        gk_line_to(RIGHT, y);
    }
}

}  // namespace

// Finds the group by matching its first roster place: a start of 17 gives group 2. A start not in
// the table falls back to group 0.
int32_t crew_group_of(int32_t index) {
    static const int16_t starts[8] = {0, 9, 17, 37, 57, 77, 117, 157};
    const int32_t start = crew_group_start(index);
    for (int32_t g = 0; g < 8; ++g)
        if (starts[g] == start) return g;
    return 0;
}

int32_t crew_index_in_group(int32_t index) {
    const int32_t start = crew_group_start(index);
    return start == ROSTER_NOBODY ? 0 : index - start;
}

// The list needs room for PLACE_LAST + 1 entries, since the size is not checked here. Places
// without a crew member are passed over.
int16_t medibay_find_patients(PLAYER* p, int16_t* list) {
    int16_t count = 0;
    for (int32_t i = 0; i <= PLACE_LAST; ++i) {
        CrewMember* m = crew_member(p, i);
        if (!m) continue;
        const uint16_t flags = person_flags(m);
        const bool in_medibay =
            person_duty(m) == DUTY_MEDIBAY && person_location(m) == MEDIBAY_LOCATION;
        // Below the system engineers, anyone dead, being cloned or suspended is listed wherever
        // they are, since cloning is open to them. From that place on, a member has to be in the
        // medibay and neither vacant nor dead.
        const bool listed = i < PLACE_FIRST_SYSTEM_ENGINEER
                                ? (in_medibay && flags != CREW_VACANT) ||
                                      (flags & (CREW_DEAD | CREW_CLONING | CREW_SUSPENDED))
                                : in_medibay && flags != CREW_VACANT && flags != CREW_DEAD;
        if (listed) list[count++] = int16_t(i);
    }
    return count;
}

bool medical_officer_on_duty(PLAYER* p) {
    return crew_duty(p, PLACE_MEDICAL_OFFICER) == DUTY_ON_STATION;
}

bool medibay_treatment_allowed(PLAYER* p, int32_t r, int32_t treatment) {
    CrewMember* m = crew_member(p, r);
    if (!m) return false;
    const uint16_t flags = person_flags(m);
    const bool held = flags & (CREW_CLONING | CREW_SUSPENDED);
    const bool dead = flags & CREW_DEAD;
    const bool on_medibay = person_duty(m) == DUTY_MEDIBAY;
    // The medical officer can be treated without being on duty; otherwise there would be no way to
    // heal or cure the one who does the healing.
    const bool medic = medical_officer_on_duty(p) || r == PLACE_MEDICAL_OFFICER;
    switch (treatment) {
        case TREAT_HEAL:
            // A dead patient is not healed: the kit would be spent for nothing.
            return medic && !held && !dead && player_stock(p, ITEM_MEDICAL_KIT) > 0 && on_medibay &&
                   crew_health(m) < 100;
        case TREAT_CLONE:
            // Cloning needs slot 23 intact. With slot 3 destroyed as well it is still possible,
            // but only while the medical officer is on duty; with slot 3 intact nobody has to be.
            return dead && !held && r < PLACE_FIRST_SYSTEM_ENGINEER &&
                   !destroyed(p, CLONING_SLOT) &&
                   (!destroyed(p, CLONING_BACKUP_SLOT) || medical_officer_on_duty(p));
        case TREAT_RELEASE:
            // Release needs neither the medical officer nor stock, only a living patient on
            // medibay duty who is not being cloned or suspended.
            return flags != CREW_VACANT && !dead && !held && on_medibay;
        case TREAT_CURE:
            return medic && !held && !dead && player_stock(p, ITEM_ANTIDOTE) > 0 && on_medibay &&
                   (flags & CREW_INFECTED);
        default:
            return false;
    }
}

bool medibay_treat(PLAYER* p, int32_t r, int32_t treatment) {
    // Checking again here keeps stock from going below what is there: a kit or antidote is taken
    // only when at least one was found.
    if (!medibay_treatment_allowed(p, r, treatment)) return false;
    CrewMember* m = crew_member(p, r);
    switch (treatment) {
        case TREAT_HEAL:
            crew_heal(p, r);
            player_add_items(p, ITEM_MEDICAL_KIT, -1);
            break;
        case TREAT_CLONE: {
            const int16_t required = power_required(power_record(POWER_CLONING_BAY));
            // Power is added only if the cloning bay has none yet, so a second clone does not
            // claim it twice. When the free power falls short, nothing is allocated and the
            // patient gets signal 3 after signal 2.
            if (power_allocation(p, POWER_CLONING_BAY) > 0) {
                m->signal(2);
            } else if (power_available(p) < required) {
                m->signal(2);
                m->signal(3);  // the clone waits for power
            } else {
                // An allocation below 0 (a damaged record) is taken as 0.
                power_adjust(p, POWER_CLONING_BAY, required);
                m->signal(2);
            }
            break;
        }
        case TREAT_RELEASE:
            crew_assign_duty(p, r, DUTY_NONE);
            break;
        // Only the cure can arrive here, because an unknown treatment was already refused by the
        // check at the top.
        default:
            crew_cure_infection(p, r);
            player_add_items(p, ITEM_ANTIDOTE, -1);
            break;
    }
    return true;
}

int32_t medibay_screen() {
    cinter_font_select(nullptr);
    cinter_mouse_hide();
    cinter_show_background("tac4.pcx");
    char name[16];
    for (int b = 0; b < TREATMENTS; ++b)
        for (int s = 0; s < 2; ++s) {
            std::snprintf(name, sizeof name, "tmb%d%d.pcx", b, s);
            // Freed before loading, so pictures left from an earlier visit are not leaked.
            cinter_bitmap_free(&treatment_pictures[b][s]);
            cinter_bitmap_load_pcx(lib_frontend, name, &treatment_pictures[b][s], nullptr);
        }
    medibay_patient_count = medibay_find_patients(gamer, medibay_patients);
    CrewMember* officer = crew_member(gamer, PLACE_MEDICAL_OFFICER);
    // The message asks for more than medical_officer_on_duty does: the officer must also be in the
    // medibay. It can therefore say unavailable while treatments are still allowed.
    const bool present =
        medical_officer_on_duty(gamer) && officer && person_location(officer) == MEDIBAY_LOCATION;
    gk_colour(254);
    cinter_text_centre(
        430, 470, present ? "MEDICAL OFFICER IS ON STATION" : "MEDICAL OFFICER IS UNAVAILABLE");
    medibay_page = 0;
    medibay_selection = -1;
    cinter_hotspot_free_lists(2, 1);
    if (medibay_patient_count > 0) {
        draw_header();
        draw_page();
    } else {
        gk_colour(254);
        cinter_text_centre(200, 160, "MEDIBAY IS EMPTY");
    }
    cinter_mouse_show();
    const int32_t r = cinter_event_loop();
    // Done only after the loop has ended, since the treatment buttons draw from these pictures
    // while it runs.
    for (auto& pair : treatment_pictures)
        for (BitmapObject& b : pair) cinter_bitmap_free(&b);
    cinter_hotspot_free_lists(2, 1);
    return r;
}
