// The tactical logistics sub-screen of the tactical computer (menu id 1).
#pragma once
#include <cstdint>

// The value that ended it: a tactical menu id 1..4 or a screen number.
int32_t tactical_logistics_screen();
