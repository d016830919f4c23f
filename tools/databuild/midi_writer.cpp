/*
 * Turns calls into the bytes of a Standard MIDI File. Each MidiTrack method builds one event and
 * appends it through raw(), which puts the delta time in front; midi_file_build() then wraps the
 * tracks in chunks. Every event carries its own status byte, so none depends on the one before.
 */
#include "tools/databuild/midi_writer.h"

namespace databuild {

namespace {

void put_be32(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

void put_be16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v >> 8));
    out.push_back(static_cast<uint8_t>(v));
}

}  // namespace

// Splits the value into groups of 7 bits, lowest first, and writes them highest first with the top
// bit set on all but the last. 192 becomes 0x81 0x40. The mask limits it to four groups, and the
// do loop gives zero its one byte.
void midi_put_varlen(std::vector<uint8_t>& out, uint32_t value) {
    value &= 0x0FFFFFFF;
    uint8_t groups[4];
    int n = 0;
    do {
        groups[n++] = static_cast<uint8_t>(value & 0x7F);
        value >>= 7;
    } while (value != 0);
    while (n > 1) out.push_back(static_cast<uint8_t>(groups[--n] | 0x80));
    out.push_back(groups[0]);
}

void MidiTrack::raw(uint32_t delta, std::initializer_list<uint8_t> bytes) {
    midi_put_varlen(events, delta);
    events.insert(events.end(), bytes);
}

// The tempo has 24 bits and higher ones are dropped: 500000 is written as 07 A1 20.
void MidiTrack::tempo(uint32_t delta, uint32_t us) {
    raw(delta, {0xFF, 0x51, 0x03, static_cast<uint8_t>(us >> 16), static_cast<uint8_t>(us >> 8),
                static_cast<uint8_t>(us)});
}

// The masks keep the channel in the low four bits and data bytes below 0x80, where they can't pass
// for a status byte.
void MidiTrack::program(uint32_t delta, uint8_t channel, uint8_t program) {
    raw(delta,
        {static_cast<uint8_t>(0xC0 | (channel & 0x0F)), static_cast<uint8_t>(program & 0x7F)});
}

void MidiTrack::controller(uint32_t delta, uint8_t channel, uint8_t number, uint8_t value) {
    raw(delta, {static_cast<uint8_t>(0xB0 | (channel & 0x0F)), static_cast<uint8_t>(number & 0x7F),
                static_cast<uint8_t>(value & 0x7F)});
}

void MidiTrack::note_on(uint32_t delta, uint8_t channel, uint8_t key, uint8_t velocity) {
    raw(delta, {static_cast<uint8_t>(0x90 | (channel & 0x0F)), static_cast<uint8_t>(key & 0x7F),
                static_cast<uint8_t>(velocity & 0x7F)});
}

void MidiTrack::note_off(uint32_t delta, uint8_t channel, uint8_t key) {
    raw(delta,
        {static_cast<uint8_t>(0x80 | (channel & 0x0F)), static_cast<uint8_t>(key & 0x7F), 0x40});
}

std::vector<uint8_t> midi_file_build(uint16_t format, uint16_t ticks_per_quarter,
                                     const std::vector<MidiTrack>& tracks) {
    std::vector<uint8_t> out = {'M', 'T', 'h', 'd'};
    // The header holds three 16-bit values, 6 bytes.
    put_be32(out, 6);
    put_be16(out, format);
    put_be16(out, static_cast<uint16_t>(tracks.size()));
    put_be16(out, ticks_per_quarter);
    for (const MidiTrack& t : tracks) {
        out.insert(out.end(), {'M', 'T', 'r', 'k'});
        // The extra 4 bytes are the end-of-track event appended below.
        put_be32(out, static_cast<uint32_t>(t.events.size() + 4));
        out.insert(out.end(), t.events.begin(), t.events.end());
        out.insert(out.end(), {0x00, 0xFF, 0x2F, 0x00});
    }
    return out;
}

std::vector<uint8_t> midi_sample_tune() {
    MidiTrack t;
    t.tempo(0, 500000);
    t.program(0, 0, 0);
    t.controller(0, 0, 7, 127);
    const uint8_t keys[] = {60, 64, 67, 72};
    // Four notes of 48 ticks make 192, two quarters or one second.
    for (uint8_t k : keys) {
        t.note_on(0, 0, k, 110);
        t.note_off(48, 0, k);
    }
    t.note_on(0, 0, 60, 100);
    t.note_on(0, 0, 67, 100);
    t.note_off(192, 0, 60);
    // Delta 0 ends both notes of the chord together.
    t.note_off(0, 0, 67);
    return midi_file_build(0, 96, {t});
}

}  // namespace databuild
