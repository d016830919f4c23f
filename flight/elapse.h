// Game time passing while the computers run.
#pragma once

// Copies the reactor fuel of the carried interceptors present into the PLAYER.
void craft_fuel_to_gamer();
// Adds the PLAYER's pending interval to the game clock and ticks the player.
void elapse_time();
// Logs the PLAYER status and recomputes the command craft's ratings.
void elapse_time_after();
