// Sound samples (WAV or raw) loaded from the sound library into the cache.
#include "core/mfs.h"
#include "core/names.h"
#include "fuzz/fuzz_support.h"
#include "sound/sound_cache.h"

FUZZ_TARGET(wav) {
    fuzz_guard(
        [&] {
            const int32_t lib = fuzz_library_with("FUZZ.WAV", data, size);
            if (!lib) return;
            // The cache reads the sound library's slot.
            lib_ids[LIB_SLOT_SOUNDS] = lib;
            if (SoundSample* s = sound_cache_load("FUZZ.WAV")) sound_cache_release(s);
        },
        [] {
            sound_cache_free_all();
            lib_ids[LIB_SLOT_SOUNDS] = 0;
            mfs_reset();
        });
    return 0;
}
