/*
 * Keeps the 256 colours in memory and sends them, scaled for brightness, to the DAC. Loading fades
 * the screen to black first and leaves it so; palette_restore then shows the new colours. The
 * day/night code rewrites the sky and horizon entries from a light level, and touches the DAC only
 * while the palette is not faded. The darkening table is derived from the palette, so code that
 * changes an entry must refresh its remap too.
 */
#include "gfx2d/palette.h"

#include <cstdio>
#include <cstring>

#include "core/debuglog.h"
#include "core/paths.h"
#include "core/satdiv.h"
#include "gfx2d/ramp.h"
#include "gfx2d/screen.h"
#include "platform/files.h"
#include "platform/video.h"

uint8_t palette[256][3];
uint8_t darken_remap[256];
int32_t palette_faded = 0;
// Computed levels run from 1 to 63, so -1 matches none of them and forces the next
// palette_daynight_at to rebuild the sky.
int32_t daynight_level = -1;
int32_t daynight_changed = 0;
int32_t palette_daylight = 63;
int32_t palette_terrain_flag = 0;

namespace {

// What the game registered (see palette.h); null: the step does nothing of
// the game's.
void (*region_loaded_hook)(int32_t flag) = nullptr;
void (*daynight_hook)() = nullptr;
void (*faded_out_hook)() = nullptr;

// Palette files live in data directory 1. Opened read-only: the data may be
// on a CD.
FILE* open_palette_file(const char* file_name) {
    return plat_fopen(file_path(DIR_STE, file_name), "rb");
}

// Reads up to count triples from the start of the file; the triples from
// first on are stored. A short file keeps what it holds.
void read_triples(FILE* f, int count, int first) {
    uint8_t triple[3];
    for (int i = 0; i < count; ++i) {
        // Skipped triples are still read, because entry i is found only by its position in the
        // file.
        if (std::fread(triple, 1, 3, f) != 3) break;
        if (i >= first) std::memcpy(palette[i], triple, 3);
    }
}

// DAC entries first .. first + count - 1 as the palette scaled by k / divisor.
void write_dac_scaled(int first, int count, int32_t k, int32_t divisor) {
    uint8_t rgb[768];
    // The rgb buffer holds 256 entries, so first + count must not pass 256. A channel of 40 with k
    // = 160 and divisor = 320 is written as 20.
    for (int i = 0; i < count; ++i)
        for (int c = 0; c < 3; ++c)
            rgb[i * 3 + c] = uint8_t(div_s32(int32_t(palette[first + i][c]) * k, divisor));
    plat_dac_write(first, count, rgb);
}

bool graphics_mode_shown() {
    int mode = plat_video_mode_get();
    return mode == PLAT_MODE_640x480 || mode == PLAT_MODE_320x200;
}

}  // namespace

void darken_remap_update(int32_t colour) {
    // Signed bytes, as the channels were compared.
    int8_t r = int8_t(palette[colour][0]), g = int8_t(palette[colour][1]),
           b = int8_t(palette[colour][2]);
    int8_t m = r > g ? r : g;
    if (b > m) m = b;
    // The brightest channel picks the entry: (40, 20, 10) gives 64 + 20 = 84. Channels of 0 to 63
    // land on entries 64 to 95.
    darken_remap[colour] = uint8_t(64 + m / 2);
}

// A name replaces only the entries from PALETTE_REGION_FIRST on; null reloads only those below it,
// from the default file. If no file opens, the old colours stay, but with a name the flag is still
// set and the hook still runs.
void palette_load(const char* name, int32_t flag) {
    palette_fade_out();
    if (name) {
        char file_name[260];
        std::snprintf(file_name, sizeof file_name, "%s.PAL", name);
        FILE* f = open_palette_file(file_name);
        if (!f) {
            if (log_file)
                std::fprintf(log_file, "%s could not be loaded, using DEFAULT.PAL\n",
                             file_path(DIR_STE, file_name));
            f = open_palette_file(DEFAULT_PALETTE_NAME);
        }
        if (f) {
            read_triples(f, 256, PALETTE_REGION_FIRST);
            std::fclose(f);
        }
        palette_terrain_flag = flag;
        if (region_loaded_hook) region_loaded_hook(flag);
    } else {
        FILE* f = open_palette_file(DEFAULT_PALETTE_NAME);
        if (f) {
            read_triples(f, PALETTE_REGION_FIRST, 0);
            std::fclose(f);
        }
    }
    for (int32_t c = 0; c < 256; ++c) darken_remap_update(c);
}

void palette_fade_out() {
    if (palette_faded) return;
    // Set before the hook runs, so a palette_daynight_at called from there updates the palette
    // without lighting the DAC.
    palette_faded = 1;
    daynight_level = -1;
    daynight_changed = 0;
    if (daynight_hook) daynight_hook();
    // With the log on the standard output the text must stay readable.
    if (log_level >= 0) {
        if (graphics_mode_shown()) {
            write_dac_scaled(0, 256, 0, 1);
            clear_back_buffer(0);
            present_frame();
        } else {
            // Text modes: the 16 text colours and everything after them.
            uint8_t black[768] = {};
            plat_dac_write(0, 16, black);
            plat_dac_write(16, 256 - 16, black);
        }
    }
    if (faded_out_hook) faded_out_hook();
}

