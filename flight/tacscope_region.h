// The region the tactical scope shows, and the object selected on it.
#pragma once
#include "core/vector.h"

struct Region;
struct WorldObject;

// Null while the scope is not shown.
extern Region* scope_region;
// The object selected in the tactical scope; null for none.
extern WorldObject* scope_object;
// The tactical scope's centre, a world point.
extern Vec3 scope_centre;
