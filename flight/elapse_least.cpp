// Not yet: no game time passes outside flight and no craft carries fuel back,
// so these do nothing.
#include "flight/elapse.h"

void craft_fuel_to_gamer() {}
void elapse_time() {}
void elapse_time_after() {}
