// The terrain mesh the renderer draws on a planet surface: a square grid of
// (2R + 1)^2 vertices around the viewer's cell, two faces a cell, cut to a
// disc of the view distance, with the local map's heights, textures and
// colours; and the surface objects of the cells under it, as static
// instances spliced into its face list or as dynamic objects of the region.
//
// Mesh coordinates are game units: x along the terrain's x (the game's y),
// y along the terrain's y (the game's -x); the renderer turns the mesh a
// quarter turn and puts its centre vertex at mesh_origin. Faces and
// instances share the face list (nodes of FACE_OBJECT_NODE and up are
// instances); an instance's translation is in mesh units x 32.
#pragma once
#include <cstdint>

#include "core/vector.h"

struct ModelGroup;
struct ModelFace;
struct Region;
struct SurfaceNode;
struct WorldObject;
struct pteObject;

// Camera distances where the haze of surface faces starts and where it is
// complete.
extern int32_t haze_start;
extern int32_t haze_end;

// The mesh of the ground around the viewer (null until pteGameInit), and
// the game position its centre vertex stands on.
extern ModelGroup* terrain_mesh;
extern Vec3 mesh_origin;
// The faces in cell order, two a cell, and the vertex normal accumulators.
extern ModelFace* terrain_faces;
extern int32_t (*terrain_normals)[3];
// The 64 x 64 pixels of a terrain texture (by its slot's id), or null.
uint8_t* pteGetTerrainTexture(int32_t id);

// Builds (when the radius changed) or refills (when the viewer's cell
// changed, or on refresh) the mesh from the height layer, for a view
// distance in 16.16 local units: radius R = (distance >> 19) + 1 cells.
void pteBuildMesh(const uint8_t* heights, ModelGroup* mesh, int32_t distance, int32_t refresh);
// Textures and colours of the cells x0..x1 - 1, y0..y1 - 1 into their faces
// and the placement of the cells' objects.
void pteFillMeshWindow(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
void ptePlaceCellObjects(Region* region, ModelFace* face, const pteObject* chain);
void ptePlaceSurfaceInstance(Region* region, int32_t id, int32_t sub_object,
                             const WorldObject& placement, const WorldObject& element,
                             ModelFace* face, const pteObject* object);
// The base position (mesh units x 32) of an object on a face: the cell's
// corner at the height of its diagonal's midpoint; without a face, from the
// object's own position against the viewer's.
Vec3 pteObjectBasePosition(const ModelFace* face, const pteObject* object);
SurfaceNode* pteFindSurfaceNode(Region* region, int32_t id, int32_t sub_object);

// The mesh's radius in cells (0 before the first build).
int32_t pte_mesh_radius();
// Takes every instance out of the face list, relinking the faces from the
// face array (the instances are not read), and empties surface_objects.
void pte_mesh_unsplice();
// Takes one instance out of the face list.
void pte_mesh_remove_instance(WorldObject* instance);
// Frees the mesh group and its arrays; the next build allocates again.
void pte_mesh_free();
