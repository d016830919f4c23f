// Not yet: no static and no picture interference are drawn; the picture is
// left as it is.
#include "flight/instruments.h"

void hud_static(int32_t, int32_t, int32_t, int32_t) {}
void hud_interference(int32_t, int32_t, int32_t, int32_t, int32_t, CraftRecord*) {}
