// The player's flight dynamics: one step of the commanded craft.
#pragma once
#include <cstdint>

struct CraftRecord;

// The elevation of the capital ship's turrets: its low 16 bits are the angle
// (0x10000 a full turn), kept within about 85 degrees; shared by all turrets.
extern int32_t turret_elevation;

// Turns the craft's stick, rudder and lift inputs into its rate inputs (in
// vertical flight also into a push and a pull back to the reference
// velocity), runs the drive and re-orthonormalises the orientation; nothing
// for a zero step.
void player_flight_step(CraftRecord* craft, int32_t step);
// Thrust, demanded speed and acceleration (not while a docking sequence
// runs), the rate filters, then the turret of a camera seat 1-3 or else the
// craft's own turn rates. Only player_flight_step calls it.
void craft_drive_update(CraftRecord* craft, int32_t step);
