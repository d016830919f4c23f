// The shared art of the computer screens: the interface palette, the five
// location backgrounds, the icon strips, the arrow buttons, the framework's
// sounds and the two location logo videos.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace databuild {

constexpr int INTERFACE_WIDTH = 640, INTERFACE_HEIGHT = 480;
constexpr int ICON_STRIP_WIDTH = 110, ICON_STRIP_TOP = 11, ICON_PITCH = 19;
constexpr int LOGO_WIDTH = 96, LOGO_HEIGHT = 44, LOGO_FRAMES = 16;

// Blocks of the interface palette that the screens' pictures draw with.
namespace interface_colours {
constexpr uint8_t WHITE = 15;
constexpr uint8_t GREY = 16;
constexpr uint8_t STEEL = 32;  // 32..63 dark to bright
constexpr uint8_t BLUE = 64;   // 64..95
constexpr uint8_t GREEN = 96;  // 96..126
constexpr uint8_t TEXT = 127;
constexpr uint8_t AMBER = 128;   // 128..159
constexpr uint8_t VIOLET = 160;  // 160..191
constexpr uint8_t RUST = 192;    // 192..223
constexpr uint8_t LIGHT = 224;   // 224..245 towards white
}  // namespace interface_colours

// 768 bytes of 6-bit values: 0 black, 1..15 a 16-colour set (15 white), 16
// grey, 127 a light text colour, ramps elsewhere, and the cycling colours
// 246 and 250..254 at the first entries of their cycles.
std::vector<uint8_t> interface_palette();
// "locbak%d.pcx": 0 space, 1 headquarters, 2 starstation, 3 starbase, 4 the
// settings room. Pixels top row first.
std::vector<uint8_t> location_background_pixels(int n);
// The icon strip pair of row r (0..3): 11 rows of top part, one 19-row icon
// per screen of the row, labelled; highlighted in other colours.
std::vector<uint8_t> icon_strip_pixels(int row, bool highlighted, int* height);
// "gclogo.smk" (headquarters and space) or "clogo.smk" (stations).
std::vector<uint8_t> logo_video_file(bool station);
// Every picture and sound of library 1 that opening the interface loads,
// with the backgrounds, as (name, file) pairs.
std::vector<std::pair<std::string, std::vector<uint8_t>>> interface_library_entries();

}  // namespace databuild
