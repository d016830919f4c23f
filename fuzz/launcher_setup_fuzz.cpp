// The launcher's reading of SETUP.CFG: whether the introduction is wanted.
#include "fuzz/fuzz_support.h"
#include "launcher/launcher.h"

FUZZ_TARGET(launcher_setup) {
    fuzz_guard([&] { launcher_setup_suppresses_intro(data, size); });
    return 0;
}
