/*
 * Checks that sound effects are loaded from library entries, played on a voice, stopped and freed.
 * WAV images are built in memory, some damaged on purpose, and added to the fixture's entries
 * before open_library() makes them available to the loader. The memory lock balance is compared
 * before and after, so a lock kept by a refused file or a freed effect is noticed.
 */
#include "computers/cinter_sound.h"

#include "platform/process.h"
#include "sound/sound_drivers.h"
#include "tests/computers/cinter_fixture.h"

namespace {

using Sound = CinterTest;

// The factor 13 is odd, so 256 successive bytes all differ and data read from a shifted offset
// would not match.
std::vector<uint8_t> bytes_1000() {
    std::vector<uint8_t> d(1000);
    for (size_t i = 0; i < d.size(); ++i) d[i] = uint8_t(i * 13);
    return d;
}

TEST_F(Sound, LoadsTheSampleBehindTheHeader) {
    const std::vector<uint8_t> data = bytes_1000();
    std::vector<uint8_t> wav = databuild::wav_build(data, 8, 1, 11025);
    // The length field at offset 40 counts the 44 header bytes as well as the 1000 of sample data.
    // The damaged copies below rely on this.
    ASSERT_EQ(wav[40] | wav[41] << 8, 1044);
    std::vector<uint8_t> not_riff = wav;
    not_riff[0] = 'X';
    std::vector<uint8_t> overlong = wav;
    // 1044 is 0x0414, so a high byte of 0x10 makes it 0x1014, or 4116, far more than the entry
    // holds.
    overlong[41] = 0x10;  // the length runs past the entry
    std::vector<uint8_t> empty = wav;
    // A length of 44 covers the header alone and leaves no samples.
    empty[40] = 44, empty[41] = 0;
    entries.push_back({"s.wav", wav});
    entries.push_back({"stereo.wav", databuild::wav_build(data, 16, 2, 22050)});
    entries.push_back({"notriff.wav", not_riff});
    // Forty bytes end just before the length field.
    entries.push_back({"short.wav", std::vector<uint8_t>(wav.begin(), wav.begin() + 40)});
    entries.push_back({"overlong.wav", overlong});
    entries.push_back({"empty.wav", empty});
    open_library();
    const long balance = plat_mem_lock_balance();
    SoundEffect e{};
    // The entry is stored as s.wav, so the lookup must ignore letter case.
    ASSERT_EQ(cinter_sound_load(lib, "S.WAV", &e), 1);
    EXPECT_EQ(e.length, 1000u);
    EXPECT_EQ(std::vector<uint8_t>(e.data, e.data + e.length), data);
    EXPECT_EQ(e.rate, 11025u);
    EXPECT_EQ(e.bits, 8u);
    EXPECT_EQ(e.channels, 1u);
    EXPECT_EQ(e.format, uint32_t(AUDIO_FORMAT_UNSIGNED));
    EXPECT_EQ(e.volume, uint32_t(AUDIO_VOLUME_FULL));
    EXPECT_EQ(e.flags, 0u);
    EXPECT_EQ(e.lock_count, 1);
    // A loaded effect holds two memory locks, and freeing it must give back both.
    EXPECT_EQ(plat_mem_lock_balance(), balance + 2);
    SoundEffect s{};
    ASSERT_EQ(cinter_sound_load(lib, "stereo.wav", &s), 1);
    EXPECT_EQ(s.bits, 16u);
    EXPECT_EQ(s.channels, 2u);
    EXPECT_EQ(s.format, 0u);
    testing::internal::CaptureStdout();
    cinter_sound_free(&s);
    cinter_sound_free(&e);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(plat_mem_lock_balance(), balance);
    EXPECT_EQ(e.data, nullptr);
    EXPECT_EQ(e.lock_count, 0);
    for (const char* name : {"notriff.wav", "short.wav", "overlong.wav", "empty.wav", "none.wav"}) {
        SoundEffect bad{};
        EXPECT_EQ(cinter_sound_load(lib, name, &bad), 0) << name;
        EXPECT_EQ(bad.data, nullptr) << name;
        EXPECT_EQ(cinter_sound_play(&bad), -1) << name;
    }
    EXPECT_EQ(plat_mem_lock_balance(), balance);
}

TEST_F(Sound, PlaysOnceStopsAndFrees) {
    // 40000 samples at 11025 a second last about 3.6 seconds, so the effect is still playing at
    // the checks after 100 ms.
    entries.push_back(
        {"long.wav", databuild::wav_build(std::vector<uint8_t>(40000, 0x90), 8, 1, 11025)});
    open_library();
    SoundEffect e{};
    ASSERT_EQ(cinter_sound_load(lib, "long.wav", &e), 1);
    EXPECT_EQ(cinter_sound_play(&e), -1);  // effects off
    EXPECT_EQ(cinter_sound_voice(&e), -1);
    start_sound();
    ASSERT_EQ(sound_effects_on, 1);
    const int32_t voice = cinter_sound_play(&e);
    ASSERT_GE(voice, 0);
    plat_sleep_ms(100);
    const uint64_t position = audio_voice_table()[voice].position;
    EXPECT_GT(position, 0u);
    // Playing an effect that is already sounding returns its voice; the position must not fall
    // back.
    EXPECT_EQ(cinter_sound_play(&e), voice);  // not restarted
    EXPECT_GE(audio_voice_table()[voice].position, position);
    EXPECT_EQ(cinter_sound_voice(&e), voice);
    cinter_sound_stop(voice);
    EXPECT_EQ(cinter_sound_voice(&e), -1);
    ASSERT_GE(cinter_sound_play(&e), 0);
    const long balance = plat_mem_lock_balance();
    testing::internal::CaptureStdout();
    cinter_sound_free(&e);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(plat_mem_lock_balance(), balance - 2);
    // The effect was playing when it was freed, so its voice must have been released too.
    for (int i = 0; i < AUDIO_VOICES; ++i) EXPECT_EQ(audio_voice_table()[i].in_use, 0) << i;
}

}  // namespace
