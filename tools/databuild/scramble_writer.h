// Records stored scrambled with a checksum behind them (the player record
// image, the records of a scenario description).
#pragma once
#include <cstdint>
#include <vector>

namespace databuild {

// The body padded with zero bytes to a multiple of 8, scrambled, followed by
// the 32-bit byte sum of the scrambled body (little-endian). The game's
// reader checks and unscrambles it with scramble_record mode 0. Bodies of
// more than 65528 bytes do not fit the routine's 16-bit length: empty result.
std::vector<uint8_t> scrambled_record(std::vector<uint8_t> body);

}  // namespace databuild
