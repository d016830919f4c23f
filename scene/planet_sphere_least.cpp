// Not yet: the model faces and the vertex packing the sphere is made of are
// not built, so there is no sphere and planets are not drawn.
#include "scene/planet_sphere.h"

ModelGroup* planet_sphere = nullptr;

void planet_sphere_build(const Vec3&, int32_t) {}
void planet_sphere_free() {}
