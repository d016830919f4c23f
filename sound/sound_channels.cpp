/*
 * Runs a sound channel from its start to its end. A start binds a cached sample, fills the
 * channel's kit record, locks the memory and asks the kit for a handle; only then can volume, pan
 * and rate be set. A channel owns one use of its sample and one lock on its record and data, and
 * both must be given back, the lock first, before the channel is free. When a sample ends,
 * finishing the channel either starts the follow-on piece through the same path or frees it.
 */
#include "sound/sound_channels.h"

#include <cstring>

#include "core/fixed.h"
#include "core/interrupts.h"
#include "player/craft_table.h"
#include "scene/view.h"
#include "sound/sound_drivers.h"
#include "world/world_object.h"
#include "world/world_position.h"

namespace {

// Fourteen consecutive volume words each name a craft: the word less SOUND_VOLUME_CRAFT is its
// index in craft_table, 0 to 13.
bool is_craft_word(uint32_t volume) {
    return volume >= SOUND_VOLUME_CRAFT && volume <= SOUND_VOLUME_CRAFT + 13;
}
bool is_fixed_word(uint32_t volume) {
    return volume != SOUND_VOLUME_POSITIONAL && !is_craft_word(volume);
}

// What the start record asks for before the channel is placed: a fixed word
// its own volume, anything else the near volume, so that an unplaced
// positional sound is heard (placing it with a source sets it again).
uint32_t start_volume(uint32_t volume) {
    // The mask clears the top bit of each 16-bit half, so 0xC000C000 becomes 0x40004000.
    if (is_fixed_word(volume)) return volume & 0x7FFF7FFFu;
    return (static_cast<uint32_t>(SOUND_VOLUME_NEAR) << 16) | SOUND_VOLUME_NEAR;
}

// Adding as unsigned makes an overflow wrap; the same sum on signed values would be undefined.
int32_t wrap_add(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

int32_t channel_start(SoundChannel* ch, const char* name, int32_t slot_index, int32_t loop_count,
                      uint32_t rate) {
    ch->handle = SOUND_HANDLE_RESERVED;
    SoundSample* s = sound_channel_bind(ch, name, slot_index);
    if (!s) {
        sound_channel_free(ch);
        return -1;
    }
    AudioStartSample& r = *ch->kit_record;
    // The lock count is bookkeeping, not part of the request, so it is carried over the reset of
    // the record. Without it sound_channel_unlock would lose track.
    const int32_t locks = r.lock_count;
    r = AudioStartSample{};
    r.lock_count = locks;
    r.data = s->data;
    r.length = static_cast<uint32_t>(s->length);
    r.rate = rate ? rate : s->rate;
    r.bits = s->bits;
    r.channels = s->channels;
    r.format = s->format;
    r.pan = AUDIO_PAN_CENTRE;
    r.loop_count = loop_count;
    r.volume = start_volume(ch->volume);
    sound_channel_position(ch);
    sound_channel_lock(ch);
    const int h = audio_sample_start(sound_digital_driver, &r);
    if (h < 0) {
        // Unlocking reads the data pointer and length from the record, so it comes before the
        // release, which may free that data. The release is needed here because sound_channel_free
        // only forgets the sample.
        sound_channel_unlock(ch);
        sound_cache_release(s);
        sound_channel_free(ch);
        return h;
    }
    // The kit gives the handle of a finished sample to the next one: a
    // channel still holding it has ended unnoticed.
    for (SoundChannel& other : sound_channels)
        if (&other != ch && other.handle == h) sound_channel_finish(&other);
    ch->handle = h;
    // The handle is now the kit's own, so this call can set the real volume and pan, and the rate
    // on the engine channel.
    sound_channel_position(ch);
    return h;
}

}  // namespace

int sound_channel_index(const SoundChannel* channel) {
    for (int i = 0; i < SOUND_CHANNELS; ++i)
        if (channel == &sound_channels[i]) return i;
    return -1;
}

// Turns a world point into the listener's frame: the matrix rotates it, then the fourth column is
// added as the offset, with wrapping sums.
Vec3 sound_listener_point(const Vec3& world) {
    Vec3 rel;
    mat_mul_vec(rel, world.x, world.y, world.z, sound_listener);
    rel.x = wrap_add(rel.x, sound_listener.m[0][3]);
    rel.y = wrap_add(rel.y, sound_listener.m[1][3]);
    rel.z = wrap_add(rel.z, sound_listener.m[2][3]);
    return rel;
}

SoundChannel* sound_channel_alloc() {
    if (!sound_effects_on) return nullptr;
    for (int i = SOUND_CHANNEL_FIRST_EFFECT; i < SOUND_CHANNELS; ++i) {
        if (sound_channels[i].handle != SOUND_HANDLE_FREE) continue;
        // Reserved at once, so that a second call before the start does not return the same
        // channel. The caller must start the channel or free it.
        sound_channels[i].handle = SOUND_HANDLE_RESERVED;
        return &sound_channels[i];
    }
    return nullptr;
}

// The old channel->sample is overwritten without a release, so the channel must hold no use when
// this is called.
SoundSample* sound_channel_bind(SoundChannel* channel, const char* name, int32_t slot_index) {
    SoundSample* s = nullptr;
    if (name) {
        s = sound_cache_load(name);
    } else if (slot_index >= 0 && slot_index < SOUND_CACHE_SLOTS &&
               (sound_cache[slot_index].flags & SAMPLE_LOADED)) {
        s = &sound_cache[slot_index];
        // The permanent samples need no count; any other slot gets the use
        // that finishing the channel gives back.
        if (!(s->flags & SAMPLE_PERMANENT)) ++s->use_count;
    }
    channel->sample = s;
    return s;
}

void sound_channel_position(SoundChannel* ch) {
    if (!sound_effects_on || ch->handle < 0) return;
    const int drv = sound_digital_driver;
    if (is_fixed_word(ch->volume)) {
        audio_sample_set_pan(drv, ch->handle, AUDIO_PAN_CENTRE);
        audio_sample_set_volume(drv, ch->handle, ch->volume & 0x7FFF7FFFu);
        return;
    }
    int32_t v = SOUND_VOLUME_NEAR;
    if (is_craft_word(ch->volume)) {
        // The position is taken afresh from the craft on each call, so the sound follows it. A
        // craft word keeps the near volume at any distance; only the pan changes.
        CraftRecord& craft = craft_table[ch->volume - SOUND_VOLUME_CRAFT];
        ch->source = &craft;
        ch->source_position = craft.position;
    }
    if (!ch->source) return;
    const Vec3 rel = sound_listener_point(ch->source_position);
    if (ch->volume == SOUND_VOLUME_POSITIONAL) {
        // Volume falls with the square root of the distance: where fix_isqrt gives 100, the fall
        // is 3200. Capping the fall at SOUND_VOLUME_NEAR makes far sounds silent, not negative.
        const int32_t fall = 32 * fix_isqrt(vec_length(rel.x, rel.y, rel.z));
        v = SOUND_VOLUME_NEAR - (fall < SOUND_VOLUME_NEAR ? fall : SOUND_VOLUME_NEAR);
        if (v < 0) v = 0;
    }
    if (sound_channel_index(ch) == SOUND_CHANNEL_ENGINE) {
        if (!camera_external) v /= 4;
        // A craft's own engine note rises with its speed.
        const CraftRecord* craft = commanded_craft;
        if (craft && craft != &craft_table[CRAFT_CAPITAL_SHIP] && !craft->static_link) {
            const int32_t s = vec_length(craft->velocity.x, craft->velocity.y, craft->velocity.z);
            // The rate grows with the square of the speed. A speed of 1,000,000 adds about 14,900
            // to the base of 4000, and from about 1.37 million the cap of 32000 holds.
            const int64_t rate = 4000 + static_cast<int64_t>(fix_muldiv(s, s, 0x3FFFFFF));
            audio_sample_set_rate(drv, ch->handle,
                                  static_cast<uint32_t>(rate < 32000 ? rate : 32000));
        }
    }
    audio_sample_set_volume(drv, ch->handle,
                            (static_cast<uint32_t>(v) << 16) | static_cast<uint32_t>(v));
    Vec3 n;
    // Height is left out, so the pan depends only on the direction in the listener's x-z plane. A
    // source with no sideways part gives 0x8000.
    vec_normalize30(n, rel.x, 0, rel.z);
    const uint32_t pan = static_cast<uint32_t>((static_cast<int64_t>(n.x) + 0x40000000) * 2) >> 16;
    audio_sample_set_pan(drv, ch->handle, pan & 0xFFFF);
}

void sound_channel_lock(SoundChannel* ch) {
    AudioStartSample& r = *ch->kit_record;
    mem_lock_region(&r, sizeof r, 1);
    mem_lock_region(r.data, r.length, 1);
    ++r.lock_count;
}

void sound_channel_unlock(SoundChannel* ch) {
    AudioStartSample& r = *ch->kit_record;
    // With no lock held this does nothing, so finish and stop can call it without checking.
    if (r.lock_count <= 0) return;
    mem_lock_region(r.data, r.length, 0);
    mem_lock_region(&r, sizeof r, 0);
    --r.lock_count;
}

int32_t sound_channel_start(SoundChannel* channel, const char* name, int32_t slot_index) {
    return channel_start(channel, name, slot_index, 0, 0);
}

int32_t sound_channel_start_named(SoundChannel* channel, const char* name) {
    return channel_start(channel, name, -1, 0, 0);
}

int32_t sound_channel_start_cached(SoundChannel* channel, int32_t slot_index) {
    return channel_start(channel, nullptr, slot_index, 0, 0);
}

int32_t sound_channel_start_loop(SoundChannel* channel, const char* name, int32_t loop_count,
                                 uint32_t rate) {
    return channel_start(channel, name, -1, loop_count, rate);
}

void sound_channel_finish(SoundChannel* ch) {
    sound_channel_unlock(ch);
    sound_cache_release(ch->sample);
    ch->sample = nullptr;
    if (ch->follow_on[0]) {
        char next[sizeof ch->follow_on];
        std::memcpy(next, ch->follow_on, sizeof next);
        // Cleared before the start, or the next piece would find its own name here when it ends
        // and repeat without end. The local copy keeps the name for the start.
        ch->follow_on[0] = 0;
        sound_channel_start_named(ch, next);
        return;
    }
    ch->source = nullptr;
    ch->handle = SOUND_HANDLE_FREE;
}

void sound_channel_stop(SoundChannel* ch) {
    // The kit must stop reading before the data is unlocked and perhaps freed below.
    if (ch->handle >= 0) audio_sample_stop(sound_digital_driver, ch->handle);
    sound_channel_unlock(ch);
    sound_cache_release(ch->sample);
    ch->sample = nullptr;
    sound_channel_free(ch);
}

void sound_channel_free(SoundChannel* ch) {
    // A held chatter piece that will not follow any more is let go.
    if (ch->follow_on[0]) sound_cache_drop_hold(ch->follow_on);
    ch->follow_on[0] = 0;
    ch->source = nullptr;
    // Only the pointer is dropped, not the use: a caller that holds one must release it first.
    ch->sample = nullptr;
    ch->handle = SOUND_HANDLE_FREE;
}

void sound_channel_set_follow_on(SoundChannel* channel, const char* name) {
    channel->follow_on[0] = 0;
    if (name && std::strlen(name) < sizeof channel->follow_on)
        std::strcpy(channel->follow_on, name);
}
