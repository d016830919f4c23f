/*
 * Plays short samples with hand-computed results through the digital mixer and compares the output
 * frame by frame. A test fills a start record, starts it on the fixture's one open driver to get a
 * handle, and then pulls interleaved left and right frames straight from the mixer, so playback
 * advances only by the frames asked for. The poll test instead lets the virtual clock drive the
 * mixing and reads back what the platform captured. Voices sit in one table indexed by handle, and
 * a voice that has ended frees its slot for a later start.
 */
#include "platform/audio_mixer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/midi.h"
#include "platform/platform.h"
#include "platform/testsupport.h"

namespace {

// A new audio system for every test is what makes exact handle numbers checkable: the first start
// gives 0, the second 1.
class AudioMixer : public ::testing::Test {
   protected:
    // Order matters: platform, then audio system, then driver. A failed ASSERT here makes gtest
    // skip the test body, so no test runs with driver still at -1.
    void SetUp() override {
        ASSERT_TRUE(plat_init());
        plat_reset_for_tests();
        audio_system_init();
        ASSERT_EQ(audio_driver_open(AUDIO_DEVICE_DIGITAL, 11025, 4096, &driver), AUDIO_OK);
    }
    // Several tests end with a voice still looping whose data vector is already destroyed, so the
    // audio system goes down first, before anything else could mix.
    void TearDown() override {
        audio_system_shutdown();
        midi_system_shutdown();
        plat_reset_for_tests();
    }

    // Borrows the vector's memory: the voice keeps this pointer while it plays, so the vector must
    // outlive the voice. The length counts bytes, not frames. Fields not set here keep the
    // record's own defaults, and tests that need a pan or a loop count set them afterwards.
    static AudioStartSample record(const std::vector<uint8_t>& data, uint32_t bits,
                                   uint32_t channels = 1, uint32_t rate = AUDIO_MIX_RATE) {
        AudioStartSample s;
        s.data = data.data();
        s.length = static_cast<uint32_t>(data.size());
        s.bits = bits;
        s.channels = channels;
        s.rate = rate;
        // The usual pairing is unsigned for 8 bits and signed for 16; a test of the opposite
        // pairing overwrites the format.
        s.format = bits == 8 ? uint32_t(AUDIO_FORMAT_UNSIGNED) : 0u;
        s.volume = AUDIO_VOLUME_FULL;
        return s;
    }

    // Mixes n frames; returns them interleaved.
    static std::vector<int16_t> mix(size_t n) {
        // Filled with a value that is not silence, so a frame the mixer failed to write cannot
        // pass for a zero one. Two entries per frame, left then right.
        std::vector<int16_t> out(n * 2, 12345);
        audio_mix(out.data(), n);
        return out;
    }

