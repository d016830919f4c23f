// The TACSCAN radar scope: the whole sphere around the commanded craft in one
// disc (the nose at the centre, the tail on the rim), its contacts in their
// IFF colours, the selected target's readouts and marks, and the missile
// lock-on of the hardpoint and the launch tubes.
#pragma once
#include <cstdint>

#include "core/vector.h"

struct WorldObject;

// The scope inside the box (x0..x1, y0..y1), the display's frame already
// taken off.
void tacscan_scope_draw(int32_t x0, int32_t x1, int32_t y0, int32_t y1,
                        const Matrix34& view_matrix);
// Places a camera-space vector on a scope of the radius: 1 with (x, y)
// when it falls inside the scope square, else 0.
int32_t scope_project(const Vec3& v, int32_t& x, int32_t& y, int32_t radius);
// The lock-on pass of the hardpoint and the launch tubes.
void missile_lock_update(const Matrix34& view_matrix);
// The lead point of a moving target, in world coordinates.
Vec3 target_lead_point(WorldObject* target);
