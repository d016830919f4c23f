// The terrain mesh the renderer draws on a planet surface, and the haze
// distances its builder sets for the view distance.
#pragma once
#include <cstdint>

// Camera distances where the haze of surface faces starts and where it is
// complete.
extern int32_t haze_start;
extern int32_t haze_end;
