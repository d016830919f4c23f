// The mission control computer: choosing and following scenarios.
#pragma once
#include <cstdint>

// The next screen number.
int32_t miscon_screen();
