// The terrain engine's share of the game palette.
#pragma once

// When a planet is active, loads that terrain's palette file and merges it
// into the game palette.
void pteLoadTerrainPalette();
