// The ship's decks and their radiation.
#pragma once
#include <cstdint>

struct PLAYER;

// Deck 0..3: a radiated location is reachable from the deck's aft corridor.
bool deck_is_radiated(PLAYER* player, int32_t deck);
