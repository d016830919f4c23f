// The terrain engine's share of the game palette.
#pragma once

// Fades the screen out; then, while a climate is current and a planet
// surface is on show (the commanded craft's region or the tactical scope's),
// merges that climate's palette file into the game palette (colours 16 to 63
// and 160 to 255) and rebuilds the shading rows of the three terrain ramps.
void pteLoadTerrainPalette();
