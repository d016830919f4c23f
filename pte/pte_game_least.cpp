// Not yet: the terrain engine holds no terrain or planet to forget.
#include "pte/pte_game.h"

void pteForgetTerrain() {}
