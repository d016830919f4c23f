#include "gfx2d/blit.h"

#include "core/profiler.h"
#include "gfx2d/ramp.h"
#include "gfx2d/screen.h"

namespace {

// The 8 KB work area: the source column of each destination column and the
// source row of each destination row.
int32_t source_column_of[BLIT_MAX_SIDE];
int32_t source_row_of[BLIT_MAX_SIDE];

}  // namespace

void blit_scaled(int32_t top, int32_t bottom, int32_t left, int32_t right, int32_t src_top,
                 int32_t src_bottom, int32_t src_left, int32_t src_right,
                 const uint8_t* const* source_rows) {
    int64_t columns = int64_t(right) - left + 1;  // 64-bit: the ends may be anywhere
    int64_t rows = int64_t(bottom) - top + 1;
    if (columns <= 0 || rows <= 0 || columns > BLIT_MAX_SIDE || rows > BLIT_MAX_SIDE) return;
    if (!source_rows || !back_buffer) return;
    int16_t saved_stage = render_stage;
    render_stage = RENDER_STAGE_AMAP;

    int32_t n = int32_t(columns), m = int32_t(rows);
    ramp_ints(source_column_of, src_left, src_right, n);
    ramp_ints(source_row_of, src_top, src_bottom, m);

    // Only the part of the rectangle on the screen is written; the source
    // mapping stays that of the whole rectangle.
    int64_t first_column = left < 0 ? -int64_t(left) : 0;
    int64_t last_column = int64_t(screen_width) - 1 - left;
    if (last_column > n - 1) last_column = n - 1;
    for (int32_t r = 0; r < m; ++r) {
        int64_t y = int64_t(top) + r;
        if (y < 0 || y >= screen_height) continue;
        uint8_t* dst = row_table[y];
        const uint8_t* src = source_rows[source_row_of[r]];
        for (int64_t c = first_column; c <= last_column; ++c) {
            uint8_t pixel = src[source_column_of[c]];
            if (pixel) dst[left + c] = pixel;
        }
    }
    render_stage = saved_stage;
}
