// The tactical scope: its state, opening and closing, the mouse poll and the
// pick, and each frame's camera and backdrop. The key filter is in
// flight/tacscope_keys.cpp, what is drawn over the backdrop in
// flight/tacscope_draw.cpp, the command panel in flight/tacscope_panel.cpp.
#include "flight/tacscope.h"

#include <cstdio>

#include "core/fixed.h"
#include "core/keyboard.h"
#include "core/random.h"
#include "core/satdiv.h"
#include "flight/cockpit_panel.h"
#include "flight/contact_list.h"
#include "flight/contacts.h"
#include "flight/flight_loop.h"
#include "flight/hot_spots.h"
#include "flight/menu.h"
#include "flight/tacscope_draw.h"
#include "flight/tacscope_mouse.h"
#include "flight/tacscope_panel.h"
#include "flight/tacscope_region.h"
#include "gfx2d/clip.h"
#include "gfx2d/palette.h"
#include "gfx2d/poly.h"
#include "gfx2d/primitives.h"
#include "gfx2d/screen.h"
#include "platform/gkit.h"
#include "platform/input.h"
#include "player/craft_table.h"
#include "player/setup_file.h"
#include "pte/pte_game.h"
#include "pte/terrain_palette.h"
#include "scene/billboard.h"
#include "scene/clouds.h"
#include "scene/draw_grp.h"
#include "scene/stages.h"
#include "scene/stars.h"
#include "scene/view.h"
#include "sound/sound.h"
#include "world/command.h"
#include "world/object_names.h"
#include "world/objtypes.h"
#include "world/orders.h"
#include "world/region.h"
#include "world/world_object.h"

// ---------------------------------------------------------------- state
int32_t scope_zoom = SCOPE_ZOOM_MAX;
int32_t scope_units_per_pixel = 1;
Vec3 scope_cursor_point{0, 0, 0};
uint8_t scope_display_flags = 3;
int32_t scope_grid_on = 1;
char scope_link_label[SCOPE_LINK_LABEL_SIZE] = "SCI-LINK: LOCAL";
uint8_t scope_mode = SCOPE_MODE_VIEW;
WorldObject* scope_planet_object = nullptr;
int32_t scope_camera_on = 0;
uint8_t scope_close_request = 0;
int32_t scope_mouse_x = 0, scope_mouse_y = 0, scope_mouse_buttons = 0;
int32_t scope_mouse_ready = 0;
int32_t scope_left_held = 0, scope_right_held = 0;
int32_t scope_pan_drag = 0, scope_rotate_drag = 0;
ScopeItem scope_items[SCOPE_ITEM_MAX];
int32_t scope_item_count = 0;

