// The market of the place where the ship is docked: its stock of every trade
// item, drawn anew on each arrival, and the prices that follow the place.
#pragma once
#include <cstdint>

// The first item kind of each of the seven cargo categories (miscellaneous,
// normal minerals, repair minerals, spare parts, weapons, illegal items,
// special cargo), and the end of the last.
inline constexpr int16_t item_category_start[8] = {0, 42, 83, 95, 257, 311, 331, 341};

// Draws the market stock of kinds 0..356 for current_planet and adjusts every
// price to the place; prices accumulate over restocks while ITEMS.IDX stays
// loaded. Nothing happens without a PLAYER or a current place.
void market_restock();
