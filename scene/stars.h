// The starfield's view of the sun.
#pragma once
#include "core/vector.h"

// Unit vector (2.30) toward the sun, as the starfield keeps it.
extern Vec3 sun_direction;
