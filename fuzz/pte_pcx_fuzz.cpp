// A terrain texture or overlay picture as the engine's loader reads it:
// from the terrain library through the memory files.
#include "fuzz/pte_fuzz_support.h"
#include "pte/pte_transition.h"

FUZZ_TARGET(pte_pcx) {
    pte_fuzz_files(pte_fuzz_bytes(databuild::SAMPLE_PTE_CFG),
                   {{"fuzz.pcx", std::vector<uint8_t>(data, data + size)}});
    fuzz_guard(
        [] {
            pteConfigure("orbitane.ini");
            pteLoadPcx(".\\pte\\fuzz.pcx", &pte_picture, nullptr);
            pteLoadPcx(".\\pte\\stone.pcx", &pte_picture, nullptr);
        },
        pte_fuzz_cleanup);
    return 0;
}
