// pte.cfg as the game reads it at start-up: from the terrain library through
// the memory files, both passes, its include of pteobj.cfg.
#include "fuzz/pte_fuzz_support.h"

FUZZ_TARGET(pte_cfg) {
    pte_fuzz_files(std::vector<uint8_t>(data, data + size));
    fuzz_guard([] { pteConfigure("orbitane.ini"); }, pte_fuzz_cleanup);
    return 0;
}
