// Not yet: fill_rect draws nothing; the back buffer and the other primitives
// come later.
#include "gfx2d/primitives.h"

void fill_rect(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) {}
