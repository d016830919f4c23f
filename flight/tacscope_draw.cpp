// What the tactical scope draws over its backdrop each frame. The contacts
// and the order steps are projected with the scope's own camera (the one the
// frame set up in camera_matrix); every marker that a click may pick is
// added to the scope's items as it is drawn.
#include "flight/tacscope_draw.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/debuglog.h"
#include "core/fatal.h"
#include "core/fixed.h"
#include "core/keyboard.h"
#include "core/satdiv.h"
#include "flight/cockpit_panel.h"
#include "flight/contact_list.h"
#include "flight/contacts.h"
#include "flight/craft_orders.h"
#include "flight/crew_messages.h"
#include "flight/cvd_pages.h"
#include "flight/flight_loop.h"
#include "flight/instruments.h"
#include "flight/menu.h"
#include "flight/tacscope.h"
#include "flight/tacscope_panel.h"
#include "flight/target_marks.h"
#include "gfx2d/clip.h"
#include "gfx2d/palette.h"
#include "gfx2d/primitives.h"
#include "gfx2d/screen.h"
#include "gfx2d/text.h"
#include "player/craft_table.h"
#include "player/setup_file.h"
#include "scene/billboard.h"
#include "scene/draw_grp.h"
#include "scene/game_palette.h"
#include "scene/stages.h"
#include "scene/stars.h"
#include "scene/view.h"
#include "world/dynobject.h"
#include "world/object_names.h"
#include "world/objtypes.h"
#include "world/orders.h"
#include "world/region.h"
#include "world/world_object.h"
#include "world/world_position.h"

