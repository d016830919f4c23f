// Not yet: the command panel holds its state but has no elements, no
// actions and draws nothing; no mount is launchable and no unit is ready.
#include "flight/tacscope_panel.h"

ScopeButton scope_buttons[SCOPE_BUTTON_COUNT];
int32_t missile_slot = -1;
uint8_t launch_state = LAUNCH_IDLE;
int32_t launch_countdown = 0;
Vec3 missile_target{0, 0, 0};
Vec3 deploy_target{0, 0, 0};
uint8_t deploy_target_set = 0;
int8_t scope_unit = 0;
uint8_t scope_unit_count = 21;

int32_t button_set(ScopeButton& button, const char* label, int32_t x, int32_t y, int32_t width,
                   int32_t height, uint8_t enabled, uint8_t kind, int32_t colour) {
    button = ScopeButton{x, x + width, y, y + height, label, enabled, 0, colour, kind};
    return x + width + 2;
}
int32_t scope_button_hit(const ScopeButton& b, int32_t x, int32_t y) {
    return b.x0 <= x && x <= b.x1 && b.y0 <= y && y <= b.y1;
}
void panel_layout() {}
void panel_action(int32_t) {}
void scope_draw_panel() {}
int32_t missile_slot_launchable(int32_t) { return 0; }
void missile_slot_next() { missile_slot = -1, launch_state = LAUNCH_IDLE; }
const ObjectType* missile_slot_type(int32_t) { return nullptr; }
int32_t unit_ready(int32_t) { return 0; }
int32_t waypoint_edit_allowed(int32_t slot) { return slot >= 0; }
