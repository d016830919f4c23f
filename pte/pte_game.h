// What the game asks of the terrain engine as a whole.
#pragma once
#include <cstdint>

#include "core/list.h"
#include "core/vector.h"

struct Matrix34;
struct Region;
struct WorldObject;

// Clears the current terrain name and the entered planet, so the next
// surface frame enters the planet again.
void pteForgetTerrain();

// The terrain engine's surface objects (it does not own them through this
// list); an object that goes away is unlinked from it.
extern List<WorldObject> surface_objects;

// The terrain height under a world position on the current planet surface
// (0 where there is no terrain); leaves the cell's surface normal in
// ground_normal.
int32_t pteGroundHeight(const Vec3& position);
extern Vec3 ground_normal;

// The per-frame surface step for the region seen through camera: enters
// the planet, keeps the local map and refills the terrain mesh; 1 when
// there is a surface to draw.
int32_t pteUpdateSurface(Region* region, const Matrix34& camera);
// The terrain engine's debug lines (while the debug log is open).
void pteDrawDebugInfo();
// Inserts count objects of the named descriptor into the planet's
// planetary-object file at the map tile and cell (count 0: a random number);
// the planet's next object ID, or 0 when nothing was placed (logged).
int32_t pteAutoGenObj(const char* planet, const char* descriptor, int32_t tile, int32_t count,
                      int32_t cell_x, int32_t cell_y);
