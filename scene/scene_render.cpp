// The frame driver of the 3D view: the region, its palette, the camera of
// the current view, the backdrop, the region, the overlays and the
// presentation.
#include "core/debuglog.h"
#include "core/fixed.h"
#include "core/profiler.h"
#include "flight/cockpit_panel.h"
#include "flight/instruments.h"
#include "flight/tacscope_region.h"
#include "flight/view_overlay.h"
#include "gfx2d/clip.h"
#include "gfx2d/palette.h"
#include "gfx2d/primitives.h"
#include "gfx2d/screen.h"
#include "player/craft_table.h"
#include "player/setup_file.h"
#include "pte/terrain_palette.h"
#include "scene/draw_grp.h"
#include "scene/game_palette.h"
#include "scene/stages.h"
#include "scene/stars.h"
#include "scene/view.h"
#include "sound/sound.h"
#include "world/approach.h"
#include "world/loadout.h"
#include "world/objtypes.h"
#include "world/region.h"

// Set by scene_render to the scope's or the craft's region, before view_camera_setup can exchange
// the drawn region for that of a watched object.
Region* scene_region = nullptr;

namespace {

constexpr int32_t VIEW_SCREEN_SYSTEM = 6;
constexpr int32_t VIEW_SCREEN_UNITS = 5;
constexpr int32_t SETTING_SOUND = 8;
constexpr int32_t SETTING_SURFACE_DETAIL = 18;
constexpr int32_t SETTING_SPACE_DETAIL = 19;
constexpr int16_t SURFACE_PLAIN = 2;  // a surface drawn without day/night, clouds and haze
constexpr int32_t INTERFERENCE_SLOT = 3;

// The hi-res cockpit tilt of the forward views and the turn of the others.
struct ViewTurn {
    int32_t kind;
    int32_t pitch;  // 0: no tilt
    int32_t row;    // boresight row with the tilt; 0: half the screen
    int32_t yaw;
};
// Angles are 16-bit turns, 0x4000 being 90 degrees, so -2730 tilts by about 15 degrees. A row only
// counts in hi-res outside the crew view, and a pitch needs a non-zero row beside it to be
// applied.
constexpr ViewTurn VIEW_TURNS[] = {
    {VIEW_INTERCEPTOR, -4186, 107, 0},
    {VIEW_COPILOT, -4186, 107, 0},
    {VIEW_INTERCEPTOR_LEFT, 0, 0, 0x4000},
    {VIEW_INTERCEPTOR_RIGHT, 0, 0, 0xC000},
    {VIEW_BRIDGE, -728, 219, 0},
    {VIEW_REAR, 0, 0, 0x8000},
    {VIEW_LEFT, 0, 0, 0x4000},
    {VIEW_RIGHT, 0, 0, 0xC000},
    {VIEW_SHUTTLE, -2730, 156, 0},
    {VIEW_SHUTTLE_REAR, 0, 0, 0x8000},
    {VIEW_SHUTTLE_LEFT, 0, 0, 0x4000},
    {VIEW_SHUTTLE_RIGHT, 0, 0, 0xC000},
    {VIEW_ATV, 0, 241, 0},
    {VIEW_ATV_REAR, 0, 0, 0x8000},
    {VIEW_ATV_LEFT, 0, 0, 0x4000},
    {VIEW_ATV_RIGHT, 0, 0, 0xC000},
};

const ViewTurn* view_turn(int32_t kind) {
    for (const ViewTurn& t : VIEW_TURNS)
        if (t.kind == kind) return &t;
    return nullptr;
}

// The commanded craft's elevation, bank and heading from the camera's
// object-axis matrix.
void attitude_update(CraftRecord* c, const Matrix34& m) {
    // With the elevation e, m[2][0] is sin e. The other four elements read here hold a sine or
    // cosine of bank or heading times cos e, which is why they are divided by it.
    c->elevation = asin30(clamp_unit(m.m[2][0]));
    fix_sincos(c->cos_elevation, c->sin_elevation, c->elevation, 30);
    const int32_t cos_e = c->cos_elevation;
    // Pointing straight up or down leaves bank and heading undefined, so the sines and cosines of
    // the last update stay.
    if (cos_e != 0) {
        c->sin_bank = clamp_unit(fix_shl_div(m.m[2][1], cos_e, 30));
        c->cos_bank = fix_shl_div(m.m[2][2], cos_e, 30);
        c->sin_heading = clamp_unit(fix_shl_div(m.m[1][0], cos_e, 30));
        c->cos_heading = fix_shl_div(m.m[0][0], cos_e, 30);
    }
    c->bank = asin30(c->sin_bank);
    c->heading = asin30(c->sin_heading);
    // asin30 only reaches the forward half circle. A negative cosine means the other half: 0x1000
    // (22.5 degrees) becomes 0x7000 (157.5 degrees).
    if (c->cos_heading < 0) c->heading = int16_t(0x8000 - c->heading);
}

Vec3 column(const Matrix34& m, int i) {
    return {m.m[0][i], m.m[1][i], m.m[2][i]};
}

}  // namespace

