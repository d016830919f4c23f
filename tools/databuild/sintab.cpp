/*
 * Computes the sine table, flattens it to bytes and registers a contributor that puts them in
 * library 4.
 */
#include "tools/databuild/sintab.h"

#include <cmath>

#include "tools/databuild/sample.h"

namespace databuild {

std::vector<int32_t> sintab_values() {
    std::vector<int32_t> table(513);
    const long double pi = 3.141592653589793238462643383279502884L;
    for (int i = 0; i < 512; ++i) {
        long double v = std::ldexp(std::sin(pi * i / 1024.0L), 31);
        table[i] = static_cast<int32_t>(std::llround(v));
    }
    // The loop stops at 511 because sin(pi / 2) would scale to 2147483648, one more than int32_t
    // holds.
    table[512] = 0x7FFFFFFF;
    return table;
}

std::vector<uint8_t> sintab_bytes() {
    std::vector<uint8_t> bytes;
    bytes.reserve(513 * 4);
    for (int32_t v : sintab_values()) {
        // Shifting an unsigned copy puts the low byte first on any host: 0x7FFFFFFF becomes FF FF
        // FF 7F.
        uint32_t u = static_cast<uint32_t>(v);
        for (int shift = 0; shift < 32; shift += 8)
            bytes.push_back(static_cast<uint8_t>(u >> shift));
    }
    return bytes;
}

namespace {

void add_sintab(SampleData& data) {
    data.add(4, "sintab", sintab_bytes());
}

}  // namespace

DATABUILD_CONTRIBUTOR(sintab, 10, add_sintab);

}  // namespace databuild
