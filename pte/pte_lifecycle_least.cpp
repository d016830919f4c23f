// Not yet: start-up configures the engine and shutdown closes an open
// planetary-object file, and nothing else: the view distance, the terrain
// mesh, the surface objects and the map image are not set up, and shutdown
// neither clears surface objects nor returns the display to text mode; there
// is nothing to free.
#include "pte/pte_config.h"
#include "pte/pte_lifecycle.h"
#include "pte/pte_pof.h"

void pteGameInit() {
    pteConfigure("orbitane.ini");
}
void pteGameShutdown() {
    ptePofClose(nullptr, nullptr);
}
void pteGameFree() {}
