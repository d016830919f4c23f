// Not yet: nothing of the region is drawn (no faces, objects, terrain,
// planets or beams); the frame shows only its backdrop.
#include "scene/draw_grp.h"

int32_t anim_object_clock = -128;

void draw_region(Region*, ModelGroup*, int32_t, const Matrix34&, const Matrix34&, int32_t,
                 int32_t) {}
