#include "platform/midi.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/audio_mixer.h"
#include "platform/byte_order.h"

#ifdef ORBITANE_HAVE_FLUIDSYNTH
#include <fluidsynth.h>
#endif

namespace {

const char* const DEFAULT_SOUNDFONT = "/usr/share/sounds/sf2/TimGM6mb.sf2";

enum SongState { SONG_FREE, SONG_STOPPED, SONG_PLAYING, SONG_PAUSED };

struct Song {
    SongState state = SONG_FREE;
    const uint8_t* data = nullptr;  // the caller's song data, read when the song starts
    size_t size = 0;
};

struct Midi {
    bool open = false;
    Song songs[MIDI_MAX_SONGS];
    int current = -1;  // the song the synthesiser is playing (or holding paused)
    uint64_t frames_rendered = 0;
#ifdef ORBITANE_HAVE_FLUIDSYNTH
    bool synth_tried = false;  // the soundfont was looked for (once per open)
    fluid_settings_t* settings = nullptr;
    fluid_synth_t* synth = nullptr;
    fluid_player_t* player = nullptr;
#endif
};
Midi midi;

bool valid_song(int song) {
    return midi.open && song >= 0 && song < MIDI_MAX_SONGS && midi.songs[song].state != SONG_FREE;
}

#ifdef ORBITANE_HAVE_FLUIDSYNTH

void player_delete() {
    if (midi.player == nullptr) return;
    fluid_player_stop(midi.player);
    delete_fluid_player(midi.player);
    midi.player = nullptr;
}

void synth_release() {
    player_delete();
    if (midi.synth != nullptr) delete_fluid_synth(midi.synth);
    if (midi.settings != nullptr) delete_fluid_settings(midi.settings);
    midi.synth = nullptr;
    midi.settings = nullptr;
}

// A missing soundfont is not an error of the game: music is simply not heard.
// The soundfont is opened when music first needs it (a song starts), not
// when the driver opens, and with dynamic sample loading: only the samples of
// the instruments a song selects are read, when it selects them. Rendering
// gives the same samples as with the whole soundfont in memory; start-up
// does not pay for a synthesiser nobody hears yet.
void synth_create() {
    if (midi.synth_tried) return;
    midi.synth_tried = true;
    for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
        fluid_set_log_function(level, nullptr, nullptr);
    const char* env = std::getenv("ORBITANE_SOUNDFONT");
    std::string path = env != nullptr && *env != '\0' ? env : DEFAULT_SOUNDFONT;
    midi.settings = new_fluid_settings();
    if (midi.settings == nullptr) return;
    fluid_settings_setnum(midi.settings, "synth.sample-rate", AUDIO_MIX_RATE);
    fluid_settings_setint(midi.settings, "synth.lock-memory", 0);
    fluid_settings_setint(midi.settings, "synth.dynamic-sample-loading", 1);
    // Song time follows the rendered samples, not the host's clock, so a
    // paused mixer pauses the song and headless rendering is repeatable.
    fluid_settings_setstr(midi.settings, "player.timing-source", "sample");
    midi.synth = new_fluid_synth(midi.settings);
    if (midi.synth == nullptr || fluid_synth_sfload(midi.synth, path.c_str(), 1) == FLUID_FAILED)
        synth_release();
}

void synth_stop_song() {
    player_delete();
    if (midi.synth != nullptr) fluid_synth_system_reset(midi.synth);
}

bool synth_start_song(const Song& s) {
    synth_create();
    if (midi.synth == nullptr) return true;
    midi.player = new_fluid_player(midi.synth);
    if (midi.player == nullptr) return false;
    if (fluid_player_add_mem(midi.player, s.data, s.size) != FLUID_OK ||
        fluid_player_set_loop(midi.player, -1) != FLUID_OK ||
        fluid_player_play(midi.player) != FLUID_OK) {
        delete_fluid_player(midi.player);
        midi.player = nullptr;
        return false;
    }
    return true;
}

#else

void synth_release() {}
void synth_create() {}
void synth_stop_song() {}
bool synth_start_song(const Song&) {
    return true;
}

#endif

void stop_current() {
    if (midi.current < 0) return;
    synth_stop_song();
    midi.songs[midi.current].state = SONG_STOPPED;
    midi.current = -1;
}

}  // namespace

namespace {

// More tracks than this the synthesiser does not load.
constexpr uint16_t MAX_TRACKS = 127;

// A variable-length quantity at p[*at], inside end; false when it runs past
// end or over four bytes.
bool read_varlen(const uint8_t* p, size_t end, size_t* at, uint32_t* value) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) {
        if (*at >= end) return false;
        const uint8_t b = p[(*at)++];
        v = (v << 7) | (b & 0x7F);
        if (!(b & 0x80)) {
            *value = v;
            return true;
        }
    }
    return false;
}

