/*
 * Turns the profiler's stage counters into a stack of labelled bars, the bar lengths measured
 * against the largest counter and the percentages against the total.
 */
#include "flight/profiler_draw.h"

#include <cstdio>

#include "core/fixed.h"
#include "core/profiler.h"
#include "gfx2d/primitives.h"
#include "gfx2d/screen.h"
#include "gfx2d/text.h"

void profile_draw() {
    profile_paused = 1;
    int32_t largest = 0;
    int64_t total = 0;
    for (int32_t c : profile_counters) {
        if (c > largest) largest = c;
        total += c;
    }
    // With no counter above zero nothing is drawn, which also keeps zero out of both divisors.
    // Counters of 30 and 60 alone give a half and a full bar, labelled 33% and 66%.
    if (largest > 0) {
        int32_t row_step = hires ? 12 : 6;
        int32_t bar_height = hires ? 8 : 4;
        for (int i = 0; i < PROFILE_STAGE_COUNT; ++i) {
            int32_t c = profile_counters[i];
            int32_t y = i * row_step;
            fill_rect(0, y, fix_muldiv(screen_width - 1, c, largest), y + bar_height, 2, 1);
            char label[64];
            std::snprintf(label, sizeof label, "%s: %ld%% (%ld)", profile_stage_names[i],
                          static_cast<long>(int64_t(100) * c / total), static_cast<long>(c));
            draw_text(label, 0, y, 0, 0, 15);
        }
    }
    profile_paused = 0;
}
