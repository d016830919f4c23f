/*
 * Gives the start-up switches the values they keep when not set.
 */
#include "core/switches.h"

int32_t draw_distance = 7200000;
int32_t defer_anim_frames = 0;
int32_t craft_no_hull_damage = 0;
const char* test_object = nullptr;
int32_t local_regions_only = 0;
int32_t skip_title = 0;
