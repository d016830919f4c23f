// The cockpit's choice of view, which the craft operations, the missile
// camera and the flight controls write.
#pragma once
#include <cstdint>

struct WorldObject;

// 0 interceptor cockpit, 4 bridge, 5 external camera, 10 tactical,
// 12 shuttle cockpit, 16 ATV cockpit.
enum : int32_t {
    VIEW_INTERCEPTOR = 0,
    VIEW_BRIDGE = 4,
    VIEW_EXTERNAL = 5,
    VIEW_TACTICAL = 10,
    VIEW_SHUTTLE = 12,
    VIEW_ATV = 16,
};
extern int32_t view_kind;
// Non-zero while the external camera is on.
extern int32_t camera_external;
// The object the external camera looks at; null for none.
extern WorldObject* view_object;

// Switches the crew or cockpit view of the commanded craft (button 0-4; 0
// only leaves the external camera).
void view_select(int32_t button);
