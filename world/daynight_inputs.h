// What the palette's day and night step needs to know of the commanded
// craft: whether there is one, whether its region (or the tactical scope's
// region when one is shown) is a planet surface, and the day length of the
// planet record it names.
#pragma once
#include <cstdint>

struct DaynightInputs {
    int32_t has_craft;   // a commanded craft exists
    int32_t surface;     // its region's surface word is not 0
    int32_t has_planet;  // the craft record names a planet record
    int32_t day_length;  // that planet's day in game minutes
};

DaynightInputs daynight_inputs();
