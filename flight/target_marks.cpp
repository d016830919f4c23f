// The target indicators, drawn over the finished 3D view with the overlay
// projection (centre and scale from the screen size) and the view
// rectangle of the current cockpit as clip.
#include "flight/target_marks.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "core/fixed.h"
#include "core/satdiv.h"
#include "flight/cockpit_panel.h"
#include "flight/contact_list.h"
#include "flight/contacts.h"
#include "flight/flight_loop.h"
#include "flight/hud_flight.h"
#include "flight/instruments.h"
#include "gfx2d/clip.h"
#include "gfx2d/primitives.h"
#include "gfx2d/screen.h"
#include "gfx2d/text.h"
#include "player/craft_table.h"
#include "scene/view.h"
#include "world/alliance.h"
#include "world/dynobject.h"
#include "world/loadout.h"
#include "world/object_names.h"
#include "world/objtypes.h"
#include "world/region.h"
#include "world/world_position.h"

// Turns world positions into camera space, projects them to the screen with one scale for both
// axes, and draws lines, circles and text around the result. Marker drawing is shared by the
// autopilot tunnel and the turret sight, and it leaves its colour in marker_colour. The off-screen
// pointer takes that colour once and clears it, so markers must be drawn before the pointer if the
// two are to match. The missile seeker is more than a redraw: it moves its own symbol and can
// return a pod to searching, so each call changes the pods.
int32_t marker_colour = 0;

namespace {

// One whole turn of the seeker's range dial; a longer range would wrap round past the top and read
// as a short one.
constexpr int32_t DIAL_FULL_SCALE = 3437500;
// Range at the rim of the missile scope, twice the dial's full turn, so the scope's inner circle
// stands for 3437500.
constexpr int32_t MISSILE_SCOPE_RANGE = 6875000;
// Least depth that is projected; it keeps the divisor positive and well away from zero.
constexpr int32_t NEAR_DEPTH = 512;
constexpr int32_t KIND_NAVIGATION = 0x0002;

void clip_to_view() {
    clip_rect =
        ClipRect{view_rectangle.x0, view_rectangle.x1, view_rectangle.y0, view_rectangle.y1};
}

void line(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t colour) {
    draw_line(x0, y0, x1, y1, colour, 1);
}

// Adds in unsigned arithmetic, so a sum beyond 32 bits wraps round instead of being a signed
// overflow, which C++ leaves undefined.
int32_t wrap_add(int32_t a, int32_t b) {
    return int32_t(uint32_t(a) + uint32_t(b));
}

bool hostile_either_way(const WorldObject* a, const WorldObject* b) {
    return alliance_is_hostile(a, b) || alliance_is_hostile(b, a);
}

// The object type of a weapon kind, null when the kind names none in the
// table (no weapon: no lock ranges).
const ObjectType* weapon_type(int32_t kind) {
    const int32_t slot = weapon_slot_of_class(kind);
    // Slot 0 is refused along with negative and too large ones, so callers have just the null
    // result to test.
    if (slot <= 0 || slot >= object_type_count || !object_types) return nullptr;
    return &object_types[slot];
}

// The end of the clipped line (left in line_clip_out) nearer to (x, y):
// the clipper may hand its two ends back exchanged.
void clipped_end_near(int32_t x, int32_t y, int32_t& ex, int32_t& ey) {
    // The products are formed in 64 bits because the square of a long screen distance can exceed
    // 32. On a tie the first end wins.
    const int64_t d0 = int64_t(line_clip_out[0] - x) * (line_clip_out[0] - x) +
                       int64_t(line_clip_out[1] - y) * (line_clip_out[1] - y);
    const int64_t d1 = int64_t(line_clip_out[2] - x) * (line_clip_out[2] - x) +
                       int64_t(line_clip_out[3] - y) * (line_clip_out[3] - y);
    const int k = d0 <= d1 ? 0 : 2;
    ex = line_clip_out[k];
    ey = line_clip_out[k + 1];
}

const char* table_name(const char* const* names, int32_t count, int32_t i) {
    return i >= 0 && i < count && names[i] ? names[i] : "";
}

void diamond(int32_t x, int32_t y, int32_t h, int32_t colour) {
    line(x, y - h, x + h, y, colour);
    line(x + h, y, x, y + h, colour);
    line(x, y + h, x - h, y, colour);
    line(x - h, y, x, y - h, colour);
}

}  // namespace

