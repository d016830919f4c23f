// The sine table, loaded and then used by the sine and arc sine code over
// a sweep of angles and magnitudes.
#include "core/fixed.h"
#include "fuzz/fuzz_support.h"

FUZZ_TARGET(sintab) {
    fuzz_guard([&] {
        if (!sintab_load(data, size)) return;
        for (int32_t a = 0; a < 0x10000; a += 97) {
            int32_t c, s;
            fix_sincos(c, s, a, 31);
            fix_sincos(c, s, a, 15);
        }
        for (int64_t m = -0x80000000ll; m <= 0x7FFFFFFF; m += 0x1000193) {
            fix_asin(int32_t(m));
            fix_acos(int32_t(m));
        }
        fix_asin(INT32_MIN);
        fix_acos(INT32_MIN);
    });
    return 0;
}
