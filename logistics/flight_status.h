// The craft flight status sub-screen of the tactical computer (menu id 2).
#pragma once
#include <cstdint>

// The value that ended it: a tactical menu id 1..4 or a screen number.
int32_t flight_status_screen();