// ---------------------------------------------------------------- projection

Vec3 camera_space(const Matrix34& view_matrix, const Vec3& world) {
    Vec3 v;
    mat_mul_vec(v, world.x, world.y, world.z, view_matrix);
    return Vec3{wrap_add(v.x, view_matrix.m[0][3]), wrap_add(v.y, view_matrix.m[1][3]),
                wrap_add(v.z, view_matrix.m[2][3])};
}

// The depth test comes first because the later tests and both divisions rely on a positive z. The
// absolute values are taken in 64 bits, so even INT32_MIN has one. Both axes are scaled by W / 2,
// which keeps shapes undistorted: with W 640, a point at x = z / 2 lands at 320 + 160 = 480. When
// the result is false, sx and sy are left unset.
bool overlay_project(const Vec3& p, int32_t& sx, int32_t& sy) {
    const int32_t W = screen_width, H = screen_height;
    if (p.z < NEAR_DEPTH) return false;
    if (std::abs(int64_t(p.x)) >= p.z) return false;
    if (std::abs(int64_t(p.y)) * (H / 2) / (W / 2) >= p.z) return false;
    sx = W / 2 + fix_muldiv(W / 2, p.x, p.z);
    sy = H / 2 - fix_muldiv(W / 2, p.y, p.z);
    return true;
}

// ---------------------------------------------------------------- object marker

void object_marker_draw(WorldObject* object, const Vec3& eye, const Vec3& point, int32_t colour,
                        int32_t mode, int32_t identified) {
    if (!object) return;
    int32_t sx, sy;
    if (!overlay_project(point, sx, sy)) return;
    ClipHold hold;
    clip_to_view();
    // The projection knows nothing of the cockpit's view rectangle, so the point is tested against
    // it here. An object outside it leaves marker_colour as it was.
    if (clip_outcode(sx, sy) != 0) return;
    marker_colour = colour;

    // Half the side of the marker box, from the object's radius. Radius 10 gives 30, radius 0 is
    // raised to 2, and radius 17 gives 51, which is over the limit and falls back to 2. The shift
    // then doubles the size when hires is 1.
    int32_t s = std::max(3 * object->radius, 2);
    if (s > 50) s = 2;
    s <<= hires;
    DynObject* d = as_dynamic(object);
    if (d && d->script_flag581) draw_circle(sx, sy, s + blink_phase, 9);

    int32_t t;
    // The low byte selects the shape, so MARKER_OPAQUE_TEXT can be added to a mode without
    // changing it. Each shape that carries texts sets t, their distance from the centre, just
    // outside its outline.
    switch (mode & 0xFF) {
        case MARKER_OPEN_BOX:
            line(sx - s, sy - s - 1, sx + s, sy - s - 1, colour);
            line(sx - s, sy + s + 1, sx + s, sy + s + 1, colour);
            line(sx - s - 1, sy - s, sx - s - 1, sy + s, colour);
            line(sx + s + 1, sy - s, sx + s + 1, sy + s, colour);
            t = s + 3;
            break;
        case MARKER_CROSS:
            line(sx - 3, sy, sx + 3, sy, colour);
            line(sx, sy - 3, sx, sy + 3, colour);
            t = 5;
            break;
        case MARKER_BRACKETS:
            for (int32_t i : {-1, 1})
                for (int32_t j : {-1, 1}) {
                    const int32_t cx = sx + 4 * i, cy = sy + 4 * j;
                    line(cx, cy, cx - 2 * i, cy, colour);
                    line(cx, cy, cx, cy - 2 * j, colour);
                }
            // Brackets carry no texts, so t is left unset on this path and the text code below
            // must not be reached.
            return;
        default:
            draw_rect(sx - s, sy - s, sx + s, sy + s, colour, 1);
            t = s + 2;
            break;
    }

    const int32_t opaque = mode & MARKER_OPAQUE_TEXT;
    draw_text(object_display_name(object), sx, sy + t + 1, TEXT_CENTRE_X | opaque, 0, colour);
    char text[64];
    // Race, role, shields, hull and condition exist for dynamic objects alone, so d is tested
    // before they are read. Anything else, and a dynamic object not yet identified, shows its
    // range from the eye instead.
    if (d && (identified == 1 || object_identification_percent(object) >= 99)) {
        std::snprintf(text, sizeof text, "%s/%s", table_name(race_names, RACE_COUNT, object->race),
                      table_name(role_names, ROLE_COUNT, object->role));
        draw_text(text, sx, sy + t + 9, TEXT_CENTRE_X | opaque, 0, colour);
        std::snprintf(text, sizeof text, "%d", int(d->shields));
        draw_text(text, sx - t, sy, TEXT_RIGHT | TEXT_CENTRE_Y | opaque, 0, colour);
        std::snprintf(text, sizeof text, "%d", int(d->hull));
        draw_text(text, sx + t, sy, TEXT_CENTRE_Y | opaque, 0, colour);
        std::snprintf(text, sizeof text, "%d", int(d->condition));
        draw_text(text, sx, sy - t, TEXT_CENTRE_X | TEXT_BOTTOM | opaque, 0, colour);
    } else {
        Vec3 at;
        object_world_position(object, at);
        format_distance(text, sizeof text, "", vec_distance(at, eye));
        draw_text(text, sx, sy - t + 1, TEXT_CENTRE_X | TEXT_BOTTOM | opaque, 0, colour);
    }
}

