// Not yet: only the geometry globals, fixed at 320x200; no back buffer, row
// tables, video mode changes or overlay pictures.
#include "gfx2d/screen.h"

int32_t hires = 0;
int32_t screen_width = 320;
int32_t screen_height = 200;
