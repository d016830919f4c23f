// The three cockpit displays (TACSCAN, NID, CVD) and what the bridge's
// craft list asks of the status pages.
#pragma once
#include <cstdint>

#include "core/vector.h"

// Each draws its display into the box (x0, x1, y0, y1) of the back buffer.
void tacscan_draw(int32_t x0, int32_t x1, int32_t y0, int32_t y1, const Matrix34& view_matrix);
void nid_draw(int32_t x0, int32_t x1, int32_t y0, int32_t y1, const Matrix34& view_matrix);
void cvd_draw(int32_t x0, int32_t x1, int32_t y0, int32_t y1);
// The Radar Mask page in the co-pilot's box; elsewhere nothing.
void hud_target_filter_draw(int32_t x0, int32_t x1, int32_t y0, int32_t y1);
// The state colour of craft number n (1-12) in the bridge's craft list.
int32_t craft_state_colour(int32_t n);
