/*
 * Keeps a fixed table of samples loaded from the sound library, found by upper-case name. A load
 * reuses the slot that already holds the name, or else decodes the library entry into a heap copy
 * that an empty slot owns. Use counts and the hold flag decide how long a slot keeps its data, and
 * a loaded slot is not evicted to make room for another name. Each load also records whether its
 * failure was final, which sound_cache_missing reports afterwards.
 */
#include "sound/sound_cache.h"

#include <cstdlib>
#include <cstring>

#include "core/fatal.h"
#include "core/mfs.h"

SoundSample sound_cache[SOUND_CACHE_SLOTS] = {};

namespace {
constexpr ImageField wav_header_fields[] = {
    IMAGE_FIELD(WavHeader, riff, 0),         IMAGE_FIELD(WavHeader, riff_size, 4),
    IMAGE_FIELD(WavHeader, wave_fmt, 8),     IMAGE_FIELD(WavHeader, fmt_size, 16),
    IMAGE_FIELD(WavHeader, format, 20),      IMAGE_FIELD(WavHeader, channels, 22),
    IMAGE_FIELD(WavHeader, rate, 24),        IMAGE_FIELD(WavHeader, byte_rate, 28),
    IMAGE_FIELD(WavHeader, block_align, 32), IMAGE_FIELD(WavHeader, bits, 34),
    IMAGE_FIELD(WavHeader, data, 36),        IMAGE_FIELD(WavHeader, data_end, 40),
};
}  // namespace
IMAGE_LAYOUT(wav_header_layout, "WavHeader", WAV_HEADER_SIZE, wav_header_fields);

namespace {

constexpr const char* MODULE = "sbsound";
constexpr int32_t SOUND_LIBRARY = LIB_SLOT_SOUNDS + 1;
constexpr size_t NAME_MAX = sizeof(SoundSample::name) - 1;

bool last_failure_missing = false;

int32_t sound_library() {
    return lib_ids[LIB_SLOT_SOUNDS] > 0 ? lib_ids[LIB_SLOT_SOUNDS] : SOUND_LIBRARY;
}

// The name as the cache keeps it; false when it cannot be a sample's name.
bool cache_name(const char* name, char out[NAME_MAX + 1]) {
    // At most 12 characters fit, as the thirteenth byte of the slot's name is the terminator. The
    // loop runs to i == n so that the terminator is copied too.
    if (!name) return false;
    const size_t n = std::strlen(name);
    if (n == 0 || n > NAME_MAX) return false;
    for (size_t i = 0; i <= n; ++i) {
        const char c = name[i];
        out[i] = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    }
    return true;
}

void free_slot(SoundSample& s) {
    std::free(s.data);
    s.data = nullptr;
    s.name[0] = 0;
    // SAMPLE_PERMANENT is not in the mask, so it survives here; the callers test it before they
    // free a slot.
    s.flags &= ~(SAMPLE_LOADED | SAMPLE_HELD);
    s.use_count = 0;
}

// True means that trying again cannot help, false that it may. It returns null so that a load can
// fail in one statement.
SoundSample* fail(bool missing) {
    last_failure_missing = missing;
    return nullptr;
}

}  // namespace

SoundSample* sound_cache_find(const char* name) {
    char key[NAME_MAX + 1];
    if (!cache_name(name, key)) return nullptr;
    for (SoundSample& s : sound_cache)
        if ((s.flags & SAMPLE_LOADED) && std::strcmp(s.name, key) == 0) return &s;
    return nullptr;
}

int32_t sound_cache_index(const SoundSample* slot) {
    for (int i = 0; i < SOUND_CACHE_SLOTS; ++i)
        if (slot == &sound_cache[i]) return i;
    return -1;
}

