// The TACSCAN radar scope and the missile lock-on.
#include "flight/tacscan.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/fixed.h"
#include "core/satdiv.h"
#include "flight/cockpit_panel.h"
#include "flight/contact_list.h"
#include "flight/contacts.h"
#include "flight/crew_messages.h"
#include "flight/instruments.h"
#include "flight/target_marks.h"
#include "gfx2d/clip.h"
#include "gfx2d/primitives.h"
#include "gfx2d/screen.h"
#include "gfx2d/text.h"
#include "player/craft_table.h"
#include "player/crew_classes.h"
#include "player/crew_member.h"
#include "player/player_record.h"
#include "scene/view.h"
#include "world/alliance.h"
#include "world/dynobject.h"
#include "world/loadout.h"
#include "world/object_names.h"
#include "world/objtypes.h"
#include "world/world_position.h"

namespace {

constexpr int32_t LABEL_COLOUR = 111;
// Contacts of this kind are left off the scope whatever the filter says.
constexpr int32_t KIND_NAVIGATION = 0x0002;
constexpr uint16_t FILTER_GND = 0x0400, FILTER_AIR = 0x0800, FILTER_SPC = 0x1000;
constexpr uint32_t VOLUME_FULL = 0x7FFF7FFF;
constexpr int32_t NEAR_DEPTH = 512;

void line(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t colour) {
    draw_line(x0, y0, x1, y1, colour, 0);
}

bool hostile_either_way(const WorldObject* a, const WorldObject* b) {
    return alliance_is_hostile(a, b) || alliance_is_hostile(b, a);
}

// The face: rings, axes and their ticks, each tick reaching A pixels to
// either side of its axis.
void scope_face(int32_t cx, int32_t cy, int32_t R, int32_t colour) {
    // In the co-pilot's view the face is stretched to twice its height, so the ticks on the long
    // axis move out with it. For R = 24 they stand at 12 and 36 along an arm of 48, the same
    // quarter points as on the round face.
    const int32_t A = hires ? 2 : 1;
    auto tick_x = [&](int32_t x) { line(x, cy - A, x, cy + A, colour); };
    if (view_kind == VIEW_COPILOT) {
        draw_ellipse_wide(cx, cy, R, colour);
        draw_ellipse_wide(cx, cy, R / 2, colour);
        line(cx - 2 * R, cy, cx + 2 * R, cy, colour);
        line(cx, cy - R, cx, cy + R, colour);
        for (int32_t d : {R / 2, 3 * R / 2}) {
            tick_x(cx - d);
            tick_x(cx + d);
        }
    } else {
        draw_circle(cx, cy, R, colour);
        draw_circle(cx, cy, R / 2, colour);
        line(cx - R, cy, cx + R, cy, colour);
        line(cx, cy - R, cx, cy + R, colour);
        for (int32_t d : {R / 4, 3 * R / 4}) {
            tick_x(cx - d);
            tick_x(cx + d);
        }
    }
    for (int32_t d : {R / 4, 3 * R / 4}) {
        line(cx - A, cy - d, cx + A, cy - d, colour);
        line(cx - A, cy + d, cx + A, cy + d, colour);
    }
}

// The first word of the tactical officer's name, bounded.
void tactical_officer_first_name(char* out, size_t size) {
    // Emptied first, so the caller has a valid string even when there is no player, no such
    // officer or no name.
    out[0] = 0;
    const CrewMember* m = gamer ? crew_member(gamer, PLACE_TACTICAL_OFFICER) : nullptr;
    const Officer* officer = dynamic_cast<const Officer*>(m);
    const char* name = officer ? officer->name() : nullptr;
    if (!name) return;
    // Stops at the first space and leaves room for the closing zero, so a long name is cut and not
    // overrun.
    size_t n = 0;
    while (name[n] && name[n] != ' ' && n + 1 < size) ++n;
    std::memcpy(out, name, n);
    out[n] = 0;
}

// Called at the moment a lock is gained, not while it is held. The capital ship hears an alarm for
// a target hostile in either direction and otherwise a message about its IFF signal; an
// interceptor gets pilot chatter and the alarm, and other craft nothing.
void lock_sounds(CraftRecord* c, WorldObject* object) {
    if (c->is_capital_ship) {
        cockpit_sounds.queue_voice("SBV5.WAV", 2000);
        if (hostile_either_way(c, object)) {
            cockpit_sounds.play("BAT30.WAV", nullptr, nullptr, VOLUME_FULL);
        } else {
            char first[32];
            tactical_officer_first_name(first, sizeof first);
            char text[96];
            std::snprintf(text, sizeof text, "I AM PICKING UP AN IFF SIGNAL FROM THAT TARGET %s",
                          first);
            crew_message_post(PLACE_COMMS_OFFICER, text, "SBV83CCM.WAV", nullptr, 500, 15, 4);
        }
    } else if (c->is_interceptor) {
        static const char* const lines[4] = {"TARGET LOCK", "I'VE GOT POSITIVE LOCK",
                                             "TARGET AQUISITION", "TARGET AQUISITION CONFIRMED"};
        pilot_chatter(c, 4, lines, 34);
        cockpit_sounds.play("BAT30.WAV", nullptr, nullptr, VOLUME_FULL);
    }
}

// The blip of a contact while it is being drawn: where it is and its colour.
struct Blip {
    // Stays false unless the contact loop reaches the object, which tells the drawing code
    // afterwards whether the position means anything.
    bool shown = false;
    int32_t x = 0, y = 0, colour = 0;
};

}  // namespace

