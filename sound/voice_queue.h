// The queue of voice messages that play one after another on the voice
// channel (sound_queue_voice in sound/sound.h queues them).
//
// An entry is known by the caller's name pointer: queuing the same pointer
// again with a lifetime only renews its expiry, while another pointer to
// equal text is a second message. The text itself is copied, so the caller's
// buffer may go away.
#pragma once
#include <cstdint>

struct VoiceEntry {
    VoiceEntry* next;
    const char* name;  // the caller's pointer: the entry's identity, never read
    int32_t expiry;    // world minutes; 0 = none
    char* text;        // our copy of the name's text
};

extern VoiceEntry* voice_queue;

// When the voice channel is free: drops the expired entries at the head and
// starts the first live one. An entry that cannot start for now (a full
// cache, no free voice in the kit) stays for the next frame; one that can
// never start (no such sample, a sample the kit refuses, no digital driver)
// is dropped.
void voice_queue_service();
void voice_queue_free();
