// Not yet: the terrain engine is not built, no planet is ever active, so
// there is no terrain palette to merge and this does nothing.
#include "pte/terrain_palette.h"

void pteLoadTerrainPalette() {}
