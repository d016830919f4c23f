// The engineering screen's 16-colour pictures in library 1: the screen
// (LOGISTIX.PCX), the button picture (LOGBTN.PCX) and the four deck and
// craft schematics, all in one 16-colour palette.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace databuild {

struct HqImage {
    const char* label;
    int x, y;  // top-left in the button picture; each 65 x 27
};

// Every image of the button picture, and the title strip's rectangle.
std::vector<HqImage> hq_button_images();
extern const int hq_title_strip[4];  // x1, y1, x2, y2

// Every picture as (name, PCX file).
std::vector<std::pair<std::string, std::vector<uint8_t>>> hq_engin_library_entries();

}  // namespace databuild
