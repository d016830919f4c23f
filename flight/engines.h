// Starting a craft's engines, the capital ship's cloak and the shields.
#pragma once

struct CraftRecord;

// Starts the engines when they are off, the reactor is online and there is
// fuel.
void engines_start(CraftRecord* craft);
// Brings the commanded craft's reactor online when it is operational, has
// reactor fuel and the reactor is off.
void reactor_start();
// Switches the capital ship's cloak off, with its message, when it is on.
void cloak_deactivate();
// Zeroes the craft's shield level and setting when either is non-zero.
void shields_drop(CraftRecord* craft);
