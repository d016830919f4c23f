// What the game asks of the terrain engine as a whole: the surface frame
// that enters a planet and keeps its local map and mesh around the viewer,
// the ground heights, the cockpit map window and readouts, and the debug
// lines.
//
// Coordinates: game units (the surface region's world, z the height);
// surface units s(v) = v x 32 / 100; planet coordinates gx = s(game y) + H,
// gy = s(-game x) + H (H = pte_half_size); the local map in 16.16, 1.0 =
// 1000 surface units from surface_origin, a cell 8.0 (25000 game units).
#pragma once
#include <cstdint>

#include "core/vector.h"

struct Matrix34;
struct Region;
struct SurfaceNode;

// Clears the current terrain name and the entered planet, so the next
// surface frame enters the planet again; the instances leave the mesh. The
// local map stays, and the ground heights go on answering from it.
void pteForgetTerrain();

// The nodes whose static instances are spliced into the mesh, linked
// through mesh_next; emptied at every window fill.
extern SurfaceNode* surface_objects;

// The terrain height under a game position (game units), from the local
// map; 0 with the upward normal off the map or before a map is loaded.
// Leaves the surface normal (2.30) in ground_normal.
int32_t pteGroundHeight(const Vec3& position);
extern Vec3 ground_normal;

// The per-frame surface step for the region seen through camera: enters
// the planet, keeps the local map and refills the terrain mesh; 1 when
// there is a surface to draw (0 before pteGameInit made the mesh).
int32_t pteUpdateSurface(Region* region, const Matrix34& camera);
// The terrain engine's debug lines (while the debug log is open).
void pteDrawDebugInfo();
// Inserts count objects of the named descriptor into the planet's
// planetary-object file at the map tile and cell (count 0: a random number);
// the planet's next object ID, or 0 when nothing was placed (logged).
int32_t pteAutoGenObj(const char* planet, const char* descriptor, int32_t tile, int32_t count,
                      int32_t cell_x, int32_t cell_y);

// The viewer's distance from the planet's centre point in steps of 10000
// surface units, along the planet's x and y.
int32_t pteSurfaceGridX();
int32_t pteSurfaceGridY();
// Copies the part of the map image centred on the viewer's cell into the
// back buffer's box x0..x1, y0..y1 (inclusive); a box that would show the
// local map's edge asks for a reload. The fifth argument is not read.
void pteCopyMapWindow(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t unused);

// The game side's state.
extern int32_t pte_entered_region;  // table index of the entered surface region, -1 none
extern char pte_terrain_name[21];   // palette name of the climate last merged
extern int32_t pte_reload_request;  // the next surface frame reloads the local map
extern int32_t pte_game_minute;     // the game minute of the current surface frame
extern int32_t pte_climate;         // the climate band in force
constexpr int PTE_MAP_SIDE = 256;
extern uint8_t pte_map_image[PTE_MAP_SIDE * PTE_MAP_SIDE];  // colours of the local map

// A game position as local map coordinates (16.16 x, y and altitude); the
// map's centre (cell 127, 127, altitude 0) for a position before its low
// edges.
Vec3 pteGameToLocal(const Vec3& position);
// Puts the viewer's global position into the local map; with check, follows
// the climate band and reloads the map near its edge; then builds or refills
// the mesh (refresh forces a refill). Nonzero after a reload.
int32_t pteUpdateLocalView(int32_t check, int32_t refresh);
// The climate band of the viewer's planet y: rising from 0 at both edges to
// climate_count - 1 at the middle, y wrapped into the planet and the band held
// to the planet type's climates.
int32_t pte_view_band(int32_t gy);
// The map image: contour colours of the heights and the marks of the
// cells' first objects.
void pteBuildMapImage();