namespace {

constexpr int32_t WHITE = 15, RED = 4;
constexpr int32_t KEY_SHIFT = 42;
constexpr int32_t HOVER_ITEMS_SIZE = 2048;
// A disc round a point on the screen covers the whole screen from this
// radius on; a larger one would only cost time.
constexpr int32_t RADIUS_COVERING_SCREEN = 2048;

// The step-target cue's place: the last point where the contact pass drew a
// selected or marked contact with the all-contacts markers off, kept for
// the region it was drawn in.
struct CuePoint {
    // False until the contact pass first records a point; the coordinates mean nothing before
    // that.
    bool set = false;
    int32_t x = 0, y = 0;
    // Compared by address at the start of each contact pass; a different region discards the
    // point.
    const Region* region = nullptr;
};
// Outlives the frame, so the cue can still be drawn when its contact has gone out of view.
CuePoint cue_remembered;

int32_t half_width() {
    return screen_width / 2;
}

// A world point in the scope camera's space, in 64 bits and held to 32:
// the scope looks at points up to the far zoom limit away.
Vec3 scope_camera_point(const Vec3& world) {
    // The rotation part has 30 fractional bits and the translation is in whole units, so the
    // translation is added only after the shift. An element of 1.0 (0x40000000) times a coordinate
    // of 0x30000000 needs far more than 32 bits; the shift by 30 gives back 0x30000000, and the
    // sum with the translation is clamped.
    const Matrix34& m = camera_matrix;
    int32_t v[3];
    for (int r = 0; r < 3; ++r) {
        const int64_t s = (int64_t(m.m[r][0]) * world.x + int64_t(m.m[r][1]) * world.y +
                           int64_t(m.m[r][2]) * world.z) >>
                          30;
        v[r] = sat_s32(s + m.m[r][3]);
    }
    return Vec3{v[0], v[1], v[2]};
}

void line(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t colour) {
    draw_line(x0, y0, x1, y1, colour, 1);
}

bool on_surface(const Region* region) {
    // A null region counts as not being a surface, so scope_region can be passed unchecked.
    return region && region->surface != 0;
}

// The reference point of the markers' range texts.
Vec3 range_origin() {
    const CraftRecord* c = commanded_craft;
    // The commanded craft counts only while it is in the scope region, since positions in
    // different regions can't be compared. The linked probe comes next, and the region's origin is
    // the last resort.
    if (c && scope_region && c->region == scope_region) return c->position;
    if (const WorldObject* probe = scope_linked_probe()) return probe->position;
    return Vec3{0, 0, 0};
}

void missile_target_draw() {
    if (launch_state == LAUNCH_IDLE) return;
    int32_t sx, sy, z;
    // A true result also means z is at least 512, which the division below relies on.
    if (!scope_screen_point(missile_target, sx, sy, z)) return;
    const ObjectType* type = missile_slot_type(missile_slot);
    const int64_t blast = type ? type->blast_radius : 0;
    // Half the blast radius as projected at depth z, plus one pixel. A blast of 10000 at z 16000
    // with a half width of 320 gives 200, halved to 100, so r is 101. A slot without a type gives
    // r 1, which still leaves a dot.
    const int32_t r = std::min(sat_s32(blast * half_width() / z / 2 + 1), RADIUS_COVERING_SCREEN);
    fill_circle(sx, sy, r, FILL_HALFTONE | 0);
    // Steady white once the launch is ready; in the other states it alternates between white and
    // red with the blink.
    const int32_t colour = launch_state == LAUNCH_READY ? WHITE : blink_on ? WHITE : RED;
    draw_circle(sx, sy, r, colour);
}

void deploy_target_draw() {
    if (!deploy_target_set) return;
    int32_t sx, sy, z;
    // The target holds only x and y, so it is placed on the region's z = 0 plane.
    if (!scope_screen_point(Vec3{deploy_target.x, deploy_target.y, 0}, sx, sy, z)) return;
    // The circle shrinks with distance: z 10000 gives 101 pixels. As z is at least 512, r can't
    // exceed 1954, so no cap is needed here.
    const int32_t r = sat_s32(int64_t(1000000) / z + 1);
    draw_circle(sx, sy, r, WHITE);
    // Four ticks of 25 pixels start on the circle and point outward, so the target can still be
    // found when the circle is tiny.
    line(sx + r, sy, sx + r + 25, sy, WHITE);
    line(sx - r, sy, sx - r - 25, sy, WHITE);
    line(sx, sy - r, sx, sy - r - 25, WHITE);
    line(sx, sy + r, sx, sy + r + 25, WHITE);
}

bool emits(const WorldObject* o) {
    // The type's flag says that it can emit and the level that it is emitting now; both are
    // needed. Objects that aren't dynamic never count.
    const DynObject* d = as_dynamic(o);
    return d && d->type && (d->type->flags & TYPE_FLAG_RADAR_EMITTER) && o->emission_level != 0;
}

int32_t slot_colour(int32_t slot) {
    // Tested first, so the selected unit is white whatever its group.
    if (slot == scope_unit) return WHITE;
    if (slot < 4) return 10;  // interceptors
    if (slot < 8) return 14;  // shuttles
    return 9;
}

// Where a step stands when the scope region holds it.
bool step_point(const OrderSlot& s, int k, Vec3& at) {
    // An object step follows the object's present position, so it moves from frame to frame and
    // vanishes when the object leaves the region. On false, the caller's point is left unchanged.
    if (s.kinds[k] == STEP_OBJECT) {
        const WorldObject* o = s.objects[k];
        if (!o || o->region != scope_region) return false;
        object_world_position(o, at);
        return true;
    }
    if (s.kinds[k] == STEP_POINT && s.regions[k] == scope_region) {
        at = s.points[k];
        return true;
    }
    return false;
}

// The bar of a strength gauge rising from row bottom, held inside the
// window: a value below 0 draws nothing, one above the maximum the full bar.
void strength_gauge(int32_t x, int32_t width, int32_t bottom, int32_t rows, int32_t value,
                    int32_t maximum, int32_t colour) {
    // A maximum of 0 would divide by zero below.
    if (maximum == 0 || rows <= 0) return;
    // Multiplied before dividing, in 64 bits, to keep the precision: 54 rows at 50 of 100 give 27
    // rows.
    int64_t n = int64_t(rows) * value / maximum;
    n = std::clamp<int64_t>(n, 0, rows);
    for (int32_t y = bottom; n > 0; --y) {
        draw_hline(x, x + width - 1, y, colour);
        --n;
        // n is now the number of rows still to draw, so the colour bands are counted from the
        // bar's top. The colour rises by one every 4 rows in high resolution and every 2 in low. A
        // low resolution bar of 27 rows goes up 13 times, so one starting at colour 67 ends at 80.
        if (hires ? (n % 4 == 0) : (n % 2 == 1)) ++colour;
    }
}

// The object in the window: its model from one radius in front of it along
// the line of sight from the scope's centre; false (nothing drawn) when the
// object stands on the centre.
bool window_model(WorldObject* o, int32_t x0, int32_t x1, int32_t y0, int32_t y1) {
    Vec3 at;
    object_world_position(o, at);
    // The difference of two 32-bit coordinates can overflow, so it is taken in 64 bits and
    // clamped.
    const Vec3 d{sat_s32(int64_t(at.x) - scope_centre.x), sat_s32(int64_t(at.y) - scope_centre.y),
                 sat_s32(int64_t(at.z) - scope_centre.z)};
    Matrix34 camera;
    if (!look_at(camera, d, true)) return false;
    // Row 2 of the camera matrix is its viewing direction; going back along it by the radius gives
    // the eye point.
    Vec3 forward{camera.m[2][0], camera.m[2][1], camera.m[2][2]};
    const Vec3 back = vec3_scaled30(forward, o->radius);
    const Vec3 eye{sat_s32(int64_t(o->position.x) - back.x),
                   sat_s32(int64_t(o->position.y) - back.y),
                   sat_s32(int64_t(o->position.z) - back.z)};
    // The translation is minus the rotated eye point, which puts the eye at the camera's origin.
    for (int r = 0; r < 3; ++r) {
        const int64_t t = (int64_t(camera.m[r][0]) * eye.x + int64_t(camera.m[r][1]) * eye.y +
                           int64_t(camera.m[r][2]) * eye.z) >>
                          30;
        camera.m[r][3] = sat_s32(-t);
    }

    const int32_t cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
    // These globals drive the projection of everything drawn later, so they are put back after the
    // model.
    const int32_t saved_view[4] = {view_centre_x, view_centre_y, view_scale_x, view_scale_y};
    view_centre_x = cx;
    view_centre_y = cy;
    // Half the window's width and height as scales make the view fill the window instead of the
    // screen.
    view_scale_x = x1 - cx;
    view_scale_y = y1 - cy;
    // Left in force on return: the window's texts are drawn under it too, and scope_camera_window
    // restores the caller's clip.
    clip_rect = ClipRect{x0 - 1, x1, y0 - 1, y1};
    Matrix34 placed;
    mat_concat(placed, camera, o->orientation);
    // The model is an extra drawing of the object, so the clock is restored to keep it from
    // disturbing the animation state used elsewhere.
    const int32_t saved_clock = anim_object_clock;
    camera_model_draw(o, placed, 208, 240);
    anim_object_clock = saved_clock;
    view_centre_x = saved_view[0];
    view_centre_y = saved_view[1];
    view_scale_x = saved_view[2];
    view_scale_y = saved_view[3];
    return true;
}

void window_texts(WorldObject* o, int32_t x0, int32_t x1, int32_t y0, int32_t y1) {
    constexpr int32_t FLAGS = TEXT_CENTRE_X | TEXT_BOTTOM;
    const int32_t cx = (x0 + x1) / 2;
    const int32_t hud = hud_colour_index();
    char text[96];
    DynObject* d = as_dynamic(o);
    if (d) {
        std::snprintf(text, sizeof text, "%d%% %d%% %d%% %d%%", int(d->system_condition[3]),
                      int(d->system_condition[0]), int(d->system_condition[1]),
                      int(d->system_condition[2]));
        // One line for all four systems; its colour depends on the overall condition alone,
        // turning red below 10.
        draw_text(text, cx, y0 + 13 + hires, FLAGS, 0, d->condition < 10 ? RED : hud);
        const int32_t rows = y1 - y0 - 10;
        const int32_t bottom = y1 - (hires ? 8 : 4), width = hires ? 4 : 2;
        // Shields rise along the left edge and the hull along the right, both from the same bottom
        // row and to the same height.
        strength_gauge(x0 + (hires ? 6 : 3), width, bottom, rows, d->shields, d->shield_max, 67);
        strength_gauge(x1 - (hires ? 8 : 3), width, bottom, rows, d->hull, d->hull_max, 24);
    }
    camera_name_line(text, sizeof text, o);
    draw_text(text, cx, y0 + 7, FLAGS, 0, hud);
    if (d) {
        // The object's own target goes in brackets at the bottom, unless there is none or it is
        // the object itself.
        const WorldObject* after = dynamic_effective_target(d);
        if (after && after != o) {
            std::snprintf(text, sizeof text, "(%s)", object_display_name(after));
            draw_text(text, cx, y1 - 1, FLAGS, 0, hud);
        }
    }
}

void countdown_step() {
    // The state changes in the same frame in which the time runs out: with 20 ms left and a step
    // of 50, the counter reaches -30, the launch becomes ready and the counter is set to 0.
    // Leaving LAUNCH_COUNTING keeps the voice from being queued again.
    if (launch_countdown > 0) launch_countdown -= sim_step_ms;
    if (launch_countdown > 0 || launch_state != LAUNCH_COUNTING) return;
    launch_state = LAUNCH_READY;
    launch_countdown = 0;
    cockpit_sounds.queue_voice("SBV5.WAV", 4000);
    // The overlay draws the panel before it calls this, so the new layout shows from the next
    // frame on.
    if (scope_mode == SCOPE_MODE_PANEL) panel_layout();
}

void message_line() {
    if (hires) {
        const int32_t y = screen_height - 15;
        message_line_draw(0, screen_width - 1, y, y + 8);
    } else {
        message_line_draw(0, 319, 189, 195);
    }
}

void readout() {
    const CraftRecord* c = commanded_craft;
    // Bit 0 of the craft's readout setting turns the text block on.
    if (!c || !(c->bridge_readout & 1)) return;
    constexpr int32_t FLAGS = TEXT_RIGHT | TEXT_BOTTOM;
    const int32_t x = screen_width - (2 << hires), step = 7 << hires;
    const int32_t hud = hud_colour_index();
    // The lines are stacked upward from the bottom right corner, so the first one put is the
    // lowest.
    int32_t y = screen_height - (2 << hires);
    auto put = [&](const char* text, int32_t colour) {
        draw_text(text, x, y, FLAGS, 0, colour);
        // An empty text still takes its row, so the lines above keep their places.
        y -= step;
    };
    char text[64];
    if (on_surface(scope_region)) {
        planet_local_time(text, sizeof text);
        put(text, hud);
    }
    char date[64];
    game_date_text(date, sizeof date);
    // The text is split by position: the first 10 characters go on one line and those from index
    // 11 on another. A text of 11 characters or fewer has no second part, and the check keeps the
    // pointer inside it.
    put(std::strlen(date) > 11 ? date + 11 : "", hud);
    std::snprintf(text, sizeof text, "%.10s", date);
    put(text, hud);
    put(scope_region && scope_region->name ? strip_trailing_z(scope_region->name) : "", hud);
    put(scope_link_label, WHITE);
}

// The contacts a click at the pointer would zoom to, as a menu shown for
// this frame only.
void hover_list() {
    // This sets the picked flags read below and needs this frame's items, so the contacts must
    // already have been drawn.
    const ScopeReach reach = scope_items_near(scope_mouse_x, scope_mouse_y);
    if (reach.contacts == 0) return;
    const int32_t most = hires ? 25 : 10;
    char items[HOVER_ITEMS_SIZE];
    // With several contacts the menu gets a title and bare names; with one, the title is empty and
    // the label itself says "Zoom to".
    std::snprintf(items, sizeof items, "%s", reach.contacts > 1 ? "Zoom to:" : "");
    int32_t listed = 0;
    for (int32_t i = 0; i < scope_item_count; ++i) {
        const ScopeItem& item = scope_items[i];
        if (item.kind != SCOPE_ITEM_CONTACT || !item.picked) continue;
        // An item stores only an index into the contact list, so the index and the object behind
        // it are checked again before use.
        if (!contact_list || item.data < 0 || item.data >= contact_count ||
            !contact_list[item.data].object)
            continue;
        if (listed > most) {
            menu_item_append(items, sizeof items, "", "More not shown...", false);
            break;
        }
        const char* name = object_display_name(contact_list[item.data].object);
        char label[96];
        if (reach.contacts == 1)
            std::snprintf(label, sizeof label, "Zoom to %s", name);
        else
            std::snprintf(label, sizeof label, "%s", name);
        // When the buffer can't take another entry, the menu is shown with those that fitted.
        if (!menu_item_append(items, sizeof items, "O", label, false)) break;
        ++listed;
    }
    if (listed == 0) return;  // every contact in reach has left the list since
    Menu* menu = static_cast<Menu*>(std::calloc(1, sizeof(Menu)));
    if (!menu) alloc_failed("tacscope", __LINE__);
    // The tooltip lives for this frame only: what it changes in the menu
    // engine's state is put back with it.
    const uint8_t armed = menu_armed;
    Menu* current = menu_current;
    menu_create(menu);
    menu_build(nullptr, menu, items, scope_mouse_x, scope_mouse_y, 1);
    menu_draw_chain(menu);
    menu_destroy(menu);
    std::free(menu);
    menu_armed = armed;
    menu_current = current;
}

}  // namespace

