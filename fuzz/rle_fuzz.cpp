// Run-length pictures into a picture of their declared size, opaque and
// with colour 0 see-through.
#include <vector>

#include "fuzz/fuzz_support.h"
#include "gfx2d/rle.h"

FUZZ_TARGET(rle) {
    if (size < 2) return 0;
    size_t pixels = size_t(data[0]) * size_t(data[1]);
    std::vector<uint8_t> out(pixels);
    fuzz_guard([&] {
        rle_decode(out.data(), out.data() + out.size(), data + 2, data + size);
        rle_decode_transparent(out.data(), out.data() + out.size(), data + 2, data + size);
    });
    return 0;
}
