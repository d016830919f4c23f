// The songs of the music library (library 6, a dated library): short
// Standard MIDI Files of our own.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace databuild {

// A slow pad over four chords with a bell melody (format 1, about 16 s).
std::vector<uint8_t> music_song_drift();
// A pulsing bass line with a lead (format 1, about 12 s).
std::vector<uint8_t> music_song_patrol();

// The names of the songs the sample data set holds, in library order.
std::vector<std::string> sample_song_names();

}  // namespace databuild
