// Not yet: planets seen from space are not drawn as spheres; planet_draw
// only counts its calls (planet_draw_least_calls, for the tests of the
// region drawer).
#include "scene/sky.h"

int32_t planet_draw_least_calls = 0;

void planet_draw(Region*, const Matrix34&, WorldObject*, int32_t, int32_t) {
    ++planet_draw_least_calls;
}
