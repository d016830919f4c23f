// Screen geometry of the two resolutions.
#pragma once
#include <cstdint>

extern int32_t hires;          // 0: 320x200, 1: 640x480
extern int32_t screen_width;   // 320 or 640
extern int32_t screen_height;  // 200 or 480