// ---------------------------------------------------------------- readouts

void target_readout_draw(WorldObject* object, int32_t x1, int32_t y1, int32_t flags1, int32_t x2,
                         int32_t y2, int32_t flags2, int32_t colour2) {
    instrument_call("target_readout_draw", {x1, y1, flags1, x2, y2, flags2, colour2},
                    object ? "obj" : "null");
    const CraftRecord* c = commanded_craft;
    if (!object || !c) return;
    Vec3 at;
    object_world_position(object, at);
    int32_t speed = 0;
    if (const DynObject* d = as_dynamic(object)) {
        // The craft's velocity relative to the object. Its component along the direction to the
        // object is positive while the two close and negative while they part, and parting
        // replaces colour2 with 4. With the craft at 5000 and the object ahead at 7000 on the same
        // course, dv is -2000: the text reads 2, in colour 4. The number is the length of dv, not
        // the closing rate, and an object that is not dynamic shows 0.
        const Vec3 dv{c->velocity.x - d->velocity.x, c->velocity.y - d->velocity.y,
                      c->velocity.z - d->velocity.z};
        speed = vec_length(dv.x, dv.y, dv.z);
        Vec3 u;
        vec_normalize30(u, at.x - c->position.x, at.y - c->position.y, at.z - c->position.z);
        if (vec_dot30(u.x, u.y, u.z, dv.x, dv.y, dv.z) < 0) colour2 = 4;
    }
    const int32_t range = vec_distance(at, c->position);
    char text[32];
    format_distance(text, sizeof text, "", range);
    draw_text(text, x1, y1, flags1, 0, range > 999999 ? 95 : 79);
    std::snprintf(text, sizeof text, "%ld", long(speed / 1000));
    draw_text(text, x2, y2, flags2, 0, colour2);
}

// ---------------------------------------------------------------- target pointer

