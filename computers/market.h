// The market of the place where the ship is docked.
#pragma once

// Draws the stock and prices of current_planet's market anew.
void market_restock();