// Builds camera_matrix in two forms: first with the viewer's axes as columns (0 is forward), which
// the turns and attitude_update need, and at the end as world-to-camera rows. Returns the region
// to draw, which in an external view is the watched object's. Without a craft to look from, the
// old camera stays.
Region* view_camera_setup(Region* region) {
    CraftRecord* c = commanded_craft;
    const bool external = camera_external && view_object;
    WorldObject* viewer;
    Vec3 eye_offset = {0, 0, 0};
    if (external) {
        viewer = view_object;
        region = viewer->region;
        camera_matrix = viewer->orientation;
    } else {
        if (!c) return region;
        viewer = c;
        const ObjectType* type = c->type;
        Vec3 eye = type ? type->pilot_eye : Vec3{0, 0, 0};
        camera_matrix = c->orientation;
        const int32_t seat = c->camera_seat;
        // A seat without a mount of the type looks out from the pilot's eye.
        if (seat >= 1 && seat <= 3 && type && seat <= type->turret_count && type->turrets &&
            c->turrets) {
            eye = type->turrets[seat - 1].start;
            mat_concat(camera_matrix, c->orientation, c->turrets[seat - 1].orientation);
        }
        Vec3 off;
        // The eye is negated here and the offset is subtracted from the position below, so the two
        // signs cancel: an offset of -320 becomes -10 and moves the camera by +10.
        mat_mul_vec(off, -eye.x, -eye.y, -eye.z, c->orientation);
        eye_offset = {off.x >> 5, off.y >> 5, off.z >> 5};
    }

    if (external) {
        mat_rotate_z(camera_matrix, camera_yaw);
        mat_rotate_y(camera_matrix, camera_pitch);
        // The distance is in thousandths of the object's radius: radius 400 and camera_distance
        // 2500 put the camera 1000 behind.
        const Vec3 back = vec3_scaled30(column(camera_matrix, 0),
                                        fix_muldiv(viewer->radius, camera_distance, 1000));
        switch (view_side) {
            case SIDE_LOCKED:
                camera_anchor = viewer->position;
                camera_position = vec3_minus(camera_anchor, back);
                break;
            case SIDE_FLOATING: {
                // Here camera_anchor is the camera's own place, kept between frames, and it covers
                // half of the remaining way per frame: a gap of 80 shrinks to 40, then to 20.
                const Vec3 desired = vec3_minus(viewer->position, back);
                const Vec3 d = vec3_minus(desired, camera_anchor);
                camera_anchor = vec3_plus(camera_anchor, Vec3{d.x / 2, d.y / 2, d.z / 2});
                // Rebuilt from the forward axis alone, so the object's bank does not reach the
                // view.
                matrix_from_direction(camera_matrix, column(camera_matrix, 0));
                camera_position = camera_anchor;
                break;
            }
            case SIDE_STATIC:
                matrix_from_direction(camera_matrix, vec3_minus(viewer->position, camera_anchor));
                camera_position = camera_anchor;
                break;
            default:
                break;
        }
        if (view_side >= SIDE_LOCKED && view_side <= SIDE_STATIC)
            camera_position_copy = camera_position;
    } else {
        camera_anchor = viewer->position;
        camera_position = vec3_minus(camera_anchor, eye_offset);
        camera_position_copy = camera_position;
        // Comes before the view turns, so looking left or back does not change the craft's stored
        // heading.
        attitude_update(c, camera_matrix);
        boresight_row = screen_height / 2;
        if (const ViewTurn* turn = view_turn(view_kind)) {
            if (hires && !crew_view && turn->row) {
                if (turn->pitch) mat_rotate_y(camera_matrix, turn->pitch);
                boresight_row = turn->row;
            }
            if (turn->yaw) mat_rotate_z(camera_matrix, turn->yaw);
        }
    }

    // Object axes to camera rows: x sideways, y up, depth forward.
    Matrix34 cam;
    // Columns become rows, which inverts the rotation. A separate matrix is needed because writing
    // in place would overwrite elements still to be read.
    for (int j = 0; j < 3; ++j) {
        cam.m[0][j] = camera_matrix.m[j][1];
        cam.m[1][j] = camera_matrix.m[j][2];
        cam.m[2][j] = camera_matrix.m[j][0];
    }
    Vec3 t;
    mat_mul_vec(t, camera_position.x, camera_position.y, camera_position.z, cam);
    // Minus the rotated camera position, so that the camera itself maps to zero.
    cam.m[0][3] = int32_t(0u - uint32_t(t.x));
    cam.m[1][3] = int32_t(0u - uint32_t(t.y));
    cam.m[2][3] = int32_t(0u - uint32_t(t.z));
    camera_matrix = cam;
    return region;
}

