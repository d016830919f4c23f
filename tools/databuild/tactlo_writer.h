// The tactical logistics screen's pictures in library 1: the bar pictures,
// the ATV and drone choices, the unload-all and jettison-all buttons, the
// weapon picture sheet, and the sound played when an item is shown.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace databuild {

// The weapon sheet's size and its cells: 111 x 45 at column 8 + 115c and
// row 6 + 47r.
constexpr int WEAPON_SHEET_WIDTH = 464, WEAPON_SHEET_HEIGHT = 427;

// Every entry as (name, file).
std::vector<std::pair<std::string, std::vector<uint8_t>>> tactlo_library_entries();
// The pixels (top row first) and size of one of the pictures; empty when
// unknown.
std::vector<uint8_t> tactlo_picture_pixels(const std::string& name, int* width, int* height);

}  // namespace databuild
