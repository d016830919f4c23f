/*
 * Plays songs from a small library written for the test and checks which one is chosen, whether it
 * restarts and when nothing plays. music_play_random leaves its choice in music_last_index and the
 * started song in music_song; music_stop sets both back to -1. start() writes the library, so a
 * test changes songs before that call.
 */
#include "sound/music.h"

#include "platform/midi.h"
#include "tests/sound/sound_fixture.h"

namespace {

using namespace sound_test;

class Music : public SoundTest {
   protected:
    void SetUp() override {
        // The base set-up zeroes every option, so the music setting has to be turned on after it.
        SoundTest::SetUp();
        setup_options[SETUP_ANIMATIONS] = 1;  // the music setting
    }
    void TearDown() override {
        music_stop();
        SoundTest::TearDown();
    }
    // Replaces the fixture's ONE.MID, so it must run before start(). with_songs(3) gives SONG0.MID
    // to SONG2.MID.
    void with_songs(int n) {
        songs.clear();
        for (int i = 0; i < n; ++i)
            songs.push_back({"SONG" + std::to_string(i) + ".MID", databuild::midi_sample_tune()});
    }
};

TEST_F(Music, OneSongStartsOnceAndIsNotRestarted) {
    start();
    music_play_random();
    const int32_t song = music_song;
    ASSERT_GE(song, 0);
    EXPECT_EQ(music_last_index, 0);
    EXPECT_TRUE(midi_song_playing(song));
    const uint32_t state = game_rand_state();
    music_play_random();
    music_play_random();
    EXPECT_EQ(music_song, song);
    EXPECT_TRUE(midi_song_playing(song));
    EXPECT_EQ(game_rand_state(), state);  // one song needs no draw

    music_pause();
    EXPECT_FALSE(midi_song_playing(song));
    music_resume();
    EXPECT_TRUE(midi_song_playing(song));
    // Once stopped, the next choice plays it again.
    music_stop();
    EXPECT_EQ(music_song, -1);
    EXPECT_EQ(music_last_index, -1);
    music_play_random();
    EXPECT_GE(music_song, 0);
}

TEST_F(Music, ThreeSongsNeverRepeatBackToBack) {
    with_songs(3);
    start();
    game_srand(7);
    // What the game's generator picks: draws modulo 3 until another song.
    std::vector<int32_t> expect;
    int32_t last = -1;
    for (int i = 0; i < 40; ++i) {
        int32_t index;
        do index = game_rand() % 3;
        while (index == last);
        expect.push_back(last = index);
    }
    // The same seed replays the same draws, so the module must use up the rejected ones too: with
    // 1 as the last index, draws that give 1, 1, 2 choose 2 and cost three draws. One draw more or
    // less would shift the choices that follow.
    game_srand(7);
    int seen[3] = {};
    for (int i = 0; i < 40; ++i) {
        const int32_t before = music_last_index;
        music_play_random();
        ASSERT_EQ(music_last_index, expect[size_t(i)]) << i;
        EXPECT_NE(music_last_index, before);
        ASSERT_GE(music_song, 0);
        EXPECT_TRUE(midi_song_playing(music_song));
        ++seen[music_last_index];
    }
    for (int n : seen) EXPECT_GT(n, 0);
}

TEST_F(Music, MusicSettingOffRequestsNothing) {
    start();
    setup_options[SETUP_ANIMATIONS] = 0;
    // Not in the library: with the setting on this would end the program.
    EXPECT_EQ(music_load_song("NOSUCH.MID"), -1);
    music_play_random();
    EXPECT_EQ(music_song, -1);
}

TEST_F(Music, EffectsOffPlaysNothing) {
    // start() cannot be used here, because it asserts that effects are on.
    setup_options[SETUP_SOUNDS] = 0;
    write_data();
    sound_init();
    ASSERT_EQ(sound_open, 1);
    EXPECT_EQ(music_load_song("ONE.MID"), -1);
    music_play_random();
    EXPECT_EQ(music_song, -1);
    EXPECT_EQ(music_last_index, -1);
}

TEST_F(Music, UndatedLibraryNamesSongsWithoutExtension) {
    songs = {{"TUNE", databuild::midi_sample_tune()}};
    write_data(true, false);
    sound_init();
    music_play_random();
    EXPECT_GE(music_song, 0);
}

TEST_F(Music, SongsThatCannotBePlayedGiveMinusOne) {
    songs = {{"BAD.MID", {1, 2, 3, 4}}};
    start();
    EXPECT_EQ(music_load_song("BAD.MID"), -1);
    music_play_random();
    EXPECT_EQ(music_song, -1);
    // The index is recorded even though the song did not start.
    EXPECT_EQ(music_last_index, 0);
}

TEST_F(Music, StoppingFreesTheLockedBuffer) {
    start();
    const long locks = plat_mem_lock_balance();
    music_play_random();
    EXPECT_EQ(plat_mem_lock_balance(), locks + 1);
    music_stop();
    EXPECT_EQ(plat_mem_lock_balance(), locks);
}

using MusicDeath = Music;

TEST_F(MusicDeath, ADamagedMusicLibraryEndsTheProgram) {
    // The threadsafe style runs the test again from its beginning in a new process, so the child
    // brings up its own libraries and drivers.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    start();
    EXPECT_EXIT(music_load_song("NOSUCH.MID"), testing::ExitedWithCode(10),
                "Memory allocation failed at link, line 0");
}

}  // namespace
