// The animations of the model faces: each one's table of frame entries.
#pragma once
#include <cstdint>

// Builds each animation's frame table (and, unless defer_anim_frames is set,
// finds the frame entries in the second library); returns 1.
int32_t anim_load_entries();
// Frees the frame tables and every loaded object texture.
void anim_free_all();