void scene_render() {
    CraftRecord* c = commanded_craft;
    Region* region = scope_region ? scope_region : (c ? c->region : nullptr);
    scene_region = region;
    if (region != palette_region) {
        palette_fade_out();
        palette_region = region;
        if (region && region->surface)
            pteLoadTerrainPalette();
        else
            palette_load(nullptr, 0);
    }
    frame_parity = 1 - frame_parity;
    region = view_camera_setup(region);

    clip_reset();
    // Half the clip size serves as centre and as scale, so x = depth lands on the edge of the
    // view: columns 0 to 639 give 320 for both.
    view_centre_x = view_scale_x = (clip_rect.xmax + 1 - clip_rect.xmin) / 2;
    view_centre_y = view_scale_y = (clip_rect.ymax + 1 - clip_rect.ymin) / 2;

    // 0 only for a capital ship without power for its view screen while auto_sequence is 0. Stars
    // and region are then left out, but the cockpit overlay is still drawn.
    const int32_t scene =
        !(c && c->is_capital_ship &&
          !craft_power_available(c, VIEW_SCREEN_SYSTEM, VIEW_SCREEN_UNITS) && auto_sequence == 0);
    const int16_t kind = region ? region->surface : 0;
    if (kind) {
        if (kind & SURFACE_PLAIN) {
            horizon_draw(191, 191, camera_matrix, 1, 0);
        } else {
            horizon_draw(255, 240, camera_matrix, 1, 0);
            horizon_draw(255, 240, camera_matrix, 0, 1);
        }
    } else {
        const int32_t sky = space_flash_colour();
        fill_rect(0, 0, screen_width - 1, clip_rect.ymax, sky, 0);
        if (scene) stars_draw(camera_matrix, sky);
    }

    if (region) region_advance_wrecks(region);
    anim_object_clock = -128;
    ++anim_frame_clock;

    if (scene && region) {
        // poly_clip3d combines this with its caller's flag, so haze needs both.
        haze_enable = 1;
        const int32_t detail = setup_options[kind ? SETTING_SURFACE_DETAIL : SETTING_SPACE_DETAIL];
        draw_region(region, region->group, 0, camera_matrix, camera_matrix, detail, 1);
    }
    if (scene && c && c->is_capital_ship && !camera_external) {
        if (c->interference_on) hud_static(0, 0, screen_width - 1, screen_height - 1);
        if (!hires)
            hud_interference(0, 0, screen_width - 1, screen_height - 1, INTERFERENCE_SLOT, c);
    }

    if (log_file && setup_options[SETTING_SOUND] == 0 && camera_external && view_object &&
        !profile_shown && !crew_view)
        tracking_overlay_draw(view_object, hires ? 9 : 6, "SHIP");

    if (c && c->glass_panel && !camera_external) {
        // With hires at 1 the shift doubles the coordinates: 53 to 265 becomes 106 to 530.
        if (crew_view)
            palette_darken_box(53 << hires, 60 << hires, 265 << hires, 140 << hires);
        else if (view_kind == VIEW_INTERCEPTOR)
            hires ? palette_darken_box(197, 4, 443, 193) : palette_darken_box(85, 1, 236, 79);
    }

    {
        // The inner block ends the HUD stage before the palette work and the blit.
        StageScope stage(RENDER_STAGE_HUD);
        cockpit_overlay(region, camera_matrix, scene);
    }
    if (kind && !(kind & SURFACE_PLAIN)) palette_daynight();
    cockpit_blit_view(view_kind);
    sound_update(camera_matrix);
}