namespace {

constexpr int32_t HOME_YAW = 0x4000;
constexpr int32_t HOME_PITCH = 0xC000;
constexpr uint8_t NID_PROBES = 2;
constexpr int32_t PROBE_TACLINK = 1;
constexpr int32_t STEERING_KEEPS_REGION = 7;
constexpr int32_t GRID_COLOUR = 111;
constexpr int32_t GRID_STEP = 1 << 25;
constexpr int32_t GRID_HALF = 1 << 29;
constexpr int32_t STATIC_COLOUR = 15;
constexpr int32_t EDGE_HINT_COLOUR = 15;
constexpr int32_t ROTATE_FULL_TURN = 0x10000;
constexpr int32_t REACH_SQUARED = 100;

// The scan codes of the held keys.
enum : int32_t {
    SCAN_CTRL = 29,
    SCAN_SHIFT = 42,
    SCAN_PAD7 = 71,
    SCAN_PAD8 = 72,
    SCAN_PAD4 = 75,
    SCAN_PAD5 = 76,
    SCAN_PAD6 = 77,
    SCAN_PAD1 = 79,
    SCAN_PAD2 = 80,
};

// The drags' own memory.
Vec3 pan_grabbed{0, 0, 0};
uint8_t pan_moved = 0, rotate_moved = 0;
// The press under way picked an object-step marker: its own release must not
// give the step the object selected before; the next pick does.
bool step_target_pressed = false;
int32_t rotate_start_yaw = 0, rotate_start_pitch = 0;
int32_t rotate_start_x = 0, rotate_start_y = 0;

// What tacscope_mouse_hide found, for tacscope_mouse_show to put back.
bool cursor_hidden = false;
bool cursor_was_visible = false;

int32_t half_width() {
    return screen_width / 2;
}
int32_t half_height() {
    return screen_height / 2;
}

// Mᵀ v for the rotation part of camera_matrix, in 64 bits, each component
// held to 32.
Vec3 camera_transposed(int64_t x, int64_t y, int64_t z) {
    const Matrix34& m = camera_matrix;
    Vec3 out;
    int32_t* o[3] = {&out.x, &out.y, &out.z};
    for (int c = 0; c < 3; ++c)
        *o[c] = sat_s32(
            (__int128(m.m[0][c]) * x + __int128(m.m[1][c]) * y + __int128(m.m[2][c]) * z) >> 30);
    return out;
}

// The world offset of a screen point from the screen's centre on the plane
// through scope_centre.
Vec3 pointer_offset(int32_t x, int32_t y) {
    const int64_t upp = scope_units_per_pixel;
    return camera_transposed(int64_t(x - half_width()) * upp, -int64_t(y - half_height()) * upp, 0);
}

Vec3 sum(const Vec3& a, const Vec3& b) {
    return {sat_s32(int64_t(a.x) + b.x), sat_s32(int64_t(a.y) + b.y), sat_s32(int64_t(a.z) + b.z)};
}
Vec3 difference(const Vec3& a, const Vec3& b) {
    return {sat_s32(int64_t(a.x) - b.x), sat_s32(int64_t(a.y) - b.y), sat_s32(int64_t(a.z) - b.z)};
}

// The capital ship's probe slot that its NID's Probes page shows (the
// item wrapped into the slots as the keys leave it), or null when the NID
// shows another page or a carried craft is commanded: only the capital
// ship carries probes.
ProbeSlot* nid_probe_slot() {
    CraftRecord* c = commanded_craft;
    if (!c || c != &craft_table[CRAFT_CAPITAL_SHIP] || c->nid_page != NID_PROBES) return nullptr;
    int32_t item = c->nid_item;
    if (item < 0) item = PROBE_SLOT_COUNT - 1;
    if (item >= PROBE_SLOT_COUNT) item = 0;
    return &c->probes[item];
}

int32_t nid_probe_index(const ProbeSlot* slot) {
    return int32_t(slot - craft_table[CRAFT_CAPITAL_SHIP].probes);
}

// The view back to its opening state on a newly shown region.
void view_restart() {
    panel_view = -1;
    contact_count = -1;
    clear_back_buffer(0);
    scope_zoom = SCOPE_ZOOM_MAX;
    scope_centre = {0, 0, 0};
}

void link_label_local() {
    std::snprintf(scope_link_label, sizeof scope_link_label, "SCI-LINK: LOCAL");
}

void link_label_probe(const ProbeSlot* slot) {
    char label[48];
    probe_label(label, sizeof label, nid_probe_index(slot));
    std::snprintf(scope_link_label, sizeof scope_link_label, "SCI-LINK: %s %s %d/%d ", label,
                  probe_state_name(slot), int(slot->jumps_made), int(probe_range_class(slot)));
}

// The link is lost: the whole screen in static, one bit a pixel from the
// noise patterns as one stream, from a random pattern on.
void static_fill() {
    const int32_t count = int32_t(sizeof noise_table / sizeof noise_table[0]);
    int32_t pattern = game_rand() % count;
    int32_t bit = 0;
    for (int32_t y = 0; y < screen_height; ++y) {
        uint8_t* row = row_table[y];
        for (int32_t x = 0; x < screen_width; ++x) {
            if ((uint16_t(noise_table[pattern]) >> bit) & 1) row[x] = STATIC_COLOUR;
            if (++bit == 16) {
                bit = 0;
                if (++pattern == count) pattern = 0;
            }
        }
    }
}

// The whole screen is the scope's window: the overlays that clip to the
// cockpit's view window must not be cut to the last cockpit's.
void whole_screen_view() {
    clip_reset();
    view_rectangle = {0, screen_width - 1, 0, screen_height - 1};
    panel_offset_y = 0;
    view_centre_x = view_scale_x = half_width();
    view_centre_y = view_scale_y = half_height();
}

void held_keys(int32_t s) {
    if (key_down_state(SCAN_PAD5)) {
        scope_home_view();
        return;
    }
    const int64_t turn = int64_t(10) * s;
    if (!key_down_state(SCAN_SHIFT)) {
        if (key_down_state(SCAN_PAD2))
            camera_pitch = sat_s32(camera_pitch + turn);
        else if (key_down_state(SCAN_PAD8))
            camera_pitch = sat_s32(camera_pitch - turn);
        if (key_down_state(SCAN_PAD6))
            camera_yaw = sat_s32(camera_yaw + turn);
        else if (key_down_state(SCAN_PAD4))
            camera_yaw = sat_s32(camera_yaw - turn);
        if (key_down_state(SCAN_PAD1))
            scope_zoom = sat_s32(int64_t(scope_zoom) * (s + 800) / 1000);
        else if (key_down_state(SCAN_PAD7))
            scope_zoom = sat_s32(int64_t(scope_zoom) * (s + 1000) / 1000);
        return;
    }
    // The centre slides along the screen's axes, faster the farther out.
    const int64_t p = (int64_t(scope_zoom >> 16) + 1) * turn;
    if (key_down_state(SCAN_PAD2))
        scope_centre = sum(scope_centre, camera_transposed(0, p, 0));
    else if (key_down_state(SCAN_PAD8))
        scope_centre = difference(scope_centre, camera_transposed(0, p, 0));
    if (key_down_state(SCAN_PAD6))
        scope_centre = sum(scope_centre, camera_transposed(p, 0, 0));
    else if (key_down_state(SCAN_PAD4))
        scope_centre = difference(scope_centre, camera_transposed(p, 0, 0));
}

// The free camera: turned by yaw about z, then by pitch about y, looking
// along the turned x axis at scope_centre from scope_zoom away.
void camera_setup() {
    frame_parity = 1 - frame_parity;
    Matrix34 m;
    matrix_identity(m);
    mat_rotate_z(m, camera_yaw);
    mat_rotate_y(m, camera_pitch);
    Vec3 c[3];
    for (int i = 0; i < 3; ++i) c[i] = {m.m[0][i], m.m[1][i], m.m[2][i]};
    const int64_t zoom = scope_zoom;
    const Vec3 eye = {sat_s32(scope_centre.x - ((int64_t(c[0].x) * zoom) >> 30)),
                      sat_s32(scope_centre.y - ((int64_t(c[0].y) * zoom) >> 30)),
                      sat_s32(scope_centre.z - ((int64_t(c[0].z) * zoom) >> 30))};
    camera_position = camera_position_copy = eye;
    const Vec3 rows[3] = {c[1], c[2], c[0]};
    for (int r = 0; r < 3; ++r) {
        camera_matrix.m[r][0] = rows[r].x;
        camera_matrix.m[r][1] = rows[r].y;
        camera_matrix.m[r][2] = rows[r].z;
        camera_matrix.m[r][3] = sat_s32(-((int64_t(rows[r].x) * eye.x + int64_t(rows[r].y) * eye.y +
                                           int64_t(rows[r].z) * eye.z) >>
                                          30));
    }
    whole_screen_view();
}

void background(bool surface) {
    if (surface) {
        horizon_draw(228, 240, camera_matrix, 1, 0);
        if (scope_display_flags & 2) clouds_surface_stub();
        return;
    }
    clear_back_buffer(space_flash_colour());
    // No dust over the scope: the setting is the player's, so it comes back.
    const int16_t dust = setup_options[SETUP_SPACE_DEBRIS];
    setup_options[SETUP_SPACE_DEBRIS] = 0;
    stars_draw(camera_matrix, 0);
    setup_options[SETUP_SPACE_DEBRIS] = dust;
}

void grid_draw() {
    const ModelGroup* group = scope_region->group;
    const int32_t h = scope_centre.z;
    for (int32_t i = 0; i < contact_count; ++i) {
        const ContactEntry& e = contact_list[i];
        if (!e.object) continue;
        draw_beam_3d(vertex_buffer, group, camera_matrix, e.position,
                     Vec3{e.position.x, e.position.y, h}, e.iff_colour, 0);
    }
    for (int32_t k = -16; k <= 16; ++k) {
        draw_beam_3d(vertex_buffer, group, camera_matrix, Vec3{k * GRID_STEP, -GRID_HALF, h},
                     Vec3{k * GRID_STEP, GRID_HALF, h}, GRID_COLOUR, 0);
        draw_beam_3d(vertex_buffer, group, camera_matrix, Vec3{-GRID_HALF, k * GRID_STEP, h},
                     Vec3{GRID_HALF, k * GRID_STEP, h}, GRID_COLOUR, 0);
    }
}

// A contact item picks only while its index still names a listed object:
// the list may have been marked for rebuilding or rebuilt shorter since the
// frame that added the item.
const WorldObject* item_contact(const ScopeItem& item) {
    if (!contact_list || item.data < 0 || item.data >= contact_count) return nullptr;
    return contact_list[item.data].object;
}

bool on_border(int32_t x, int32_t y) {
    return x <= 0 || y <= 0 || x >= screen_width - 1 || y >= screen_height - 1;
}

void left_release() {
    if (on_border(scope_mouse_x, scope_mouse_y) && scope_mode != SCOPE_MODE_PANEL) {
        scope_mode = SCOPE_MODE_PANEL;
        panel_layout();
        return;
    }
    switch (scope_mode) {
        case SCOPE_MODE_VIEW:
            // A click without a drag zooms in on the clicked point; a click
            // that picked something began no drag.
            if (scope_pan_drag) {
                scope_pan_drag = 0;
                if (!pan_moved) scope_zoom_in();
            }
            break;
        case SCOPE_MODE_PANEL:
            // A click on the background or beside every button closes it.
            scope_mode = SCOPE_MODE_VIEW;
            for (int32_t i = 0; i < SCOPE_BUTTON_COUNT; ++i) {
                if (!scope_buttons[i].pressed) continue;
                scope_mode = SCOPE_MODE_PANEL;
                if (scope_buttons[i].enabled) {
                    panel_action(i);
                    panel_layout();
                }
                scope_buttons[i].pressed = 0;
            }
            break;
        case SCOPE_MODE_DEPLOY_PICK:
        case SCOPE_MODE_MISSILE_PICK:
            scope_mode = SCOPE_MODE_PANEL;
            break;
        case SCOPE_MODE_STEP_TARGET:
            if (step_target_pressed) break;
            orders_set_object_step(scope_region, scope_planet_object, scope_unit, scope_object);
            scope_mode = SCOPE_MODE_PANEL;
            break;
        case SCOPE_MODE_STEP_DRAG:
            orders_set_position_step(scope_region, scope_planet_object, scope_unit,
                                     scope_cursor_point);
            scope_mode = SCOPE_MODE_PANEL;
            break;
        default:
            break;
    }
}

}  // namespace

