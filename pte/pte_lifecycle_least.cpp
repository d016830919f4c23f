// Not yet: the terrain engine holds nothing, so there is nothing to set up,
// write back or free.
#include "pte/pte_lifecycle.h"

void pteGameInit() {}
void pteGameShutdown() {}
void pteGameFree() {}
