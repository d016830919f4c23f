// Not yet: no self-destruct is ever set or counted down; the countdown
// stays 0.
#include "flight/self_destruct.h"

int32_t self_destruct_ms = 0;
