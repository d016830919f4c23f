// The 2D overlay of the current view, laid over the 3D picture once a frame:
// the seat's own cockpit where it has one, otherwise the caption, the
// heading line and the message line.
#pragma once
#include <cstdint>

#include "core/vector.h"

struct Region;

// region is the region drawn this frame; scene_flag 0 when the scene was
// withheld (the capital ship's view screen has no power).
void cockpit_overlay(Region* region, const Matrix34& view_matrix, int32_t scene_flag);

// The heading in degrees (0-359) of an orientation's forward axis, as the
// heading line shows it; 0 for an axis straight up or down.
int32_t heading_degrees(const Matrix34& orientation);
