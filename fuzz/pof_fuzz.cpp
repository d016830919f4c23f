// A planetary object file as entering the planet, the reload and a mission
// script use it: opened, every map's chain walked, one script addition.
#include "fuzz/pte_fuzz_support.h"
#include "pte/pte_game.h"

FUZZ_TARGET(pof) {
    pte_fuzz_files(pte_fuzz_bytes(databuild::SAMPLE_PTE_CFG));
    fuzz_write_file("pof/earths.pof", data, size);
    fuzz_guard(
        [] {
            pteConfigure("orbitane.ini");
            pof_file = ptePofOpenFile("earths", &pof_header);
            for (int32_t map = 0; map < POF_MAPS; ++map)
                for (pteObject* o = ptePofFindFirst(map); o; o = ptePofFindNext(o)) {
                }
            pteAutoGenObj("EARTHS", "TOWER", 1, 3, 10, 10);
        },
        pte_fuzz_cleanup);
    return 0;
}
