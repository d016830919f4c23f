// The planet pictures: one file read as a region's .CLD cloud bitmap and as
// its .PLT planet map, then laid together as a planet seen from space has
// them (the clouds over the map, turned by the day, the night side dark).
#include <vector>

#include "core/fixed.h"
#include "core/paths.h"
#include "fuzz/fuzz_support.h"
#include "player/setup_file.h"
#include "scene/clouds.h"
#include "scene/sky.h"
#include "tools/databuild/sintab.h"

FUZZ_TARGET(planet) {
    static bool ready = false;
    if (!ready) {
        const char ini[] = "[ORBITANE]\r\nhome=.\r\n";
        fuzz_write_file("orbitane.ini", reinterpret_cast<const uint8_t*>(ini), sizeof ini - 1);
        // The sphere and the textures are made once, as the game makes them.
        const std::vector<uint8_t> sines = databuild::sintab_bytes();
        sintab_load(sines.data(), sines.size());
        clouds_init();
        planet_init(Vec3{0, 0, 0}, 1 << 27);
        ready = true;
    }
    fuzz_write_file("ste/FUZZ.CLD", data, size);
    fuzz_write_file("ste/FUZZ.PLT", data, size);
    fuzz_write_file("ste/DEFAULT.CLD", data, size);
    fuzz_write_file("ste/DEFAULT.PLT", data, size);
    fuzz_guard(
        [] {
            file_init();
            setup_options[SETUP_EXTERNAL_PLANET_RENDERING] = 2;
            clouds_load_cld("FUZZ");
            planet_map_load("FUZZ", 1);
            // A planet with no files of its own falls back on the defaults.
            clouds_load_cld("NONE");
            planet_map_load("NONE", 0);
        },
        [] {
            clouds_reset();
            file_shutdown();
        });
    return 0;
}
