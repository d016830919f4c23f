// Not yet: there is no starfield, so the star tables are not filled.
#include "scene/sky.h"

void stars_init() {}
