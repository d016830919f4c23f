// The sample data set's sounds, songs and hmiset.cfg work with the sound
// modules as the game brings them up.
#include "platform/midi.h"
#include "tests/sound/sound_fixture.h"
#include "tools/databuild/music_writer.h"
#include "tools/databuild/sample.h"

namespace {

using namespace sound_test;

// The builder gets 6 bytes of 16-bit mono, which is three frames, and puts a 44-byte header before
// them: 50 bytes in all.
TEST(SoundWriter, WavHeaderAsTheGameReadsIt) {
    const std::vector<uint8_t> pcm = {1, 2, 3, 4, 5, 6};
    const std::vector<uint8_t> w = databuild::wav_build(pcm, 16, 1, 22050);
    ASSERT_EQ(w.size(), 50u);
    EXPECT_EQ(std::string(w.begin(), w.begin() + 4), "RIFF");
    // Counts what follows this field: 36 bytes of header and 6 of data, 42.
    EXPECT_EQ(le_u32(&w[4]), 36u + 6u);
    EXPECT_EQ(std::string(w.begin() + 8, w.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(std::string(w.begin() + 36, w.begin() + 40), "data");
    EXPECT_EQ(le_u16(&w[22]), 1);        // channels
    EXPECT_EQ(le_u32(&w[24]), 22050u);   // rate
    EXPECT_EQ(le_u32(&w[28]), 44100u);   // bytes a second
    EXPECT_EQ(le_u16(&w[32]), 2);        // block
    EXPECT_EQ(le_u16(&w[34]), 16);       // bits
    // The field holds where the data ends in the file, 50, and not its size. sound_cache_load
    // takes the 44 off again and gets 6.
    EXPECT_EQ(le_u32(&w[40]), 6u + 44);  // the data length + 44
    EXPECT_EQ(w[44], 1);
    EXPECT_EQ(w[49], 6);
}

class SampleSounds : public SoundTest {};

// Opens the libraries itself instead of calling start(), since the sample set brings its own files
// and the fixture's sounds and songs stay unused.
TEST_F(SampleSounds, EverySoundSongAndTheSettingsWork) {
    ASSERT_TRUE(databuild::write_sample_data(dir.path()));
    testing::internal::CaptureStdout();
    file_init();
    testing::internal::GetCapturedStdout();
    MfsSetLimits(512, 0);
    const char* names[6] = {"ZRNLIB1A.RES", "ZRNLIB2.RES", "ZRNLIB3.RES",
                            "RAVADO4.ZID",  "ZRNLIB5.RES", "ZRNLIB6.RES"};
    // The order matters: sounds must land in lib_ids[4] and music in lib_ids[5], the places
    // write_data uses.
    for (int i = 0; i < 6; ++i) lib_ids[i] = MFS_INIT(0, names[i]);
    ASSERT_EQ(lib_ids[5], 6);
    setup_options[SETUP_ANIMATIONS] = 1;

    // hmiset.cfg names the platform's two devices.
    ASSERT_EQ(sound_read_settings("hmiset.cfg"), 1);
    EXPECT_EQ(sound_digital_device.id, AUDIO_DEVICE_DIGITAL);
    EXPECT_EQ(sound_midi_device.id, AUDIO_DEVICE_GM_SYNTH);
    sound_init();
    ASSERT_EQ(sound_effects_on, 1);
    EXPECT_TRUE(audio_driver_is_open());
    EXPECT_TRUE(midi_driver_is_open());
    for (int32_t slot : effect_slots) EXPECT_GE(slot, 0);

    // Every sample of the set plays.
    sound_update(identity());
    for (const std::string& name : databuild::sample_sound_names()) {
        SCOPED_TRACE(name);
        const int32_t h = sound_play(name.c_str(), nullptr, nullptr, AUDIO_VOLUME_FULL);
        ASSERT_GE(h, 0);
        // Gives the channel back. Effects share eight channels, so without this the ninth name
        // would get -1.
        sound_stop_all();
    }
    // The manager's own names are among them.
    const std::vector<std::string> have = databuild::sample_sound_names();
    // A name added to the manager's tables without a sample in the set fails here.
    for (const std::string& name : game_sound_names())
        EXPECT_NE(std::find(have.begin(), have.end(), name), have.end()) << name;

    // Every song of the music library starts.
    Library* music = Get_Mfs_Lib(lib_ids[5]);
    ASSERT_EQ(music->count, databuild::sample_song_names().size());
    // With a single song music_play_random has no other to change to, so the set must hold at
    // least two.
    ASSERT_GE(music->count, 2);
    for (const std::string& name : databuild::sample_song_names()) {
        SCOPED_TRACE(name);
        const int32_t song = music_load_song(name.c_str());
        ASSERT_GE(song, 0);
        music_free_song(song);
    }
    music_play_random();
    EXPECT_GE(music_song, 0);
    music_stop();
    for (int32_t& id : lib_ids) id = 0;
}

}  // namespace