// ---------------------------------------------------------------- opening and closing
WorldObject* scope_linked_probe() {
    const ProbeSlot* slot = nid_probe_slot();
    if (!slot || !slot->probe || slot->silenced != PROBE_TACLINK || !slot->probe->region)
        return nullptr;
    return slot->probe;
}

void tacscope_toggle() {
    pteForgetTerrain();
    link_label_local();
    scope_planet_object = nullptr;
    scope_mode = SCOPE_MODE_VIEW;
    scope_close_request = 0;
    if (scope_region) {
        scope_region = nullptr;
        contact_count = -1;
        craft_take_command(CRAFT_CAPITAL_SHIP);
        return;
    }
    CraftRecord* c = commanded_craft;
    if (!c) return;
    if (WorldObject* probe = scope_linked_probe()) {
        scope_region = probe->region;
        link_label_probe(nid_probe_slot());
    } else if (c->steering != STEERING_KEEPS_REGION && c->selected &&
               object_is_planet_or_station(c->selected)) {
        // A planet without a surface to show keeps the scope in space:
        // loading a missing region would end the game.
        StaticInstance* planet = object_static_instance(c->selected);
        if (planet && planet->link_count > 0 && planet->links && planet->links[0]) {
            scope_planet_object = c->selected;
            c->static_at = planet;
            scope_region = region_load(planet->links[0], 1);
            clouds_reset();
        } else {
            scope_region = c->region;
        }
    } else {
        scope_region = c->region;
    }
    if (!scope_region) return;
    view_object = nullptr;
    panel_view = -1;
    view_kind = VIEW_TACTICAL;
    camera_yaw = HOME_YAW;
    camera_pitch = HOME_PITCH;
    contact_count = -1;
    clear_back_buffer(0);
    tacscope_mouse_init();
    scope_centre = {0, 0, 0};
    scope_zoom = SCOPE_ZOOM_MAX;
    scope_cursor_point = {0, 0, 0};
}

