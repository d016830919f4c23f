// The configuration screen: the settings and the player profiles.
#pragma once
#include <cstdint>

// The next screen number.
int32_t config_screen();
