// Not yet: draw_text draws nothing; the fonts' drawing, clipping and the text
// entry field come later.
#include "gfx2d/text.h"

void draw_text(const char*, int32_t, int32_t, int32_t, int32_t, int32_t) {}
