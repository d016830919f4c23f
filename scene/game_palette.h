// The palette steps that read the game's state: the day and night level of
// the commanded craft's planet, and the terrain palette a region's colours
// take in. The 2D layer's palette reaches them through the hooks the game
// registers with it at start-up.
#pragma once
#include <cstdint>

// Recomputes the day and night level of the commanded craft's planet and,
// when it changed, the dependent colours.
void palette_daynight();
// After palette_load read a region's colours with this flag: the terrain
// palette merges in when the flag is not 0 (a planet surface) or SETUP.CFG's
// planet-rendering option is 0.
void palette_region_loaded(int32_t flag);
