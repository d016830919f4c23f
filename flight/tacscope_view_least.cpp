// Not yet: the scope's state and item table exist, but nothing opens the
// scope, polls the mouse or picks; the reach test only measures distances,
// the zooms only scale, and no probe links the scope.
#include "flight/tacscope.h"

// Keeps the scope's shared state and a table of screen items that is filled by appending and
// searched by distance from a point.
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

// Once the table is full, further items are dropped without notice.
void scope_item_add(int32_t x, int32_t y, int32_t data, int32_t step, int32_t kind) {
    if (scope_item_count >= SCOPE_ITEM_MAX) return;
    scope_items[scope_item_count++] = ScopeItem{x, y, data, step, kind, 0};
}

ScopeReach scope_items_near(int32_t x, int32_t y) {
    ScopeReach reach{-1, 0, {0, 0, 0}, {0, 0, 0}};
    // The reach is a squared distance below 100, so under ten pixels: offsets of 6 and 7 give 85
    // and count, 6 and 8 give 100 and do not.
    int64_t best = 100;
    for (int32_t i = 0; i < scope_item_count; ++i) {
        scope_items[i].picked = 0;
        int64_t dx = x - scope_items[i].x, dy = y - scope_items[i].y;
        int64_t d2 = dx * dx + dy * dy;
        if (d2 >= 100) continue;
        // On equal distances the earlier item stays nearest. It may be of any kind, while only
        // contacts are marked and counted.
        if (d2 < best) best = d2, reach.nearest = i;
        if (scope_items[i].kind == SCOPE_ITEM_CONTACT) scope_items[i].picked = 1, ++reach.contacts;
    }
    return reach;
}

int32_t tacscope_mouse_init() {
    scope_mouse_ready = 1;
    return 1;
}
int32_t tacscope_mouse_poll() { return 1; }
void scope_zoom_in() { scope_zoom /= 2; }
// Compares with half the maximum before doubling, so the result cannot pass the limit.
void scope_zoom_out() { scope_zoom = scope_zoom > SCOPE_ZOOM_MAX / 2 ? SCOPE_ZOOM_MAX : scope_zoom * 2; }
int32_t scope_pick() { return 0; }
bool scope_pointer_at_edge() { return false; }
WorldObject* scope_linked_probe() { return nullptr; }
