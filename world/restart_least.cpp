// Not yet: no world is rebuilt, so no craft becomes flyable and
// commanded_craft stays null.
#include "world/restart.h"

void restart() {}
void restart_in_nulspace() {}
