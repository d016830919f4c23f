// Channels 1 and 2 follow the commanded craft: the engine (the capital ship)
// or the ambience of space or of a planet surface (its craft) on channel 1,
// the afterburner on channel 2.
#include "player/craft_table.h"
#include "sound/sound.h"
#include "sound/sound_channels.h"
#include "world/region.h"

namespace {

constexpr const char* ENGINE_LOOP = "SBENGINE.WAV";
constexpr const char* PLANET_LOOP = "I-PLANET.WAV";
constexpr const char* SPACE_LOOP = "I-SPACE.WAV";
constexpr uint32_t AFTERBURNER_RATE = 4000;

}  // namespace

void sound_update_ship_loops(CraftRecord* craft) {
    if (!sound_effects_on || !craft) return;
    // Boost is the afterburner (A/B) or the reverse thrust (R/R, bit 0 of
    // the boost bits, set whenever the thrusters fire either way; bit 1 only
    // latches the forward case for the acceleration).
    const int32_t boost = craft->boost || (craft->boost_bits & 1) ? 1 : 0;
    const int32_t engine = craft->drive_running;
    const int32_t capital = craft->is_capital_ship;
    const int32_t surface = craft->region ? craft->region->surface : 0;

    SoundChannel& engine_channel = sound_channels[SOUND_CHANNEL_ENGINE];
    SoundChannel& burner = sound_channels[SOUND_CHANNEL_AFTERBURNER];
    engine_channel.source_position = craft->position;
    burner.source_position = craft->position;
    if (boost == sound_last_boost && engine == sound_last_engine && capital == sound_last_capital &&
        surface == sound_last_surface)
        return;

    bool burning = burner.handle >= 0;
    if (burning && boost != sound_last_boost) {
        sound_channel_stop(&burner);
        burning = false;
    }
    if (boost && !burning) {
        burner.volume = AUDIO_VOLUME_FULL;
        burner.source = craft;
        sound_channel_start_loop(&burner, ENGINE_LOOP, AUDIO_LOOP_ENDLESS, AFTERBURNER_RATE);
    }
    sound_last_boost = boost;

    if (engine == sound_last_engine && capital == sound_last_capital &&
        surface == sound_last_surface)
        return;
    if (engine_channel.handle >= 0) {
        // The new loop starts on the next call: the remembered state still
        // differs.
        sound_channel_stop(&engine_channel);
        return;
    }
    if (engine) {
        engine_channel.volume = SOUND_VOLUME_POSITIONAL;
        engine_channel.source = craft;
        sound_channel_start_loop(&engine_channel,
                                 capital   ? ENGINE_LOOP
                                 : surface ? PLANET_LOOP
                                           : SPACE_LOOP,
                                 AUDIO_LOOP_ENDLESS, 0);
        sound_channel_position(&engine_channel);
    }
    sound_last_engine = engine;
    sound_last_capital = capital;
    sound_last_surface = surface;
}
