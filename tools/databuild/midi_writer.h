// Standard MIDI Files: a small writer for our own songs and for tests.
// Events are given with their delta time in ticks since the previous event
// of the same track; every track gets its end-of-track event when written.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace databuild {

struct MidiTrack {
    std::vector<uint8_t> events;  // delta-timed events, without end of track

    // Any channel event or meta event, bytes as they stand after the delta.
    void raw(uint32_t delta, std::initializer_list<uint8_t> bytes);
    void tempo(uint32_t delta, uint32_t microseconds_per_quarter);
    void program(uint32_t delta, uint8_t channel, uint8_t program);
    void controller(uint32_t delta, uint8_t channel, uint8_t number, uint8_t value);
    void note_on(uint32_t delta, uint8_t channel, uint8_t key, uint8_t velocity);
    void note_off(uint32_t delta, uint8_t channel, uint8_t key);
};

// The variable-length quantity of MIDI files (0 .. 0x0FFFFFFF).
void midi_put_varlen(std::vector<uint8_t>& out, uint32_t value);

// format 0 needs exactly one track; format 1 plays all tracks together.
std::vector<uint8_t> midi_file_build(uint16_t format, uint16_t ticks_per_quarter,
                                     const std::vector<MidiTrack>& tracks);

// A short tune of our own: a one-second piano arpeggio and a one-second
// chord (format 0, 96 ticks a quarter, 120 beats a minute).
std::vector<uint8_t> midi_sample_tune();

}  // namespace databuild