SoundSample* sound_cache_load(const char* name) {
    last_failure_missing = false;
    // Callers pass literals: the upper-case name is our own copy.
    char key[NAME_MAX + 1];
    if (!cache_name(name, key)) return fail(true);
    if (SoundSample* s = sound_cache_find(key)) {
        ++s->use_count;
        // A real use ends the hold, so SAMPLE_HELD is dropped here while SAMPLE_PERMANENT stays.
        // sound_cache_hold sets its flag again after this.
        s->flags = (s->flags & SAMPLE_PERMANENT) | SAMPLE_LOADED;
        return s;
    }
    SoundSample* slot = nullptr;
    for (SoundSample& s : sound_cache) {
        if (!(s.flags & (SAMPLE_LOADED | SAMPLE_HELD))) {
            slot = &s;
            break;
        }
    }
    if (!slot) {
        for (SoundSample& s : sound_cache) {
            if (!(s.flags & SAMPLE_LOADED)) {
                slot = &s;
                break;
            }
        }
    }
    if (!slot) return fail(false);

    // The name is written before the entry is known to exist. A failed load can leave it behind,
    // but sound_cache_find tests SAMPLE_LOADED first and does not match it.
    std::strcpy(slot->name, key);
    const int32_t lib = sound_library();
    MfsEntry* entry = MfsFindEntry(lib, key);
    if (!entry) return fail(true);
    const uint8_t* bytes = static_cast<const uint8_t*>(DerefLink(lib, entry));
    if (!bytes) return fail(true);
    const int64_t size = entry->size;

    int32_t length;
    const uint8_t* from;
    uint32_t bits, channels, rate;
    int line;
    if (size >= 4 && std::memcmp(bytes, "RIFF", 4) == 0) {
        if (size < static_cast<int64_t>(WAV_HEADER_SIZE)) return fail(true);
        WavHeader h{};
        image_read(wav_header_layout, &h, bytes);
        // The data end counts the header too. A length that leaves
        // nothing, or runs past the entry, is a damaged sample.
        const int64_t n = static_cast<int64_t>(h.data_end) - static_cast<int64_t>(WAV_HEADER_SIZE);
        // For an entry of 1044 bytes, a data end of 1044 gives n = 1000, which just fits; 1045 is
        // refused. The sums are 64-bit so that a data end below 44 goes negative instead of
        // wrapping to a huge length.
        if (n <= 0 || n > size - static_cast<int64_t>(WAV_HEADER_SIZE)) return fail(true);
        length = static_cast<int32_t>(n);
        bits = h.bits;
        channels = h.channels;
        rate = h.rate;
        from = bytes + WAV_HEADER_SIZE;
        line = 215;
    } else {
        if (size <= 0) return fail(true);
        length = static_cast<int32_t>(size);
        bits = 8;
        channels = 1;
        rate = 11025;
        from = bytes;
        line = 224;
    }
    uint8_t* data = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(length)));
    if (!data) {
        alloc_failed(MODULE, line);
        return fail(false);
    }
    // The slot gets its own copy, so free_slot can free it without touching the library's entry.
    std::memcpy(data, from, static_cast<size_t>(length));
    slot->data = data;
    slot->length = length;
    slot->bits = bits;
    slot->channels = channels;
    slot->format = bits == 8 ? 0x8000u : 0u;
    slot->rate = rate;
    slot->flags = SAMPLE_LOADED;
    slot->use_count = 1;
    return slot;
}

void sound_cache_release(SoundSample* slot) {
    // The test for zero keeps the count from going negative, and keeps a held sample that nobody
    // plays yet from being freed.
    if (!slot || (slot->flags & SAMPLE_PERMANENT) || slot->use_count == 0) return;
    if (--slot->use_count == 0) free_slot(*slot);
}

SoundSample* sound_cache_hold(const char* name) {
    SoundSample* s = sound_cache_load(name);
    if (!s) return nullptr;
    // The hold keeps the slot, not a use: the channel that plays the piece
    // later counts its own.
    --s->use_count;
    // This must follow the load, which clears the flag on a slot that was already loaded.
    s->flags |= SAMPLE_HELD;
    return s;
}

void sound_cache_drop_hold(const char* name) {
    SoundSample* s = sound_cache_find(name);
    if (!s || !(s->flags & SAMPLE_HELD)) return;
    s->flags &= ~SAMPLE_HELD;
    // If a channel still plays the sample, only the hold goes, and the last release frees the
    // data.
    if (s->use_count == 0 && !(s->flags & SAMPLE_PERMANENT)) free_slot(*s);
}

bool sound_cache_missing() {
    return last_failure_missing;
}

void sound_cache_free_all() {
    for (SoundSample& s : sound_cache) {
        if (s.flags & SAMPLE_LOADED) std::free(s.data);
        // Use counts and SAMPLE_PERMANENT are ignored and wiped, so no channel may still be
        // playing from a slot when this runs.
        s = SoundSample{};
    }
}
