// Our own cockpit pictures, drawn from the cockpit layout table: the bridge
// (SBBRIDGE.CAF) and the five seat panels, 640x480 run-length pictures in
// the pictures library. Colour 0 is the see-through colour: the view window
// and every place an overlay draws into.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace databuild {

constexpr int COCKPIT_WIDTH = 640;
constexpr int COCKPIT_HEIGHT = 480;

// The bridge picture's pixels (640 x 480, top row first).
std::vector<uint8_t> bridge_picture_pixels();
// A seat panel's pixels by the view kind it belongs to (0, 1, 11, 12, 16);
// empty for any other.
std::vector<uint8_t> cockpit_panel_pixels(int view_kind);
// The library names of the five panels, in the order of the view kinds
// 0, 1, 11, 12, 16.
extern const char* const cockpit_panel_names[5];
extern const int cockpit_panel_views[5];

}  // namespace databuild
