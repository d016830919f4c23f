// The tactical scope's command panel: 36 buttons and display fields in the
// scope's upper left corner while scope_mode is 1 (computers, zoom, hold,
// the orbit-to-surface missile, the transporter, carried craft and the
// order routes).
#pragma once
#include <cstdint>

#include "core/vector.h"

struct ObjectType;

// One panel element.
struct ScopeButton {
    int32_t x0, x1;  // x1 = x0 + width
    int32_t y0, y1;  // y1 = y0 + height
    const char* label;
    uint8_t enabled;
    uint8_t pressed;  // the left button went down on it
    int32_t colour;   // the caption's colour when enabled
    uint8_t kind;     // 1 button, 0 display field
};
constexpr int32_t SCOPE_BUTTON_COUNT = 36;
extern ScopeButton scope_buttons[SCOPE_BUTTON_COUNT];

// Fills one element (pressed 0); the column of the next element in the row.
int32_t button_set(ScopeButton& button, const char* label, int32_t x, int32_t y, int32_t width,
                   int32_t height, uint8_t enabled, uint8_t kind, int32_t colour);
// 1 when (x, y) lies in the element, edges included.
int32_t scope_button_hit(const ScopeButton& button, int32_t x, int32_t y);

// Panel state.
extern int32_t missile_slot;  // the capital ship's weapon mount 0-19 for an OTS launch; -1 none
enum LaunchState : uint8_t { LAUNCH_IDLE = 0, LAUNCH_COUNTING = 1, LAUNCH_READY = 2 };
extern uint8_t launch_state;
extern int32_t launch_countdown;  // ms of the arming countdown left
extern Vec3 missile_target;       // z always 0
extern Vec3 deploy_target;        // z always 0
extern uint8_t deploy_target_set;
extern int8_t scope_unit;  // the selected order slot, 0-20
extern uint8_t scope_unit_count;

// Rebuilds the 36 elements from the state they show.
void panel_layout();
// Runs one element's action (display fields have none).
void panel_action(int32_t index);
void scope_draw_panel();

// 1 when the mount's weapon flies from space to the ground.
int32_t missile_slot_launchable(int32_t slot);
void missile_slot_next();
// The object type the mount's weapon flies as (its blast radius and arming
// time); null for a slot outside 0-19 or a kind without a type.
const ObjectType* missile_slot_type(int32_t slot);

int32_t unit_ready(int32_t slot);
int32_t waypoint_edit_allowed(int32_t slot);