void target_pointer_draw(int32_t centre_y, const Matrix34& view_matrix, int32_t x0, int32_t y0,
                         int32_t x1, int32_t y1) {
    instrument_call("target_pointer_draw", {centre_y, x0, y0, x1, y1}, "m");
    const CraftRecord* c = commanded_craft;
    if (!c || !c->selected) return;
    const int32_t hud = hud_colour_index();
    int32_t colour = hud;
    // The colour is taken once and cleared, so a marker from an earlier frame cannot colour a
    // later pointer. With none left, the HUD colour is used.
    if (marker_colour != 0) {
        colour = marker_colour;
        marker_colour = 0;
    }
    Vec3 at;
    object_world_position(c->selected, at);
    Vec3 v = camera_space(view_matrix, at);
    // A target behind the eye is shown just on frames where frame_parity is set. Only the depth is
    // turned positive, so the pointer still leans to the side the target is on: (1000, 0, -2000)
    // projects to the right of centre. INT32_MIN has no positive counterpart and becomes
    // INT32_MAX.
    if (v.z < 0) {
        if (!frame_parity) return;
        v.z = v.z == INT32_MIN ? INT32_MAX : -v.z;
    }
    if (v.z < NEAR_DEPTH) return;
    const int32_t W = screen_width;
    const int32_t sx = W / 2 + fix_muldiv(W / 2, v.x, v.z);
    const int32_t sy = screen_height / 2 - fix_muldiv(W / 2, v.y, v.z);
    // Panel coordinates move with panel_offset_y, while the projected target point does not, as it
    // belongs to the 3D view.
    const int32_t cy = centre_y + panel_offset_y;
    y0 += panel_offset_y;
    y1 += panel_offset_y;

    ClipHold hold;
    clip_to_view();
    if (clip_outcode(sx, sy) == 0) return;  // the target is in view

    clip_rect = ClipRect{x0, x1, y0, y1};
    // The line from the target to the panel's centre is cut to the panel box, and a zero result
    // means that some of it is left. The small cross goes on the end at the centre, found by
    // distance because the order of the two ends is not fixed.
    if (clip_line(sx, sy, W / 2, cy) == 0) {
        const int32_t a[4] = {line_clip_out[0], line_clip_out[1], line_clip_out[2],
                              line_clip_out[3]};
        draw_line(a[0], a[1], a[2], a[3], colour, 0);
        int32_t ix, iy;
        clipped_end_near(W / 2, cy, ix, iy);
        const int32_t r = 1 << hires;
        line(ix - r, iy, ix + r, iy, hud);
        line(ix, iy - r, ix, iy + r, hud);
    }

    const int32_t R = 3 << hires;
    // The box is drawn in by 2 * R on each side, 12 pixels when hires is 1, because the diagonal
    // cross reaches that far from its middle. Clipping to the smaller box puts the symbol at the
    // edge nearest the target with room for all of it; the full box is then set again for drawing.
    clip_rect = ClipRect{x0 + 2 * R, x1 - 2 * R, y0 + 2 * R, y1 - 2 * R};
    if (clip_line(sx, sy, W / 2, boresight_row) != 0) return;
    int32_t ex, ey;
    clipped_end_near(sx, sy, ex, ey);
    clip_rect = ClipRect{x0, x1, y0, y1};
    if (!blink_on) {
        line(ex - 2 * R, ey - 2 * R, ex + 2 * R, ey + 2 * R, colour);
        line(ex + 2 * R, ey - 2 * R, ex - 2 * R, ey + 2 * R, colour);
    }
    draw_rect(ex - R, ey - R, ex + R, ey + R, colour, 1);
    // A second outline one pixel further in makes the frame two pixels thick, so it does not look
    // thin at the higher resolution.
    if (hires) draw_rect(ex - R + 1, ey - R + 1, ex + R - 1, ey + R - 1, colour, 1);
}

// ---------------------------------------------------------------- autopilot tunnel

