// The commlink's pictures, drawn over the location background (colour 0
// shows it through): the log page "1com_log.pcx", the statistics page
// "1com_sta.pcx", the delete question "1com_clr.pcx" and the letter sheet
// "1comdead.pcx", 640x480 in the interface palette.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace databuild {

// Pixels top row first; empty for another name.
std::vector<uint8_t> commlink_picture_pixels(const std::string& name);
std::vector<std::pair<std::string, std::vector<uint8_t>>> commlink_library_entries();

}  // namespace databuild
