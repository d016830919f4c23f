// The cache of 24 samples read from the sound library (the fifth library).
//
// A sample entry is either a canonical 44-byte WAV file ("RIFF" at 0; the
// 32-bit value at 40 is the data length + 44, bits at 34, channels at 22,
// rate at 24, the data from 44) or raw 8-bit unsigned mono sound at 11025 Hz.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/record_image.h"

constexpr int SOUND_CACHE_SLOTS = 24;

// Slot flags.
constexpr int32_t SAMPLE_PERMANENT = 1;  // never freed
constexpr int32_t SAMPLE_LOADED = 2;
constexpr int32_t SAMPLE_HELD = 4;  // kept for the chatter's next piece, even with no use

struct SoundSample {
    int32_t flags;
    char name[13];  // upper case
    uint8_t* data;  // owned
    int32_t length;
    uint32_t bits;      // 8 or 16
    uint32_t channels;  // 1 or 2
    uint32_t format;    // 0x8000 for 8-bit (unsigned) samples, else 0
    uint32_t rate;
    int32_t use_count;  // channels (and chatter preloads) using it
};

extern SoundSample sound_cache[SOUND_CACHE_SLOTS];

// The WAV header; the cache reads the channels, rate, bits and data end.
struct WavHeader {
    char riff[4];  // "RIFF"
    uint32_t riff_size;
    char wave_fmt[8];  // "WAVEfmt "
    uint32_t fmt_size;
    uint16_t format;  // 1 PCM
    uint16_t channels;
    uint32_t rate;
    uint32_t byte_rate;
    uint16_t block_align;
    uint16_t bits;
    char data[4];       // "data"
    uint32_t data_end;  // data length + the header's size
};
constexpr size_t WAV_HEADER_SIZE = 44;
extern const ImageRecord wav_header_layout;

// The slot holding the named sample with one more use, loading it into a
// free slot when needed; null when all 24 slots are loaded, the library has
// no such entry or the entry is not a playable sample.
SoundSample* sound_cache_load(const char* name);
// One use less; at none the sample is freed. Null, permanent and unused
// slots are left alone.
void sound_cache_release(SoundSample* slot);
// The preload of the chatter's next piece: the sample is loaded and held,
// its use count as it was.
SoundSample* sound_cache_hold(const char* name);
// The held piece is not wanted after all: the hold goes, and the sample with
// it when nothing else uses it.
void sound_cache_drop_hold(const char* name);
// The loaded slot of this name (any case), or null.
SoundSample* sound_cache_find(const char* name);
// Index of a slot of the cache, or -1.
int32_t sound_cache_index(const SoundSample* slot);

// True when the last sound_cache_load failed for good (no such entry, or not
// a playable sample); false after a success or a full cache.
bool sound_cache_missing();

// Empties every slot, freeing the data of the loaded ones.
void sound_cache_free_all();