void autopilot_tunnel_draw(const Matrix34& view_matrix) {
    instrument_call("autopilot_tunnel_draw", {}, "m");
    CraftRecord* c = commanded_craft;
    if (!c || !c->steer_to_target || c->weapons_armed || !c->target) return;
    Vec3 goal;
    dynamic_target_position(c, &goal);
    Vec3 v;
    // The difference of the positions already has the eye at the origin, so the matrix is applied
    // for its rotation alone, without the translation that camera_space adds.
    mat_mul_vec(v, goal.x - c->position.x, goal.y - c->position.y, goal.z - c->position.z,
                view_matrix);
    const int32_t d = vec_length(v.x, v.y, v.z);
    int32_t colour = 14;
    const bool behind = v.z < 0;
    if (behind) {
        // All three parts are negated, unlike in the target pointer, so a goal behind is shown at
        // the point directly opposite: (100, 0, -1000) becomes (-100, 0, 1000). The distance d was
        // taken before and is not affected.
        v = Vec3{-v.x, -v.y, -v.z};
        colour = 4;
    }
    // Comes after the colour for a goal behind, so nearness wins: below 10000000 the tunnel has
    // colour 8 in either direction.
    if (d < 10000000) colour = 8;
    if (v.z < NEAR_DEPTH) return;
    const int32_t W = screen_width;
    const int32_t sx = W / 2 + fix_muldiv(W / 2, v.x, v.z);
    const int32_t sy = screen_height / 2 - fix_muldiv(W / 2, v.y, v.z);

    ClipHold hold;
    clip_to_view();
    draw_rect(sx - 24, sy - 12, sx + 24, sy + 12, colour, 1);
    if (!behind) {
        WorldObject* steer = dynamic_effective_target(c);
        if (steer) {
            Vec3 at;
            object_world_position(steer, at);
            object_marker_draw(steer, camera_position, camera_space(view_matrix, at), colour,
                               MARKER_OPEN_BOX, 0);
            // The view clip is set again so that the brackets do not depend on what the marker
            // call leaves in clip_rect.
            clip_to_view();
        }
    }
    // Eleven brackets run from the goal towards the screen centre in twelfths of the way, each 24
    // wider on either side than the one before.
    const int32_t dx = (W / 2 - sx) / 12, dy = (screen_height / 2 - sy) / 12;
    // Makes the tunnel seem to move as the distance shrinks. At d = 10000000 the quotient is 5000
    // and u is 8; at 9990000 it is 5005 and u is 13, so the brackets grow. After 23, u returns to
    // 0, which goes unnoticed because each bracket then takes the place of its larger neighbour.
    // The lower bound of 1 prevents a division by zero when d is under 50.
    const int32_t u = (1000000000 / std::max(1, d / 50)) % 24;
    int32_t w = 24 + u, h = 12 + u / 2, bx = sx, by = sy;
    for (int32_t i = 0; i < 11; ++i, bx += dx, by += dy, w += 24, h += 12)
        draw_corner_brackets(bx - w, by - h, bx + w, by + h, colour, 1);
}

// ---------------------------------------------------------------- missile seeker

void range_tick_draw(int32_t cx, int32_t cy, int32_t r, int32_t range, int32_t colour,
                     int32_t filled) {
    // Converts the range to an angle of 65536 to the turn, clockwise from the top: 859375 gives
    // 16384, a quarter turn, and a mark at the right. The product needs 64 bits.
    const int32_t a = int32_t(int64_t(range) * 65536 / DIAL_FULL_SCALE);
    int32_t cosine, sine;
    fix_sincos(cosine, sine, a, 30);
    // Gives the point at a distance outwards along the mark's direction and a distance sideways
    // from it, so one formula serves the tip and both base corners.
    auto at = [&](int32_t radius, int32_t side, int32_t& x, int32_t& y) {
        x = cx + fix_mul30(radius, sine) + fix_mul30(side, cosine);
        y = cy - fix_mul30(radius, cosine) + fix_mul30(side, sine);
    };
    int32_t ax, ay;
    at(r, 0, ax, ay);
    if (!hires) {
        int32_t ox, oy;
        at(r + (filled ? 5 : 3), 0, ox, oy);
        line(ax, ay, ox, oy, colour);
        return;
    }
    const int32_t out = r + (4 << hires), side = 2 << hires;
    int32_t bx, by, qx, qy;
    at(out, -side, bx, by);
    at(out, side, qx, qy);
    // The fill is requested just when all three corners are on the screen; otherwise the mark is
    // left as the outline, which goes through line.
    const bool on_screen = std::min({ax, bx, qx}) >= 0 && std::min({ay, by, qy}) >= 0 &&
                           std::max({ax, bx, qx}) < screen_width &&
                           std::max({ay, by, qy}) < screen_height;
    if (filled && on_screen) {
        // The corners are stored as y before x, and the first is repeated to close the shape,
        // which is why three corners count as four.
        const int32_t points[8] = {ay, ax, by, bx, qy, qx, ay, ax};
        fill_polygon_xy(4, colour, points);
    }
    line(ax, ay, bx, by, colour);
    line(bx, by, qx, qy, colour);
    line(qx, qy, ax, ay, colour);
}

