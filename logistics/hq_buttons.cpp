/*
 * Keeps a table of screen buttons in four consecutive groups and applies a click to it.
 * hq_group_counts decides which group an index belongs to, so hq_buttons_allocate has to run first
 * and the counts be filled in before logistix_track_button can find a button. The hq_last_
 * variables carry the pressed buttons from one click to the next.
 */
#include "logistics/hq_buttons.h"

#include "computers/cinter_hotspot.h"
#include "logistics/repair_lists.h"

ScreenButton* hq_buttons = nullptr;
int16_t hq_group_counts[4] = {};
int32_t hq_last_main = -1, hq_last_sub = 0, hq_last_unit = 0;
int32_t hq_selection = 0;
int32_t list_area_bottom = 375;

void hq_buttons_allocate() {
    hq_buttons_free();
    hq_buttons = new ScreenButton[HQ_BUTTON_COUNT]{};
    for (int16_t& n : hq_group_counts) n = 0;
    hq_last_main = -1;
    hq_last_sub = 0;
    hq_last_unit = 0;
    hq_selection = 0;
}

void hq_buttons_free() {
    delete[] hq_buttons;
    hq_buttons = nullptr;
}

// Adds up the counts of the groups before this one: counts 4, 5, 3, 3 give starts 0, 4, 9, 12, and
// group 4 gives the total, 15.
int32_t hq_group_start(int32_t group) {
    int32_t start = 0;
    for (int32_t g = 0; g < group && g < 4; ++g) start += hq_group_counts[g];
    return start;
}

namespace {

// A group's buttons all shown disabled.
void disable_group(int32_t group) {
    const int32_t first = hq_group_start(group);
    for (int32_t i = first; i < first + hq_group_counts[group] && i < HQ_BUTTON_COUNT; ++i)
        if (i >= 0) button_show_image4(&hq_buttons[i]);
}

}  // namespace

int32_t logistix_track_button() {
    if (!hq_buttons) return 0;
    const int32_t main_end = hq_group_start(HQ_GROUP_SUB);
    const int32_t sub_end = hq_group_start(HQ_GROUP_UNITS);
    const int32_t unit_end = hq_group_start(HQ_GROUP_WORK);
    int32_t total = hq_group_start(4);
    if (total > HQ_BUTTON_COUNT) total = HQ_BUTTON_COUNT;
    const int32_t x = cinter_state.mouse_column, y = cinter_state.mouse_row;
    int32_t hit = -1, id = 0;
    for (int32_t i = 0; i < total; ++i) {
        id = button_hit(&hq_buttons[i], x, y);
        if (id != 0) {
            hit = i;
            break;
        }
    }
    if (hit < 0) return 0;
    // The tests nest: a main button passes all three, so the old unit, sub-menu and main buttons
    // are released, while a work button passes none and changes only the selection.
    if (hit < unit_end) {
        button_press(&hq_buttons[hit]);
        if (hq_last_unit != 0 && hq_last_unit < HQ_BUTTON_COUNT)
            button_release(&hq_buttons[hq_last_unit]);
        repair_clear_areas();
    }
    if (hit < sub_end) {
        if (hq_last_sub != 0 && hq_last_sub < HQ_BUTTON_COUNT)
            button_release(&hq_buttons[hq_last_sub]);
        disable_group(HQ_GROUP_UNITS);
    }
    if (hit < main_end) {
        if (hq_last_main != -1 && hq_last_main >= 0 && hq_last_main < HQ_BUTTON_COUNT)
            button_release(&hq_buttons[hq_last_main]);
        disable_group(HQ_GROUP_SUB);
    }
    // Done last, as the releases above need the old records.
    if (hit < main_end) {
        hq_last_main = hit;
        hq_last_sub = 0;
        hq_last_unit = 0;
    } else if (hit < sub_end) {
        hq_last_sub = hit;
        hq_last_unit = 0;
    } else if (hit < unit_end) {
        hq_last_unit = hit;
    }
    hq_selection = id;
    return 1;
}
