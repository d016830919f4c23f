/*
 * Composes two short songs as MIDI tracks and adds them to the sample data. Each song has a
 * conductor track for the tempo and two instrument tracks on their own channels. Times are ticks
 * since the previous event of the same track, so the order of calls on a track is its timeline.
 */
#include "tools/databuild/music_writer.h"

#include "tools/databuild/midi_writer.h"
#include "tools/databuild/sample.h"

namespace databuild {
namespace {

constexpr uint16_t TICKS = 96;  // a quarter note

void chord(MidiTrack& t, uint8_t channel, std::initializer_list<uint8_t> keys, uint32_t length,
           uint8_t velocity) {
    // All keys start together with no delay. Only the first note-off carries the length; the
    // others follow at 0 ticks, so the chord also ends together.
    for (uint8_t k : keys) t.note_on(0, channel, k, velocity);
    bool first = true;
    for (uint8_t k : keys) {
        t.note_off(first ? length : 0, channel, k);
        first = false;
    }
}

void note(MidiTrack& t, uint8_t channel, uint8_t key, uint32_t rest_before, uint32_t length,
          uint8_t velocity) {
    t.note_on(rest_before, channel, key, velocity);
    t.note_off(length, channel, key);
}

}  // namespace

std::vector<uint8_t> music_song_drift() {
    MidiTrack conductor;
    conductor.tempo(0, 1000000);  // 60 beats a minute
    MidiTrack pad;
    pad.program(0, 0, 89);  // warm pad
    // Controller 7 is the channel volume.
    pad.controller(0, 0, 7, 90);
    MidiTrack bell;
    bell.program(0, 1, 14);  // tubular bells
    bell.controller(0, 1, 7, 70);
    // Am, F, C, G: four beats each.
    chord(pad, 0, {57, 60, 64}, 4 * TICKS, 70);
    chord(pad, 0, {53, 57, 60}, 4 * TICKS, 70);
    chord(pad, 0, {48, 55, 64}, 4 * TICKS, 70);
    chord(pad, 0, {55, 59, 62}, 4 * TICKS, 70);
    const uint8_t melody[] = {76, 72, 69, 72, 77, 76, 72, 67};
    // Eight notes, each after a beat of rest, fill 16 beats, the same as the four chords.
    for (uint8_t k : melody) note(bell, 1, k, TICKS, TICKS, 80);
    return midi_file_build(1, TICKS, {conductor, pad, bell});
}

std::vector<uint8_t> music_song_patrol() {
    MidiTrack conductor;
    conductor.tempo(0, 500000);  // 120 beats a minute
    MidiTrack bass;
    bass.program(0, 0, 38);  // synth bass
    bass.controller(0, 0, 7, 100);
    MidiTrack lead;
    lead.program(0, 1, 81);  // saw lead
    lead.controller(0, 1, 7, 75);
    const uint8_t roots[] = {40, 40, 43, 38};
    for (uint8_t root : roots)
        for (int i = 0; i < 8; ++i) note(bass, 0, i % 4 == 3 ? root + 12 : root, 0, TICKS / 2, 100);
    const uint8_t line[] = {64, 67, 71, 69, 67, 64, 62, 64};
    for (uint8_t k : line) note(lead, 1, k, TICKS, TICKS, 85);
    return midi_file_build(1, TICKS, {conductor, bass, lead});
}

std::vector<std::string> sample_song_names() {
    // These names and their order must match what add_songs adds.
    return {"DRIFT.MID", "PATROL.MID"};
}

namespace {

void add_songs(SampleData& data) {
    data.dated[5] = true;  // the music player takes each song's extension from the directory
    data.add(6, "DRIFT.MID", music_song_drift());
    data.add(6, "PATROL.MID", music_song_patrol());
}

}  // namespace

DATABUILD_CONTRIBUTOR(songs, 50, add_songs);

}  // namespace databuild
