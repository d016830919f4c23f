// Not yet: no terrain mesh is built, so the haze distances keep their
// starting values and nothing is hazed at any sensible distance.
#include "pte/terrain_mesh.h"

int32_t haze_start = 0x3FFF0000;
int32_t haze_end = 0x3FFFFFFF;
