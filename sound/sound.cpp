/*
 * Runs the sound system from start to shutdown and does the per-frame work on its channels.
 * sound_init brings up the timer, the settings and the drivers, and sets sound_effects_on only
 * once the cache and channels are ready; the play, update and stop functions return at once while
 * it is 0. A play call takes a channel, fills in its volume, source and position, and starts the
 * sample. From then on sound_update finishes the channel when its sample has ended, or moves it
 * along with its source.
 */
#include "sound/sound.h"

#include <cstring>

#include "core/fatal.h"
#include "core/fixed.h"
#include "core/interrupts.h"
#include "core/random.h"
#include "flight/tacscope_region.h"
#include "platform/sos_timer.h"
#include "player/craft_table.h"
#include "player/setup_file.h"
#include "scene/view.h"
#include "sound/music.h"
#include "sound/sound_channels.h"
#include "sound/sound_drivers.h"
#include "sound/voice_queue.h"
#include "world/model_group.h"
#include "world/world_object.h"
#include "world/world_position.h"

SoundChannel sound_channels[SOUND_CHANNELS] = {};
AudioStartSample sound_kit_records[SOUND_CHANNELS] = {};
int32_t sound_open = 0;
int32_t sound_effects_on = 0;
int32_t sound_tick_count = 0;
Matrix34 sound_listener = {};
int32_t effect_slots[SOUND_EFFECT_SLOTS] = {-1, -1, -1, -1, -1, -1};
const char* const sound_effect_names[SOUND_EFFECT_SLOTS] = {
    "BAT10.WAV", "BAT11.WAV", "BAT9.WAV", "BAT6.WAV", "LASER1.WAV", "BAT18.WAV",
};
const char* const sound_chatter_names[4] = {
    "SBV100AC.WAV",
    "SBV100BC.WAV",
    "SBV100CC.WAV",
    "SBV100DC.WAV",
};
int32_t sound_last_boost = -1;
int32_t sound_last_engine = -1;
int32_t sound_last_capital = -1;
int32_t sound_last_surface = -1;

namespace {

// Set on entry to sound_init rather than on success, so that sound_shutdown also undoes a start
// that returned early.
bool initialised = false;
int tick_event = -1;

void lock_module(int32_t lock) {
    mem_lock_region(code_address(sound_tick), HANDLER_CODE_BYTES, lock);
    mem_lock_region(&sound_tick_count, sizeof sound_tick_count, lock);
    mem_lock_region(sound_channels, sizeof sound_channels, lock);
    mem_lock_region(sound_kit_records, sizeof sound_kit_records, lock);
}

// Whether a placed source is near enough to be heard at all.
bool within_range(WorldObject* source, Vec3& position) {
    object_world_position(source, position);
    const Vec3 rel = sound_listener_point(position);
    // Compared as unsigned, so a length that came out negative counts as too far. A source at
    // exactly SOUND_EFFECT_RANGE is still heard.
    return static_cast<uint32_t>(vec_length(rel.x, rel.y, rel.z)) <=
           static_cast<uint32_t>(SOUND_EFFECT_RANGE);
}

const char* random_chatter() {
    return sound_chatter_names[game_rand() % 4];
}

// Keeps radio pieces following one another while the capital ship is commanded and the view is not
// external. An idle channel gets a random piece; a playing one gets its successor chosen and held
// in the cache ahead of time. The source stays null, so sound_update leaves the positioning to
// this function.
void chatter_update() {
    SoundChannel& ch = sound_channels[SOUND_CHANNEL_CHATTER];
    ch.source = nullptr;
    if (commanded_craft == &craft_table[CRAFT_CAPITAL_SHIP] && view_kind != VIEW_EXTERNAL) {
        ch.volume = SOUND_VOLUME_CHATTER;
        if (ch.handle == SOUND_HANDLE_FREE) {
            sound_channel_start_named(&ch, random_chatter());
        } else if (ch.handle >= 0) {
            sound_channel_position(&ch);
            if (!ch.follow_on[0]) {
                // Loaded now, so the next piece follows without a gap.
                sound_channel_set_follow_on(&ch, random_chatter());
                sound_cache_hold(ch.follow_on);
            }
        }
    } else if (ch.handle >= 0) {
        // The hold is dropped by name, so this must come before the name is cleared.
        if (ch.follow_on[0]) sound_cache_drop_hold(ch.follow_on);
        ch.follow_on[0] = 0;
        ch.volume = SOUND_VOLUME_POSITIONAL;
        // The piece is muted, not stopped. It runs on silently until sound_update finds it done,
        // and with no follow-on left the chatter then ends. If the bridge view returns earlier,
        // the branch above picks the same handle up again.
        audio_sample_set_volume(sound_digital_driver, ch.handle, 0);
    }
}

}  // namespace

void sound_tick() {
    // Counted as unsigned: the count passes 2^31 - 1 after about 158 days.
    sound_tick_count = int32_t(uint32_t(sound_tick_count) + 1);
}

bool sound_tick_registered() {
    return tick_event != -1;
}

