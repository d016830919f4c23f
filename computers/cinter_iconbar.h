// The slide-in icon bar in the top right corner of the computer screens.
#pragma once
#include <cstdint>

// Runs the icon bar while the pointer is in its corner; the chosen screen
// number, or -1.
int32_t cinter_icon_bar();
