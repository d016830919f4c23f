// The animated textures of the model faces: one entry per animation, its
// nominal frame size and the library entries of its frames, which are .CAF
// pictures named stem + two-digit frame + ".CAF" in the pictures library.
#pragma once
#include <cstdint>

struct MfsEntry;

struct AnimEntry {
    int16_t width, height;  // nominal frame size (the faces' texture coordinates)
    int16_t first, last;    // frame numbers
    MfsEntry** links;       // last + 1 slots: each frame's entry, null until found
    const char* stem;
};

// The animations in their fixed order: an animated face stores its
// animation's position here (iod is 0, random 45).
constexpr int32_t ANIM_ENTRY_COUNT = 46;
extern AnimEntry anim_entries[ANIM_ENTRY_COUNT];

// Builds each animation's frame table and, unless defer_anim_frames is set,
// finds every frame's entry in the pictures library; returns 1.
int32_t anim_load_entries();
// Frees the frame tables and every loaded object texture, with their log
// lines.
void anim_free_all();
// The library entry of a frame looked up by its name; null when missing.
MfsEntry* anim_find_frame(const AnimEntry& entry, int32_t frame);