// ---------------------------------------------------------------- projection

bool scope_screen_point(const Vec3& world, int32_t& sx, int32_t& sy, int32_t& z) {
    // The transform is clamped rather than wrapped, so a very distant point can't reappear in
    // front of the camera. The view globals must hold the full-screen values here. z is written
    // only on success.
    const Vec3 p = scope_camera_point(world);
    if (!overlay_project(p, sx, sy)) return false;
    z = p.z;
    return true;
}

// ---------------------------------------------------------------- contacts

void scope_draw_contacts() {
    const Vec3 origin = range_origin();
    clip_reset();
    missile_target_draw();

    const CraftRecord* c = commanded_craft;
    const bool all_markers = scope_display_flags & 1;
    const bool models = scope_display_flags & 2;
    const int32_t identified = log_file ? 1 : 0;
    // Screen points from another region would put the cue in a meaningless place.
    if (cue_remembered.region != scope_region) cue_remembered = CuePoint{};
    bool cue_now = false;
    int32_t cue_x = 0, cue_y = 0;
    for (int32_t i = 0; contact_list && i < contact_count; ++i) {
        const ContactEntry& e = contact_list[i];
        WorldObject* o = e.object;
        if (!o) continue;
        int32_t sx, sy, z;
        // A contact out of view gets neither a marker nor an item, so it can't be clicked.
        if (!scope_screen_point(e.position, sx, sy, z)) continue;
        const bool marked = (o->flags & OBJ_TRANSPORTER_MARK) != 0;
        const bool selected = o == scope_object;
        if (marked) {
            line(sx - 3, sy - 3, sx + 3, sy + 3, WHITE);
            line(sx - 3, sy + 3, sx + 3, sy - 3, WHITE);
        }
        // The circle and the cross above don't depend on the display flags, so the selection stays
        // visible with all markers off.
        if (selected) {
            draw_circle(sx, sy, 5, WHITE);
            cue_now = true;
            cue_x = sx;
            cue_y = sy;
        }
        // Bit 0 gives every contact its marker. Bit 1 alone gives one only to selected or marked
        // contacts, and with both bits clear no markers are drawn.
        if (all_markers || (models && (selected || marked)))
            object_marker_draw(o, origin, scope_camera_point(e.position), e.iff_colour,
                               MARKER_OPEN_BOX | MARKER_OPAQUE_TEXT, identified);
        // When several contacts qualify, the last in list order is kept.
        if (!all_markers && (selected || marked)) {
            cue_remembered.set = true;
            cue_remembered.x = sx;
            cue_remembered.y = sy;
            cue_remembered.region = scope_region;
        }
        // Added whatever the display flags say, so a contact shown as a single pixel can still be
        // picked.
        scope_item_add(sx, sy, i, 0, SCOPE_ITEM_CONTACT);
        if (clip_outcode(sx, sy) == 0) draw_hline(sx, sx, sy, e.iff_colour);
        // In this sensor mode the emission level serves as both ring radius and colour: level 20
        // draws 20 pixels wide from the centre in colour 75.
        if (c && c->sensor_mode == 2 && emits(o)) {
            const int32_t level = o->emission_level;
            draw_circle(sx, sy, level, 95 - level);
        }
    }

    deploy_target_draw();

    if (scope_mode == SCOPE_MODE_STEP_TARGET) {
        // A selected contact drawn in this frame takes precedence; the remembered point is used
        // only when there is none.
        if (!cue_now && cue_remembered.set) {
            cue_now = true;
            cue_x = cue_remembered.x;
            cue_y = cue_remembered.y;
        }
        if (cue_now) {
            line(cue_x - 25, cue_y - 25, cue_x + 25, cue_y + 25, WHITE);
            line(cue_x - 25, cue_y + 25, cue_x + 25, cue_y - 25, WHITE);
        }
    }
}

