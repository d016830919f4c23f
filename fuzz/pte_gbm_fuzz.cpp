// The terrain engine's planet picture (the .plt of a physical planet's gbm=
// line, the same bytes as its gbmpal= palette) as entering the planet uses
// it: the tile map of land, ocean and coasts, the object file generated
// from it, and the first local map around the viewer.
#include <cstdio>

#include "fuzz/pte_fuzz_support.h"
#include "pte/pte_enter.h"
#include "pte/pte_reload.h"
#include "tools/databuild/sample.h"

FUZZ_TARGET(pte_gbm) {
    static bool ready = false;
    if (!ready) {
        fuzz_setup();
        databuild::write_sample_data(".");
        ready = true;
    }
    fuzz_write_file("ste/earthgbm.plt", data, size);
    fuzz_write_file("ste/earthgbm.pal", data, size < 768 ? size : 768);
    // Generated again from this picture every time.
    std::remove("pof/earths.pof");
    fuzz_guard(
        [] {
            pteConfigure("orbitane.ini");
            PteView view{};
            view.fine[0] = 2040000;
            view.fine[1] = 2040000;
            view.fine[2] = 100000;
            pteEnterPhysicalPlanet("earths", &view);
        },
        pte_fuzz_cleanup);
    return 0;
}