    int driver = -1;
};

// Little-endian, low byte first: -2000 is 0xF830 and becomes 0x30, 0xF8. The cast to uint16_t
// before the shift keeps the sign out of it.
std::vector<uint8_t> pcm16(std::initializer_list<int16_t> values) {
    std::vector<uint8_t> b;
    for (int16_t v : values) {
        b.push_back(static_cast<uint8_t>(v & 0xFF));
        b.push_back(static_cast<uint8_t>((static_cast<uint16_t>(v) >> 8) & 0xFF));
    }
    return b;
}

// 8-bit unsigned bytes and what they sound as on the 16-bit output.
const std::vector<uint8_t> kBytes8 = {0x80, 0xFF, 0x00, 0xC0};
// Each value is (byte - 128) * 256: 0xFF gives 127 * 256 = 32512 and 0xC0 gives 64 * 256 = 16384.
const std::vector<int32_t> kValues8 = {0, 32512, -32768, 16384};
const std::vector<uint8_t> kBytes16 = pcm16({1000, -2000, 32767, -32768});
const std::vector<int32_t> kValues16 = {1000, -2000, 32767, -32768};

// Runs every volume and pan case in both sample widths. The volume holds two gains, left in the
// low word and right in the high word, and pan lowers them further only when its flag is set.
TEST_F(AudioMixer, KnownSamplesAtVolumeAndPan) {
    struct Case {
        const char* what;
        uint32_t volume;
        bool pan_set;
        uint32_t pan;
        // Fractions keep the expected values in integers: half volume on 1000 is 1000 * 1 / 2 =
        // 500.
        int left_num, left_den;  // expected gain on each side as a fraction
        int right_num, right_den;
    };
    // The cases with pan_set false leave pan at 0 without the flag, and the first of them still
    // expects both sides at full gain, so an unflagged pan must be ignored.
    const Case cases[] = {
        {"full, record without pan flag plays centred", AUDIO_VOLUME_FULL, false, 0, 1, 1, 1, 1},
        {"centre", AUDIO_VOLUME_FULL, true, AUDIO_PAN_CENTRE, 1, 1, 1, 1},
        {"left only", AUDIO_VOLUME_FULL, true, AUDIO_PAN_LEFT, 1, 1, 0, 1},
        {"right only", AUDIO_VOLUME_FULL, true, AUDIO_PAN_RIGHT, 0, 1, 1, 1},
        {"left volume word only", 0x00007FFF, false, 0, 1, 1, 0, 1},
        {"right volume word only", 0x7FFF0000, false, 0, 0, 1, 1, 1},
        {"half volume", 0x40004000, false, 0, 1, 2, 1, 2},
        {"volume zero", 0, false, 0, 0, 1, 0, 1},
    };
    for (int bits : {8, 16}) {
        const std::vector<uint8_t>& data = bits == 8 ? kBytes8 : kBytes16;
        const std::vector<int32_t>& values = bits == 8 ? kValues8 : kValues16;
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (bits == 8 ? " 8-bit" : " 16-bit"));
            AudioStartSample s = record(data, bits);
            s.volume = c.volume;
            if (c.pan_set) {
                s.flags = AUDIO_FLAG_PAN;
                s.pan = c.pan;
            }
            int h = audio_sample_start(driver, &s);
            ASSERT_GE(h, 0);
            // Two frames more than the four in the data, so the end of the sample falls inside the
            // mix. That also frees the voice before the next case, whose output would otherwise be
            // added to this one.
            std::vector<int16_t> out = mix(6);
            for (size_t i = 0; i < 4; ++i) {
                // One unit of slack, because 0x4000 out of 0x7FFF is slightly more than a half and
                // the division here truncates.
                EXPECT_NEAR(out[i * 2], values[i] * c.left_num / c.left_den, 1) << "frame " << i;
                EXPECT_NEAR(out[i * 2 + 1], values[i] * c.right_num / c.right_den, 1)
                    << "frame " << i;
            }
            // Done with the last frame; the rest is silence.
            EXPECT_EQ(out[8], 0);
            EXPECT_EQ(out[11], 0);
            EXPECT_TRUE(audio_sample_done(driver, h));
        }
    }
}

// No slack here, unlike the cases above: full volume has to be a gain of exactly one. Scaling by
// 0x7FFF / 0x8000 would turn 32767 into 32766 and fail.
TEST_F(AudioMixer, FullVolumeCentredCopiesSamplesExactly) {
    AudioStartSample s = record(kBytes16, 16);
    ASSERT_EQ(audio_sample_start(driver, &s), 0);
    std::vector<int16_t> out = mix(4);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(out[i * 2], kValues16[i]);
        EXPECT_EQ(out[i * 2 + 1], kValues16[i]);
    }
}

