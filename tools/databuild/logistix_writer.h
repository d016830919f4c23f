// The Logistix computer's pictures in library 1: its four screen pictures
// and the docked one, the craft strips and outlines, the placement pictures
// of every deck and craft, the panel buttons, the gauges and the cargo
// category labels.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace databuild {

// Placement pictures per set: ship decks 0..3, then interceptor, shuttle, ATV.
extern const int logistix_placement_counts[7];

// Every picture as (name, PCX file).
std::vector<std::pair<std::string, std::vector<uint8_t>>> logistix_library_entries();
// The pixels (top row first) and size of one of them; empty when unknown.
std::vector<uint8_t> logistix_picture_pixels(const std::string& name, int* width, int* height);

}  // namespace databuild
