// .CAF face pictures from the pictures library: unpacked into the scratch
// bitmap, into buffers of their own size and of a size too small, opaque and
// see-through, and shaded as the talking heads draw them.
#include <vector>

#include "core/mfs.h"
#include "fuzz/fuzz_support.h"
#include "gfx2d/screen.h"
#include "platform/byte_order.h"
#include "scene/anim_texture.h"

FUZZ_TARGET(caf) {
    fuzz_guard(
        [&] {
            scratch_bitmap_alloc();
            const int32_t lib = fuzz_library_with("FACE00.CAF", data, size);
            if (!lib) return;
            MfsEntry* entry = MfsFindEntry(lib, "FACE00.CAF");
            if (!entry) return;
            int16_t w = 0, h = 0;
            anim_unpack_entry(nullptr, lib, entry, &w, &h, 0, 0);
            const size_t pixels = w > 0 && h > 0 ? size_t(w) * size_t(h) : 0;
            if (pixels > (1u << 22)) return;
            std::vector<uint8_t> exact(pixels + 1), small(pixels / 2 + 1);
            for (int32_t transparent : {0, 1}) {
                anim_unpack_entry(exact.data(), lib, entry, &w, &h, transparent, pixels);
                anim_unpack_entry(small.data(), lib, entry, &w, &h, transparent, small.size());
            }
            if (size > 4)
                for (int32_t level : {0, 16, 32, 63})
                    anim_unpack_shaded(exact.data(), exact.data() + pixels, data + 4, data + size,
                                       level);
        },
        [] { mfs_reset(); });
    return 0;
}