void missile_seeker_draw(int32_t x, int32_t y, int32_t radius) {
    instrument_call("missile_seeker_draw", {x, y, radius});
    CraftRecord* c = commanded_craft;
    if (!weapon_mount_ready()) return;
    y += panel_offset_y;
    const int32_t hud = hud_colour_index();
    WeaponPod& hardpoint = c->pods[0];
    if (hardpoint.slot < 128) {
        const int32_t kind = craft_hardpoint_weapon(c, 0);
        const int32_t colour = weapon_usable_here(kind) ? hud : 4;
        const ObjectType* type = weapon_type(kind);
        // A weapon that cannot be used here has its whole dial blinking in colour 4.
        if (type && (colour == hud || !blink_on)) {
            // The circle's radius follows the weapon's longest range: with radius 40 and max_r
            // 1718750, half the full scale, it is 20. It is then held between 10 << hires and
            // radius, the lower limit being applied last.
            int32_t g = fix_muldiv(radius, type->max_r, DIAL_FULL_SCALE);
            g = std::max(std::min(g, radius), 10 << hires);
            draw_circle(x, y, g, colour);
            // A limit at or above full scale gets no mark, since it would come round to the top
            // and read as zero.
            if (type->max_r < DIAL_FULL_SCALE) range_tick_draw(x, y, g, type->max_r, colour, 0);
            range_tick_draw(x, y, g, type->min_r, colour, 0);
            if (hardpoint.object) {
                Vec3 at;
                object_world_position(hardpoint.object, at);
                // A range beyond the dial is held at full scale, where its mark stands at the top
                // and blinks to tell it from a true zero.
                const int32_t range = std::min(vec_distance(at, c->position), DIAL_FULL_SCALE);
                if (range < DIAL_FULL_SCALE || !blink_on)
                    range_tick_draw(x, y, g, range, colour, 1);
            }
        }
    }

    ClipHold hold;
    clip_to_view();
    // A capital ship shows a symbol for each of its pods, any other craft for the first alone.
    const int32_t records = c->is_capital_ship ? craft_pod_count(c) : 1;
    for (int32_t k = 0; k < records; ++k) {
        WeaponPod& pod = c->pods[k];
        if (pod.slot >= 128 || !pod.object) continue;
        // A symbol that has left the view rectangle goes back to searching. This comes before the
        // colour and the movement are chosen, so the search starts in the same frame.
        if (pod.state != 0 && clip_outcode(pod.screen_x, pod.screen_y) != 0) pod.state = 0;
        int32_t colour = k == 0 ? hud : 95;
        bool shown = true;
        if (pod.state == 1) {
            shown = !blink_on;
            colour = 15;
        } else if (pod.state == 2) {
            shown = frame_parity != 0;
            colour = 15;
        }
        // While searching, the symbol wanders round the dial's centre on two circular motions of
        // unequal speed, up to 64 pixels sideways and 32 up or down when hires is 0. The phases
        // gain 64 and 29 per unit of sim_step_ms, so one turn takes 1024 units and the other about
        // 2260. They advance at every call, so drawing twice in a frame would double the speed.
        // Unsigned sums let them wrap, and 2^32 is a whole number of turns, so there is no jump.
        if (pod.state == 0) {
            const int32_t bits = 4 + hires;
            int32_t c1, s1, c2, s2;
            fix_sincos(c1, s1, pod.seek_phase1, bits);
            fix_sincos(c2, s2, pod.seek_phase2, bits);
            pod.screen_x = int16_t(x + 2 * (c1 - s2));
            pod.screen_y = int16_t(y + c2 - s1);
            pod.seek_phase1 = int32_t(uint32_t(pod.seek_phase1) + 64u * uint32_t(sim_step_ms));
            pod.seek_phase2 = int32_t(uint32_t(pod.seek_phase2) + 29u * uint32_t(sim_step_ms));
        }
        if (!shown) continue;
        const int32_t px = pod.screen_x, py = pod.screen_y;
        // A diagonal cross flickers over the symbol when neither side counts the other as hostile,
        // as a warning before firing.
        if (pod.state != 0 && frame_parity && !hostile_either_way(c, pod.object)) {
            line(px - 8, py - 8, px + 9, py + 9, colour);
            line(px + 8, py - 8, px - 9, py + 9, colour);
        }
        diamond(px, py, 3 << hires, colour);
    }
}

