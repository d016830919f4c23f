// Object textures: PCX pictures decoded with their palette.
#include <cstdlib>

#include "fuzz/fuzz_support.h"
#include "scene/texture_cache.h"

FUZZ_TARGET(texture) {
    PcxImage image{};
    fuzz_guard([&] { pcx_decode(data, size, &image, 1); }, [&] { std::free(image.pixels); });
    return 0;
}
