// The trade computer's art: its two pages, the personnel category pictures
// and the row buttons. The gauge and the cargo category pictures are the
// Logistix's (logistix_writer.h).
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace databuild {

constexpr int TRADE_BUTTON_WIDTH = 40, TRADE_BUTTON_HEIGHT = 13;
constexpr int CATEGORY_WIDTH = 180, CATEGORY_HEIGHT = 24;

// "trad02.pcx" (goods, system false) or "trad01.pcx": 640 x 480, colour 0
// where the location background shows. Pixels top row first.
std::vector<uint8_t> trade_page_pixels(bool system);
// The pictures of library 1 the trade computer loads beside the Logistix's,
// as (name, file).
std::vector<std::pair<std::string, std::vector<uint8_t>>> trade_library_entries();

}  // namespace databuild
