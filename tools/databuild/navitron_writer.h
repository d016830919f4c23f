// The Navitron's charts: the galaxy chart "NAVCHART.PCX" (640x480, a grid of
// 10 x 10 cells with the star systems in their cells), its middle window
// "NAVFIX.PCX" (384x288 from column 128, row 96) and one chart per star
// system, named by STAR.IDX ("SYS00.PCX" ...), with the system's places at
// their PLANET.IDX markers. All in the interface palette, drawn from the
// builder's own place and star tables.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace databuild {

constexpr int NAV_CELL_WIDTH = 64, NAV_CELL_HEIGHT = 48;
constexpr int NAV_WINDOW_LEFT = 128, NAV_WINDOW_TOP = 96;
constexpr int NAV_CHART_WIDTH = 384, NAV_CHART_HEIGHT = 288;

// Pixels top row first.
std::vector<uint8_t> navchart_pixels();
std::vector<uint8_t> system_chart_pixels(int star);
// (entry name, PCX file) of the 27 pictures.
std::vector<std::pair<std::string, std::vector<uint8_t>>> navitron_library_entries();

}  // namespace databuild
