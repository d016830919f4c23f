#include "sound/voice_queue.h"

#include <cstdlib>
#include <cstring>

#include "core/fatal.h"
#include "platform/audio_mixer.h"
#include "sound/sound.h"
#include "sound/sound_channels.h"
#include "world/events.h"

VoiceEntry* voice_queue = nullptr;

namespace {

constexpr const char* MODULE = "sbsound";

int32_t expiry_after(int32_t lifetime) {
    return static_cast<int32_t>(static_cast<uint32_t>(world_minutes) +
                                static_cast<uint32_t>(lifetime));
}

VoiceEntry* pop_head() {
    VoiceEntry* e = voice_queue;
    voice_queue = e->next;
    return e;
}

}  // namespace

void sound_queue_voice(const char* name, int32_t lifetime) {
    if (!sound_effects_on || !name) return;
    if (lifetime) {
        for (VoiceEntry* e = voice_queue; e; e = e->next) {
            if (e->name != name) continue;
            e->expiry = expiry_after(lifetime);
            return;
        }
    }
    const size_t n = std::strlen(name);
    // One block: the entry, then its copy of the text.
    VoiceEntry* entry = static_cast<VoiceEntry*>(std::malloc(sizeof(VoiceEntry) + n + 1));
    if (!entry) {
        alloc_failed(MODULE, 641);
        return;
    }
    entry->next = nullptr;
    entry->name = name;
    entry->expiry = lifetime ? expiry_after(lifetime) : 0;
    entry->text = reinterpret_cast<char*>(entry + 1);
    std::memcpy(entry->text, name, n + 1);
    if (!voice_queue) {
        voice_queue = entry;
    } else if (entry->expiry) {
        VoiceEntry* tail = voice_queue;
        while (tail->next) tail = tail->next;
        tail->next = entry;
    } else {
        entry->next = voice_queue;
        voice_queue = entry;
    }
}

void voice_queue_service() {
    SoundChannel& ch = sound_channels[SOUND_CHANNEL_VOICE];
    if (ch.handle != SOUND_HANDLE_FREE) return;
    while (voice_queue) {
        VoiceEntry* e = voice_queue;
        // An entry without a lifetime does not expire.
        if (e->expiry && e->expiry < world_minutes) {
            std::free(pop_head());
            continue;
        }
        ch.source = nullptr;
        ch.follow_on[0] = 0;
        ch.volume = SOUND_VOLUME_VOICE;
        const int32_t h = sound_channel_start_named(&ch, e->text);
        if (h >= 0) {
            std::free(pop_head());
            return;
        }
        // Only a full cache or a kit with every voice busy is waited for. A
        // voice the library does not hold, one the kit can never play (a
        // width, channel count or rate it refuses) or any voice without a
        // digital driver would wait for ever and silence every voice behind
        // it.
        if (h == AUDIO_ERR_NO_VOICE && !sound_cache_missing()) return;
        std::free(pop_head());
    }
}

void voice_queue_free() {
    while (voice_queue) std::free(pop_head());
}
