// Not yet: no texture is loaded; every name gives null, which the callers
// treat as a slot without a texture.
#include "scene/texture_cache.h"

Texture* texture_load(const char*, int32_t) {
    return nullptr;
}