void tacscope_open_region(const char* name) {
    if (!name) return;
    // The caller's text may be a temporary's: work on a copy of our own.
    char wanted[64];
    size_t n = 0;
    for (const char* p = name; *p && n + 1 < sizeof wanted; ++p)
        if (*p != '-') wanted[n++] = *p;
    wanted[n] = '\0';
    // The name is the navigation computer's destination: one that names no
    // region leaves the scope as it is rather than ending the game.
    Region* region = region_find(wanted);
    if (!region) return;
    scope_region = region_load(region, 1);
    view_restart();
}

void tacscope_reset_centre() {
    scope_cursor_point = scope_centre;
    scope_mouse_ready = 0;
    clouds_reset();
}

void tacscope_close() {
    game_paused = 0;
    scope_region = nullptr;
    scope_close_request = 0;
    contact_count = -1;
    clouds_reset();
    if (commanded_craft) craft_take_command(int32_t(commanded_craft - craft_table));
}

// ---------------------------------------------------------------- mouse
int32_t tacscope_mouse_init() {
    scope_mouse_ready = 1;
    gk_mouse_move(screen_width / 2, screen_height / 2);
    return 1;
}

int32_t tacscope_mouse_poll() {
    int x = 0, y = 0;
    gk_mouse_state(&x, &y, nullptr);
    const bool moved = x != scope_mouse_x || y != scope_mouse_y;
    scope_mouse_x = x;
    scope_mouse_y = y;
    scope_units_per_pixel = 2 * div_s32(scope_zoom, screen_width);
    if (scope_units_per_pixel == 0) scope_units_per_pixel = 1;
    scope_cursor_point = sum(scope_centre, pointer_offset(x, y));

    switch (scope_mode) {
        case SCOPE_MODE_STEP_DRAG:
            orders_set_position_step(scope_region, scope_planet_object, scope_unit,
                                     scope_cursor_point);
            break;
        case SCOPE_MODE_MISSILE_PICK: {
            missile_target = {scope_cursor_point.x, scope_cursor_point.y, 0};
            launch_state = LAUNCH_COUNTING;
            const ObjectType* type = missile_slot_type(missile_slot);
            launch_countdown = type ? type->arming_time : 0;
            break;
        }
        case SCOPE_MODE_DEPLOY_PICK:
            deploy_target = {scope_cursor_point.x, scope_cursor_point.y, 0};
            deploy_target_set = 1;
            panel_layout();
            break;
        default:
            break;
    }
    // An open menu has the mouse; the dispatcher's read of the buttons is
    // then the only one, so the platform's latch keeps a quick click for it.
    if (menu_chain_head) {
        cockpit_spot_dispatch();
        return 0;
    }
    int buttons = 0;
    gk_mouse_state(nullptr, nullptr, &buttons);
    scope_mouse_buttons = buttons;

    const bool right = (buttons & 2) != 0;
    if (right && !scope_right_held) {
        scope_rotate_drag = 1;
        rotate_start_pitch = camera_pitch;
        rotate_start_yaw = camera_yaw;
        rotate_start_x = x;
        rotate_start_y = y;
        rotate_moved = 0;
    } else if (right) {
        // A drag across the whole screen turns a full circle.
        camera_yaw = sat_s32(rotate_start_yaw +
                             int64_t(x - rotate_start_x) * ROTATE_FULL_TURN / (screen_width - 1));
        camera_pitch = sat_s32(rotate_start_pitch + int64_t(y - rotate_start_y) * ROTATE_FULL_TURN /
                                                        (screen_height - 1));
    } else if (scope_right_held) {
        scope_rotate_drag = 0;
        if (!rotate_moved) scope_zoom_out();
        scope_mode = SCOPE_MODE_VIEW;  // a right click also closes the panel
    }
    scope_right_held = right ? 1 : 0;

    const bool left = (buttons & 1) != 0;
    if (left && !scope_left_held) {
        step_target_pressed = false;
        switch (scope_mode) {
            case SCOPE_MODE_VIEW:
            case SCOPE_MODE_STEP_TARGET:
                if (!scope_pick()) {
                    scope_pan_drag = 1;
                    pan_grabbed = scope_cursor_point;
                    pan_moved = 0;
                }
                break;
            case SCOPE_MODE_PANEL:
                for (ScopeButton& b : scope_buttons)
                    if (scope_button_hit(b, x, y)) b.pressed = 1;
                break;
            case SCOPE_MODE_ZOOM_PICK:
                scope_zoom_in();
                break;
            default:
                break;
        }
    } else if (left && scope_mode == SCOPE_MODE_VIEW && scope_pan_drag) {
        // The grabbed point stays under the pointer.
        scope_centre = difference(pan_grabbed, pointer_offset(x, y));
    } else if (!left && scope_left_held) {
        left_release();
        step_target_pressed = false;
    }
    scope_left_held = left ? 1 : 0;

    if (moved) pan_moved = rotate_moved = 1;
    return 1;
}

