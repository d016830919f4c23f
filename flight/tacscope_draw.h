// What the tactical scope draws over its backdrop each frame: the contacts
// and their markers, the panel's targets, the order routes with their
// clickable step markers, the camera window, and the overlay that ends the
// frame and presents it. The clickable items are added as things are drawn,
// so what can be clicked is exactly what was drawn.
#pragma once
#include <cstdint>

#include "core/vector.h"

// The scope's projection of a world point through camera_matrix: true when
// visible (z >= 512, |x| < z, |y| x hh / hw < z), with its screen point and
// camera-space depth.
bool scope_screen_point(const Vec3& world, int32_t& sx, int32_t& sy, int32_t& z);

// In this order each frame; scope_overlay alone on a frame of static.
void scope_draw_contacts();
void scope_draw_orders();
void scope_camera_window();
void scope_overlay();
// The box a zoom-in click will fill the screen with, around the pointer.
void scope_draw_zoom_box();
