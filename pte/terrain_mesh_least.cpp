// Not yet: no terrain mesh is built, so the haze distances keep their
// starting values and nothing is hazed at any sensible distance. The mesh
// is an empty group at (0, 0, 0).
#include "pte/terrain_mesh.h"
#include "world/model_group.h"

namespace {
ModelGroup empty_mesh{};
}

ModelGroup* terrain_mesh = &empty_mesh;
Vec3 mesh_origin = {0, 0, 0};

int32_t haze_start = 0x3FFF0000;
int32_t haze_end = 0x3FFFFFFF;
