// The terrain engine's reading of orbitane.ini (cdrom=, home=, ptefiles=),
// then the paths used as the engine uses them: its library opened through
// the memory files and pte.cfg read from it.
#include "core/mfs.h"
#include "fuzz/fuzz_support.h"
#include "pte/mem_files.h"
#include "pte/pte_paths.h"
#include "tools/databuild/library_writer.h"

FUZZ_TARGET(pte_ini) {
    fuzz_setup();
    static bool ready = false;
    if (!ready) {
        const std::vector<uint8_t> cfg = {'[', 'e', 'n', 'd', ']', '\r', '\n'};
        fuzz_write_file("PTEDATA.RES", databuild::library_build({{"pte.cfg", cfg}}, true));
        fuzz_write_file("ptetools.res", databuild::library_build({{"pte.cfg", cfg}}, true));
        ready = true;
    }
    fuzz_write_file("orbitane.ini", data, size);
    fuzz_guard(
        [] {
            pteReadIni("orbitane.ini");
            PteFile* f = pteFileOpen("pte.cfg", "rb");
            char line[256];
            while (f && pteFileGets(line, sizeof line, f)) {
            }
            if (f) pteFileClose(f);
        },
        [] {
            mem_files_reset();
            mfs_reset();
        });
    return 0;
}
