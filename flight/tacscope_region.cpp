// The scope's region, selection and centre, apart from the scope itself:
// the world, the renderer and the sound read them without needing the rest.
#include "flight/tacscope_region.h"

Region* scope_region = nullptr;
WorldObject* scope_object = nullptr;
Vec3 scope_centre{0, 0, 0};
