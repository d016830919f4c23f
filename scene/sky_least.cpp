// Not yet: no clouds, stars or planet are drawn, so nothing is allocated,
// loaded or filled; these only keep start-up and shutdown in their order.
#include "scene/sky.h"

void clouds_init() {}
void clouds_reset() {}
void clouds_free() {}
void planet_init(const Vec3&, int32_t) {}
void planet_free() {}
void stars_init() {}