void tacscope_mouse_hide() {
    if (!scope_region || view_kind != VIEW_TACTICAL) return;
    // The position only: a read of the buttons here would take a press the
    // platform keeps for the next poll.
    int x = 0, y = 0;
    gk_mouse_state(&x, &y, nullptr);
    scope_mouse_x = x;
    scope_mouse_y = y;
    if (scope_mode != SCOPE_MODE_VIEW && scope_mode != SCOPE_MODE_PANEL &&
        scope_mode != SCOPE_MODE_STEP_TARGET)
        return;
    // Releasing the button on the border opens the panel: show where.
    if (scope_pointer_at_edge()) draw_rect(3, 13, 215, 99, EDGE_HINT_COLOUR, 1);
    // A second hide before the show keeps what the first one found.
    if (!cursor_hidden) cursor_was_visible = plat_mouse_visible();
    gk_mouse_show(false);
    cursor_hidden = true;
}

void tacscope_mouse_show() {
    if (!cursor_hidden) return;
    cursor_hidden = false;
    gk_mouse_show(cursor_was_visible);
}

bool scope_pointer_at_edge() {
    return view_kind == VIEW_TACTICAL && scope_mode == SCOPE_MODE_VIEW &&
           (scope_mouse_x == 0 || scope_mouse_y == 0 || scope_mouse_x == screen_width - 1 ||
            scope_mouse_y == screen_height - 1);
}

