// The save and restore screens and their slot files.
#pragma once
#include <cstdint>

// Mode 0 restores only, mode 1 restores or starts a new game; the next
// screen number (10 after a new game or a restore).
int32_t restore_screen(int32_t mode);
// The save screen; its result is not used.
int32_t save_screen();
