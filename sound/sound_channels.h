// The channel operations under the sound manager (sound/sound.h): choosing,
// binding, placing, locking, starting and finishing a channel.
#pragma once
#include <cstdint>

#include "sound/sound.h"

// The first free effect channel (4 to 11), now reserved; null when none is
// free or effects are off.
SoundChannel* sound_channel_alloc();
// The sample to play: by name through the cache (one more use), or the
// loaded cache slot of that index. Null when there is none.
SoundSample* sound_channel_bind(SoundChannel* channel, const char* name, int32_t slot_index);
// Volume, pan (and for the engine channel its rate) from the volume word
// and the source's position. Nothing while the channel is not started.
void sound_channel_position(SoundChannel* channel);
// The start record and the sample data are locked while the kit plays them.
void sound_channel_lock(SoundChannel* channel);
void sound_channel_unlock(SoundChannel* channel);
// Starts a sample on the channel (by name, or with name null the cache slot
// of that index). The kit handle, or -1 without a sample, or the kit's
// negative refusal; a channel that did not start is free again.
int32_t sound_channel_start(SoundChannel* channel, const char* name, int32_t slot_index);
int32_t sound_channel_start_named(SoundChannel* channel, const char* name);
int32_t sound_channel_start_cached(SoundChannel* channel, int32_t slot_index);
// The same for a loop: loop_count further plays (AUDIO_LOOP_ENDLESS), at
// this rate (0: the sample's own).
int32_t sound_channel_start_loop(SoundChannel* channel, const char* name, int32_t loop_count,
                                 uint32_t rate);
// The channel's sample ended: release it and start the follow-on piece, or
// free the channel.
void sound_channel_finish(SoundChannel* channel);
// Stops the channel in the kit and frees it (its follow-on is dropped).
void sound_channel_stop(SoundChannel* channel);
// Frees a channel that plays nothing: no source, no sample, no follow-on.
void sound_channel_free(SoundChannel* channel);
int sound_channel_index(const SoundChannel* channel);
// Copies a sample name into a channel's follow-on (empty for null or for a
// name too long to be a sample's).
void sound_channel_set_follow_on(SoundChannel* channel, const char* name);
