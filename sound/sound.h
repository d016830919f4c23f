// The sound manager: every sound effect, radio voice and engine noise of the
// game. Twelve playback channels over the sound kit, a cache of 24 samples
// (sound/sound_cache.h), the positional volume and stereo position of each
// sound relative to the listener, the ship loops (engine, ambience,
// afterburner), the bridge radio chatter and a queue of voice messages.
// Every entry point does nothing while effects are off.
#pragma once
#include <cstdint>

#include "core/vector.h"
#include "platform/audio_mixer.h"
#include "sound/sound_cache.h"

struct WorldObject;
struct CraftRecord;

constexpr int SOUND_CHANNELS = 12;
// Channel roles.
enum : int {
    SOUND_CHANNEL_VOICE = 0,
    SOUND_CHANNEL_ENGINE = 1,  // engine or ambience loop
    SOUND_CHANNEL_AFTERBURNER = 2,
    SOUND_CHANNEL_CHATTER = 3,
    SOUND_CHANNEL_FIRST_EFFECT = 4,  // 4 to 11
};

// Kit handle values of a channel that is not playing.
constexpr int32_t SOUND_HANDLE_FREE = -1;
constexpr int32_t SOUND_HANDLE_RESERVED = -2;  // taken, not started yet

// Volume words: 0 positional (from the distance), SOUND_VOLUME_CRAFT + k
// (k = 0 to 13) follows craft k of the craft table at full volume, any
// other value a fixed volume (left in bits 0-14, right in bits 16-30,
// 0x7FFF full), centred.
constexpr uint32_t SOUND_VOLUME_POSITIONAL = 0;
constexpr uint32_t SOUND_VOLUME_CRAFT = 0xFFFFFFF0u;
constexpr uint32_t SOUND_VOLUME_VOICE = 0x1FFF1FFF;
constexpr uint32_t SOUND_VOLUME_CHATTER = 0x0FFF0FFF;
// The loudest positional volume (either side).
constexpr int32_t SOUND_VOLUME_NEAR = 0x3FFF;
// A placed effect farther than this from the listener is not played.
constexpr int32_t SOUND_EFFECT_RANGE = 0x28000;

struct SoundChannel {
    int32_t handle;  // the kit's handle, SOUND_HANDLE_FREE or SOUND_HANDLE_RESERVED
    WorldObject* source;
    Vec3 source_position;
    AudioStartSample* kit_record;  // this channel's start record
    SoundSample* sample;
    char follow_on[13];  // started on this channel when the current sample ends
    uint32_t volume;     // volume word
};

extern SoundChannel sound_channels[SOUND_CHANNELS];
extern AudioStartSample sound_kit_records[SOUND_CHANNELS];

extern int32_t sound_open;        // the drivers are open
extern int32_t sound_effects_on;  // channels and cache are ready
extern int32_t sound_tick_count;  // counted by sound_tick, read by the computers' clock
extern Matrix34 sound_listener;   // world into listener coordinates

// Cache slots of the samples loaded for the whole run, in this order:
// "BAT10.WAV", "BAT11.WAV", "BAT9.WAV", "BAT6.WAV", "LASER1.WAV",
// "BAT18.WAV" (-1 where one could not be loaded).
constexpr int SOUND_EFFECT_SLOTS = 6;
extern int32_t effect_slots[SOUND_EFFECT_SLOTS];
extern const char* const sound_effect_names[SOUND_EFFECT_SLOTS];

// The bridge radio chatter's pieces.
extern const char* const sound_chatter_names[4];

// The ship state the loops were last started for (-1: unknown, which forces
// a restart).
extern int32_t sound_last_boost;
extern int32_t sound_last_engine;
extern int32_t sound_last_capital;
extern int32_t sound_last_surface;

// The timer event rate of sound_tick (in Hz).
constexpr uint32_t SOUND_TICK_RATE = (7600 / 2 + 1193180) / 7600;  // 157

// Opens the drivers from hmiset.cfg, starts the kit's timer service with
// sound_tick, and with the sound setting on sets up the cache and channels.
void sound_init();
void sound_shutdown();
void sound_tick();
// Whether sound_tick runs as a timer event (sound_tick_count is counting).
bool sound_tick_registered();

// A cached sample (an effect_slots entry) at a world object (null: unplaced)
// on a free effect channel. Nothing while the tactical scope shows a region.
void sound_play_effect(int32_t slot_index, WorldObject* source);
// A named sample on a free effect channel, with the follow-on piece started
// when it ends. The kit handle when a channel was started (negative when the
// kit refused); otherwise -1.
int32_t sound_play(const char* name, const char* follow_on, WorldObject* source, uint32_t volume);
// Queues a voice message, alive for lifetime world minutes (0: no limit).
// The name pointer is the entry's identity.
void sound_queue_voice(const char* name, int32_t lifetime);
// Once per rendered frame: voices, chatter, ended channels, positions.
void sound_update(const Matrix34& listener);
// Once per frame before the scene: channels 1 and 2 follow the craft.
void sound_update_ship_loops(CraftRecord* craft);
// Stops every channel and forgets the remembered ship state.
void sound_stop_all();
void sound_mute_all_but_voice();
// Marks the model group of every channel's source as held by the cache, so
// the world's clean-up keeps it.
void sound_mark_sources();
// The object is going away: channels playing at it keep its last position.
void sound_forget_object(const WorldObject* object);
// The channel and cache lists, for debugging.
void sound_debug_list();

// Listener coordinates of a world point (rotation, then the translation).
Vec3 sound_listener_point(const Vec3& world);
