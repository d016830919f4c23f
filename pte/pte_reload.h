// The local map's reload around the viewer: its object clearing and the
// random draws of the engine's automatic placement.
#pragma once
#include <cstdint>

// Removes (and frees) every object of every local cell.
void pteClearLocalObjects();
// 0 to n from the game's random source (n only for its highest draw).
int32_t pteRandom(int32_t n);
