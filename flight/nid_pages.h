// The NID's navigation pages, each drawn inside the display's box
// (x0, x1, y0, y1) with its frame taken off.
#pragma once
#include <cstdint>

#include "core/vector.h"

void nid_map_draw(int32_t x0, int32_t x1, int32_t y0, int32_t y1, const Matrix34& view_matrix);
void map_grid_draw(int32_t x0, int32_t x1, int32_t y0, int32_t y1, int32_t colour);
void surface_map_draw(int32_t x0, int32_t x1, int32_t y0, int32_t y1, const Matrix34& view_matrix);
void heading_line_draw(int32_t cx, int32_t cy, int32_t x0, int32_t colour);
void waypoints_page_draw(int32_t x0, int32_t x1, int32_t y0, int32_t y1);
void probes_page_draw(int32_t x0, int32_t x1, int32_t y0, int32_t y1);
void location_page_draw(int32_t x0, int32_t x1, int32_t y0, int32_t y1);
