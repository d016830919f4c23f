// The cockpit presenter's memory of the panel picture it has on screen.
#pragma once
#include <cstdint>

// The cockpit view whose panel picture is loaded; -1 makes the next cockpit
// frame load and show its overlay picture again.
extern int32_t panel_view;
