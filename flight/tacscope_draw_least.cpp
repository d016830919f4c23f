// Not yet: the scope draws nothing over its backdrop and adds no clickable
// items; the overlay does not present the frame.
#include "flight/tacscope_draw.h"

bool scope_screen_point(const Vec3&, int32_t& sx, int32_t& sy, int32_t& z) {
    sx = sy = z = 0;
    return false;
}
void scope_draw_contacts() {}
void scope_draw_orders() {}
void scope_camera_window() {}
void scope_overlay() {}
void scope_draw_zoom_box() {}
