// Not yet: there is no reactor to ask or start; the drive simply runs when
// the craft has fuel, with no sound and no message.
#include "flight/engines.h"
#include "player/craft_table.h"

void engines_start(CraftRecord* craft) {
    if (craft && !craft->drive_running && craft->fuel > 0) craft->drive_running = 1;
}

void reactor_start() {}
