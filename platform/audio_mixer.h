// The digital part of the sound kit: a software mixer of up to 32 sample
// voices, and the mixing service that also carries the General MIDI
// synthesiser (platform/midi.h) into the same output.
//
// There is no audio thread. Mixing runs inside plat_poll() (a poll hook) and
// writes into the platform's output stream (platform/audio_out.h). In
// headless (and without an output device) it writes as many frames as the
// platform clock says are due since the output opened, exactly, so the same
// calls give the same samples; when more than a second is due at once (the
// clock was moved without polls) only the last second is mixed. On a real
// device it keeps the device's queue about 93 ms ahead. audio_mix() does the
// same work into a caller's buffer without the clock, for tests and tools.
//
// Device ids. The platform offers two devices; every other id is absent:
//   AUDIO_DEVICE_DIGITAL  0xE100  the digital output (this mixer)
//   AUDIO_DEVICE_GM_SYNTH 0xE101  the General MIDI software synthesiser
// There are no FM synthesisers, so the FM instrument banks are never needed.
//
// The drivers hold poll hooks: close them before plat_reset_for_tests(),
// which forgets every hook.
//
// Sample data stays the caller's: a voice reads it while it plays, so it
// must live (and not move) until the voice is done or stopped.
#pragma once
#include <cstddef>
#include <cstdint>

enum : int32_t {
    AUDIO_DEVICE_DIGITAL = 0xE100,
    AUDIO_DEVICE_GM_SYNTH = 0xE101,
};

enum : int {
    AUDIO_VOICES = 32,
    AUDIO_MIX_RATE = 22050,  // every voice is resampled to the output rate
    AUDIO_RATE_MIN = 1000,   // sample rates a voice accepts, in Hz
    AUDIO_RATE_MAX = 96000,
};

// Results. Starting a sample returns a handle >= 0 or one of these.
enum : int {
    AUDIO_OK = 0,
    AUDIO_ERR_NO_VOICE = -1,    // all 32 voices are playing
    AUDIO_ERR_BAD_SAMPLE = -2,  // no data, empty, or a width, channel count or rate not supported
    AUDIO_ERR_NOT_OPEN = -3,    // no digital driver open (or a wrong driver handle)
    AUDIO_ERR_NO_DEVICE = -4,   // the device id is not one the platform offers
};

enum : uint32_t {
    AUDIO_FORMAT_UNSIGNED = 0x8000,  // format word: unsigned samples (8-bit WAV data)
    AUDIO_FLAG_PAN = 0x0001,  // flags: take the record's pan; without it the voice starts centred
    AUDIO_VOLUME_FULL = 0x7FFF7FFF,  // volume word: left in bits 0-14, right in bits 16-30
    AUDIO_PAN_LEFT = 0x0000,
    AUDIO_PAN_CENTRE = 0x8000,
    AUDIO_PAN_RIGHT = 0xFFFF,
};

enum : int32_t {
    AUDIO_LOOP_ENDLESS = -1,  // loop_count: repeat until stopped
};

// The start-sample record. A record cleared to zero and given data, length,
// rate, bits and channels plays once, silently (volume 0), centred; set the
// volume word (or call audio_sample_set_volume after the start).
struct AudioStartSample {
    const uint8_t* data = nullptr;
    uint32_t length = 0;    // bytes; a trailing partial frame is not played
    uint32_t rate = 0;      // frames per second
    uint32_t bits = 0;      // 8 or 16 (16-bit data is little-endian)
    uint32_t channels = 0;  // 1 or 2 (stereo data is interleaved left, right)
    uint32_t format = 0;    // AUDIO_FORMAT_UNSIGNED for unsigned data, 0 for signed
    uint32_t volume = 0;    // volume word
    uint32_t pan = 0;       // 0 left, 0x8000 centre, 0xFFFF right (needs AUDIO_FLAG_PAN)
    uint32_t flags = 0;
    int32_t loop_count = 0;  // further plays after the first; AUDIO_LOOP_ENDLESS
    // Never read by the mixer: the record's owner counts here how often it
    // locked the record and its data.
    int32_t lock_count = 0;
};

// One entry of the voice table. Callers may read it (to find out whether
// some data is playing); only the mixer writes it.
struct AudioVoice {
    int32_t in_use = 0;             // 1 while the voice plays
    const uint8_t* data = nullptr;  // the sample's data pointer, as started
    uint32_t length = 0;
    uint32_t frames = 0;  // whole frames in the data
    uint32_t bits = 0;
    uint32_t channels = 0;
    uint32_t format = 0;
    uint32_t rate = 0;
    uint32_t volume = 0;
    uint32_t pan = AUDIO_PAN_CENTRE;
    int32_t loops_left = 0;  // AUDIO_LOOP_ENDLESS, or plays still to come
    uint64_t position = 0;   // frame index in 32.32 fixed point
    uint64_t step = 0;       // frames per output frame, 32.32
};

// Digital system and driver. audio_driver_open takes the rate and buffer
// size the game asks for; the mixer always mixes at AUDIO_MIX_RATE and keeps
// no driver buffer, so both only have to be sensible (rate > 0). It opens
// the platform's output; when no output device exists the voices still play
// (and finish) in silence. *driver receives the handle of the one driver.
void audio_system_init();
void audio_system_shutdown();  // closes the driver too
int audio_driver_open(int32_t device_id, uint32_t rate, uint32_t buffer_bytes, int* driver);
void audio_driver_close(int driver);
bool audio_driver_is_open();
// The driver's service routine, which the game registers as a kit timer
// event: it tops the output up to what the clock says is due (poll does the
// same, so calling it is harmless and never required).
void audio_driver_service();

// Voices. Handles are voice indices: the first free voice is taken, so the
// handle of a finished or stopped sample is given to the next one.
int audio_sample_start(int driver, const AudioStartSample* sample);
void audio_sample_stop(int driver, int handle);
// True when the handle's voice is not playing (finished, stopped, never
// started or not a handle).
bool audio_sample_done(int driver, int handle);
void audio_sample_set_volume(int driver, int handle, uint32_t volume);
uint32_t audio_sample_get_volume(int driver, int handle);  // 0 when not playing
void audio_sample_set_pan(int driver, int handle, uint32_t pan);
// Rates outside AUDIO_RATE_MIN .. AUDIO_RATE_MAX are taken to the nearer bound.
void audio_sample_set_rate(int driver, int handle, uint32_t rate);
// The table of the AUDIO_VOICES voices (valid for the whole run).
const AudioVoice* audio_voice_table();

// The output stream is open while one of the two drivers holds it (the MIDI
// driver takes it too, so music plays without the digital driver).
void audio_output_acquire();
void audio_output_release();

// Mixes frame_count stereo frames (interleaved left, right) of every playing
// voice and of the MIDI synthesiser into out, advancing them; silence when
// nothing plays. Does not touch the output stream or the clock.
void audio_mix(int16_t* out, size_t frame_count);
