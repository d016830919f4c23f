// The start-up switches that modules below the shell read. Start-up's switch
// parser sets them before anything else runs.
#pragma once
#include <cstdint>

extern int32_t draw_distance;         // C<n>: 9 x n; 7200000 by default
extern int32_t defer_anim_frames;     // F: animation frames looked up when used
extern int32_t craft_no_hull_damage;  // I: no hull damage to the player's craft
extern const char* test_object;       // O<file>: one test run with that object, or null
extern int32_t local_regions_only;    // Q: simulate only the commanded and scope regions
extern int32_t skip_title;            // R: skip the title screen once
