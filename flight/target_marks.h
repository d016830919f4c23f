// The target indicators of the cockpits: the range and speed texts, the
// off-screen pointer, the missile seeker, the autopilot tunnel, the missile
// scope and the turret sight.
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
