// The market of the place where the ship is docked.
#pragma once
#include <cstdint>

// The first item kind of each of the seven cargo categories (miscellaneous,
// normal minerals, repair minerals, spare parts, weapons, illegal items,
// special cargo), and the end of the last.
inline constexpr int16_t item_category_start[8] = {0, 42, 83, 95, 257, 311, 331, 341};

// Draws the stock and prices of current_planet's market anew.
void market_restock();
