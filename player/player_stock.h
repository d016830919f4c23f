// The ship's stocks of the 358 item kinds and the remaining capacities of
// the four storage classes.
#pragma once
#include <cstdint>

struct PLAYER;

// For storage classes 0..3 takes count x unit weight off the class's
// remaining capacity and returns that product; other classes are untouched.
int32_t player_capacity_use(PLAYER* player, int32_t kind, int32_t count);
// Capacities 7500, 7500, 250, 250, less the weight of every kind in stock.
void player_capacity_reset(PLAYER* player);
int16_t player_free_capacity(PLAYER* player, int32_t storage_class);
// The stock of an item kind; 0 outside 0..357.
int16_t player_stock(PLAYER* player, int32_t kind);
