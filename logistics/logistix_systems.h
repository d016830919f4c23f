// The systems page of the Logistix (tab 1, and the whole screen when
// docked): the craft-kind strip and the second strip of decks or craft, the
// deck or craft picture with a placement picture per system coloured by its
// condition, the system list on the right, and, while nothing is chosen, the
// system engineers' assignments.
#pragma once
#include <cstdint>

#include "computers/cinter_hotspot.h"

struct PLAYER;

int32_t logistix_systems_screen();
int32_t logistix_choose_craft_kind(HotSpot* spot);
int32_t logistix_preselect_commanded_craft();
int32_t logistix_selector_back(HotSpot* spot);
int32_t logistix_show_placement(HotSpot* spot);
void logistix_draw_status_legend();

// The placement pictures of (kind, index): how many, and where item n goes
// (row, column of its top left corner); false beyond the set.
int32_t logistix_placement_count(int32_t kind, int32_t index);
bool logistix_placement_position(int32_t kind, int32_t index, int32_t n, int32_t* row,
                                 int32_t* column);
// The picture's colour 10 turned into 249 and every other colour but 0 into
// the status colour: a placement picture as a highlighted row shows it.
void logistix_highlight_picture(BitmapObject* destination, const BitmapObject* source,
                                int32_t colour);
// The loaded placement pictures of (kind, index) copied into a picture of
// the deck's size, colour 10 in each row's status colour.
void logistix_compose_placements(BitmapObject* work, int32_t kind, int32_t index);
// One column step of the strip slide: the kind strip from column c on, the
// second strip's first c columns at its right end, over the saved screen.
void logistix_slide_frame(BitmapObject* work, int32_t c);

void logistix_draw_system_list();
// The row's system name, with the fitted variant in brackets for the four
// mounts.
void logistix_row_label(int32_t kind, int32_t index, int32_t row, char* out, int32_t size);
void logistix_mark_row(int32_t row, int32_t on);
int32_t logistix_select_row(HotSpot* spot);
int32_t logistix_clean_up_radiation(HotSpot* spot);
int32_t logistix_show_engineers(HotSpot* spot);
void logistix_draw_engineers(PLAYER* player);
// The slot of the selected row, -1 without one.
int32_t logistix_selected_slot();
