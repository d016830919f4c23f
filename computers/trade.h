// The trade computer: buying from and selling to the market of the place.
#pragma once
#include <cstdint>

// The next screen number.
int32_t trade_screen();
