// The game palette and the DAC: loading its two halves from palette files
// (colours 0-159 fixed for the whole game, 160-255 per region), blanking and
// restoring the screen around mode changes, the day and night colours of
// planet surfaces for a given level, and the darkening remap of the
// translucent panels. What of it reads the game's state is the game's own,
// reached through the hooks below.
#pragma once
#include <cstdint>

// 256 entries of red, green, blue, 0 to 63 each.
extern uint8_t palette[256][3];
// Entry c: 64 + max(red, green, blue of c) / 2, a grey of the block 64-95.
extern uint8_t darken_remap[256];
extern int32_t palette_faded;     // 1 between palette_fade_out and palette_restore
extern int32_t daynight_level;    // last level 1..63; -1 forces a recompute
extern int32_t daynight_changed;  // the last step found a day cycle
// 63 by day, 0 by night; the polygon filler reads it. (Plain "daylight"
// is the C library's time-zone flag.)
extern int32_t palette_daylight;
extern int32_t palette_terrain_flag;

constexpr const char* DEFAULT_PALETTE_NAME = "DEFAULT.PAL";
constexpr int PALETTE_REGION_FIRST = 160;

// With a name: colours 160-255 from "<name>.PAL" (data directory 1), falling
// back to DEFAULT.PAL; with null: colours 0-159 from DEFAULT.PAL. A file that
// cannot be opened leaves the palette as it was. Always fades out first.
void palette_load(const char* name, int32_t flag);
// Blanks the display once; further calls do nothing until palette_restore.
void palette_fade_out();
// Writes the palette back to the DAC, colours 160-255 scaled by the day and
// night level.
void palette_restore();
// Darkens a box of the back buffer through darken_remap, corners cut at 45
// degrees by 5 << hires pixels.
void palette_darken_box(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
// One DAC entry.
void set_dac_colour(int32_t index, int32_t red, int32_t green, int32_t blue);

// ---- Parts of the day and night step --------------------------------------------
// Cycle position 0..999 of a day of day_length minutes; 0 when the length
// is not positive.
int32_t daynight_cycle_position(uint32_t minutes, int32_t day_length);
// Level 1..63 for a cycle position.
int32_t daynight_level_at(int32_t position);
// The step from the cycle position on: palette_daylight, the level, and when
// the level changed the sky and horizon colours, darken_remap and the DAC.
void palette_daynight_at(int32_t position);
// darken_remap for one colour.
void darken_remap_update(int32_t colour);

// What the palette must ask of the game, registered by the game at start-up
// (as shutdown steps are); without a hook the step does nothing of the
// game's. region_loaded: after palette_load read a region's colours 160-255,
// with its flag, before darken_remap follows (the terrain palette merges
// there); daynight: palette_fade_out and palette_restore recompute the day
// level through it, daynight_level already -1; faded_out: last step of a
// fade-out.
void palette_hooks_register(void (*region_loaded)(int32_t flag), void (*daynight)(),
                            void (*faded_out)());

// Back to the start state: black palette, not faded, level -1 (tests).
void palette_reset();
