// The terrain mesh the renderer draws on a planet surface, and the haze
// distances its builder sets for the view distance.
#pragma once
#include <cstdint>

#include "core/vector.h"

struct ModelGroup;

// Camera distances where the haze of surface faces starts and where it is
// complete.
extern int32_t haze_start;
extern int32_t haze_end;

// The mesh of the ground around the viewer, and the world point its centre
// vertex stands on.
extern ModelGroup* terrain_mesh;
extern Vec3 mesh_origin;
// The 64 x 64 pixels of a terrain texture (by its slot's id), or null.
uint8_t* pteGetTerrainTexture(int32_t id);
