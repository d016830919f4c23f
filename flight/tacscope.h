// The tactical scope: a free camera over one region (the scope region) in
// place of the view from the craft, with its state, its opening and
// closing, its keys and mouse, and the frame's camera and backdrop. What
// each frame draws over the backdrop is in flight/tacscope_draw.h, the
// command panel in flight/tacscope_panel.h.
#pragma once
#include <cstdint>

#include "core/vector.h"
#include "flight/tacscope_region.h"

// ---------------------------------------------------------------- the shell's calls
// Opens the named region ('-' removed) on the scope as the scope region.
void tacscope_open_region(const char* name);
// Draws the scope's frame for the step's time.
void tacscope_draw(int32_t step);
// The cursor point back on the centre, the pointer to be centred again, the
// loaded cloud set reset (flight resuming in the scope's view).
void tacscope_reset_centre();
// Closes the tactical display: no scope region, the contact list to be
// rebuilt, command kept in the commanded craft.
void tacscope_close();
// The scope's key filter while a scope region is open: the key to serve on
// (0 when the scope took it); also drives the scope's mouse poll.
int32_t tacscope_key(int32_t key);
// Opens the tactical scope (probe link, targeted planet, or the commanded
// craft's region), or closes it and commands the capital ship.
void tacscope_toggle();

// ---------------------------------------------------------------- state
// The camera's distance from scope_centre, held in this range every frame.
constexpr int32_t SCOPE_ZOOM_MIN = 0x400;
constexpr int32_t SCOPE_ZOOM_MAX = 0x30000000;
extern int32_t scope_zoom;
// World units per pixel on the plane through scope_centre (at least 1).
extern int32_t scope_units_per_pixel;
// The world point under the pointer on the plane through scope_centre.
extern Vec3 scope_cursor_point;

// Bit 0: markers and names for every contact; bit 1: the region's models.
extern uint8_t scope_display_flags;
extern int32_t scope_grid_on;  // the reference grid and the drop lines

constexpr int32_t SCOPE_LINK_LABEL_SIZE = 96;
extern char scope_link_label[SCOPE_LINK_LABEL_SIZE];

// What the left button does.
enum ScopeMode : uint8_t {
    SCOPE_MODE_VIEW = 0,          // panel hidden
    SCOPE_MODE_PANEL = 1,         // panel shown
    SCOPE_MODE_ZOOM_PICK = 2,     // the next click zooms in there
    SCOPE_MODE_DEPLOY_PICK = 3,   // the deploy target follows the pointer
    SCOPE_MODE_MISSILE_PICK = 4,  // the missile target follows the pointer
    SCOPE_MODE_STEP_TARGET = 5,   // the next picked object becomes the step's target
    SCOPE_MODE_STEP_DRAG = 6,     // the current step follows the pointer
};
extern uint8_t scope_mode;

// The targeted planet or station whose surface region is shown; null otherwise.
extern WorldObject* scope_planet_object;
extern int32_t scope_camera_on;       // the camera window is shown
extern uint8_t scope_close_request;  // the next key poll closes the scope

// The pointer as last read (buttons: bit 0 left, bit 1 right).
extern int32_t scope_mouse_x, scope_mouse_y, scope_mouse_buttons;
extern int32_t scope_mouse_ready;  // 1 once the pointer was centred after opening
// Buttons held at the previous poll, and the drags under way.
extern int32_t scope_left_held, scope_right_held;
extern int32_t scope_pan_drag, scope_rotate_drag;

// ---------------------------------------------------------------- clickable items
// One thing the last frame put on the screen that a click can pick.
enum ScopeItemKind : int32_t {
    SCOPE_ITEM_CONTACT = 0,        // data: the contact's index in the contact list
    SCOPE_ITEM_POSITION_STEP = 1,  // data: the order slot, step: 0-7
    SCOPE_ITEM_OBJECT_STEP = 2,
};
struct ScopeItem {
    int32_t x, y;
    int32_t data;
    int32_t step;
    int32_t kind;
    int32_t picked;  // set by the last reach test for contacts in reach
};
constexpr int32_t SCOPE_ITEM_MAX = 1024;
extern ScopeItem scope_items[SCOPE_ITEM_MAX];
extern int32_t scope_item_count;
// Appends an item (picked 0); does nothing when the table is full.
void scope_item_add(int32_t x, int32_t y, int32_t data, int32_t step, int32_t kind);

// What lies within 10 pixels of a screen point.
struct ScopeReach {
    int32_t nearest;        // the nearest item's index (first on a tie); -1 none
    int32_t contacts;       // contact items in reach, each flagged picked
    Vec3 box_min, box_max;  // their objects' boxes (position -/+ radius) merged
};
ScopeReach scope_items_near(int32_t x, int32_t y);

// ---------------------------------------------------------------- operations
int32_t tacscope_mouse_init();
// 1 when the scope handled the mouse, 0 when a pop-up menu had it.
int32_t tacscope_mouse_poll();
void scope_zoom_in();   // to the cursor point, half the distance (not below the width)
void scope_zoom_out();  // twice the distance, at most SCOPE_ZOOM_MAX
int32_t scope_pick();   // 1 when something was picked
// The home view: yaw 0x4000, pitch 0xC000, the farthest zoom on the origin.
void scope_home_view();
// View kind 10, mode 0, and the pointer on the screen's border.
bool scope_pointer_at_edge();
// The probe the NID's Probes page links the scope to: the capital ship
// commanded, NID page 2, the record's probe flying TACLINK in a region.
// Null otherwise.
WorldObject* scope_linked_probe();
