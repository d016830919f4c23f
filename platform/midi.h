// The MIDI part of the sound kit: a General MIDI software synthesiser
// (FluidSynth with a General MIDI soundfont) that renders into the audio
// mixer's output (platform/audio_mixer.h).
//
// The device is AUDIO_DEVICE_GM_SYNTH. Opening its driver always succeeds:
// when the build has no FluidSynth, or the soundfont cannot be loaded, songs
// are accepted and "play" in silence, so nothing else depends on the
// soundfont. The soundfont is the file named by ORBITANE_SOUNDFONT, else
// the Debian General MIDI soundfont (package timgm6mb-soundfont).
//
// Songs are Standard MIDI Files. A song buffer is a 32-byte header whose
// first word (a pointer here, so the first 8 bytes) points at the song data,
// which follows the header; the rest of the header is zero. The synthesiser
// copies the song when it starts it, but the buffer must stay valid while
// the song is initialised. A started song repeats until it is stopped.
#pragma once
#include <cstddef>
#include <cstdint>

enum : int {
    MIDI_SONG_HEADER_BYTES = 32,
    MIDI_MAX_SONGS = 8,
};

enum : int {
    MIDI_OK = 0,
    MIDI_ERR_NO_DEVICE = -1,  // the device id is not the General MIDI synthesiser
    MIDI_ERR_NOT_OPEN = -2,   // no MIDI driver open, or a wrong driver handle
    MIDI_ERR_BAD_SONG =
        -3,  // the header does not point into the buffer, or not a playable MIDI file
    MIDI_ERR_NO_SLOT = -4,     // MIDI_MAX_SONGS songs are initialised
    MIDI_ERR_BAD_HANDLE = -5,  // not an initialised song
    MIDI_ERR_NO_FM = -6,       // instrument banks belong to FM devices, which are not offered
    MIDI_ERR_SYNTH = -7,       // the synthesiser refused the song
};

struct MidiSongHeader {
    const uint8_t* data;
    uint8_t reserved[MIDI_SONG_HEADER_BYTES - sizeof(const uint8_t*)];
};
static_assert(sizeof(MidiSongHeader) == MIDI_SONG_HEADER_BYTES);

// Whether a Standard MIDI File can be played: the header, every chunk inside
// the file, as many tracks as the header says, every event and its data
// inside its track, each track closed by an end-of-track, and a length
// above zero ticks; and nothing the synthesiser's file reader cannot load,
// though a file may hold it: a header longer than six bytes, time in frames
// a second, more than 127 tracks, a chunk of another kind among the tracks,
// an F7 event, a tempo, SMPTE offset, time or key signature or end-of-track
// of another length than its own. Null when it can; else what is wrong. (A
// song that fails would be restarted for ever by the looping player inside
// one render.) A plain function of the bytes, the same with or without the
// synthesiser: no driver needs to be open.
const char* midi_song_fault(const uint8_t* data, size_t size);

void midi_system_init();
void midi_system_shutdown();  // closes the driver and releases every song
// *driver receives the driver handle. The soundfont is loaded when music
// first needs it (a song starts), once per open.
int midi_driver_open(int32_t device_id, int* driver);
void midi_driver_close(int driver);
bool midi_driver_is_open();
// True when songs are heard: FluidSynth is built in and the soundfont loads
// (asking loads it).
bool midi_synth_active();
// FM instrument banks: always MIDI_ERR_NO_FM (or MIDI_ERR_NOT_OPEN).
int midi_bank_send(int driver, const uint8_t* data, size_t size, bool drums);

// buffer_bytes is the whole buffer, header included. *song receives the
// song's handle. A song midi_song_fault finds fault with is MIDI_ERR_BAD_SONG.
int midi_song_init(int driver, const uint8_t* buffer, size_t buffer_bytes, int* song);
// Starting a song stops any other that plays (the synthesiser has one set of
// channels); starting a playing song changes nothing, a paused one plays on.
// The song is checked again (its data is read now): MIDI_ERR_BAD_SONG when
// it no longer passes.
int midi_song_start(int song);
int midi_song_stop(int song);   // back to the beginning, every note cut
int midi_song_pause(int song);  // holds the song where it is
int midi_song_resume(int song);
int midi_song_release(int song);   // stops it and forgets it
bool midi_song_playing(int song);  // started and neither paused nor stopped

// For the mixer: adds frame_count stereo frames of the synthesiser to acc
// (interleaved left, right, 16-bit scale). Nothing while no song plays.
void midi_render_add(int32_t* acc, size_t frame_count);
// Frames the synthesiser rendered since the driver opened (for tests: one
// mix renders exactly the frames it was asked for).
uint64_t midi_frames_rendered();
