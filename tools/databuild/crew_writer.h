// The crew roster's and the tactical computer's pictures in library 1: the
// roster and tactical screen pictures, the personnel class titles and the
// medibay's treatment buttons, and the tactical selection sound.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace databuild {

// Every entry as (name, file).
std::vector<std::pair<std::string, std::vector<uint8_t>>> crew_library_entries();
// The pixels (top row first) and size of one of the pictures; empty when
// unknown.
std::vector<uint8_t> crew_picture_pixels(const std::string& name, int* width, int* height);

}  // namespace databuild
