// The external camera and the capital ship's camera positions.
#include "core/fixed.h"
#include "flight/player_flight.h"
#include "flight/tacscope_region.h"
#include "player/craft_table.h"
#include "scene/view.h"
#include "world/dynobject.h"
#include "world/object_names.h"
#include "world/objtypes.h"

namespace {

// Time in milliseconds given to the one flight step made when a camera position is taken.
constexpr int32_t CAMERA_FLIGHT_STEP_MS = 100;

}  // namespace

// Modes 0 to 4 take side and angles from the table, 5 flips the side and may look at the target, 6
// looks at the scope's object and keeps the angles. Other modes leave side and angles as they
// were. Whatever is viewed, the anchor is reckoned from the commanded craft.
void view_set_external(int32_t mode) {
    CraftRecord* c = commanded_craft;
    camera_external = 1;
    camera_distance = 2000;
    view_kind = VIEW_EXTERNAL;
    view_object = c;
    struct Mode {
        int32_t side, yaw, pitch;
    };
    static constexpr Mode MODES[5] = {{SIDE_FLOATING, 0x10, -0x400},
                                      {SIDE_LOCKED, 0x6000, -0x400},
                                      {SIDE_LOCKED, 0xA000, -0x400},
                                      {SIDE_LOCKED, 0x8000, -0x400},
                                      {SIDE_LOCKED, 0, 0xC000}};
    if (mode >= 0 && mode <= 4) {
        view_side = MODES[mode].side;
        camera_yaw = MODES[mode].yaw;
        camera_pitch = MODES[mode].pitch;
    } else if (mode == 5) {
        WorldObject* target = c ? c->target : nullptr;
        // A target identified at 99 percent or less is not followed; the view then stays on the
        // craft.
        if (target && object_identification_percent(target) > 99) view_object = target;
        view_side = view_side == SIDE_FLOATING ? SIDE_LOCKED : SIDE_FLOATING;
        camera_yaw = 0x10;
        camera_pitch = -0x400;
        if (!view_object) return;
    } else if (mode == 6) {
        if (scope_region) view_object = scope_object;
        view_side = SIDE_LOCKED;
    }
    if (!c) return;
    // The turns are made on a copy, so the craft's own orientation is not changed.
    Matrix34 m = c->orientation;
    mat_rotate_z(m, camera_yaw);
    mat_rotate_y(m, camera_pitch);
    Vec3 back;
    // camera_distance is in thousandths of the radius: at 2000, a craft of radius 300 gives 600.
    vec_scale30(back, m.m[0][0], m.m[1][0], m.m[2][0],
                fix_muldiv(c->radius, camera_distance, 1000));
    camera_anchor = vec3_minus(c->position, back);
}

// Choosing the position already taken leaves it and goes to view 1.
void view_select_camera(int32_t n) {
    CraftRecord* c = commanded_craft;
    if (!c || !c->is_capital_ship) return;
    // Put back at the end, so that view_select cannot change it.
    const int32_t kept_crew_view = crew_view;
    if (c->camera_seat == n) {
        c->camera_seat = 0;
        view_select(1);
    } else {
        // A position the craft's type has no mount for has nothing to look
        // through.
        const ObjectType* type = c->type;
        // n counts from 1, the mount arrays from 0. With a turret_count of 2, n = 3 returns with
        // nothing changed.
        if (n < 1 || n > 3 || !type || n > type->turret_count || !type->turrets || !c->turrets)
            return;
        c->alt_control_mode = 0;
        view_select(1);
        // Set after view_select(1), so that this kind is the one that stands.
        view_kind = VIEW_CAMERA_POSITION;
        c->camera_seat = uint8_t(n);
        const MountPoint& mount = type->turrets[n - 1];
        matrix_from_direction(c->turrets[n - 1].orientation, vec3_minus(mount.aim, mount.start));
        player_flight_step(c, CAMERA_FLIGHT_STEP_MS);
    }
    crew_view = kept_crew_view;
}