TEST_F(AudioMixer, StereoSignedAndUnsignedData) {
    // Stereo 16-bit: left and right stay apart.
    std::vector<uint8_t> stereo = pcm16({100, -100, 200, -200});
    // Eight bytes at two channels of 16 bits make two frames, so mix(2) plays the whole sample and
    // the next start is heard alone.
    AudioStartSample s = record(stereo, 16, 2);
    ASSERT_GE(audio_sample_start(driver, &s), 0);
    EXPECT_EQ(mix(2), (std::vector<int16_t>{100, -100, 200, -200}));

    // Signed 8-bit (no unsigned flag) and unsigned 16-bit.
    std::vector<uint8_t> s8 = {0x00, 0x7F, 0x80};
    s = record(s8, 8);
    s.format = 0;
    ASSERT_GE(audio_sample_start(driver, &s), 0);
    std::vector<int16_t> out = mix(3);
    // Signed bytes are only scaled by 256, with no shift of the zero point, so 0x00 is silence and
    // 0x80 is the lowest value.
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[2], 127 * 256);
    EXPECT_EQ(out[4], -128 * 256);

    std::vector<uint8_t> u16 = {0x00, 0x80, 0x00, 0x00};  // 0x8000 and 0x0000
    s = record(u16, 16);
    s.format = AUDIO_FORMAT_UNSIGNED;
    ASSERT_GE(audio_sample_start(driver, &s), 0);
    out = mix(2);
    // For unsigned 16-bit data 0x8000 is the middle and therefore silent, and 0x0000 is the lowest
    // value.
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[2], -32768);
}

// Two voices read the same buffer. The sums 60000 and -60000 must stop at the 16-bit limits
// instead of wrapping round, while 1000 + 1000 passes unchanged.
TEST_F(AudioMixer, VoicesAddUpAndClip) {
    std::vector<uint8_t> loud = pcm16({30000, -30000, 1000});
    AudioStartSample s = record(loud, 16);
    ASSERT_EQ(audio_sample_start(driver, &s), 0);
    ASSERT_EQ(audio_sample_start(driver, &s), 1);
    std::vector<int16_t> out = mix(3);
    EXPECT_EQ(out[0], 32767);
    EXPECT_EQ(out[2], -32768);
    EXPECT_EQ(out[4], 2000);
}

TEST_F(AudioMixer, LoopCountAndEndlessLoop) {
    std::vector<uint8_t> data = pcm16({1, 2, 3});
    AudioStartSample s = record(data, 16);
    s.loop_count = 2;  // three plays in all
    int h = audio_sample_start(driver, &s);
    ASSERT_GE(h, 0);
    // Three plays of three frames are nine in all, so after eight the voice still has one frame to
    // go.
    std::vector<int16_t> out = mix(8);
    EXPECT_FALSE(audio_sample_done(driver, h));
    out = mix(2);
    EXPECT_EQ(out[0], 3);  // frame 9: the end of the third play
    EXPECT_EQ(out[2], 0);
    EXPECT_TRUE(audio_sample_done(driver, h));

    s.loop_count = AUDIO_LOOP_ENDLESS;
    h = audio_sample_start(driver, &s);
    // Frame 2999 is the third of its play (2999 % 3 = 2) and gives 3; index 3000 * 2 - 6 is the
    // left side of frame 2997, which starts a play and gives 1. A slip at any loop point would
    // shift both.
    out = mix(3000);
    EXPECT_FALSE(audio_sample_done(driver, h));
    EXPECT_EQ(out[2999 * 2], 3);
    EXPECT_EQ(out[3000 * 2 - 6], 1);
}

TEST_F(AudioMixer, StopAndDone) {
    std::vector<uint8_t> data = pcm16({500, 500});
    AudioStartSample s = record(data, 16);
    s.loop_count = AUDIO_LOOP_ENDLESS;
    int h = audio_sample_start(driver, &s);
    ASSERT_GE(h, 0);
    // A voice counts as playing from its start, before a single frame is mixed.
    EXPECT_FALSE(audio_sample_done(driver, h));
    EXPECT_EQ(mix(1)[0], 500);
    audio_sample_stop(driver, h);
    EXPECT_TRUE(audio_sample_done(driver, h));
    // The stop takes effect at the next frame, even in the middle of a loop.
    EXPECT_EQ(mix(1), (std::vector<int16_t>{0, 0}));
    // Not handles: done, and stopping them is harmless.
    for (int bad : {-1, int(AUDIO_VOICES), 7}) {
        EXPECT_TRUE(audio_sample_done(driver, bad));
        audio_sample_stop(driver, bad);
    }
    // Handles belong to a driver: the same number asked of a driver that is not open counts as
    // done.
    EXPECT_TRUE(audio_sample_done(driver + 1, h));
}

