// The external camera's angles and distance, which the flight controls, the
// missile camera and the craft operations set and the scene view reads, and
// the object it tracks.
#pragma once
#include <cstdint>

struct WorldObject;

extern int32_t camera_yaw;       // 16-bit angle units about the object's up axis
extern int32_t camera_pitch;     // about its sideways axis
extern int32_t camera_distance;  // thousandths of the object's radius
// The object the camera follows; null for none.
extern WorldObject* camera_tracked_object;
