// The player's minute: one tick runs one of five sub-steps (clock and ship
// systems; the crew; the interceptors' readying; cloning, security and pay;
// the officers' reports and the career check), so five ticks are one game
// minute. Also the reloading of weapon mounts and launchers, the career's
// reprimands, and the loss and replacement of the capital ship.
#pragma once
#include <cstdint>

struct PLAYER;

// Which sub-step runs next, 0..4.
extern int16_t player_tick_substep;

// Runs the current sub-step and advances the counter; the sub-step's report:
// 0 nothing, 5 reactor failure, 1..4 and 6..9 a hijacked craft, 10 court
// martial.
int32_t player_tick(PLAYER* player);

// After a weapon, missile or probe left its mount or launcher. Each needs
// its officer on station with experience above 74, else it is emptied.
void weapon_mount_reload(PLAYER* player, int32_t mount);       // 0..19
void launcher_reload(PLAYER* player, int32_t launcher);        // 0..9
void probe_launcher_reload(PLAYER* player, int32_t launcher);  // 0..9
void probe_launcher_fired(PLAYER* player, int32_t launcher);

void player_reprimand(PLAYER* player);
// Ten violations or more: court-martialled, and 10; else 0.
int32_t player_court_martial_check(PLAYER* player);

// At the loss of the capital ship: every craft that can still launch does.
void craft_launch_escape(PLAYER* player);
void player_ship_lost(PLAYER* player);
// A new capital ship at the place named (null: RUZORIHQ).
void starbastion_replace(PLAYER* player, const char* place);