// A voice steps through its data by its own rate over the output rate. Changing the rate changes
// the step and keeps the position.
TEST_F(AudioMixer, RateAtStartAndChangedWhilePlaying) {
    // Half the output rate: every frame lasts two output frames, the ones
    // between interpolated; the last is held.
    std::vector<uint8_t> two = pcm16({0, 1000});
    AudioStartSample s = record(two, 16, 1, AUDIO_MIX_RATE / 2);
    int h = audio_sample_start(driver, &s);
    std::vector<int16_t> out = mix(4);
    // The step is half a frame, so the positions are 0, 0.5, 1 and 1.5. The last has no following
    // frame to blend with and repeats 1000.
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[2], 500);
    EXPECT_EQ(out[4], 1000);
    EXPECT_EQ(out[6], 1000);
    EXPECT_TRUE(audio_sample_done(driver, h));

    // Doubled half way: every second frame, and done sooner.
    std::vector<uint8_t> ramp = pcm16({10, 11, 12, 13, 14, 15, 16, 17});
    s = record(ramp, 16);
    h = audio_sample_start(driver, &s);
    out = mix(2);
    audio_sample_set_rate(driver, h, AUDIO_MIX_RATE * 2);
    EXPECT_EQ(audio_voice_table()[h].rate, uint32_t(AUDIO_MIX_RATE * 2));
    // Two frames at the normal rate leave the position at 2. Steps of two then read frames 2, 4
    // and 6, and the position reaches 8, the end of the data.
    out = mix(3);
    EXPECT_EQ(out[0], 12);
    EXPECT_EQ(out[2], 14);
    EXPECT_EQ(out[4], 16);
    EXPECT_TRUE(audio_sample_done(driver, h));

    // Rates outside the range are taken to the nearer bound.
    s.loop_count = AUDIO_LOOP_ENDLESS;
    h = audio_sample_start(driver, &s);
    audio_sample_set_rate(driver, h, 10);
    EXPECT_EQ(audio_voice_table()[h].rate, uint32_t(AUDIO_RATE_MIN));
    audio_sample_set_rate(driver, h, 1000000);
    EXPECT_EQ(audio_voice_table()[h].rate, uint32_t(AUDIO_RATE_MAX));
}

// A start takes the lowest free slot. The looping samples hold theirs until stopped, so the order
// of the handles can be predicted.
TEST_F(AudioMixer, AllVoicesBusyRefusesAndHandlesAreReused) {
    std::vector<uint8_t> data = pcm16({1, 2});
    AudioStartSample s = record(data, 16);
    s.loop_count = AUDIO_LOOP_ENDLESS;
    for (int i = 0; i < AUDIO_VOICES; ++i) ASSERT_EQ(audio_sample_start(driver, &s), i);
    EXPECT_EQ(audio_sample_start(driver, &s), AUDIO_ERR_NO_VOICE);
    audio_sample_stop(driver, 5);
    audio_sample_stop(driver, 9);
    // Slots 5 and 9 are the only free ones, and the lower is handed out first.
    EXPECT_EQ(audio_sample_start(driver, &s), 5);
    EXPECT_EQ(audio_sample_start(driver, &s), 9);

    // The handle of a sample that finished by itself goes to the next one.
    AudioStartSample once = record(data, 16);
    audio_sample_stop(driver, 3);
    ASSERT_EQ(audio_sample_start(driver, &once), 3);
    // Both frames are played, which frees slot 3 without a call to stop.
    mix(2);
    EXPECT_TRUE(audio_sample_done(driver, 3));
    EXPECT_EQ(audio_sample_start(driver, &once), 3);
}

