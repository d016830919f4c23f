// The sound manager's per-frame service with every effect channel playing
// at a moving source: one square root and a few integer products per
// channel, so a frame's update must cost next to nothing.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "core/fixed.h"
#include "platform/platform.h"
#include "player/setup_file.h"
#include "sound/sound.h"
#include "sound/sound_drivers.h"
#include "world/world_object.h"

namespace {

void update_frame(benchmark::State& state) {
    plat_init();
    sound_drivers_open(AUDIO_DEVICE_DIGITAL, -1);
    // One permanent sample in slot 0, as start-up leaves the effects.
    std::vector<uint8_t> data(11025, 0x90);
    SoundSample& s = sound_cache[0];
    s.flags = SAMPLE_PERMANENT | SAMPLE_LOADED;
    s.data = static_cast<uint8_t*>(std::malloc(data.size()));
    std::copy(data.begin(), data.end(), s.data);
    s.length = static_cast<int32_t>(data.size());
    s.bits = 8;
    s.channels = 1;
    s.format = 0x8000;
    s.rate = 11025;
    for (int i = 0; i < SOUND_CHANNELS; ++i) {
        sound_channels[i] = SoundChannel{};
        sound_channels[i].kit_record = &sound_kit_records[i];
        sound_channels[i].handle = SOUND_HANDLE_FREE;
    }
    sound_effects_on = 1;
    Matrix34 listener;
    matrix_identity(listener);
    sound_update(listener);
    WorldObject sources[8] = {};
    for (int i = 0; i < 8; ++i) {
        sources[i].flags = OBJ_DYNAMIC;
        sources[i].position = {1000 * i - 4000, 500 * i, 2000};
        sound_play_effect(0, &sources[i]);
    }
    int32_t t = 0;
    for (auto _ : state) {
        for (WorldObject& o : sources) o.position.x += ++t & 63;
        sound_update(listener);
    }
    sound_effects_on = 0;
    sound_drivers_close();
    sound_cache_free_all();
}
BENCHMARK(update_frame);

}  // namespace