// Places a camera-space point by its direction alone: the bearing round the view axis gives the
// angle on the scope and the angle off that axis the distance from the centre. Dead ahead is the
// centre, abeam falls on the inner ring at R / 2 and directly behind on the rim. It returns 1 when
// the point lies in the scope's box.
int32_t scope_project(const Vec3& v, int32_t& x, int32_t& y, int32_t R) {
    const int32_t l3 = vec_length(v.x, v.y, v.z);
    const int32_t l2 = vec_length(v.x, v.y, 0);
    // Almost on the axis there is no bearing to take. This return and the one below leave x and y
    // unset, so callers must test the result before using them.
    if (l2 <= 4) return 0;
    // The lowest 32-bit value has no positive counterpart, so it is replaced before abs.
    const int32_t ay = v.y == INT32_MIN ? INT32_MAX : std::abs(v.y);
    // The divisor is never smaller than the part divided, even if the length was rounded down,
    // which keeps the ratio within the range of the arcsine.
    int32_t a = fix_asin(fix_shl_div(v.y, std::max(l2, ay), 31));
    // The arcsine covers the right half alone; points on the left are mirrored through half a
    // turn, 0x8000.
    if (v.x < 0) a = 0x8000 - a;
    if (l3 <= 10) return 0;
    const int32_t az = v.z == INT32_MIN ? INT32_MAX : std::abs(v.z);
    int32_t b = fix_acos(fix_shl_div(az, std::max(l3, az), 31));
    if (v.z < 0) b = 0x8000 - b;
    // A quarter turn, 0x4000, with R = 40 gives 20, and half a turn gives 40.
    const int32_t r = fix_muldiv(b, R, 0x8000);
    int32_t cosine, sine;
    fix_sincos(cosine, sine, a, 30);
    const bool wide = view_kind == VIEW_COPILOT;
    x = fix_mul30(wide ? 2 * r : r, cosine);
    y = fix_mul30(r, sine);
    const int32_t rx = wide ? 2 * R : R;
    return (x >= -rx && x <= rx && y >= -R && y <= R) ? 1 : 0;
}

// Moves the target's position along its velocity for a time estimated from the range. Without a
// commanded craft, or for an object that does not move, it is simply where the object is.
Vec3 target_lead_point(WorldObject* target) {
    Vec3 at;
    object_world_position(target, at);
    const CraftRecord* c = commanded_craft;
    const DynObject* d = as_dynamic(target);
    if (!c || !d) return at;
    const int64_t range = vec_distance(at, c->position);
    const int64_t closing = vec_length(c->velocity.x - d->velocity.x, c->velocity.y - d->velocity.y,
                                       c->velocity.z - d->velocity.z);
    // The constant acts as the shot's own speed and keeps the divisor above zero. At a range of
    // 5000000 with equal velocities p is 1000, t is 1000000000, and a target speed of 1000 leads
    // by 931.
    const int64_t p = 1000 * range / (closing + 5000000);
    // The time factor is kept in 32 bits, as the lead has always been figured.
    const int64_t t = static_cast<int32_t>(static_cast<uint32_t>(p * 1000000));
    auto lead = [&](int32_t pos, int32_t vel) {
        return int32_t(uint32_t(pos) + uint32_t((int64_t(vel) * t) >> 30));
    };
    return Vec3{lead(at.x, d->velocity.x), lead(at.y, d->velocity.y), lead(at.z, d->velocity.z)};
}

