// The local map as an object of the terrain engine's own 3D library: a grid
// of triangles around the viewer named "terrain" (kind 2: world-space
// points in local map coordinates), textured from the texture layer and the
// extended textures, with one library instance for every surface object of
// the nearby cells; and the automatic texturing of the whole local map from
// heights and slopes, with its transition codes. The game's own surface step
// does not use this path.
//
//   V3dObject terrain{};
//   pteUpdateV3dTerrain(&terrain, &pte_view, 1, 0);  // each frame
//   pteFreeV3dTerrain(&terrain);
#pragma once
#include <cstdint>

#include "pte/pte_view.h"

struct V3dObject;
struct V3dPoly;

// The per-frame step: climate band and reload (with f), grid, instances.
// 1 when the local map was reloaded.
int32_t pteUpdateV3dTerrain(V3dObject* terrain, PteView* view, int32_t f, int32_t force);
int32_t pteV3dTerrainReload(PteView* view);
void pteBuildV3dTerrain(PteView* view, const uint8_t* heights, V3dObject* terrain, int32_t first,
                        int32_t view_distance, int32_t force);
void pteTextureV3dTerrain(V3dObject* terrain, int32_t x0, int32_t y0, int32_t x1, int32_t y1);
void pteSyncV3dInstances(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
void pteAutoTextureMap(const uint8_t* heights, int32_t apply);
// The plain code a cell's four-point face gets (0 rock, 341 soil, 682
// vegetation, 1023 water); sets the face's texture and its ramp start as
// colour.
int32_t pteClassifyCellTexture(V3dPoly* face, const int32_t (*points)[4]);
void pteAssignTransitions();
// The position in the face's point list of its first highest (lowest) point.
int32_t pteHighestPoint(const V3dPoly* face, const int32_t (*points)[4]);
int32_t pteLowestPoint(const V3dPoly* face, const int32_t (*points)[4]);
// Degrees (16.16) of the descent from the highest point to the lowest,
// measured from the vertical; 90 for a flat face.
int32_t pteSlopeAngle(int32_t lowest, int32_t highest, const V3dPoly* face,
                      const int32_t (*points)[4]);

// Our own: frees what the builds allocated for the object and starts the
// path again (the next build is a first one).
void pteFreeV3dTerrain(V3dObject* terrain);