void scope_home_view() {
    camera_yaw = HOME_YAW;
    camera_pitch = HOME_PITCH;
    scope_zoom = SCOPE_ZOOM_MAX;
    scope_centre = {0, 0, 0};
}

void scope_zoom_out() {
    scope_zoom = scope_zoom > SCOPE_ZOOM_MAX / 2 ? SCOPE_ZOOM_MAX : scope_zoom * 2;
}

void scope_zoom_in() {
    scope_centre = scope_cursor_point;
    scope_zoom >>= 1;
    if (scope_zoom < screen_width) scope_zoom = screen_width;
}

// ---------------------------------------------------------------- items and picking
void scope_item_add(int32_t x, int32_t y, int32_t data, int32_t step, int32_t kind) {
    if (scope_item_count >= SCOPE_ITEM_MAX) return;
    scope_items[scope_item_count++] = ScopeItem{x, y, data, step, kind, 0};
}

ScopeReach scope_items_near(int32_t x, int32_t y) {
    ScopeReach reach{-1, 0, {0, 0, 0}, {0, 0, 0}};
    int64_t best = REACH_SQUARED;
    int64_t lo[3] = {0, 0, 0}, hi[3] = {0, 0, 0};
    for (int32_t i = 0; i < scope_item_count; ++i) {
        ScopeItem& item = scope_items[i];
        item.picked = 0;
        const int64_t dx = int64_t(x) - item.x, dy = int64_t(y) - item.y;
        const int64_t d2 = dx * dx + dy * dy;
        if (d2 >= REACH_SQUARED) continue;
        const WorldObject* o = nullptr;
        if (item.kind == SCOPE_ITEM_CONTACT && !(o = item_contact(item))) continue;
        if (d2 < best) best = d2, reach.nearest = i;
        if (!o) continue;
        item.picked = 1;
        const int64_t p[3] = {o->position.x, o->position.y, o->position.z};
        for (int k = 0; k < 3; ++k) {
            const int64_t a = p[k] - o->radius, b = p[k] + o->radius;
            if (reach.contacts == 0 || a < lo[k]) lo[k] = a;
            if (reach.contacts == 0 || b > hi[k]) hi[k] = b;
        }
        ++reach.contacts;
    }
    reach.box_min = {sat_s32(lo[0]), sat_s32(lo[1]), sat_s32(lo[2])};
    reach.box_max = {sat_s32(hi[0]), sat_s32(hi[1]), sat_s32(hi[2])};
    return reach;
}

