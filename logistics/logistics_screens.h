// The logistics and tactical computers and the crew roster as the
// dispatcher reaches them.
#pragma once
#include <cstdint>

// Each the next screen number.
int32_t roster_screen();
int32_t logistix_screen();
int32_t tactical_screen();