// The meta events whose data always has one length (-1: any length).
int meta_fixed_length(uint8_t type) {
    switch (type) {
        case 0x2F:  // end of track
            return 0;
        case 0x51:  // tempo
            return 3;
        case 0x54:  // SMPTE offset
            return 5;
        case 0x58:  // time signature
            return 4;
        case 0x59:  // key signature
            return 2;
        default:
            return -1;
    }
}

// Walks one track's events: every event and its data inside the track,
// ending with an end-of-track. *ticks gets the track's length.
const char* check_track(const uint8_t* p, size_t begin, size_t end, uint64_t* ticks) {
    size_t at = begin;
    uint8_t running = 0;
    uint64_t t = 0;
    while (at < end) {
        uint32_t delta = 0;
        if (!read_varlen(p, end, &at, &delta)) return "an event time runs past its track";
        t += delta;
        if (at >= end) return "a track ends inside an event";
        uint8_t status = p[at];
        if (status & 0x80) {
            ++at;
        } else if (running) {
            status = running;  // running status: the byte is the first data byte
        } else {
            return "a data byte without a status";
        }
        if (status == 0xFF) {
            if (at >= end) return "a meta event runs past its track";
            const uint8_t type = p[at++];
            uint32_t length = 0;
            if (!read_varlen(p, end, &at, &length) || length > end - at)
                return "a meta event runs past its track";
            // The synthesiser refuses the file when one of these has another
            // length than the one it always has.
            const int fixed = meta_fixed_length(type);
            if (fixed >= 0 && length != uint32_t(fixed)) return "a meta event of the wrong length";
            at += length;
            running = 0;
            if (type == 0x2F) {
                *ticks = t;
                return nullptr;
            }
        } else if (status == 0xF7) {
            // Valid in a file, but the synthesiser cannot read the file then.
            return "a system exclusive continuation or escape (F7)";
        } else if (status == 0xF0) {
            uint32_t length = 0;
            if (!read_varlen(p, end, &at, &length) || length > end - at)
                return "a system exclusive event runs past its track";
            at += length;
            running = 0;
        } else if (status >= 0xF0) {
            return "a status byte that has no place in a file";
        } else {
            const size_t data = (status & 0xF0) == 0xC0 || (status & 0xF0) == 0xD0 ? 1 : 2;
            if (data > end - at) return "a channel event runs past its track";
            at += data;
            running = status;
        }
    }
    return "a track without an end-of-track";
}

}  // namespace

const char* midi_song_fault(const uint8_t* p, size_t size) {
    if (p == nullptr || size < 14 || std::memcmp(p, "MThd", 4) != 0) return "no MIDI file header";
    const uint32_t header_length = be_u32(p + 4);
    if (header_length < 6 || header_length > size - 8) return "the header runs past the file";
    // The synthesiser's reader takes the first track right after a six-byte
    // header, plays ticks a quarter only, and at most MAX_TRACKS tracks.
    if (header_length != 6) return "a header longer than six bytes";
    const uint16_t format = be_u16(p + 8);
    const uint16_t tracks = be_u16(p + 10);
    const uint16_t division = be_u16(p + 12);
    if (format > 2) return "an unknown file format";
    if (tracks == 0) return "no tracks";
    if (tracks > MAX_TRACKS) return "more tracks than the synthesiser plays";
    if (division == 0) return "a time division of zero";
    if (division & 0x8000) return "a time division in frames a second";
    size_t at = 8 + static_cast<size_t>(header_length);
    int checked = 0;
    uint64_t longest = 0;
    while (size - at >= 8) {
        const uint32_t length = be_u32(p + at + 4);
        if (length > size - at - 8) return "a chunk runs past the file";
        // The synthesiser reads as many tracks as the header says, and
        // cannot skip a chunk of another kind before the last of them;
        // chunks after it are never read.
        if (checked < tracks && std::memcmp(p + at, "MTrk", 4) != 0)
            return "a chunk that is not a track among the tracks";
        if (checked < tracks) {
            uint64_t ticks = 0;
            if (const char* fault = check_track(p, at + 8, at + 8 + length, &ticks)) return fault;
            longest = std::max(longest, ticks);
            ++checked;
        }
        at += 8 + static_cast<size_t>(length);
    }
    if (checked < tracks) return "fewer tracks than the header says";
    if (longest == 0) return "a song that lasts no time";
    return nullptr;
}

void midi_system_init() {}

void midi_system_shutdown() {
    midi_driver_close(0);
}

int midi_driver_open(int32_t device_id, int* driver) {
    if (device_id != AUDIO_DEVICE_GM_SYNTH) return MIDI_ERR_NO_DEVICE;
    if (!midi.open) {
        midi = Midi{};
        midi.open = true;
        audio_output_acquire();
    }
    if (driver != nullptr) *driver = 0;
    return MIDI_OK;
}

void midi_driver_close(int driver) {
    if (!midi.open || driver != 0) return;
    synth_release();
    midi = Midi{};
    audio_output_release();
}

bool midi_driver_is_open() {
    return midi.open;
}

