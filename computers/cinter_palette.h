// Palette services of the computer screens: fades through the palette
// filter hook (the red filter of a damaged ship system), colour cycles, and
// the framework clock that paces every timed effect of the screens.
#pragma once
#include <cstdint>

struct ColourCycle {
    int32_t colour;        // DAC entry 0..255
    int32_t delay;         // clock units between steps
    int32_t last_step;     // clock at the last step
    const uint8_t* table;  // RGB triples; null: inactive
    int32_t entries;
    int32_t direction;  // -1 or +1
    int32_t position;
};

// The interface's cycles and their tables.
extern ColourCycle cycle_246, cycle_251, cycle_252, cycle_253, cycle_254, screen_cycle;
extern const uint8_t cycle_246_table[5 * 3];
extern const uint8_t cycle_251_table[8 * 3];
extern const uint8_t cycle_252_table[16 * 3];
extern const uint8_t cycle_253_table[6 * 3];
extern const uint8_t cycle_254_table[6 * 3];
// The text colour that screens cycle on entry 250: (20 + k, 20 + k, 100),
// k = 0..20.
extern const uint8_t text_cycle_table[21 * 3];

// Fades entries first .. first + count - 1 (limited to 0..255) from the
// DAC's values to a 768-byte target palette (null: black), through the
// filter. The unfiltered target becomes the current palette there.
void cinter_palette_fade(int32_t first, int32_t count, int32_t steps, const uint8_t* target);
// start and target hold count triples for entries first on.
void cinter_palette_fade_steps(const uint8_t* start, const uint8_t* target, int32_t steps,
                               int32_t first, int32_t count);
// Up to 256 triples through the filter hook into the work palette.
uint8_t* cinter_palette_filter(const uint8_t* rgb, int32_t count);
int32_t cinter_palette_red_filter(uint8_t* out, const uint8_t* in, int32_t count);

void cinter_cycle_init(ColourCycle* cycle, int32_t colour, int32_t entries, const uint8_t* table,
                       int32_t delay);
void cinter_cycle_step(ColourCycle* cycle);

// About 19.6 units a second, never running backwards.
int32_t cinter_clock();
// Forgets the clock's history (tests).
void cinter_clock_reset();
