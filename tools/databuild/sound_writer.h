// Sound samples of the sound library (library 5): WAV files as the game
// reads them, with our own generated tones and noise.
//
// The WAV files are canonical 44-byte-header files, except that the 32-bit
// value at offset 40 holds the data length + 44: the game takes the length
// as that value minus 44.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace databuild {

// A WAV file around these sample bytes (8-bit unsigned or 16-bit signed
// little-endian, channels interleaved).
std::vector<uint8_t> wav_build(const std::vector<uint8_t>& data, uint16_t bits, uint16_t channels,
                               uint32_t rate);
// An 8-bit mono WAV file of a sine tone: frequency from start_hz to end_hz
// over the length, level 0..127, fading out over the last fifth.
std::vector<uint8_t> wav_tone(double start_hz, double end_hz, double seconds, int level,
                              uint32_t rate = 11025);
// An 8-bit mono WAV file of noise (deterministic for a seed), low-passed by
// smoothing (0: none .. 0.99: much), decaying from full level to decay_to
// (0..1) over the length.
std::vector<uint8_t> wav_noise(double seconds, uint32_t seed, double smoothing, double decay_to,
                               uint32_t rate = 11025);

// The names of the samples the sample data set holds, in library order.
std::vector<std::string> sample_sound_names();

}  // namespace databuild
