/*
 * Checks MIDI songs from their bytes to the mixed sound: the file writer, the fault check on a raw
 * file, the driver and song calls, and the frames that come out of the mixer. Songs are built in
 * memory, wrapped by song_buffer behind a header that holds a pointer, and taken through open,
 * init, start and release in that order, while render pulls the sound. A song goes on using the
 * caller's buffer after init, so the buffer must outlive it. Driver and platform state is shared
 * by the process and is reset around the fixture tests; those that need audible sound skip
 * themselves without a soundfont or synthesiser.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <vector>

#include "platform/audio_mixer.h"
#include "platform/midi.h"
#include "platform/platform.h"
#include "platform/testsupport.h"
#include "tools/databuild/midi_writer.h"
#include "tools/databuild/music_writer.h"

namespace {

using databuild::midi_file_build;
using databuild::midi_sample_tune;
using databuild::MidiTrack;

// A song buffer as the music player builds it: a 32-byte header whose first
// word points at the song right behind it.
std::vector<uint8_t> song_buffer(const std::vector<uint8_t>& song) {
    std::vector<uint8_t> b(MIDI_SONG_HEADER_BYTES + song.size(), 0);
    std::memcpy(b.data() + MIDI_SONG_HEADER_BYTES, song.data(), song.size());
    // The header stores a raw address into this vector's own storage. Returning or moving the
    // vector keeps that storage, but a copy still points at the original's bytes, and growing the
    // vector may leave the address dangling; after either, the pointer has to be written again.
    const uint8_t* data = b.data() + MIDI_SONG_HEADER_BYTES;
    std::memcpy(b.data(), &data, sizeof data);
    return b;
}

// The largest distance from zero over both channels, and 0 for an empty buffer. Samples are
// widened to int first, so -32768 gives 32768, which an int16_t could not hold.
int peak(const std::vector<int16_t>& frames) {
    int p = 0;
    for (int16_t v : frames) p = std::max(p, std::abs(int(v)));
    return p;
}

// A frame is a left and a right sample, so 1000 frames need 2000 values. Mixing moves the playing
// song forward, so successive calls hear successive stretches of it.
std::vector<int16_t> render(size_t frames) {
    std::vector<int16_t> out(frames * 2);
    audio_mix(out.data(), frames);
    return out;
}

// An unset variable and an empty one both fall back to the default path. This tells only that the
// file opens, not that the synthesiser can load it, which is why the synthesiser fixture also asks
// midi_synth_active.
bool soundfont_installed() {
    const char* env = std::getenv("ORBITANE_SOUNDFONT");
    std::ifstream f(env && *env ? env : "/usr/share/sounds/sf2/TimGM6mb.sf2");
    return f.good();
}

// The platform is initialised and reset before the MIDI system comes up, and the MIDI system goes
// down before the platform is reset again. Tests open the driver themselves, because some check
// what happens while it is closed.
class AudioMidi : public ::testing::Test {
   protected:
    void SetUp() override {
        ASSERT_TRUE(plat_init());
        plat_reset_for_tests();
        midi_system_init();
    }
    void TearDown() override {
        midi_system_shutdown();
        // The environment belongs to the whole process, so a path set by one test would otherwise
        // still hold in the next.
        unsetenv("ORBITANE_SOUNDFONT");
        plat_reset_for_tests();
    }
};

// Seven bits go in each byte, highest group first, and the top bit is set on all but the last.
// 0x80 is 1 * 128 + 0 and becomes 81 00; 0x2000 is 64 * 128 and becomes C0 00. The cases sit where
// the length grows, up to 0x0FFFFFFF, the largest value four bytes can hold.
TEST(MidiWriter, VariableLengthQuantities) {
    const struct {
        uint32_t value;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {0, {0x00}},
        {0x7F, {0x7F}},
        {0x80, {0x81, 0x00}},
        {0x2000, {0xC0, 0x00}},
        {0x3FFF, {0xFF, 0x7F}},
        {0x4000, {0x81, 0x80, 0x00}},
        {0x0FFFFFFF, {0xFF, 0xFF, 0xFF, 0x7F}},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> out;
        databuild::midi_put_varlen(out, c.value);
        EXPECT_EQ(out, c.bytes) << c.value;
    }
}

// The time 0x80 takes two bytes, and channel 1 turns the note-on status into 0x91. The builder
// adds the end-of-track itself, so the first length is 5 + 4 = 9 and an empty track still has 4
// bytes. The division 480 is 0x01E0, high byte first.
TEST(MidiWriter, FileLayout) {
    MidiTrack t;
    t.note_on(0x80, 1, 60, 100);
    std::vector<uint8_t> f = midi_file_build(1, 480, {t, MidiTrack{}});
    const std::vector<uint8_t> expected = {
        'M',  'T',  'h',  'd',  0, 0, 0, 6, 0,    1,    0,    2,    0x01, 0xE0,  // header
        'M',  'T',  'r',  'k',  0, 0, 0, 9, 0x81, 0x00, 0x91, 60,   100,         // note on
        0x00, 0xFF, 0x2F, 0x00,                                                  // end of track
        'M',  'T',  'r',  'k',  0, 0, 0, 4, 0x00, 0xFF, 0x2F, 0x00,              // empty track
    };
    EXPECT_EQ(f, expected);
}

TEST_F(AudioMidi, OnlyTheSynthesiserOpensAndItHasNoBanks) {
    int d = -1;
    for (int32_t id : {0xA002, 0xA009, int32_t(AUDIO_DEVICE_DIGITAL), 0, -1})
        EXPECT_EQ(midi_driver_open(id, &d), MIDI_ERR_NO_DEVICE) << id;
    uint8_t bank[4] = {};
    // Handle 0 is tried before anything is open and must report the closed driver; once the
    // synthesiser is open, the same call reports the lack of FM instead, with either value of the
    // flag.
    EXPECT_EQ(midi_bank_send(0, bank, sizeof bank, false), MIDI_ERR_NOT_OPEN);
    ASSERT_EQ(midi_driver_open(AUDIO_DEVICE_GM_SYNTH, &d), MIDI_OK);
    EXPECT_TRUE(midi_driver_is_open());
    EXPECT_EQ(midi_bank_send(d, bank, sizeof bank, false), MIDI_ERR_NO_FM);
    EXPECT_EQ(midi_bank_send(d, bank, sizeof bank, true), MIDI_ERR_NO_FM);
}

TEST_F(AudioMidi, BadSongsAreRefused) {
    int d = -1, song = -1;
    std::vector<uint8_t> good = song_buffer(midi_sample_tune());
    // A good song is used here, so the closed driver is the one possible reason for the refusal.
    EXPECT_EQ(midi_song_init(0, good.data(), good.size(), &song), MIDI_ERR_NOT_OPEN);
    ASSERT_EQ(midi_driver_open(AUDIO_DEVICE_GM_SYNTH, &d), MIDI_OK);

    // Each case spoils a fresh, good buffer in place (song bytes start at 32).
    struct Case {
        const char* what;
        void (*spoil)(std::vector<uint8_t>&);
    };
    // Offsets count from the start of the file behind the 32-byte header: 9 is the low byte of the
    // format, 11 that of the track count, 12 and 13 are the division, and 18 to 21 are the first
    // track's length.
    const Case cases[] = {
        {"header points at itself",
         [](std::vector<uint8_t>& b) {
             const uint8_t* self = b.data();
             std::memcpy(b.data(), &self, sizeof self);
         }},
        {"null data word",
         [](std::vector<uint8_t>& b) { std::memset(b.data(), 0, sizeof(const uint8_t*)); }},
        {"no MThd", [](std::vector<uint8_t>& b) { b[32] = 'X'; }},
        {"format 3", [](std::vector<uint8_t>& b) { b[32 + 9] = 3; }},
        {"zero tracks", [](std::vector<uint8_t>& b) { b[32 + 11] = 0; }},
        {"division 0", [](std::vector<uint8_t>& b) { b[32 + 12] = b[32 + 13] = 0; }},
        {"track one byte past the end", [](std::vector<uint8_t>& b) { b[32 + 21] += 1; }},
        {"header only", [](std::vector<uint8_t>& b) { b.resize(32 + 14); }},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> b = good;
        // The copy's header still points into the good buffer. Without this repointing, damage to
        // the copy's song bytes would go unseen and those cases would be judged on the undamaged
        // original.
        const uint8_t* data = b.data() + MIDI_SONG_HEADER_BYTES;
        std::memcpy(b.data(), &data, sizeof data);
        c.spoil(b);
        EXPECT_EQ(midi_song_init(d, b.data(), b.size(), &song), MIDI_ERR_BAD_SONG) << c.what;
    }
    // A buffer that ends with its header has no song bytes at all, and a null buffer is refused
    // even with a length that is not zero.
    EXPECT_EQ(midi_song_init(d, good.data(), MIDI_SONG_HEADER_BYTES, &song), MIDI_ERR_BAD_SONG);
    EXPECT_EQ(midi_song_init(d, nullptr, 100, &song), MIDI_ERR_BAD_SONG);

    // This fills all the slots, which also proves that the refused songs above took none;
    // otherwise the loop would run out early. With slot 3 as the only one released, the next song
    // must get handle 3.
    for (int i = 0; i < MIDI_MAX_SONGS; ++i)
        ASSERT_EQ(midi_song_init(d, good.data(), good.size(), &song), MIDI_OK);
    EXPECT_EQ(midi_song_init(d, good.data(), good.size(), &song), MIDI_ERR_NO_SLOT);
    EXPECT_EQ(midi_song_release(3), MIDI_OK);
    EXPECT_EQ(midi_song_init(d, good.data(), good.size(), &song), MIDI_OK);
    EXPECT_EQ(song, 3);
    // These are the nearest handles on either side of the valid range, 0 to MIDI_MAX_SONGS - 1.
    for (int bad : {-1, int(MIDI_MAX_SONGS)}) {
        EXPECT_EQ(midi_song_start(bad), MIDI_ERR_BAD_HANDLE);
        EXPECT_EQ(midi_song_release(bad), MIDI_ERR_BAD_HANDLE);
    }
}

// A file whose header says format 1, ticks_per_quarter 96, and these
// track chunks (each given as its bytes after the chunk length).
std::vector<uint8_t> smf(std::vector<std::vector<uint8_t>> tracks) {
    // The track count goes into the low byte alone, so this helper is good for at most 255 tracks.
    // It adds no end-of-track and checks nothing, which lets callers build damaged tracks as well
    // as good ones.
    std::vector<uint8_t> f = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, uint8_t(tracks.size()),
                              0,   0x60};
    for (const std::vector<uint8_t>& t : tracks) {
        const uint32_t n = uint32_t(t.size());
        f.insert(f.end(), {'M', 'T', 'r', 'k', uint8_t(n >> 24), uint8_t(n >> 16), uint8_t(n >> 8),
                           uint8_t(n)});
        f.insert(f.end(), t.begin(), t.end());
    }
    return f;
}

// The file with a chunk of any kind put before the byte at `at`.
std::vector<uint8_t> with_chunk(std::vector<uint8_t> f, size_t at, const char* id,
                                const std::vector<uint8_t>& body) {
    // The header's track count is left as it was, so the added chunk is one the header does not
    // speak of. Offset 14 is right behind the header, and 34 is right behind a first NOTE_TRACK:
    // 14 + 8 for the chunk head + 12 event bytes. Of two chunks put in at 34, the later one ends
    // up first.
    const uint32_t n = uint32_t(body.size());
    std::vector<uint8_t> c(id, id + 4);
    c.insert(c.end(), {uint8_t(n >> 24), uint8_t(n >> 16), uint8_t(n >> 8), uint8_t(n)});
    c.insert(c.end(), body.begin(), body.end());
    f.insert(f.begin() + std::ptrdiff_t(at), c.begin(), c.end());
    return f;
}

// A track of one note, a quarter long, closed.
const std::vector<uint8_t> NOTE_TRACK = {0x00, 0x90, 0x3C, 0x64, 0x60, 0x80,
                                         0x3C, 0x00, 0x00, 0xFF, 0x2F, 0x00};

// Valid files at the edges of what a song may hold; each passes the check
// and plays (with the soundfont: sound, and no render that never returns).
struct EdgeSong {
    const char* what;
    std::vector<uint8_t> bytes;
};
// Each entry bends one thing and keeps the rest valid. In the four-byte time, 81 80 80 00 is
// 2097152 ticks, about three hours at 96 ticks a quarter and the default tempo, so a short render
// hears the note begin but not end. The song of 127 tracks is the largest count accepted; 128 is
// refused further down.
std::vector<EdgeSong> playable_edge_songs() {
    std::vector<uint8_t> format0 = smf({NOTE_TRACK});
    format0[9] = 0;
    std::vector<uint8_t> format2 = smf({NOTE_TRACK, NOTE_TRACK});
    format2[9] = 2;
    std::vector<uint8_t> trailing = smf({NOTE_TRACK});
    // Three bytes are too few for the eight-byte head of another chunk, so they must be ignored
    // and not read as one.
    trailing.insert(trailing.end(), {0, 0, 0});
    return {
        {"the sample tune", midi_sample_tune()},
        {"the first song of the sample data", databuild::music_song_drift()},
        {"the second song of the sample data", databuild::music_song_patrol()},
        {"format 0", format0},
        {"format 2", format2},
        {"a conductor track: tempo, time and key signature, SMPTE offset, texts",
         smf({{0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20, 0x00, 0xFF, 0x58, 0x04, 4,    2,    24,
               8,    0x00, 0xFF, 0x59, 0x02, 0,    0,    0x00, 0xFF, 0x54, 0x05, 0,    0,    0,
               0,    0,    0x00, 0xFF, 0x03, 0x04, 's',  'o',  'n',  'g',  0x00, 0xFF, 0x01, 0x00,
               0x00, 0xFF, 0x7F, 0x03, 0,    0,    0x41, 0x00, 0xFF, 0x2F, 0x00},
              NOTE_TRACK})},
        {"running status through note-ons of velocity 0",
         smf({{0x00, 0x90, 0x3C, 0x64, 0x10, 0x3E, 0x64, 0x60, 0x3C, 0x00, 0x00, 0x3E, 0x00, 0x00,
               0xFF, 0x2F, 0x00}})},
        {"system exclusive messages, with and without their F7, and empty",
         smf({{0x00, 0xF0, 0x05, 0x7E, 0x7F, 0x09, 0x01, 0xF7, 0x00, 0xF0,
               0x02, 0x7E, 0x7F, 0x00, 0xF0, 0x00, 0x00, 0x90, 0x3C, 0x64,
               0x60, 0x80, 0x3C, 0x00, 0x00, 0xFF, 0x2F, 0x00}})},
        {"every channel message",
         smf({{0x00, 0xC0, 0x00, 0x00, 0xB0, 0x07, 0x64, 0x00, 0x90, 0x3C,
               0x64, 0x10, 0xE0, 0x00, 0x40, 0x10, 0xA0, 0x3C, 0x10, 0x10,
               0xD0, 0x20, 0x30, 0x80, 0x3C, 0x00, 0x00, 0xFF, 0x2F, 0x00}})},
        {"a four-byte event time", smf({{0x00, 0x90, 0x3C, 0x64, 0x81, 0x80, 0x80, 0x00, 0x80, 0x3C,
                                         0x00, 0x00, 0xFF, 0x2F, 0x00}})},
        {"bytes after the end-of-track inside its chunk",
         smf({{0x00, 0x90, 0x3C, 0x64, 0x60, 0x80, 0x3C, 0x00, 0x00, 0xFF, 0x2F, 0x00, 0x00,
               0x00}})},
        {"chunks after the last track",
         with_chunk(with_chunk(smf({NOTE_TRACK}), 34, "MTrk", {0x00, 0xFF, 0x2F, 0x00}), 34, "XFIH",
                    {1, 2})},
        {"bytes after the last chunk", trailing},
        {"127 tracks", smf(std::vector<std::vector<uint8_t>>(127, NOTE_TRACK))},
    };
}

// Songs the synthesiser would accept and then restart for ever inside one
// render (the game froze): each is refused before anything is rendered,
// with or without the soundfont.
struct BadSong {
    const char* what;
    std::vector<uint8_t> bytes;
};
// Other tests pick these songs by index, 0 for the empty track up to 3 for the track past the
// file, so the order must stay in step with them.
std::vector<BadSong> bad_songs() {
    std::vector<uint8_t> past_the_file = smf({{0x00, 0x90, 0x3C, 0x64, 0x60, 0xFF, 0x2F, 0x00}});
    // Byte 21 is the low byte of the track length. The track really has 8 bytes and the whole file
    // 30, so a length of 100 reaches well beyond the end.
    past_the_file[21] = 100;  // the track's length, far past the file
    return {
        {"one empty track", smf({{0x00, 0xFF, 0x2F, 0x00}})},
        {"a note without an end-of-track", smf({{0x00, 0x90, 0x3C, 0x64}})},
        {"a meta event past its track",
         smf({{0x00, 0x90, 0x3C, 0x64, 0x60, 0xFF, 0x01, 0x05, 'a', 'b'},
              {0x00, 0xFF, 0x2F, 0x00}})},
        {"a track past the file", past_the_file},
    };
}

// midi_song_fault takes the bare file without the 32-byte header and needs no open driver, so this
// test uses no fixture. A null answer means the song can be played; otherwise the answer is a text
// naming the fault.
TEST(MidiSongCheck, PlayableSongsPassAndEachFaultIsNamed) {
    EXPECT_EQ(midi_song_fault(midi_sample_tune().data(), midi_sample_tune().size()), nullptr);
    // The second note, 10 3E 64, has no status byte of its own and reuses the 0x90 before it.
    const std::vector<uint8_t> running_status =
        smf({{0x00, 0x90, 0x3C, 0x64, 0x10, 0x3E, 0x64, 0x60, 0x80, 0x3C, 0x00, 0x00, 0xFF, 0x2F,
              0x00}});
    EXPECT_EQ(midi_song_fault(running_status.data(), running_status.size()), nullptr);
    for (const EdgeSong& e : playable_edge_songs())
        EXPECT_EQ(midi_song_fault(e.bytes.data(), e.bytes.size()), nullptr) << e.what;
    // What a file may hold but the synthesiser's reader cannot load (it
    // would restart the song for ever, as the damaged ones above).
    std::vector<uint8_t> long_header = smf({NOTE_TRACK});
    // The stated length grows from 6 to 8 and two bytes are put in to match, so the file stays
    // consistent and the length itself is the one thing to refuse.
    long_header[7] = 8;
    long_header.insert(long_header.begin() + 14, {0, 0});
    std::vector<uint8_t> smpte = smf({NOTE_TRACK});
    // A division whose top bit is set counts frames a second as a negative number: 0xE7 is -25 as
    // a signed byte, and 0x28 is 40.
    smpte[12] = 0xE7;  // 25 frames a second, 40 ticks a frame
    smpte[13] = 0x28;
    const std::vector<uint8_t> note_on = {0x00, 0x90, 0x3C, 0x64};
    // Puts an event, with its own time byte, between a note-on and a note-off. The note-off
    // carries its status 0x80, so it does not lean on running status across the event, and a fault
    // can come only from the event itself.
    auto with_event = [&](std::initializer_list<uint8_t> event) {
        std::vector<uint8_t> t = note_on;
        t.insert(t.end(), event);
        t.insert(t.end(), {0x60, 0x80, 0x3C, 0x00, 0x00, 0xFF, 0x2F, 0x00});
        return smf({t});
    };
    // The fault texts are compared word for word, so rewording one in the checker means changing
    // it here too.
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* fault;
    } unloadable[] = {
        {"an eight-byte header", long_header, "a header longer than six bytes"},
        {"SMPTE time", smpte, "a time division in frames a second"},
        {"128 tracks", smf(std::vector<std::vector<uint8_t>>(128, NOTE_TRACK)),
         "more tracks than the synthesiser plays"},
        {"a chunk of another kind before the track", with_chunk(smf({NOTE_TRACK}), 14, "XFIH", {1}),
         "a chunk that is not a track among the tracks"},
        {"a chunk of another kind between two tracks",
         with_chunk(smf({NOTE_TRACK, NOTE_TRACK}), 34, "MTrK", {1}),
         "a chunk that is not a track among the tracks"},
        {"an F7 escape", with_event({0x00, 0xF7, 0x01, 0xFE}),
         "a system exclusive continuation or escape (F7)"},
        {"a system exclusive message continued by F7",
         with_event({0x00, 0xF0, 0x01, 0x7E, 0x00, 0xF7, 0x01, 0xF7}),
         "a system exclusive continuation or escape (F7)"},
        {"a tempo of two bytes", with_event({0x00, 0xFF, 0x51, 0x02, 0x07, 0xA1}),
         "a meta event of the wrong length"},
        {"an SMPTE offset of four bytes", with_event({0x00, 0xFF, 0x54, 0x04, 0, 0, 0, 0}),
         "a meta event of the wrong length"},
        {"a time signature of five bytes", with_event({0x00, 0xFF, 0x58, 0x05, 4, 2, 24, 8, 0}),
         "a meta event of the wrong length"},
        {"a key signature of one byte", with_event({0x00, 0xFF, 0x59, 0x01, 0}),
         "a meta event of the wrong length"},
        {"an end-of-track with data",
         smf({{0x00, 0x90, 0x3C, 0x64, 0x60, 0x80, 0x3C, 0x00, 0x00, 0xFF, 0x2F, 0x01, 0x00}}),
         "a meta event of the wrong length"},
    };
    for (const auto& u : unloadable) {
        const char* fault = midi_song_fault(u.bytes.data(), u.bytes.size());
        ASSERT_NE(fault, nullptr) << u.what;
        EXPECT_STREQ(fault, u.fault) << u.what;
    }
    // These tracks break off or go wrong at a single point. F0 7F 01 promises 127 bytes and has
    // one; C0 lacks its data byte; 3C comes where no status has been given yet. A time with a
    // fifth byte is longer than a file allows and is reported as running past its track.
    const struct {
        std::vector<uint8_t> bytes;
        const char* fault;
    } cases[] = {
        {bad_songs()[0].bytes, "a song that lasts no time"},
        {bad_songs()[1].bytes, "a track without an end-of-track"},
        {bad_songs()[2].bytes, "a meta event runs past its track"},
        {bad_songs()[3].bytes, "a chunk runs past the file"},
        {smf({{0x00, 0x3C, 0x64, 0x60, 0xFF, 0x2F, 0x00}}), "a data byte without a status"},
        {smf({{0x00, 0xC0}}), "a channel event runs past its track"},
        {smf({{0x00, 0xF0, 0x7F, 0x01}}), "a system exclusive event runs past its track"},
        {smf({{0xFF, 0xFF, 0xFF, 0xFF, 0x7F}}), "an event time runs past its track"},
        {smf({{0x00, 0xF4, 0x60, 0xFF, 0x2F, 0x00}}), "a status byte that has no place in a file"},
        {smf({}), "no tracks"},
    };
    for (const auto& c : cases) {
        const char* fault = midi_song_fault(c.bytes.data(), c.bytes.size());
        ASSERT_NE(fault, nullptr) << c.fault;
        EXPECT_STREQ(fault, c.fault);
    }
    // The one track is sound and lasts 0x60 ticks, so nothing but the count can be at fault.
    std::vector<uint8_t> missing_track = smf({{0x60, 0xFF, 0x2F, 0x00}});
    missing_track[11] = 2;  // the header says two
    EXPECT_STREQ(midi_song_fault(missing_track.data(), missing_track.size()),
                 "fewer tracks than the header says");
}

TEST_F(AudioMidi, UnplayableSongsAreRefusedBeforeAnyRender) {
    int d = -1, song = -1;
    ASSERT_EQ(midi_driver_open(AUDIO_DEVICE_GM_SYNTH, &d), MIDI_OK);
    for (const BadSong& bad : bad_songs()) {
        std::vector<uint8_t> b = song_buffer(bad.bytes);
        EXPECT_EQ(midi_song_init(d, b.data(), b.size(), &song), MIDI_ERR_BAD_SONG) << bad.what;
    }
    // A good song spoiled after it was accepted is refused when it starts.
    std::vector<uint8_t> b = song_buffer(midi_sample_tune());
    ASSERT_EQ(midi_song_init(d, b.data(), b.size(), &song), MIDI_OK);
    const std::vector<uint8_t> empty = bad_songs()[0].bytes;
    // The empty song is 26 bytes and overwrites just the front of the tune; the rest of the old
    // bytes stay behind it. The refusal at the start shows that midi_song_start checks the
    // caller's buffer again and does not rely on the check made at init.
    std::memcpy(b.data() + MIDI_SONG_HEADER_BYTES, empty.data(), empty.size());
    EXPECT_EQ(midi_song_start(song), MIDI_ERR_BAD_SONG);
    EXPECT_FALSE(midi_song_playing(song));
    // Mixing still works after the refusal, and the frame counter staying at 0 shows that nothing
    // was asked of the synthesiser.
    render(AUDIO_MIX_RATE / 10);
    EXPECT_EQ(midi_frames_rendered(), 0u);
}

TEST_F(AudioMidi, WithoutTheSoundfontSongsPlaySilently) {
    // The path is set before the driver opens, and the last argument replaces any value already
    // there. A missing soundfont is not an error: the open succeeds, the song calls keep their
    // usual answers and states, and the mix is silent.
    setenv("ORBITANE_SOUNDFONT", "/nonexistent/orbitane-test.sf2", 1);
    int d = -1, song = -1;
    ASSERT_EQ(midi_driver_open(AUDIO_DEVICE_GM_SYNTH, &d), MIDI_OK);
    EXPECT_FALSE(midi_synth_active());
    std::vector<uint8_t> b = song_buffer(midi_sample_tune());
    ASSERT_EQ(midi_song_init(d, b.data(), b.size(), &song), MIDI_OK);
    ASSERT_EQ(midi_song_start(song), MIDI_OK);
    EXPECT_TRUE(midi_song_playing(song));
    EXPECT_EQ(peak(render(AUDIO_MIX_RATE / 2)), 0);
    EXPECT_EQ(midi_song_pause(song), MIDI_OK);
    EXPECT_EQ(midi_song_resume(song), MIDI_OK);
    EXPECT_EQ(midi_song_stop(song), MIDI_OK);
    EXPECT_FALSE(midi_song_playing(song));
    EXPECT_EQ(midi_song_release(song), MIDI_OK);
}

// Skipping in SetUp also skips the test body, so the tests below can count on an open driver, a
// working synthesiser and a song that is loaded but not started. The buffer is a member because
// the song refers to it for as long as the test runs.
class AudioMidiSynth : public AudioMidi {
   protected:
    void SetUp() override {
        AudioMidi::SetUp();
        if (!soundfont_installed()) GTEST_SKIP() << "no General MIDI soundfont installed";
        ASSERT_EQ(midi_driver_open(AUDIO_DEVICE_GM_SYNTH, &driver), MIDI_OK);
        if (!midi_synth_active()) GTEST_SKIP() << "built without FluidSynth";
        buffer = song_buffer(midi_sample_tune());
        ASSERT_EQ(midi_song_init(driver, buffer.data(), buffer.size(), &song), MIDI_OK);
    }
    int driver = -1;
    int song = -1;
    std::vector<uint8_t> buffer;
};

// Silence has to be exactly 0, while sound must pass 500 out of 32767, well clear of a faint
// remainder. Stop is followed by a new start on the same handle, which shows that stopping does
// not release the song.
TEST_F(AudioMidiSynth, ASongRendersSoundAndPauseStopSilenceIt) {
    EXPECT_EQ(peak(render(1000)), 0);  // nothing started yet
    ASSERT_EQ(midi_song_start(song), MIDI_OK);
    std::vector<int16_t> first = render(AUDIO_MIX_RATE / 2);
    EXPECT_GT(peak(first), 500);

    midi_song_pause(song);
    EXPECT_FALSE(midi_song_playing(song));
    EXPECT_EQ(peak(render(AUDIO_MIX_RATE / 4)), 0);
    midi_song_resume(song);
    EXPECT_TRUE(midi_song_playing(song));
    EXPECT_GT(peak(render(AUDIO_MIX_RATE / 4)), 500);

    midi_song_stop(song);
    EXPECT_EQ(peak(render(AUDIO_MIX_RATE / 4)), 0);

    ASSERT_EQ(midi_song_start(song), MIDI_OK);
    EXPECT_GT(peak(render(AUDIO_MIX_RATE / 4)), 500);

    // A fresh synthesiser playing the same song gives the same samples.
    midi_driver_close(driver);
    // The song is set up again because the driver it belonged to was closed. The comparison holds
    // only if this render is the first after the start and as long as the first one, half a
    // second.
    ASSERT_EQ(midi_driver_open(AUDIO_DEVICE_GM_SYNTH, &driver), MIDI_OK);
    ASSERT_EQ(midi_song_init(driver, buffer.data(), buffer.size(), &song), MIDI_OK);
    ASSERT_EQ(midi_song_start(song), MIDI_OK);
    EXPECT_TRUE(render(AUDIO_MIX_RATE / 2) == first);
}

// One mix renders exactly the frames it was asked for, whatever it asks.
TEST_F(AudioMidiSynth, AMixRendersWhatItIsAskedFor) {
    ASSERT_EQ(midi_song_start(song), MIDI_OK);
    uint64_t rendered = midi_frames_rendered();
    // The sizes lie around 256 and well above it, 5000 being 19 * 256 + 136, so rounding up to
    // whole blocks would show. The counter runs on and counts frames, not samples, which is why
    // differences are compared.
    for (size_t frames : {size_t(1), size_t(255), size_t(256), size_t(257), size_t(5000)}) {
        render(frames);
        EXPECT_EQ(midi_frames_rendered() - rendered, frames);
        rendered = midi_frames_rendered();
    }
}

// Every edge of a valid song reaches the synthesiser and is heard; a song
// it could not load would never return from the render.
TEST_F(AudioMidiSynth, EdgeSongsPlay) {
    for (const EdgeSong& e : playable_edge_songs()) {
        std::vector<uint8_t> b = song_buffer(e.bytes);
        int s = -1;
        ASSERT_EQ(midi_song_init(driver, b.data(), b.size(), &s), MIDI_OK) << e.what;
        ASSERT_EQ(midi_song_start(s), MIDI_OK) << e.what;
        const uint64_t before = midi_frames_rendered();
        // Two seconds outlast the short songs, whose single quarter note takes half a second at
        // the default tempo, so their repeat is exercised too. The exact frame count then shows
        // that the render was neither cut short nor run on.
        EXPECT_GT(peak(render(AUDIO_MIX_RATE * 2)), 0) << e.what;
        EXPECT_EQ(midi_frames_rendered() - before, uint64_t(AUDIO_MIX_RATE * 2)) << e.what;
        // The song is released while it may still be playing and before its buffer goes out of
        // scope at the end of the pass. This also gives the slot back, so the list can be longer
        // than the number of slots.
        ASSERT_EQ(midi_song_release(s), MIDI_OK);
    }
}

TEST_F(AudioMidiSynth, TheSongRepeatsAndStartingAnotherStopsIt) {
    ASSERT_EQ(midi_song_start(song), MIDI_OK);
    render(AUDIO_MIX_RATE * 3);  // the tune lasts two seconds
    EXPECT_TRUE(midi_song_playing(song));
    EXPECT_GT(peak(render(AUDIO_MIX_RATE / 2)), 500);

    int other = -1;
    // Both handles share one buffer, so the change seen below comes from the handles and not from
    // the song data. Starting the second stops the first, and releasing the second while it plays
    // must leave silence.
    ASSERT_EQ(midi_song_init(driver, buffer.data(), buffer.size(), &other), MIDI_OK);
    ASSERT_EQ(midi_song_start(other), MIDI_OK);
    EXPECT_FALSE(midi_song_playing(song));
    EXPECT_TRUE(midi_song_playing(other));
    EXPECT_EQ(midi_song_release(other), MIDI_OK);
    EXPECT_EQ(peak(render(1000)), 0);
}

TEST_F(AudioMidiSynth, MusicReachesTheOutputThroughPoll) {
    plat_audio_capture_clear();
    ASSERT_EQ(midi_song_start(song), MIDI_OK);
    // Here the sound is drawn by the platform's own polling and not by a direct mix. 300 polls
    // give three tenths of a second, a thousandth for each, and the capture is cleared beforehand
    // so that earlier output is not counted.
    for (int i = 0; i < 300; ++i) plat_poll();
    size_t n = 0;
    const int16_t* frames = plat_audio_captured(&n);
    ASSERT_EQ(n, size_t(AUDIO_MIX_RATE * 3 / 10));
    // The captured length is in frames, so the end of the samples is at n * 2.
    EXPECT_GT(peak(std::vector<int16_t>(frames, frames + n * 2)), 500);
}

}  // namespace
