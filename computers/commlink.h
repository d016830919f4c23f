// The commlink computer: the player log and the RUZORI letters.
#pragma once
#include <cstdint>

// The next screen number.
int32_t commlink_screen();
