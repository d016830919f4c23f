// The launcher's scan of orbitane.ini for the CD drive's letter.
#include "fuzz/fuzz_support.h"
#include "launcher/launcher.h"

FUZZ_TARGET(launcher_ini) {
    fuzz_guard([&] { launcher_cd_letter(launcher_ini_text(data, size)); });
    return 0;
}