// ---------------------------------------------------------------- order routes

void scope_draw_orders() {
    if (!scope_region) return;
    OrderSlot* slots = orders_table();
    for (int32_t u = 0; u < ORDER_SLOT_COUNT; ++u) {
        const OrderSlot& s = slots[u];
        const int32_t colour = slot_colour(u);
        // The screen coordinates below are filled only for steps whose entry here is true.
        bool seen[ORDER_STEPS] = {};
        int32_t at_x[ORDER_STEPS], at_y[ORDER_STEPS];
        int steps = 0;
        bool previous_shown = false;
        Vec3 previous{};
        // The route ends at the first empty code. This pass draws the legs and the next one the
        // markers, so a unit's markers lie over its own lines.
        for (; steps < ORDER_STEPS && s.codes[steps] != ORDER_CODE_EMPTY; ++steps) {
            Vec3 at{};
            const bool shown = step_point(s, steps, at);
            // A leg needs both of its ends in this region: if step 2 lies elsewhere, neither 1-2
            // nor 2-3 is drawn. The ends needn't be on the screen, as the line is drawn in 3D.
            if (shown && previous_shown)
                draw_beam_3d(vertex_buffer, scope_region->group, camera_matrix, previous, at,
                             colour, 0);
            previous_shown = shown;
            previous = at;
            if (!shown) continue;
            int32_t z;
            seen[steps] = scope_screen_point(at, at_x[steps], at_y[steps], z);
        }

        // The step after the last completed one gets the corner brackets: with last_completed at 1
        // that is index 2, shown as number 3.
        const int32_t executing = s.last_completed + 1;
        bool tagged = false;
        char tag[24];
        unit_tag(u, tag, sizeof tag);
        for (int k = 0; k < steps; ++k) {
            if (!seen[k]) continue;
            const int32_t sx = at_x[k], sy = at_y[k];
            if (s.kinds[k] == STEP_OBJECT) {
                fill_circle(sx, sy, 3, colour);
                scope_item_add(sx, sy, u, k, SCOPE_ITEM_OBJECT_STEP);
            } else {
                fill_rect(sx - 3, sy - 3, sx + 3, sy + 3, colour, 1);
                scope_item_add(sx, sy, u, k, SCOPE_ITEM_POSITION_STEP);
            }
            char number[8];
            std::snprintf(number, sizeof number, "%d", k + 1);
            // The step numbers' small font is the game's font 1.
            draw_text(number, sx, sy, TEXT_CENTRE_X | TEXT_CENTRE_Y, 1, 0);
            const bool brackets = k == executing;
            if (brackets) draw_corner_brackets(sx - 5, sy - 5, sx + 5, sy + 5, colour, 1);
            const bool current = u == scope_unit && k == s.current_step;
            // The unit's tag goes on its first visible step, and also on the selected unit's
            // current step if that is another one.
            if (!tagged || current) {
                draw_text(tag, sx, sy + (brackets ? 9 : 7), TEXT_CENTRE_X | TEXT_CENTRE_Y, 0,
                          colour);
                tagged = true;
            }
        }
    }
}

