// SETUP.CFG: the settings words.
#include "fuzz/fuzz_support.h"
#include "player/setup_file.h"

FUZZ_TARGET(setup) {
    fuzz_write_file("SETUP.CFG", data, size);
    fuzz_guard([] { setup_read(); });
    return 0;
}
