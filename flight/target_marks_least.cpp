// Not yet: no target indicator is drawn; each routine only records its call
// in the cockpit call log.
#include "flight/cockpit_calls_least.h"
#include "flight/target_marks.h"

// Passes the name, the integer arguments in parameter order and a short tag for each matrix or
// pointer to cockpit_call. These entries have the same names, order and tags as the
// instrument_call entries of flight/target_marks.cpp, so a change to one should be made in the
// other. Pointers are just compared with null to choose the tag and are not followed.
void target_readout_draw(WorldObject* object, int32_t x1, int32_t y1, int32_t flags1, int32_t x2,
                         int32_t y2, int32_t flags2, int32_t colour2) {
    cockpit_call("target_readout_draw", {x1, y1, flags1, x2, y2, flags2, colour2},
                 object ? "obj" : "null");
}
void target_pointer_draw(int32_t centre_y, const Matrix34&, int32_t x0, int32_t y0, int32_t x1,
                         int32_t y1) {
    cockpit_call("target_pointer_draw", {centre_y, x0, y0, x1, y1}, "m");
}
void missile_seeker_draw(int32_t x, int32_t y, int32_t radius) {
    cockpit_call("missile_seeker_draw", {x, y, radius});
}
void autopilot_tunnel_draw(const Matrix34&) {
    cockpit_call("autopilot_tunnel_draw", {}, "m");
}
void missile_scope_draw(int32_t x0, int32_t x1, int32_t y0, int32_t y1, const Matrix34&) {
    cockpit_call("missile_scope_draw", {x0, x1, y0, y1}, "m");
}
void turret_sight_draw(const Matrix34&, TurretSlot* turret) {
    cockpit_call("turret_sight_draw", {}, turret ? "m,turret" : "m,null");
}