// Steps each pod's lock through its states: 0 no track, 1 tracked but out of range, 2 locked.
// Losing sight of the object or the use of the weapon drops it to 0, while the object stays in the
// pod so that the track can begin again.
void missile_lock_update(const Matrix34& view_matrix) {
    CraftRecord* c = commanded_craft;
    if (!weapon_mount_ready()) return;
    const int32_t W = screen_width, H = screen_height;
    // A capital ship has a lock for every pod; other craft use the first one alone.
    const int32_t records = c->is_capital_ship ? craft_pod_count(c) : 1;
    for (int32_t k = 0; k < records; ++k) {
        WeaponPod& pod = c->pods[k];
        if (pod.slot >= 128 || !pod.object) continue;
        const int32_t kind = craft_hardpoint_weapon(c, k);
        if (kind == ITEM_NONE) {
            // With no weapon on the mount there is nothing to lock, so the pod lets go of its
            // object altogether.
            pod.slot = WEAPON_POD_NO_SLOT;
            pod.object = nullptr;
            pod.state = 0;
            contact_count = -1;
            continue;
        }
        const int32_t type_index = weapon_usable_here(kind);
        if (type_index == 0) {
            pod.state = 0;
            continue;
        }
        Vec3 at;
        object_world_position(pod.object, at);
        const Vec3 v = camera_space(view_matrix, at);
        // Requiring a depth of at least 512 also keeps zero and negative depths out of the
        // projection below. The sideways tests use 64 bits, as the absolute value of the lowest
        // 32-bit number does not fit in 32.
        if (v.z < NEAR_DEPTH || std::abs(int64_t(v.x)) >= v.z ||
            std::abs(int64_t(v.y)) * (H / 2) / (W / 2) >= v.z) {
            pod.state = 0;
            continue;
        }
        // Both axes are scaled by half the width, so a point as far to the side as it is deep
        // lands on the screen's edge. At a width of 320 one half as far over comes to 160 + 80 =
        // 240. Screen y grows downwards, hence the minus.
        const int32_t sx = W / 2 + fix_muldiv(W / 2, v.x, v.z);
        const int32_t sy = H / 2 - fix_muldiv(W / 2, v.y, v.z);
        // The scope puts the selected target into pod 0 and has its own markers for it, so the
        // small box is for the other pods' objects.
        if (k >= 1) {
            ClipHold hold;
            clip_rect = ClipRect{view_rectangle.x0, view_rectangle.x1, view_rectangle.y0,
                                 view_rectangle.y1};
            draw_rect(sx - 2, sy - 2, sx + 2, sy + 2, 95, 1);
        }
        if (pod.state > 3) pod.state = 0;
        // Tracking starts once the object comes within 4 pixels of the pod's stored screen point,
        // or 8 in high resolution. The point is not moved in this state; range is first tested on
        // the next call.
        if (pod.state == 0) {
            const int32_t near = 4 << hires;
            if (std::abs(sx - pod.screen_x) <= near && std::abs(sy - pod.screen_y) <= near)
                pod.state = 1;
            continue;
        }
        const ObjectType& type = object_types[type_index];
        const int32_t range = vec_distance(at, c->position);
        // Both limits are exclusive, so an object exactly at the minimum or maximum range is not
        // locked.
        if (range > type.min_r && range < type.max_r) {
            // Only the change from 1 to 2 makes a sound. An object that leaves the range falls
            // back to 1 and sounds again when it returns.
            if (pod.state == 1) lock_sounds(c, pod.object);
            pod.state = 2;
        } else {
            pod.state = 1;
        }
        // From here on the stored point follows the object.
        pod.screen_x = int16_t(sx);
        pod.screen_y = int16_t(sy);
    }
}