int32_t scope_pick() {
    if (scope_pointer_at_edge()) return 0;
    const ScopeReach reach = scope_items_near(scope_mouse_x, scope_mouse_y);
    if (reach.nearest < 0) return 0;
    const ScopeItem& item = scope_items[reach.nearest];
    if (item.kind == SCOPE_ITEM_CONTACT) {
        scope_object = contact_list[item.data].object;
        if (key_down_state(SCAN_CTRL)) {
            scope_object->flags ^= OBJ_TRANSPORTER_MARK;
            return 1;
        }
        if (!key_down_state(SCAN_SHIFT)) {
            const Vec3& a = reach.box_min;
            const Vec3& b = reach.box_max;
            const Vec3 centre = {sat_s32((int64_t(a.x) + b.x) / 2),
                                 sat_s32((int64_t(a.y) + b.y) / 2),
                                 sat_s32((int64_t(a.z) + b.z) / 2)};
            scope_centre = scope_cursor_point = pan_grabbed = centre;
            int64_t extent = int64_t(b.x) - a.x;
            if (int64_t(b.y) - a.y > extent) extent = int64_t(b.y) - a.y;
            if (int64_t(b.z) - a.z > extent) extent = int64_t(b.z) - a.z;
            if (reach.contacts == 1) extent /= 2;
            scope_zoom = sat_s32(extent);
        }
        if (reach.contacts == 1 && scope_mode == SCOPE_MODE_VIEW) orders_menu_open();
        return 1;
    }
    // A step marker: its step becomes the slot's current one, dragged with
    // the pointer (a position) or given the next picked object.
    scope_unit = int8_t(item.data);
    orders_set_current_step(item.data, item.step);
    scope_mode =
        item.kind == SCOPE_ITEM_POSITION_STEP ? SCOPE_MODE_STEP_DRAG : SCOPE_MODE_STEP_TARGET;
    step_target_pressed = scope_mode == SCOPE_MODE_STEP_TARGET;
    return 1;
}

// ---------------------------------------------------------------- the frame
void tacscope_draw(int32_t step) {
    if (ProbeSlot* slot = nid_probe_slot()) {
        WorldObject* probe = slot->probe;
        if (!probe) {
            whole_screen_view();
            clear_back_buffer(0);
            static_fill();
            scope_overlay();
            return;
        }
        if (slot->silenced == PROBE_TACLINK && probe->region && probe->region != scope_region) {
            scope_region = probe->region;
            contact_count = -1;
            panel_view = -1;
            view_kind = VIEW_TACTICAL;
            clear_back_buffer(0);
            scope_zoom = SCOPE_ZOOM_MAX;
            scope_centre = {0, 0, 0};
            scope_object = nullptr;
            if (scope_mouse_ready) scope_cursor_point = {0, 0, 0};
        }
    }
    if (!scope_region) return;
    const bool surface = scope_region->surface != 0;
    if (scope_region != palette_region) {
        palette_region = scope_region;
        if (surface)
            pteLoadTerrainPalette();
        else
            palette_load(nullptr, 0);
    }
    held_keys(step);
    if (scope_zoom < SCOPE_ZOOM_MIN) scope_zoom = SCOPE_ZOOM_MIN;
    if (scope_zoom > SCOPE_ZOOM_MAX) scope_zoom = SCOPE_ZOOM_MAX;
    camera_setup();
    background(surface);

    region_advance_wrecks(scope_region);
    anim_object_clock = -128;
    ++anim_frame_clock;
    contact_list_build(scope_region);

    if (scope_grid_on) grid_draw();
    if ((scope_display_flags & 2) && scope_region->group) {
        haze_enable = 0;
        const int32_t detail =
            setup_options[surface ? SETUP_PLANET_OBJECT_RENDERING : SETUP_SPACE_OBJECT_RENDERING];
        draw_region(scope_region, scope_region->group, 0, camera_matrix, camera_matrix, detail, 0);
    }
    if (!missile_slot_launchable(missile_slot)) {
        missile_slot = -1;
        launch_state = LAUNCH_IDLE;
        if (scope_mode == SCOPE_MODE_MISSILE_PICK) scope_mode = SCOPE_MODE_PANEL;
    }
    scope_item_count = 0;
    scope_draw_contacts();
    scope_draw_orders();
    scope_camera_window();
    sound_update(camera_matrix);
    scope_overlay();
}
