// Starting a craft's engines.
#pragma once

struct CraftRecord;

// Starts the engines when they are off, the reactor is online and there is
// fuel.
void engines_start(CraftRecord* craft);
// Brings the commanded craft's reactor online when it is operational, has
// reactor fuel and the reactor is off.
void reactor_start();