// Draws the face, then the contacts, and picks out the selected target as it passes. That contact
// fills in the readouts, the markers and pod 0, which is why missile_lock_update is called after
// the loop.
void tacscan_scope_draw(int32_t x0, int32_t x1, int32_t y0, int32_t y1,
                        const Matrix34& view_matrix) {
    CraftRecord* c = commanded_craft;
    if (!c) return;
    const int32_t cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
    int32_t R = view_kind == VIEW_COPILOT ? 24 << hires : cy - y0;
    // The capital ship's scope is two pixels smaller and stays in its first mode, SPC.
    if (c->is_capital_ship) {
        R -= 2;
        c->tacscan_mode = 0;
    }
    if (c->scan_lock) draw_text("STT", x0 + 1, y1 - 1, TEXT_BOTTOM, 0, LABEL_COLOUR);

    static const char* const modes[3] = {"SPC", "AIR", "GND"};
    static const uint16_t bits[3] = {FILTER_SPC, FILTER_AIR, FILTER_GND};
    // The three range bits are rebuilt from the mode each time and the other filter bits are kept.
    // A mode of 3 or more sets none of the three and shows no label.
    c->target_filter &= uint16_t(~(FILTER_GND | FILTER_AIR | FILTER_SPC));
    if (c->tacscan_mode < 3) {
        c->target_filter |= bits[c->tacscan_mode];
        draw_text(modes[c->tacscan_mode], x1 - 1, y1 - 1, TEXT_RIGHT | TEXT_BOTTOM, 0,
                  LABEL_COLOUR);
    }

    Region* sensors = sensor_region();
    // A small mark in the corner, shown on alternate frames, tells that the sensors are looking at
    // another region than the craft's own.
    if (sensors != c->region && frame_parity) fill_rect(x0 + 1, y1 - 3, x0 + 3, y1 - 1, 15, 1);

    const bool focused = c->display_focus == 0;
    const int32_t face =
        focused ? (c->sensor_mode != 0 ? 1 : 24) : (c->sensor_mode != 0 ? 105 : 20);
    scope_face(cx, cy, R, face);

    contact_list_build(sensors);
    const int32_t hud = hud_colour_index();
    const int32_t label = crew_view ? hud : LABEL_COLOUR;
    WorldObject* target = c->selected;
    Blip steer_blip, target_blip;
    for (int32_t i = 0; contact_list && i < contact_count; ++i) {
        const ContactEntry& e = contact_list[i];
        WorldObject* o = e.object;
        if (!o) continue;
        // A scan lock narrows the scope to the selected target.
        if (c->scan_lock && o != target) continue;
        const int32_t kind = object_kind_code(o);
        if ((kind & KIND_NAVIGATION) || !(kind & c->target_filter)) continue;
        const Vec3 v = camera_space(view_matrix, e.position);
        int32_t px, py;
        // The result has to be tested before px and py are read, as a point near the view axis
        // leaves them unset.
        if (!scope_project(v, px, py, R + 1)) continue;
        const int32_t bx = cx + px, by = cy - py;

        const DynObject* d = as_dynamic(o);
        if (d && d->type && (d->type->flags & TYPE_FLAG_RADAR_EMITTER)) {
            const int32_t level = o->emission_level;
            // In sensor mode 0 a radar emitter that is silent stays hidden, unless it is the
            // selected target.
            if (c->sensor_mode == 0 && level == 0 && o != target) continue;
            // Mode 2 shows the strength of an emission as a ring: level 10 gives a radius of 5 and
            // colour 85.
            if (c->sensor_mode == 2 && level != 0) draw_circle(bx, by, level / 2, 95 - level);
        }
        if (hires)
            fill_circle(bx, by, 2, e.iff_colour);
        else
            draw_line(bx, by, bx, by, e.iff_colour, 1);
        // The two special blips are remembered and drawn after the loop, so that later contacts
        // cannot cover them.
        if (o == c->target) steer_blip = Blip{true, bx, by, e.iff_colour};
        if (o != target) continue;
        target_blip = Blip{true, bx, by, e.iff_colour};

        draw_text(object_display_name(o), cx, y0 + 1, TEXT_CENTRE_X, 0, label);
        target_readout_draw(o, x0 + 1, y0 + 8, 0, x1 - 1, y0 + 8, TEXT_RIGHT, 95);
        // When the steering tunnel leads to this target and no weapons are armed, the rectangle
        // and the lead brackets are left out.
        const bool tunnel_shows =
            c->steer_to_target && o == dynamic_effective_target(c) && !c->weapons_armed;
        if (!tunnel_shows) {
            object_marker_draw(o, camera_position, v, e.iff_colour, MARKER_RECTANGLE, 0);
            if (d)
                object_marker_draw(o, camera_position,
                                   camera_space(view_matrix, target_lead_point(o)), 2,
                                   MARKER_BRACKETS, 0);
        }
        // Set before the lock update, so the first pod works on the target selected in this frame.
        if (c->pods) c->pods[0].object = target;
    }

    missile_lock_update(view_matrix);
    // Drawing on alternate frames makes both marks blink: an outline round the steering target and
    // a larger filled blip for the selected one.
    if (frame_parity) {
        if (steer_blip.shown) {
            if (hires)
                draw_circle(steer_blip.x, steer_blip.y, 6, steer_blip.colour);
            else
                draw_rect(steer_blip.x - 2, steer_blip.y - 2, steer_blip.x + 2, steer_blip.y + 2,
                          steer_blip.colour, 1);
        }
        if (target_blip.shown) {
            if (hires)
                fill_circle(target_blip.x, target_blip.y, 4, target_blip.colour);
            else
                draw_rect(target_blip.x - 1, target_blip.y - 1, target_blip.x + 1,
                          target_blip.y + 1, target_blip.colour, 1);
        }
    }
    // A target that is missing, filtered out or not projected had no readout drawn in the loop, so
    // zeros fill the same two places.
    if (!target_blip.shown) {
        draw_text("0000", x0 + 1, y0 + 8, 0, 0, label);
        draw_text("00000", x1 - 1, y0 + 8, TEXT_RIGHT, 0, label);
    }
}
