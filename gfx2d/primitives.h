// 2D drawing primitives into the back buffer.
#pragma once
#include <cstdint>

// One horizontal line per row from y0 to y1 inclusive (nothing when y0 > y1),
// clipped to clip_rect when clip is non-zero.
void fill_rect(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t colour, int32_t clip);
