/*
 * Loads WAV samples from a resource library into locked memory, and starts, finds and stops them
 * on the digital driver. A voice is tied to its effect only by the address of the sample data,
 * which serves both to avoid starting a sound twice and to stop it before its memory goes. The
 * order is load, play, free; freeing stops the voices first, then unlocks, then releases the data.
 */
#include "computers/cinter_sound.h"

#include <cstdlib>
#include <cstring>

#include "computers/cinter_palette.h"
#include "core/interrupts.h"
#include "core/mfs.h"
#include "platform/byte_order.h"
#include "platform/timer.h"
#include "sound/sound.h"
#include "sound/sound_drivers.h"

SoundEffect sound_wipe{}, sound_click{}, sound_slide{}, sound_select{}, sound_transition{},
    sound_transition_end{};

namespace {

// The loader expects the plain WAV layout with the samples right after 44 header bytes, and reads
// the format fields at fixed offsets.
constexpr int32_t WAV_HEADER_BYTES = 44;
// Counted in cinter_clock units, a little under a second.
constexpr int32_t STOP_WAIT_UNITS = 18;

}  // namespace

// The record is cleared without freeing what it held, so a loaded effect must go through
// cinter_sound_free before it is loaded again.
int32_t cinter_sound_load(int32_t library, const char* name, SoundEffect* effect) {
    *effect = SoundEffect{};
    MfsEntry* entry = MfsFindEntry(library, name);
    if (!entry) return 0;
    const uint8_t* file = static_cast<const uint8_t*>(DerefLink(library, entry));
    const int32_t size = entry->size;
    if (!file || size < WAV_HEADER_BYTES || std::memcmp(file, "RIFF", 4) != 0) return 0;
    // Taken in 64 bits, so a field below 44 turns negative and is refused instead of wrapping. A
    // field of 1044 gives 1000 bytes, which the entry must really hold after its header.
    const int64_t length = int64_t(le_u32(file + 40)) - WAV_HEADER_BYTES;
    if (length <= 0 || length > size - WAV_HEADER_BYTES) return 0;
    uint8_t* data = static_cast<uint8_t*>(std::malloc(size_t(length)));
    if (!data) return 0;
    std::memcpy(data, file + WAV_HEADER_BYTES, size_t(length));
    effect->data = data;
    effect->length = uint32_t(length);
    effect->rate = le_u32(file + 24);
    effect->bits = le_u16(file + 34);
    effect->channels = le_u16(file + 22);
    effect->format = effect->bits == 8 ? uint32_t(AUDIO_FORMAT_UNSIGNED) : 0u;
    effect->volume = AUDIO_VOLUME_FULL;  // flags 0: started centred
    cinter_sound_lock(effect);
    return 1;
}

void cinter_sound_lock(SoundEffect* effect) {
    // Only the first lock touches memory; later ones just count, and each needs its own unlock.
    if (effect->lock_count == 0 && effect->data && effect->length) {
        mem_lock(effect, sizeof *effect);
        mem_lock(effect->data, effect->length);
    }
    ++effect->lock_count;
}

void cinter_sound_unlock(SoundEffect* effect) {
    // A surplus unlock is ignored, so the count never goes below zero.
    if (effect->lock_count <= 0) return;
    if (--effect->lock_count == 0 && effect->data && effect->length) {
        mem_unlock(effect, sizeof *effect);
        mem_unlock(effect->data, effect->length);
    }
}

int32_t cinter_sound_voice(const SoundEffect* effect) {
    if (!sound_effects_on || !effect || !effect->data) return -1;
    const AudioVoice* voices = audio_voice_table();
    for (int i = 0; i < AUDIO_VOICES; ++i)
        if (voices[i].in_use && voices[i].data == effect->data) return i;
    return -1;
}

int32_t cinter_sound_play(SoundEffect* effect) {
    if (!sound_effects_on || !effect || !effect->data || !effect->length) return -1;
    const int32_t playing = cinter_sound_voice(effect);
    // A sound that is still playing is not restarted; the caller gets its present voice.
    if (playing != -1) return playing;
    return audio_sample_start(sound_digital_driver, effect);
}

void cinter_sound_stop(int32_t voice) {
    if (sound_effects_on && voice != -1) audio_sample_stop(sound_digital_driver, voice);
}

void cinter_sound_free(SoundEffect* effect) {
    if (!effect) return;
    const int32_t started = cinter_clock();
    if (effect->data) {
        if (sound_effects_on) {
            // The mixer stops at once; the bounds only guard against a voice
            // that will not stop.
            for (int stops = 0; stops < AUDIO_VOICES; ++stops) {
                plat_sleep_ms(1);
                // One voice is looked up and stopped per pass, and the search repeats until none
                // uses this data.
                const int32_t voice = cinter_sound_voice(effect);
                if (voice == -1) break;
                cinter_sound_stop(voice);
                if (cinter_clock() > started + STOP_WAIT_UNITS) break;
            }
        }
        // Unlocking needs the data's address and length, so it must come before the free and
        // before the record is cleared.
        cinter_sound_unlock(effect);
        std::free(const_cast<uint8_t*>(effect->data));
    }
    *effect = SoundEffect{};
}
