/*
 * Gathers the game state into a cycle position for the palette code; without a craft or a surface
 * the current level stays.
 */
#include "scene/game_palette.h"

#include "gfx2d/palette.h"
#include "player/setup_file.h"
#include "pte/terrain_palette.h"
#include "world/daynight_inputs.h"
#include "world/events.h"

void palette_daynight() {
    daynight_changed = 0;
    DaynightInputs in = daynight_inputs();
    if (!in.has_craft || !in.surface) return;
    // Without a planet there is no day length to use, so position 0 stands in.
    int32_t p = in.has_planet ? daynight_cycle_position(uint32_t(world_minutes), in.day_length) : 0;
    palette_daynight_at(p);
}

void palette_region_loaded(int32_t flag) {
    if (flag != 0 || setup_options[SETUP_EXTERNAL_PLANET_RENDERING] == 0) pteLoadTerrainPalette();
}