// The slot index in the table is the handle. Sample a ends after its three frames and must vanish
// from the table, while the looping b stays.
TEST_F(AudioMixer, VoiceTableShowsWhatPlays) {
    std::vector<uint8_t> a = pcm16({1, 2, 3});
    std::vector<uint8_t> b = kBytes8;
    AudioStartSample sa = record(a, 16);
    AudioStartSample sb = record(b, 8);
    sb.loop_count = AUDIO_LOOP_ENDLESS;
    ASSERT_EQ(audio_sample_start(driver, &sa), 0);
    ASSERT_EQ(audio_sample_start(driver, &sb), 1);
    // Looks a voice up by the address of its data. The in_use test matters because a slot that has
    // ended may still hold an old pointer.
    auto playing = [](const uint8_t* data) {
        const AudioVoice* t = audio_voice_table();
        for (int i = 0; i < AUDIO_VOICES; ++i)
            if (t[i].in_use && t[i].data == data) return i;
        return -1;
    };
    EXPECT_EQ(playing(a.data()), 0);
    EXPECT_EQ(playing(b.data()), 1);
    mix(3);
    EXPECT_EQ(playing(a.data()), -1);
    EXPECT_EQ(playing(b.data()), 1);
}

TEST_F(AudioMixer, VolumeAndPanCalls) {
    // A single looping frame gives a constant 8000, so each mix(1) shows just the gains in force
    // at that moment.
    std::vector<uint8_t> data = pcm16({8000});
    AudioStartSample s = record(data, 16);
    s.loop_count = AUDIO_LOOP_ENDLESS;
    int h = audio_sample_start(driver, &s);
    EXPECT_EQ(audio_sample_get_volume(driver, h), AUDIO_VOLUME_FULL);
    audio_sample_set_volume(driver, h, 0xFFFFFFFF);  // bits 15 and 31 are not volume
    EXPECT_EQ(audio_sample_get_volume(driver, h), 0x7FFF7FFFu);
    audio_sample_set_volume(driver, h, 0x00003FFF);
    EXPECT_EQ(audio_sample_get_volume(driver, h), 0x00003FFFu);
    std::vector<int16_t> out = mix(1);
    // The low word 0x3FFF is just under half of 0x7FFF, about 3999.9 here, and the high word of 0
    // silences the right side.
    EXPECT_NEAR(out[0], 4000, 1);
    EXPECT_EQ(out[1], 0);
    audio_sample_set_volume(driver, h, AUDIO_VOLUME_FULL);
    audio_sample_set_pan(driver, h, AUDIO_PAN_LEFT);
    EXPECT_EQ(mix(1), (std::vector<int16_t>{8000, 0}));
    audio_sample_set_pan(driver, h, AUDIO_PAN_RIGHT);
    EXPECT_EQ(mix(1), (std::vector<int16_t>{0, 8000}));
    audio_sample_set_pan(driver, h, 0x4000);  // half way to the left
    // Pan takes away only from the far side: left stays at 8000 and right drops to half. Each call
    // replaces the pan before it, so the earlier full right leaves no trace.
    EXPECT_EQ(mix(1), (std::vector<int16_t>{8000, 4000}));
    audio_sample_stop(driver, h);
    EXPECT_EQ(audio_sample_get_volume(driver, h), 0u);
}

