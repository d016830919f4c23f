// Sound samples (WAV or raw) loaded from the sound library into the cache.
#include "core/mfs.h"
#include "fuzz/fuzz_support.h"
#include "sound/sound_cache.h"

FUZZ_TARGET(wav) {
    fuzz_guard(
        [&] {
            if (!fuzz_library_with("FUZZ.WAV", data, size)) return;
            if (SoundSample* s = sound_cache_load("FUZZ.WAV")) sound_cache_release(s);
        },
        [] {
            sound_cache_free_all();
            mfs_reset();
        });
    return 0;
}