// ---------------------------------------------------------------- missile scope

void missile_scope_draw(int32_t x0, int32_t x1, int32_t y0, int32_t y1,
                        const Matrix34& view_matrix) {
    instrument_call("missile_scope_draw", {x0, x1, y0, y1}, "m");
    CraftRecord* c = commanded_craft;
    if (!c) return;
    contact_list_build(c->region);
    ClipHold hold;
    clip_rect = ClipRect{std::max(x0, 0), std::min(x1, screen_width - 1), std::max(y0, 0),
                         std::min(y1, screen_height - 1)};
    fill_rect(x0, y0, x1, y1, 0, 1);
    const int32_t cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
    const int32_t outer = x1 - cx;
    line(x0, cy, x1, cy, 64);
    line(cx, y0, cx, y1, 64);
    draw_circle(cx, cy, outer, 64);
    draw_circle(cx, cy, outer / 2, 64);
    if (!c->region) return;
    for (WorldObject* o = c->region->objects; o; o = o->next) {
        DynObject* d = as_dynamic(o);
        if (!d || !d->type || !(d->type->flags & TYPE_FLAG_GUIDED)) continue;
        int32_t colour;
        // The launcher is tested first, so the craft's own missile keeps colour 95 even if its
        // target is the craft. Missiles that concern neither are left out.
        if (d->launcher == c)
            colour = 95;
        else if (d->target == c)
            colour = 15;
        else
            continue;
        Vec3 v;
        mat_mul_vec(v, o->position.x - c->position.x, o->position.y - c->position.y,
                    o->position.z - c->position.z, view_matrix);
        const int32_t length = vec_length(v.x, v.y, v.z);
        if (length > MISSILE_SCOPE_RANGE) continue;
        Vec3 u;
        // Height is dropped from the direction but kept in the distance, so a missile high above
        // appears further out than its ground distance. With outer 50, a length of 3437500 gives k
        // = 25, on the inner circle. Ahead is up.
        vec_normalize30(u, v.x, 0, v.z);
        const int32_t k = fix_muldiv(length, outer, MISSILE_SCOPE_RANGE);
        const int32_t px = fix_mul30(u.x, k), pz = fix_mul30(u.z, k);
        // A line with equal ends draws a single dot and still obeys the clip rectangle.
        line(cx + px, cy - pz, cx + px, cy - pz, colour);
    }
}

// ---------------------------------------------------------------- turret sight