bool midi_synth_active() {
#ifdef ORBITANE_HAVE_FLUIDSYNTH
    if (!midi.open) return false;
    synth_create();
    return midi.synth != nullptr;
#else
    return false;
#endif
}

int midi_bank_send(int driver, const uint8_t*, size_t, bool) {
    if (!midi.open || driver != 0) return MIDI_ERR_NOT_OPEN;
    return MIDI_ERR_NO_FM;
}

int midi_song_init(int driver, const uint8_t* buffer, size_t buffer_bytes, int* song) {
    if (!midi.open || driver != 0) return MIDI_ERR_NOT_OPEN;
    if (buffer == nullptr || song == nullptr || buffer_bytes <= MIDI_SONG_HEADER_BYTES)
        return MIDI_ERR_BAD_SONG;
    const uint8_t* data = nullptr;
    std::memcpy(&data, buffer, sizeof data);
    // The header must point into this buffer, behind itself.
    uintptr_t first = reinterpret_cast<uintptr_t>(buffer) + MIDI_SONG_HEADER_BYTES;
    uintptr_t end = reinterpret_cast<uintptr_t>(buffer) + buffer_bytes;
    uintptr_t at = reinterpret_cast<uintptr_t>(data);
    if (at < first || at >= end) return MIDI_ERR_BAD_SONG;
    size_t size = end - at;
    if (midi_song_fault(data, size) != nullptr) return MIDI_ERR_BAD_SONG;
    for (int i = 0; i < MIDI_MAX_SONGS; ++i) {
        Song& s = midi.songs[i];
        if (s.state != SONG_FREE) continue;
        s.state = SONG_STOPPED;
        s.data = data;
        s.size = size;
        *song = i;
        return MIDI_OK;
    }
    return MIDI_ERR_NO_SLOT;
}

int midi_song_start(int song) {
    if (!valid_song(song)) return MIDI_ERR_BAD_HANDLE;
    if (midi.current == song) {
        midi.songs[song].state = SONG_PLAYING;  // a paused song plays on
        return MIDI_OK;
    }
    // The data is read now: one spoiled since it was accepted would make the
    // looping player restart it for ever.
    const Song& s = midi.songs[song];
    if (midi_song_fault(s.data, s.size) != nullptr) return MIDI_ERR_BAD_SONG;
    stop_current();
    if (!synth_start_song(s)) return MIDI_ERR_SYNTH;
    midi.songs[song].state = SONG_PLAYING;
    midi.current = song;
    return MIDI_OK;
}

int midi_song_stop(int song) {
    if (!valid_song(song)) return MIDI_ERR_BAD_HANDLE;
    if (midi.current == song) stop_current();
    return MIDI_OK;
}

int midi_song_pause(int song) {
    if (!valid_song(song)) return MIDI_ERR_BAD_HANDLE;
    if (midi.songs[song].state == SONG_PLAYING) midi.songs[song].state = SONG_PAUSED;
    return MIDI_OK;
}

int midi_song_resume(int song) {
    if (!valid_song(song)) return MIDI_ERR_BAD_HANDLE;
    if (midi.songs[song].state == SONG_PAUSED) midi.songs[song].state = SONG_PLAYING;
    return MIDI_OK;
}

int midi_song_release(int song) {
    if (!valid_song(song)) return MIDI_ERR_BAD_HANDLE;
    if (midi.current == song) stop_current();
    midi.songs[song] = Song{};
    return MIDI_OK;
}

uint64_t midi_frames_rendered() {
    return midi.frames_rendered;
}

bool midi_song_playing(int song) {
    return valid_song(song) && midi.songs[song].state == SONG_PLAYING;
}

void midi_render_add(int32_t* acc, size_t frame_count) {
#ifdef ORBITANE_HAVE_FLUIDSYNTH
    if (!midi.open || midi.synth == nullptr || midi.current < 0) return;
    // While paused nothing is rendered, so the song's clock stands still too.
    if (midi.songs[midi.current].state != SONG_PLAYING) return;
    float left[256];
    float right[256];
    while (frame_count > 0) {
        int k = frame_count < 256 ? static_cast<int>(frame_count) : 256;
        if (fluid_synth_write_float(midi.synth, k, left, 0, 1, right, 0, 1) != FLUID_OK) return;
        midi.frames_rendered += static_cast<uint64_t>(k);
        for (int i = 0; i < k; ++i) {
            float l = std::clamp(left[i], -2.0f, 2.0f) * 32767.0f;
            float r = std::clamp(right[i], -2.0f, 2.0f) * 32767.0f;
            acc[i * 2] += static_cast<int32_t>(l < 0 ? l - 0.5f : l + 0.5f);
            acc[i * 2 + 1] += static_cast<int32_t>(r < 0 ? r - 0.5f : r + 0.5f);
        }
        acc += k * 2;
        frame_count -= static_cast<size_t>(k);
    }
#else
    (void)acc;
    (void)frame_count;
#endif
}
