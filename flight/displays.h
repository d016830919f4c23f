// The three cockpit displays (TACSCAN, NID, CVD) and what the bridge's
// craft list asks of the status pages.
#pragma once
#include <cstdint>

#include "core/vector.h"

struct CraftRecord;

// The displays' numbers, for the focus and the tint.
enum DisplayNumber : int32_t { DISPLAY_TACSCAN = 0, DISPLAY_NID = 1, DISPLAY_CVD = 2 };

// Each draws its display into the box (x0, x1, y0, y1) of the back buffer.
void tacscan_draw(int32_t x0, int32_t x1, int32_t y0, int32_t y1, const Matrix34& view_matrix);
void nid_draw(int32_t x0, int32_t x1, int32_t y0, int32_t y1, const Matrix34& view_matrix);
void cvd_draw(int32_t x0, int32_t x1, int32_t y0, int32_t y1);
// The Radar Mask page in the co-pilot's box; elsewhere nothing.
void hud_target_filter_draw(int32_t x0, int32_t x1, int32_t y0, int32_t y1);
// The state word and colour of craft number n (1-12) in the bridge's craft
// list and on the Ship Status page; n = 0 gives "" and colour 0.
const char* craft_state_word(int32_t n);
int32_t craft_state_colour(int32_t n);

// Dims the box through the shading table: a little brighter for the focused
// display than for the others.
void display_tint_box(int32_t x0, int32_t x1, int32_t y0, int32_t y1, int32_t display);
// The Radar Mask page: one line per sensor class, lit while its filter bit is set.
void target_filter_list_draw(int32_t x, int32_t y);

// The pages the craft's display state shows this frame, after the rules of
// each kind the record carries have corrected the state (written back):
// pages[k] for each of the count kinds, -1 for a kind that shows nothing
// this frame. At most four kinds.
struct DisplayPages {
    int32_t count;
    int32_t pages[4];
};
DisplayPages cvd_pages_choose(CraftRecord& craft);
DisplayPages nid_pages_choose(CraftRecord& craft);