void palette_restore() {
    if (!palette_faded) return;
    daynight_level = -1;
    daynight_changed = 0;
    // The level was just cleared, so a hook that calls palette_daynight_at recomputes it. The
    // palette still counts as faded here, which leaves the DAC to the two writes below.
    if (daynight_hook) daynight_hook();
    palette_faded = 0;
    int32_t k = 320;
    // 5 * level / 320 equals level / 64: level 32 shows the region colours at half strength.
    // Without a fresh level they go out unscaled, as the lower entries do in either case.
    if (daynight_changed && daynight_level >= 0) k = 5 * daynight_level;
    write_dac_scaled(0, PALETTE_REGION_FIRST, 1, 1);
    write_dac_scaled(PALETTE_REGION_FIRST, 256 - PALETTE_REGION_FIRST, k, 320);
}

// Gives thousandths of a day, 0 to 999. With a day of 1440 minutes, minute 2160 is 720 into the
// second day, so the result is 500.
int32_t daynight_cycle_position(uint32_t minutes, int32_t day_length) {
    // A planet record with no day length has no cycle: never a divide trap.
    if (day_length <= 0) return 0;
    uint64_t d = uint64_t(day_length);
    return int32_t((uint64_t(minutes) % d) * 1000 / d);
}

int32_t daynight_level_at(int32_t position) {
    // Symmetric about 500: the level is 1 up to position 231, climbs to 63 at 293, holds until 707
    // and is back at 1 from 769.
    int32_t level = position < 500 ? position - 230 : 770 - position;
    if (level < 1) level = 1;
    if (level > 63) level = 63;
    return level;
}

void palette_daynight_at(int32_t position) {
    daynight_changed = 0;
    palette_daylight = (position >= 250 && position <= 750) ? 63 : 0;
    int32_t level = daynight_level_at(position);
    // The daylight flag above is refreshed even when the level, and so the colours, stay the same.
    if (level == daynight_level) return;
    daynight_level = level;
    daynight_changed = 1;

    // Sky colours 240-255.
    int32_t b = level > 6 ? level : 6;
    int32_t e = level <= 16 ? 3 * level - 18 : level + 20;
    if (e < 6) e = 6;
    if (e > 63) e = 63;
    int32_t s = (3 * level) >> 2;
    if (s < 2) s = 2;
    int32_t red[12], green[12];
    ramp_ints(red, s, e, 12);
    ramp_ints(green, s, b, 12);
    for (int32_t i = 0; i < 16; ++i) {
        // Entries 252 to 255 repeat the end of the ramp.
        int32_t k = i < 12 ? i : 11;
        palette[240 + i][0] = uint8_t(red[k]);
        palette[240 + i][1] = uint8_t(green[k]);
        palette[240 + i][2] = uint8_t(b);
        darken_remap_update(240 + i);
    }
    // The horizon bands blend from their base colour into the sky.
    auto blend = [](int32_t from, int32_t first) {
        int32_t channel[10];
        for (int c = 0; c < 3; ++c) {
            ramp_ints(channel, palette[from][c], palette[254][c], 10);
            for (int32_t i = 0; i < 10; ++i) palette[first + i][c] = uint8_t(channel[i]);
        }
        for (int32_t i = 0; i < 10; ++i) darken_remap_update(first + i);
    };
    // Must follow the sky loop, since the bands end in the new entry 254. The base entries 213 and
    // 181 are not written, so repeated calls do not drift.
    blend(213, 214);
    blend(181, 182);

    if (!palette_faded) {
        // The floor of 12 keeps these DAC writes from going below 12/64 of the palette colour,
        // however low the level.
        int32_t f = level > 12 ? level : 12;
        for (int32_t i = PALETTE_REGION_FIRST; i < 256; ++i)
            set_dac_colour(i, palette[i][0] * f / 64, palette[i][1] * f / 64,
                           palette[i][2] * f / 64);
    }
}

// Darkens the pixels already in the back buffer, in a box with cut corners. With b = 5 the row y0
// is inset by 5 on both sides, the next by 4, and y0 + 5 has full width. Insets count from the
// unclipped y0 and y1, so a box partly off the screen keeps its shape.
void palette_darken_box(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    if (!back_buffer) return;
    int64_t b = 5 << hires;
    int64_t top = y0 > 0 ? y0 : 0;
    int64_t bottom = y1 < screen_height - 1 ? y1 : screen_height - 1;
    for (int64_t y = top; y <= bottom; ++y) {
        // Widening over the first b rows, narrowing over the last b.
        int64_t inset = b - (y - y0);
        if (y - (int64_t(y1) - b) > inset) inset = y - (int64_t(y1) - b);
        if (inset < 0) inset = 0;
        int64_t from = int64_t(x0) + inset, to = int64_t(x1) - inset;  // to is exclusive
        if (from < 0) from = 0;
        if (to > screen_width) to = screen_width;
        uint8_t* row = row_table[y];
        for (int64_t x = from; x < to; ++x) row[x] = darken_remap[row[x]];
    }
}

// Changes the DAC only; the palette array keeps its colour, and a later palette_restore writes
// that one back.
void set_dac_colour(int32_t index, int32_t red, int32_t green, int32_t blue) {
    if (index < 0 || index > 255) return;
    uint8_t rgb[3] = {uint8_t(red), uint8_t(green), uint8_t(blue)};
    plat_dac_write(index, 1, rgb);
}

void palette_hooks_register(void (*region_loaded)(int32_t flag), void (*daynight)(),
                            void (*faded_out)()) {
    region_loaded_hook = region_loaded;
    daynight_hook = daynight;
    faded_out_hook = faded_out;
}

// Neither the DAC nor the registered hooks are touched. With a black palette, each remap entry
// becomes 64.
void palette_reset() {
    std::memset(palette, 0, sizeof palette);
    for (int32_t c = 0; c < 256; ++c) darken_remap_update(c);
    palette_faded = 0;
    daynight_level = -1;
    daynight_changed = 0;
    palette_daylight = 63;
    palette_terrain_flag = 0;
}
