// Profile files: the reads and edits the sound set-up makes, with every
// position checked to stay inside the buffer after each step, and the file
// written back.
#include <cstdlib>

#include "core/profile.h"
#include "fuzz/fuzz_support.h"

namespace {

void check(const ProfFile& pf) {
    for (int32_t p : {pf.scan_start, pf.section, pf.key, pf.value, pf.list_cursor, pf.line_cursor})
        if (p != PROF_NONE && (p < 0 || p > pf.length)) std::abort();
    if (pf.length < 0 || pf.length > pf.capacity) std::abort();
}

}  // namespace

FUZZ_TARGET(profile) {
    fuzz_write_file("hmiset.cfg", data, size);
    ProfFile pf{};
    fuzz_guard(
        [&] {
            if (!prof_open(&pf, "hmiset.cfg")) return;
            int32_t v = 0;
            char text[40];
            for (const char* section : {"DIGITAL", "MIDI"}) {
                prof_find_section(&pf, section);
                check(pf);
                for (const char* key : {"DeviceID", "DevicePort", "DeviceDMA", "DeviceIRQ"}) {
                    prof_read_int(&pf, key, &v);
                    prof_get_int(&pf, &v);
                    check(pf);
                }
                while (prof_next_line(&pf, text, sizeof text)) check(pf);
            }
            // The edit sequences that once moved cursors out of the buffer.
            prof_find_section(&pf, "DIGITAL");
            prof_find_key(&pf, "DeviceID");
            prof_find_section(&pf, "MIDI");
            prof_set_string(&pf, "x");
            check(pf);
            prof_add_string(&pf, "DeviceID", "0x1234", 11);
            check(pf);
            prof_delete_key(&pf, "x");
            check(pf);
            prof_add_int(&pf, "DevicePort", 0x330, 11, 16);
            prof_write_yesno(&pf, "Music", 1);
            prof_add_section(&pf, "NEW");
            prof_add_string(&pf, "Key", "value", 4);
            check(pf);
            prof_delete_section(&pf, "DIGITAL");
            check(pf);
        },
        [&] {
            if (pf.buffer) prof_close(&pf);
        });
    return 0;
}
