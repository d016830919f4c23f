// The target indicators of the cockpits: the object marker of the 3D view,
// the range and speed texts, the off-screen pointer, the missile seeker with
// its range dial, the autopilot tunnel, the missile scope and the turret
// sight.
#pragma once
#include <cstdint>

#include "core/vector.h"

struct TurretSlot;
struct WorldObject;

// Range and relative speed of the object: the first text at (x1, y1) with
// flags1, the second at (x2, y2) with flags2, in colour2.
void target_readout_draw(WorldObject* object, int32_t x1, int32_t y1, int32_t flags1, int32_t x2,
                         int32_t y2, int32_t flags2, int32_t colour2);
// The off-screen target pointer inside the panel box (x0, y0)-(x1, y1).
void target_pointer_draw(int32_t centre_y, const Matrix34& view_matrix, int32_t x0, int32_t y0,
                         int32_t x1, int32_t y1);
// The seeker and range dial centred on (x, y).
void missile_seeker_draw(int32_t x, int32_t y, int32_t radius);
// The autopilot's target tunnel.
void autopilot_tunnel_draw(const Matrix34& view_matrix);
// The missile scope in the box.
void missile_scope_draw(int32_t x0, int32_t x1, int32_t y0, int32_t y1,
                        const Matrix34& view_matrix);
// The turret view's overlay for the turret record.
void turret_sight_draw(const Matrix34& view_matrix, TurretSlot* turret);

// Marker modes; MARKER_OPAQUE_TEXT added to a mode paints the clear pixels
// of its texts in colour 0.
enum : int32_t {
    MARKER_RECTANGLE = 0,
    MARKER_OPEN_BOX = 1,
    MARKER_CROSS = 2,
    MARKER_BRACKETS = 3,
    MARKER_OPAQUE_TEXT = 0x100,
};
// Marks an object in the 3D view at its camera-space point, with its name
// and either its identification (identified is 1, or 99 % known) or its
// range from the eye.
void object_marker_draw(WorldObject* object, const Vec3& eye, const Vec3& point, int32_t colour,
                        int32_t mode, int32_t identified);
// One mark on the range dial (a whole turn is 3437500 units).
void range_tick_draw(int32_t cx, int32_t cy, int32_t r, int32_t range, int32_t colour,
                     int32_t filled);
// The colour of the last object marked; the target pointer takes it (0 none).
extern int32_t marker_colour;

// The overlay projection of a camera-space point (depth at least 512, inside
// the view cone): true with the screen point, else false.
bool overlay_project(const Vec3& point, int32_t& sx, int32_t& sy);
// A world point in camera space through the view matrix (rotation, then
// its translation column).
Vec3 camera_space(const Matrix34& view_matrix, const Vec3& world);
