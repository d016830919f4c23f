// Object textures, loaded by name on first use and kept until the game data
// is freed.
#pragma once
#include <cstdint>

struct Texture;

// The named texture, loaded on first use.
Texture* texture_load(const char* name, int32_t flags);
