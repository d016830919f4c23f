// Palette files: a region's palette and DEFAULT.PAL from the data directory.
#include "core/paths.h"
#include "fuzz/fuzz_support.h"
#include "gfx2d/palette.h"

// Loads the same bytes as a named region palette and, through the null name, as the default; the
// ini is written once, while the file layer is started and shut down for each input.
FUZZ_TARGET(palette) {
    static bool ready = false;
    if (!ready) {
        const char ini[] = "[ORBITANE]\r\nhome=.\r\n";
        fuzz_write_file("orbitane.ini", reinterpret_cast<const uint8_t*>(ini), sizeof ini - 1);
        ready = true;
    }
    fuzz_write_file("ste/FUZZ.PAL", data, size);
    fuzz_write_file("ste/DEFAULT.PAL", data, size);
    fuzz_guard(
        [] {
            file_init();
            palette_load("FUZZ", 1);
            palette_load(nullptr, 0);
        },
        [] { file_shutdown(); });
    return 0;
}
