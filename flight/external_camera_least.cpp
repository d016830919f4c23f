// Not yet: only the variables; no view is drawn from them and nothing sets
// the tracked object.
#include "flight/external_camera.h"

int32_t camera_yaw = 0;
int32_t camera_pitch = 0;
int32_t camera_distance = 0;
WorldObject* camera_tracked_object = nullptr;
