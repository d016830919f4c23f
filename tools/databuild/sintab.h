// The quarter-wave sine table the game reads as the "sintab" entry of the
// fourth library: 513 little-endian int32 values in 1.31, entry i the sine of
// i * 90 / 512 degrees.
//
// Rounding: entry i is 2^31 * sin(i * pi / 1024) rounded to the nearest
// integer (halves away from zero), evaluated in long double; the last entry,
// which would be 2^31, is held as 0x7FFFFFFF. The table is then strictly
// increasing from 0 to 0x7FFFFFFF.
#pragma once
#include <cstdint>
#include <vector>

namespace databuild {

std::vector<int32_t> sintab_values();
// The 2052 bytes of the entry.
std::vector<uint8_t> sintab_bytes();

}  // namespace databuild