// ---------------------------------------------------------------- camera window

void scope_camera_window() {
    if (!scope_camera_on) return;
    // The window is 96 by 64 pixels in low resolution and twice that in high, 3 pixels from the
    // left and bottom edges.
    const int32_t x0 = 3, x1 = (96 << hires) + 3;
    const int32_t y0 = screen_height - (64 << hires) - 3, y1 = screen_height - 3;
    int32_t saved[4];
    clip_save(saved);
    // The corners are given as pairs with y first.
    const int32_t box[8] = {y0, x0, y0, x1, y1, x1, y1, x0};
    fill_polygon_xy(4, 0, box);

    WorldObject* o = scope_object;
    // This clears the scope's shared selection, not just the window's picture, once the object is
    // in another region.
    if (o && o->region != scope_region) {
        scope_object = nullptr;
        o = nullptr;
    }
    if (o && o->group && window_model(o, x0, x1, y0, y1)) {
        const CraftRecord* c = commanded_craft;
        // Darkened after the model and before the texts, so only the picture is dimmed.
        if (c && c->glass_panel) palette_darken_box(x0 + 1, y0 + 1, x1 - 1, y1 - 1);
        window_texts(o, x0, x1, y0, y1);
    }
    draw_rect(x0 - 1, y0 - 1, x1 + 1, y1 + 1, WHITE, 0);
    clip_restore(saved);
}

