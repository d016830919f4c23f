// Not yet: there is no starfield to set it; the sun stays along +x.
#include "scene/stars.h"

Vec3 sun_direction = {0x40000000, 0, 0};
