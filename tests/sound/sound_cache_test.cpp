#include "sound/sound_cache.h"

#include "tests/sound/sound_fixture.h"

namespace {

using namespace sound_test;

class SoundCache : public SoundTest {
   protected:
    // Opens the libraries without bringing sound up: the cache alone.
    void SetUp() override {
        SoundTest::SetUp();
        sound_cache_free_all();
    }
    void TearDown() override {
        sound_cache_free_all();
        SoundTest::TearDown();
    }
    static std::vector<uint8_t> with_data_end(std::vector<uint8_t> wav, uint32_t value) {
        put_le32(wav.data() + 40, value);
        return wav;
    }
};

TEST_F(SoundCache, ReadsWavHeadersAndRawSound) {
    const std::vector<uint8_t> pcm16 = {1, 2, 3, 4, 5, 6, 7, 8};
    const std::vector<uint8_t> riff_short = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 9, 9};
    const std::vector<uint8_t> wav = wav8(100);
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        bool loads;
        int32_t length;
        uint32_t bits, channels, format, rate;
        size_t data_offset;
    } cases[] = {
        {"W8.WAV", wav8(100, 0x90, 22050), true, 100, 8, 1, 0x8000, 22050, 44},
        {"W16.WAV", databuild::wav_build(pcm16, 16, 2, 44100), true, 8, 16, 2, 0, 44100, 44},
        // The length is the value at 40 minus 44, bounded by the entry.
        {"SHORTER.WAV", with_data_end(wav, 44 + 60), true, 60, 8, 1, 0x8000, 11025, 44},
        {"EXACT.WAV", with_data_end(wav, 44 + 100), true, 100, 8, 1, 0x8000, 11025, 44},
        {"PAST.WAV", with_data_end(wav, 44 + 101), false, 0, 0, 0, 0, 0, 0},
        {"EMPTY.WAV", with_data_end(wav, 44), false, 0, 0, 0, 0, 0, 0},
        {"NEGATIVE.WAV", with_data_end(wav, 10), false, 0, 0, 0, 0, 0, 0},
        {"TRUNC.WAV", riff_short, false, 0, 0, 0, 0, 0, 0},
        {"RAW.VOC", {0x10, 0x20, 0x30}, true, 3, 8, 1, 0x8000, 11025, 0},
        {"NOTHING.RAW", {}, false, 0, 0, 0, 0, 0, 0},
    };
    sounds.clear();
    for (const Case& c : cases) sounds.push_back({c.name, c.bytes});
    write_data(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SoundSample* s = sound_cache_load(c.name);
        ASSERT_EQ(s != nullptr, c.loads);
        if (!c.loads) {
            EXPECT_TRUE(sound_cache_missing());
            continue;
        }
        EXPECT_EQ(s->flags, SAMPLE_LOADED);
        EXPECT_EQ(s->use_count, 1);
        EXPECT_EQ(s->length, c.length);
        EXPECT_EQ(s->bits, c.bits);
        EXPECT_EQ(s->channels, c.channels);
        EXPECT_EQ(s->format, c.format);
        EXPECT_EQ(s->rate, c.rate);
        EXPECT_EQ(std::memcmp(s->data, c.bytes.data() + c.data_offset, size_t(c.length)), 0);
    }
}

TEST_F(SoundCache, NamesAreUpperCasedInACopy) {
    write_data(false);
    // A literal: writing into it would fault.
    SoundSample* s = sound_cache_load("bat6.wav");
    ASSERT_NE(s, nullptr);
    EXPECT_STREQ(s->name, "BAT6.WAV");
    char mine[] = "Bat6.Wav";
    EXPECT_EQ(sound_cache_load(mine), s);
    EXPECT_STREQ(mine, "Bat6.Wav");
    EXPECT_EQ(s->use_count, 2);
    EXPECT_EQ(sound_cache_load("NOSUCH.WAV"), nullptr);
    EXPECT_TRUE(sound_cache_missing());
    EXPECT_EQ(sound_cache_load("ABCDEFGHIJKLM"), nullptr);  // longer than a slot's name
}

TEST_F(SoundCache, TwentyFourSlotsThenFull) {
    write_data(false);
    SoundSample* slots[SOUND_CACHE_SLOTS];
    char name[16];
    for (int i = 0; i < SOUND_CACHE_SLOTS; ++i) {
        std::snprintf(name, sizeof name, "S%02d.WAV", i);
        slots[i] = sound_cache_load(name);
        ASSERT_EQ(slots[i], &sound_cache[i]) << name;
    }
    // A 25th different sample while all are loaded and in use.
    EXPECT_EQ(sound_cache_load("S24.WAV"), nullptr);
    EXPECT_FALSE(sound_cache_missing());
    // A loaded one is still found.
    EXPECT_EQ(sound_cache_load("S05.WAV"), slots[5]);
    EXPECT_EQ(slots[5]->use_count, 2);

    // Freed at the last release; the first free slot takes the next sample.
    sound_cache_release(slots[7]);
    EXPECT_EQ(slots[7]->flags, 0);
    EXPECT_STREQ(slots[7]->name, "");
    EXPECT_EQ(slots[7]->data, nullptr);
    sound_cache_release(slots[5]);
    EXPECT_EQ(slots[5]->flags, SAMPLE_LOADED);
    EXPECT_EQ(sound_cache_load("S24.WAV"), slots[7]);
}

TEST_F(SoundCache, ReleaseLeavesPermanentAndUnusedSlotsAlone) {
    write_data(false);
    SoundSample* p = sound_cache_load("S01.WAV");
    p->flags |= SAMPLE_PERMANENT;
    sound_cache_release(p);
    sound_cache_release(p);
    EXPECT_EQ(p->use_count, 1);
    EXPECT_EQ(p->flags, SAMPLE_PERMANENT | SAMPLE_LOADED);
    // Loading it again keeps the permanent mark.
    EXPECT_EQ(sound_cache_load("S01.WAV"), p);
    EXPECT_EQ(p->flags, SAMPLE_PERMANENT | SAMPLE_LOADED);
    sound_cache_release(nullptr);
}

TEST_F(SoundCache, HeldPiecesNeitherLeakNorVanishInUse) {
    write_data(false);
    // The preload holds the slot with no use of its own.
    SoundSample* h = sound_cache_hold("S02.WAV");
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->use_count, 0);
    EXPECT_EQ(h->flags, SAMPLE_LOADED | SAMPLE_HELD);
    sound_cache_release(h);  // no use to give back
    EXPECT_EQ(h->flags, SAMPLE_LOADED | SAMPLE_HELD);
    // The channel that plays it counts one use and the hold goes.
    EXPECT_EQ(sound_cache_load("S02.WAV"), h);
    EXPECT_EQ(h->use_count, 1);
    EXPECT_EQ(h->flags, SAMPLE_LOADED);
    sound_cache_release(h);
    EXPECT_EQ(h->flags, 0);

    // A held piece that will not play after all is freed with its hold...
    h = sound_cache_hold("S03.WAV");
    sound_cache_drop_hold("S03.WAV");
    EXPECT_EQ(h->flags, 0);
    EXPECT_EQ(h->data, nullptr);
    // ... unless something plays it.
    SoundSample* u = sound_cache_load("S04.WAV");
    EXPECT_EQ(sound_cache_hold("S04.WAV"), u);
    EXPECT_EQ(u->use_count, 1);
    sound_cache_drop_hold("S04.WAV");
    EXPECT_EQ(u->flags, SAMPLE_LOADED);
    EXPECT_EQ(u->use_count, 1);
}

}  // namespace
