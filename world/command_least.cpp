// Not yet: the craft buttons do nothing; no shuttle is launched, taken over
// or sent back.
#include "world/command.h"

void craft_button(int32_t) {}
