// Not yet: there is no reactor to ask or start; the drive simply runs when
// the craft has fuel, with no sound and no message. The cloak is not switched
// off and the shields are not lowered: cloak_deactivate and shields_drop only
// note their calls in engine_calls.
#include "flight/engines_least.h"

#include "flight/engines.h"
#include "player/craft_table.h"

std::string engine_calls;

void engines_start(CraftRecord* craft) {
    if (craft && !craft->drive_running && craft->fuel > 0) craft->drive_running = 1;
}

void reactor_start() {}
void cloak_deactivate() {
    engine_calls += 'C';
}
void shields_drop(CraftRecord*) {
    engine_calls += 'S';
}
