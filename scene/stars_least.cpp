// Not yet: there is no starfield: the sun stays along +x, no stars, sun,
// dust, sky, ground or haze are drawn, and the light vector stays (0, 0, 0),
// so faces are lit as if side-on.
#include "scene/stars.h"

Vec3 sun_direction = {0x40000000, 0, 0};
Vec3 light_vector = {0, 0, 0};

void stars_draw(const Matrix34&, int32_t) {}
void horizon_draw(int32_t, int32_t, const Matrix34&, int32_t, int32_t) {}
