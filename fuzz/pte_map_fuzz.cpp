// A terrain file as the engine reads it: whole into the local map, then as a
// global section of the reload's cache, with the sample configuration.
#include "fuzz/pte_fuzz_support.h"
#include "pte/pte_files.h"

FUZZ_TARGET(pte_map) {
    pte_fuzz_files(pte_fuzz_bytes(databuild::SAMPLE_PTE_CFG));
    fuzz_write_file("pte/fuzz.pte", data, size);
    fuzz_guard(
        [] {
            pteConfigure("orbitane.ini");
            pteReadPteFile("fuzz");
            pteReadGlobalSection("fuzz");
        },
        pte_fuzz_cleanup);
    return 0;
}