void sound_init() {
    if (initialised) return;
    initialised = true;
    shutdown_register(SHUTDOWN_SOUND, sound_shutdown);
    sound_digital_device.id = -1;
    sound_midi_device.id = -1;
    sos_timer_init(SOS_TIMER_DOS_RATE);
    // The tick handler and its counter are locked before the timer event can first call them;
    // sound_shutdown unlocks them only after the event is gone.
    lock_module(1);
    if (sos_timer_event_register(SOUND_TICK_RATE, sound_tick, &tick_event) != SOS_TIMER_OK)
        tick_event = -1;
    // A return from here on leaves the tick event running with sound_effects_on still 0: the count
    // goes on, but nothing plays.
    if (!sound_read_settings("hmiset.cfg")) return;
    if (sound_drivers_open(sound_digital_device.id, sound_midi_device.id) != SOUND_DRIVERS_OK)
        return;
    sound_open = 1;
    // The mixer keeps no driver buffers of its own, so there is nothing
    // more to lock.
    if (!setup_options[SETUP_SOUNDS]) return;
    sound_effects_on = 0;
    sound_cache_free_all();
    for (int i = 0; i < SOUND_EFFECT_SLOTS; ++i) {
        SoundSample* s = sound_cache_load(sound_effect_names[i]);
        // effect_slots keeps the cache index for the whole run, so the sample is marked to stay in
        // its slot.
        if (s) s->flags |= SAMPLE_PERMANENT;
        effect_slots[i] = sound_cache_index(s);
    }
    for (int i = 0; i < SOUND_CHANNELS; ++i) {
        sound_kit_records[i] = AudioStartSample{};
        SoundChannel& ch = sound_channels[i];
        // Clearing leaves kit_record null and handle 0, and 0 would pass for a playing sound, so
        // both are set again right after.
        ch = SoundChannel{};
        ch.kit_record = &sound_kit_records[i];
        ch.handle = SOUND_HANDLE_FREE;
    }
    sound_last_boost = sound_last_engine = sound_last_capital = sound_last_surface = -1;
    sound_effects_on = 1;
}

// The order matters. Channels and music are stopped while the drivers are still open, and the
// cached samples are freed only after the drivers have closed. sound_effects_on stays set until
// the end, because sound_stop_all does nothing without it and the second block tests it again.
void sound_shutdown() {
    if (!initialised) return;
    initialised = false;
    sound_open = 0;
    if (sound_effects_on) {
        sound_stop_all();
        music_stop();
    }
    sound_drivers_close();
    sound_digital_device.id = -1;
    sound_midi_device.id = -1;
    if (tick_event != -1) sos_timer_event_remove(tick_event);
    tick_event = -1;
    sos_timer_shutdown();
    if (sound_effects_on) {
        voice_queue_free();
        sound_cache_free_all();
        for (int32_t& slot : effect_slots) slot = -1;
    }
    sound_effects_on = 0;
    lock_module(0);
}

void sound_play_effect(int32_t slot_index, WorldObject* source) {
    if (!sound_effects_on || scope_region) return;
    Vec3 position{0, 0, 0};
    // Tested before a channel is taken, so a sound too far away never uses one up.
    if (source && !within_range(source, position)) return;
    SoundChannel* ch = sound_channel_alloc();
    if (!ch) return;
    // The channel may still carry the follow-on name of an earlier sound, which would otherwise
    // start when this effect ends.
    ch->follow_on[0] = 0;
    ch->volume = SOUND_VOLUME_POSITIONAL;
    ch->source = source;
    ch->source_position = position;
    sound_channel_start_cached(ch, slot_index);
}

int32_t sound_play(const char* name, const char* follow_on, WorldObject* source, uint32_t volume) {
    if (!sound_effects_on) return -1;
    Vec3 position{0, 0, 0};
    if (source && !within_range(source, position)) return -1;
    SoundChannel* ch = sound_channel_alloc();
    if (!ch) return -1;
    sound_channel_set_follow_on(ch, follow_on);
    ch->volume = volume;
    ch->source = source;
    ch->source_position = position;
    return sound_channel_start_named(ch, name);
}

void sound_update(const Matrix34& listener) {
    if (!sound_effects_on) return;
    voice_queue_service();
    chatter_update();
    sound_listener = listener;
    for (SoundChannel& ch : sound_channels) {
        // Passes over free (-1) and reserved (-2) channels alike.
        if (ch.handle < 0) continue;
        if (audio_sample_done(sound_digital_driver, ch.handle)) {
            sound_channel_finish(&ch);
        } else if (ch.source) {
            object_world_position(ch.source, ch.source_position);
            sound_channel_position(&ch);
        }
    }
}

void sound_stop_all() {
    if (!sound_effects_on) return;
    // No real ship state is -1, so the next sound_update_ship_loops call sees every value as
    // changed and does not return early.
    sound_last_boost = sound_last_engine = sound_last_capital = sound_last_surface = -1;
    for (SoundChannel& ch : sound_channels)
        if (ch.handle >= 0) sound_channel_stop(&ch);
}

// Starts at 1 to spare channel 0, the voice. Only the kit's volume changes; the channel's handle
// and volume word stay as they were, and the samples keep running.
void sound_mute_all_but_voice() {
    if (!sound_effects_on) return;
    for (int i = 1; i < SOUND_CHANNELS; ++i)
        if (sound_channels[i].handle >= 0)
            audio_sample_set_volume(sound_digital_driver, sound_channels[i].handle, 0);
}

void sound_mark_sources() {
    if (!sound_effects_on) return;
    for (SoundChannel& ch : sound_channels)
        if (ch.source && ch.source->group) ch.source->group->flags |= GROUP_CACHED;
}

// Clearing the pointer keeps sound_update from asking a vanished object for its position. It works
// even with effects off, since it only compares pointers and never reads through them.
void sound_forget_object(const WorldObject* object) {
    if (!object) return;
    for (SoundChannel& ch : sound_channels)
        if (ch.source == object) ch.source = nullptr;
}
