// The painter: draws the contents of a region for the camera of the frame,
// the model groups placed in it with their sub-groups, the terrain mesh of
// a planet surface, the planets seen from space and the tractor beams.
//
// Order: fixed classes first (on a surface the ground faces, then the flat
// faces), the rest depth sorted far to near. On a planet surface the sky
// layer (at or above sky_ceiling) and the ground layer are two passes with
// the terrain and the haze band between them, in the order the camera's
// height gives.
//
// Bounds: nested groups start after their parent's draw-list entries and
// vertex records; what does not fit in draw_list, vertex_buffer or
// DRAW_GROUP_DEPTH levels of sub-groups is skipped for the frame.
#pragma once
#include <cstdint>

#include "core/vector.h"

struct Region;
struct ModelGroup;
struct ModelFace;
struct ScreenVertex;
struct WorldObject;

constexpr int32_t DRAW_GROUP_DEPTH = 16;  // sub-groups within sub-groups
constexpr int32_t PLANET_SPHERE_RANGE = 160000000;
constexpr int32_t PLANET_VIEW_KEEP = 0x3FFF0000;  // |cos| of the kept image's turn

// The destruction counter (signed 8-bit value) of the object being drawn;
// -128 while none is, as the frame driver resets it every frame.
extern int32_t anim_object_clock;
// The fade level 0..63 of the object being drawn (the filler's translucency).
extern int32_t& object_glow;
// 1 once a planet was drawn as a sphere this frame.
extern int32_t impostor_drawn;
// 1: planets are drawn as spheres into the view; 0: into the off-screen
// planet image, shown as a sprite.
extern int32_t planet_draw_direct;
// The direction the off-screen planet image was drawn for.
extern Vec3 planet_view_dir;
// The world height between a surface's ground layer and its sky layer.
extern int32_t& sky_ceiling;

// Draws the region: its own group's faces and every visible object, from
// draw-list entry start. view maps world to camera space, light is the
// rotation for normals and light; detail is passed to the fillers; terrain
// 0 keeps the terrain mesh of a planet surface from being drawn.
void draw_region(Region* region, ModelGroup* group, int32_t start, const Matrix34& view,
                 const Matrix34& light, int32_t detail, int32_t terrain);
// One model group placed by view (group coordinates to camera space), with
// its faces and placed sub-groups; its vertices go to the records from
// vertex_base.
void draw_mesh_group(Region* region, ModelGroup* group, int32_t start, const Matrix34& view,
                     const Matrix34& light, int32_t detail, int32_t vertex_base);
// The planet sphere, into the view or into the off-screen planet image.
void planet_group_draw(ModelGroup* sphere, int32_t start, const Matrix34& placement, int32_t flags,
                       int32_t vertex_base, WorldObject* planet);
// Shows the off-screen planet image as a sprite at the planet's place.
void planet_sprite_draw(WorldObject* planet, ModelGroup* group, ScreenVertex* base,
                        const Matrix34& view);
// On a planet surface: the planet's clouds and palette when the planet
// changes, and the clouds as the texture of the sky faces.
void surface_sky_select(Region* region);
// Whether the wreck rule hides a node of these flags for the object clock.
bool wreck_hidden(uint32_t flags, int32_t object_clock);