void turret_sight_draw(const Matrix34& view_matrix, TurretSlot* turret) {
    instrument_call("turret_sight_draw", {}, turret ? "m,turret" : "m,null");
    CraftRecord* c = commanded_craft;
    if (!c) return;
    ClipHold hold;
    // Must come before the loop, which reads positions and colours from the list through each
    // object's contact_index.
    contact_list_build(sensor_region());
    const int32_t W = screen_width, H = screen_height;
    const int32_t hud = hud_colour_index();

    for (WorldObject* o : c->nearest) {
        if (!o || (object_kind_code(o) & KIND_NAVIGATION)) continue;
        if (c->scan_lock && o != c->selected) continue;
        const DynObject* d = as_dynamic(o);
        if (!d || !contact_list || d->contact_index < 0 || d->contact_index >= contact_count)
            continue;
        const ContactEntry& e = contact_list[d->contact_index];
        // An index can be within bounds and yet belong to another object's entry, so the entry
        // must name this object before it is used.
        if (e.object != o) continue;
        object_marker_draw(o, camera_position, camera_space(view_matrix, e.position), e.iff_colour,
                           MARKER_RECTANGLE, 0);
    }

    if ((!hires || crew_view) && turret) {
        const int32_t ax = turret->orientation.m[0][0], ay = turret->orientation.m[1][0],
                      az = turret->orientation.m[2][0];
        // The barrel's forward axis is the first column, and its z part is the sine of the
        // elevation. Dividing the y part by the cosine gives the sine of the bearing, but the
        // arcsine covers just the front half turn. A negative x part therefore mirrors it: 8192
        // (45 degrees) becomes 24576 (135 degrees). Straight up or down the cosine is 0 and no
        // heading tape is drawn.
        const int32_t e = asin30(clamp_unit(az));
        int32_t cos_e, sin_e;
        fix_sincos(cos_e, sin_e, e, 30);
        if (cos_e != 0) {
            int32_t b = asin30(clamp_unit(fix_shl_div(ay, cos_e, 30)));
            if (fix_shl_div(ax, cos_e, 30) < 0) b = 0x8000 - b;
            hud_heading_tape(W / 2, 10, 75 << hires, b);
        }
        hud_elevation_dial(20, 72 << hires, e);
    }

    static const char* const names[3] = {"AFT TURRET", "MID TURRET", "FORE TURRET"};
    const int32_t seat = c->camera_seat;
    if (seat >= 1 && seat <= 3)
        draw_text(names[seat - 1], W / 2, H - 2 - (hires ? 27 : 11), TEXT_RIGHT | TEXT_BOTTOM, 0,
                  hud);

    // The charge brackets close in on the sight while the turret recharges.
    int32_t charge = 0, full = 0;
    // The seat counts from 1 and the turret array from 0; the type's turret_count is checked
    // before the array is read.
    if (seat >= 1 && seat <= 3 && c->turrets && c->type && seat <= c->type->turret_count) {
        charge = c->turrets[seat - 1].recharge_timer;
        full = c->type->tgcharge;
    }
    if (full <= 0) charge = full = 0;
    charge = std::clamp(charge, 0, std::max(full, 0));
    const int32_t b = 8 << hires;
    const int32_t L = hires ? 160 : 80, Rt = hires ? 475 : 235;
    // Without a full charge value the turret counts as charged.
    int32_t left = W / 2 - b, right = W / 2 + b;
    if (full > 0) {
        // With a full timer the left bracket stands at L, and at zero it reaches its rest position
        // beside the sight. With W 320 and hires 0 it moves from 80 to 152 and is at 116 halfway;
        // the right one mirrors this from Rt.
        left = L + fix_muldiv(W / 2 - b - L, full - charge, full);
        right = Rt - fix_muldiv(Rt - (W / 2 + b), full - charge, full);
    }
    draw_corner_brackets(left, H / 2 - b, right, H / 2 + b, hud, 1);
    const int32_t mx = W / 2, my = H / 2, q = b - 2;
    // A charged turret gets a steady square with two upright strokes; until then four short
    // diagonals flicker at the corners of that square.
    if (charge == 0) {
        line(mx, my - b - q, mx, my - b, hud);
        line(mx, my + b, mx, my + b + q, hud);
        draw_rect(mx - q, my - q, mx + q, my + q, hud, 1);
    } else if (!frame_parity) {
        const int32_t hl = q / 2;
        for (int32_t i : {-1, 1})
            for (int32_t j : {-1, 1}) {
                const int32_t px = mx + i * q, py = my + j * q;
                line(px - i * hl, py - j * hl, px + i * hl, py + j * hl, hud);
            }
    }
}
