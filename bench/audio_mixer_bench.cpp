// The mixer's cost per second of output: twelve game channels' worth of
// voices (and all 32) at the rates the game plays, and the General MIDI
// synthesiser with a short tune. A second of output must mix in far less
// than a second of one core, since it runs inside the game's poll.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "platform/audio_mixer.h"
#include "platform/midi.h"
#include "platform/platform.h"

namespace {

void mix_voices(benchmark::State& state) {
    plat_init();
    audio_system_init();
    int driver = -1;
    audio_driver_open(AUDIO_DEVICE_DIGITAL, 11025, 4096, &driver);
    std::vector<uint8_t> data(11025);
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 7);
    const uint32_t rates[] = {11025, 4000, 22050, 32000};
    for (int i = 0; i < state.range(0); ++i) {
        AudioStartSample s;
        s.data = data.data();
        s.length = static_cast<uint32_t>(data.size());
        s.bits = 8;
        s.channels = 1;
        s.format = AUDIO_FORMAT_UNSIGNED;
        s.rate = rates[i % 4];
        s.volume = 0x1FFF1FFF;
        s.loop_count = AUDIO_LOOP_ENDLESS;
        audio_sample_start(driver, &s);
    }
    std::vector<int16_t> out(AUDIO_MIX_RATE * 2);
    for (auto _ : state) {
        audio_mix(out.data(), AUDIO_MIX_RATE);
        benchmark::DoNotOptimize(out.data());
    }
    audio_system_shutdown();
}
BENCHMARK(mix_voices)->Arg(12)->Arg(32)->Unit(benchmark::kMillisecond);

// A chord held for a long time: 96 ticks a quarter, 120 beats a minute.
const uint8_t kChord[] = {
    'M',  'T',  'h',  'd',  0,    0,    0,  6,   0,    0,    0,  1,   0, 96,  //
    'M',  'T',  'r',  'k',  0,    0,    0,  24,                               //
    0x00, 0xC0, 0x00,                                                         // piano
    0x00, 0x90, 60,   100,  0x00, 0x90, 64, 100, 0x00, 0x90, 67, 100,         // C E G
    0x83, 0x60, 0x80, 60,   0x40,  // 2.5 s later, one off
    0x00, 0xFF, 0x2F, 0x00,
};

void mix_music(benchmark::State& state) {
    plat_init();
    midi_system_init();
    int driver = -1;
    midi_driver_open(AUDIO_DEVICE_GM_SYNTH, &driver);
    std::vector<uint8_t> song(kChord, kChord + sizeof kChord);
    std::vector<uint8_t> buffer(MIDI_SONG_HEADER_BYTES + song.size(), 0);
    std::memcpy(buffer.data() + MIDI_SONG_HEADER_BYTES, song.data(), song.size());
    const uint8_t* at = buffer.data() + MIDI_SONG_HEADER_BYTES;
    std::memcpy(buffer.data(), &at, sizeof at);
    int handle = -1;
    midi_song_init(driver, buffer.data(), buffer.size(), &handle);
    midi_song_start(handle);
    std::vector<int16_t> out(AUDIO_MIX_RATE * 2);
    for (auto _ : state) {
        audio_mix(out.data(), AUDIO_MIX_RATE);
        benchmark::DoNotOptimize(out.data());
    }
    midi_system_shutdown();
}
BENCHMARK(mix_music)->Unit(benchmark::kMillisecond);

}  // namespace
