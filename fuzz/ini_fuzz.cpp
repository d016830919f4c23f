// orbitane.ini: the home and CD paths, then the paths built from them.
#include "core/paths.h"
#include "fuzz/fuzz_support.h"

FUZZ_TARGET(ini) {
    fuzz_write_file("orbitane.ini", data, size);
    fuzz_guard(
        [] {
            ini_read_paths();
            home_file_path("SETUP.CFG");
            file_init();
            file_path(0, "objects.dat");
            file_local_path("objects.dat");
        },
        [] {
            file_shutdown();
            ini_paths_free();
        });
    return 0;
}
