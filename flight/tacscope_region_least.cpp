// Not yet: only the variables; the tactical scope that opens and closes a
// region on it and selects objects is not built, so both stay null.
#include "flight/tacscope_region.h"

Region* scope_region = nullptr;
WorldObject* scope_object = nullptr;
Vec3 scope_centre{0, 0, 0};
