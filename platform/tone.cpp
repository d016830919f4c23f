#include "platform/tone.h"

#include <deque>

#include "platform/audio_mixer.h"
#include "platform/platform.h"
#include "platform/timer.h"

namespace {

std::vector<PlatTone> sounded;
// The mixer reads sample data while it plays. A tone's data outlives its
// voice as long as fewer tones than the mixer has voices started after it,
// so the newest AUDIO_VOICES are kept.
std::deque<std::vector<uint8_t>> tone_data;

void play_square(int32_t frequency_hz, int32_t ms) {
    if (!audio_driver_is_open() || frequency_hz <= 0) return;
    const uint32_t frames = static_cast<uint32_t>(int64_t{AUDIO_MIX_RATE} * ms / 1000);
    if (frames == 0) return;
    if (tone_data.size() >= AUDIO_VOICES) tone_data.pop_front();
    std::vector<uint8_t>& data = tone_data.emplace_back(frames);
    const uint32_t half = static_cast<uint32_t>(AUDIO_MIX_RATE / (2 * frequency_hz));
    for (uint32_t i = 0; i < frames; ++i)
        data[i] = (half == 0 || (i / half) % 2 == 0) ? 0xC0 : 0x40;
    AudioStartSample s;
    s.data = data.data();
    s.length = frames;
    s.rate = AUDIO_MIX_RATE;
    s.bits = 8;
    s.channels = 1;
    s.format = AUDIO_FORMAT_UNSIGNED;
    s.volume = AUDIO_VOLUME_FULL;
    audio_sample_start(0, &s);
}

}  // namespace

void plat_tone(int32_t frequency_hz, int32_t ms) {
    if (ms < 0) ms = 0;
    sounded.push_back(PlatTone{frequency_hz, ms});
    // Only a real sound device makes it heard; headless keeps the record.
    if (plat_audio_device_paced()) play_square(frequency_hz, ms);
    plat_sleep_ms(static_cast<uint32_t>(ms));
}

const std::vector<PlatTone>& plat_tones() {
    return sounded;
}

void plat_tones_clear() {
    sounded.clear();
}
