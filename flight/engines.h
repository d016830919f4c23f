// Starting a craft's engines.
#pragma once

struct CraftRecord;

// Starts the engines when they are off, the reactor is online and there is
// fuel.
void engines_start(CraftRecord* craft);
