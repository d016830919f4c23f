// The Navitron navigation computer: the star charts and the course.
#pragma once
#include <cstdint>

// The icon bar's choice, or 0 after going back to state_current.
int32_t navitron_screen();
