// The channel and cache lists drawn over the screen while debugging.
#include <cstdio>

#include "gfx2d/screen.h"
#include "gfx2d/text.h"
#include "sound/sound.h"
#include "sound/sound_drivers.h"

// Draws one row per channel down the left edge and one per cache slot down the right. The kit is
// asked for a volume only when the handle is zero or more; other channels show FFFFFFFF. Row 3
// lies at 24 with hires set, at 18 without.
void sound_debug_list() {
    constexpr int32_t COLOUR = 15;
    const int32_t step = hires ? 8 : 6;
    char line[96];
    for (int i = 0; i < SOUND_CHANNELS; ++i) {
        const SoundChannel& ch = sound_channels[i];
        const uint32_t level =
            ch.handle >= 0 ? audio_sample_get_volume(sound_digital_driver, ch.handle) : 0xFFFFFFFFu;
        std::snprintf(line, sizeof line, "#%02d LVL:%08X CH: %-2d, FILE:%s", i, level, ch.handle,
                      ch.sample ? ch.sample->name : "<none>");
        draw_text(line, 0, i * step, 0, 0, COLOUR);
    }
    for (int i = 0; i < SOUND_CACHE_SLOTS; ++i) {
        const SoundSample& s = sound_cache[i];
        std::snprintf(line, sizeof line, "FILE:%s,RF: %-2d, FL: %d", s.name, s.use_count, s.flags);
        draw_text(line, screen_width, i * step, TEXT_RIGHT, 0, COLOUR);
    }
}