// Every case starts from a valid record and spoils one field, so a refusal can only come from that
// field.
TEST_F(AudioMixer, RefusedStarts) {
    std::vector<uint8_t> data = pcm16({1, 2, 3, 4});
    struct Case {
        const char* what;
        // Lambdas without captures convert to this plain function pointer.
        void (*spoil)(AudioStartSample&);
    };
    const Case cases[] = {
        {"no data", [](AudioStartSample& s) { s.data = nullptr; }},
        {"empty", [](AudioStartSample& s) { s.length = 0; }},
        {"less than a frame", [](AudioStartSample& s) { s.length = 1; }},
        {"12 bits", [](AudioStartSample& s) { s.bits = 12; }},
        {"no channels", [](AudioStartSample& s) { s.channels = 0; }},
        {"three channels", [](AudioStartSample& s) { s.channels = 3; }},
        {"rate 0", [](AudioStartSample& s) { s.rate = 0; }},
        {"rate too high", [](AudioStartSample& s) { s.rate = AUDIO_RATE_MAX + 1; }},
        {"loop count below endless", [](AudioStartSample& s) { s.loop_count = -2; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AudioStartSample s = record(data, 16);
        c.spoil(s);
        EXPECT_EQ(audio_sample_start(driver, &s), AUDIO_ERR_BAD_SAMPLE);
    }
    // A missing record is a bad sample, while a good record on a driver that is not open gets its
    // own error, also after the driver was closed.
    EXPECT_EQ(audio_sample_start(driver, nullptr), AUDIO_ERR_BAD_SAMPLE);
    AudioStartSample s = record(data, 16);
    EXPECT_EQ(audio_sample_start(driver + 1, &s), AUDIO_ERR_NOT_OPEN);
    audio_driver_close(driver);
    EXPECT_EQ(audio_sample_start(driver, &s), AUDIO_ERR_NOT_OPEN);

    // The driver was closed above, so if any of these opens took effect, the last check would see
    // it.
    int d = -1;
    for (int32_t id : {0, 0xA002, 0xA009, int32_t(AUDIO_DEVICE_GM_SYNTH), -1})
        EXPECT_EQ(audio_driver_open(id, 11025, 4096, &d), AUDIO_ERR_NO_DEVICE) << id;
    EXPECT_FALSE(audio_driver_is_open());
}

TEST_F(AudioMixer, PollFeedsTheOutputStreamAsTheClockRuns) {
    plat_audio_capture_clear();
    std::vector<uint8_t> data(2205 * 2);  // a tenth of a second of 16-bit mono
    // Only the high byte is set: 0x1000 in little-endian order is 4096.
    for (size_t i = 0; i < data.size(); i += 2) data[i + 1] = 0x10;  // 4096
    AudioStartSample s = record(data, 16);
    ASSERT_GE(audio_sample_start(driver, &s), 0);
    // One poll is a millisecond, or 22.05 frames at 22050 a second. The fraction must be carried
    // over: 200 polls of 22 frames would give 4400, not the 4410 expected below.
    for (int i = 0; i < 200; ++i) plat_poll();  // 200 ms
    size_t n = 0;
    const int16_t* frames = plat_audio_captured(&n);
    EXPECT_EQ(n, size_t(AUDIO_MIX_RATE / 5));
    // Guards the reads below, the last of which is in frame 2205.
    ASSERT_GE(n, size_t(2206));
    EXPECT_EQ(frames[0], 4096);
    EXPECT_EQ(frames[2204 * 2 + 1], 4096);
    EXPECT_EQ(frames[2205 * 2], 0);

    // Five seconds without a poll: only the last second is mixed, then the
    // stream runs on with the clock.
    plat_audio_capture_clear();
    plat_advance_ms(5000);
    plat_poll();
    plat_audio_captured(&n);
    EXPECT_EQ(n, size_t(AUDIO_MIX_RATE));
    for (int i = 0; i < 10; ++i) plat_poll();
    plat_audio_captured(&n);
    // Ten more polls are 220.5 frames, of which 220 are whole. The seconds that were skipped are
    // not made up later.
    EXPECT_EQ(n, size_t(AUDIO_MIX_RATE + AUDIO_MIX_RATE / 100));
}

// The mixer must carry nothing over from one run to the next. The odd rate and pan make positions
// and gains fall between whole steps, where leftover state would show.
TEST_F(AudioMixer, SameCallsGiveSameSamples) {
    auto run = [this] {
        std::vector<uint8_t> data = pcm16({3000, -7000, 12000, 5});
        AudioStartSample s = record(data, 16, 1, 7919);
        // 41 plays of four frames are 164 source frames. The two mixes would use about 36 and 141,
        // so the sample runs out during the second and its end is compared too.
        s.loop_count = 40;
        s.flags = AUDIO_FLAG_PAN;
        s.pan = 0x6123;
        int h = audio_sample_start(driver, &s);
        std::vector<int16_t> a = mix(100);
        audio_sample_set_rate(driver, h, 31000);
        std::vector<int16_t> b = mix(100);
        a.insert(a.end(), b.begin(), b.end());
        // Needed before data goes out of scope, and it leaves the second run the same free slot.
        audio_sample_stop(driver, h);
        return a;
    };
    EXPECT_EQ(run(), run());
}

}  // namespace
