// hmiset.cfg as the sound drivers read it.
#include "fuzz/fuzz_support.h"
#include "player/setup_file.h"
#include "sound/sound_drivers.h"

FUZZ_TARGET(hmiset) {
    fuzz_write_file("hmiset.cfg", data, size);
    setup_options[SETUP_SOUNDS] = 1;
    fuzz_guard([] { sound_read_settings("hmiset.cfg"); });
    return 0;
}