// ---------------------------------------------------------------- overlay

void scope_draw_zoom_box() {
    // A quarter of the screen each way makes a box half the screen wide and high, matching a
    // zoom-in that halves the distance: 320 by 240 on a 640 by 480 screen.
    const int32_t w = screen_width / 4, h = screen_height / 4;
    draw_rect(scope_mouse_x - w, scope_mouse_y - h, scope_mouse_x + w, scope_mouse_y + h, WHITE, 1);
}

void scope_overlay() {
    if (on_surface(scope_region)) palette_daynight();
    if (scope_mode == SCOPE_MODE_PANEL)
        scope_draw_panel();
    else if (scope_mode == SCOPE_MODE_ZOOM_PICK)
        scope_draw_zoom_box();
    // Called from the overlay, so the launch countdown goes on even in frames of static, when the
    // contacts and routes aren't drawn.
    countdown_step();

    clip_reset();
    // The texts and menus that follow need the whole screen, whatever clip and view were left
    // behind.
    view_centre_x = view_scale_x = screen_width / 2;
    view_centre_y = view_scale_y = screen_height / 2;
    message_line();
    readout();

    // An open menu takes the place of the hover list. The list also stays away while Shift or a
    // mouse button is down or a drag is under way, so it doesn't cover what is being moved.
    if (menu_chain_head) {
        menu_frame();
    } else if (!key_down_state(KEY_SHIFT) && !(scope_mouse_buttons & 3) && !scope_left_held &&
               !scope_right_held && !scope_pan_drag && !scope_rotate_drag) {
        hover_list();
    }
    // This presents the frame, so it has to come after all the drawing.
    cockpit_blit_view(VIEW_TACTICAL);
}
