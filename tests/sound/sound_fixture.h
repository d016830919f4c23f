// A data directory with a sound library, a music library and hmiset.cfg,
// the platform's headless layer, and the sound modules brought up over them.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/mfs.h"
#include "core/paths.h"
#include "core/random.h"
#include "flight/tacscope_region.h"
#include "platform/audio_mixer.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "platform/testsupport.h"
#include "player/craft_table.h"
#include "player/setup_file.h"
#include "scene/view.h"
#include "sound/music.h"
#include "sound/sound.h"
#include "sound/sound_drivers.h"
#include "tests/support/temp_dir.h"
#include "tools/databuild/ini_writer.h"
#include "tools/databuild/library_writer.h"
#include "tools/databuild/midi_writer.h"
#include "tools/databuild/sound_writer.h"
#include "world/events.h"

namespace sound_test {

// An 8-bit mono sample of n frames, every byte the same.
inline std::vector<uint8_t> wav8(size_t n, uint8_t fill = 0xA0, uint32_t rate = 11025) {
    return databuild::wav_build(std::vector<uint8_t>(n, fill), 8, 1, rate);
}

// The names the sound manager plays by itself.
inline std::vector<std::string> game_sound_names() {
    std::vector<std::string> names(sound_effect_names, sound_effect_names + SOUND_EFFECT_SLOTS);
    for (const char* n : sound_chatter_names) names.push_back(n);
    for (const char* n : {"SBENGINE.WAV", "I-SPACE.WAV", "I-PLANET.WAV"}) names.push_back(n);
    return names;
}

// hmiset.cfg naming the platform's two devices.
inline std::string hmiset_text(const std::string& digital_id = "0xE100",
                               const std::string& midi_id = "0xE101") {
    return databuild::profile_text({
        {"DIGITAL",
         {{"DeviceID", digital_id},
          {"DevicePort", "0x220"},
          {"DeviceDMA", "1"},
          {"DeviceIRQ", "7"}}},
        {"MIDI", {{"DeviceID", midi_id}, {"DevicePort", "0x330"}}},
    });
}

class SoundTest : public ::testing::Test {
   protected:
    void SetUp() override {
        ASSERT_TRUE(plat_init());
        plat_reset_for_tests();
        mfs_reset();
        dir.write("orbitane.ini", "[ORBITANE]\r\nhome=.\r\n");
        for (const char* d : {"ste", "anim", "pte", "pof", "save", "scripts", "pics"}) dir.mkdir(d);
        std::memset(setup_options, 0, sizeof setup_options);
        setup_options[SETUP_SOUNDS] = 1;
        world_minutes = 0;
        commanded_craft = nullptr;
        view_kind = VIEW_BRIDGE;
        camera_external = 0;
        scope_region = nullptr;
        game_srand(1);
        // Every voice and effect of the game, each with a length of its own.
        size_t n = 1000;
        for (const std::string& name : game_sound_names()) sounds.push_back({name, wav8(n += 10)});
        for (int i = 0; i < 30; ++i) {
            char name[16];
            std::snprintf(name, sizeof name, "S%02d.WAV", i);
            sounds.push_back({name, wav8(n += 10)});
        }
        for (const char* v : {"V1.WAV", "V2.WAV", "V3.WAV"}) sounds.push_back({v, wav8(n += 10)});
        songs.push_back({"ONE.MID", databuild::midi_sample_tune()});
    }
    void TearDown() override {
        sound_shutdown();
        mfs_reset();
        file_shutdown();
        for (int32_t& id : lib_ids) id = 0;
        std::memset(setup_options, 0, sizeof setup_options);
        commanded_craft = nullptr;
        plat_reset_for_tests();
    }

    // Writes the libraries (and hmiset.cfg unless told otherwise) and opens
    // the libraries as start-up does.
    void write_data(bool with_hmiset = true, bool music_dated = true) {
        if (with_hmiset) dir.write("hmiset.cfg", hmiset_text());
        dir.write("ZRNLIB5.RES", databuild::library_build(sounds, true));
        dir.write("ZRNLIB6.RES", databuild::library_build(songs, music_dated));
        testing::internal::CaptureStdout();
        file_init();
        testing::internal::GetCapturedStdout();
        MfsSetLimits(512, 0);
        lib_ids[4] = MFS_INIT(0, "ZRNLIB5.RES");
        lib_ids[5] = MFS_INIT(0, "ZRNLIB6.RES");
        ASSERT_GT(lib_ids[4], 0);
        ASSERT_GT(lib_ids[5], 0);
    }
    void start() {
        write_data();
        sound_init();
        ASSERT_EQ(sound_effects_on, 1);
    }

    static const AudioVoice& voice(int handle) { return audio_voice_table()[handle]; }
    static int voices_playing() {
        int n = 0;
        for (int i = 0; i < AUDIO_VOICES; ++i) n += audio_voice_table()[i].in_use;
        return n;
    }
    static SoundChannel& channel(int i) { return sound_channels[i]; }
    // The kit reports the channel's sample done, as when it ran out.
    static void end_sample(int i) {
        ASSERT_GE(channel(i).handle, 0);
        audio_sample_stop(sound_digital_driver, channel(i).handle);
    }
    static Matrix34 identity() {
        Matrix34 m;
        matrix_identity(m);
        return m;
    }
    static const char* sample_name(int i) {
        return channel(i).sample ? channel(i).sample->name : "";
    }

    TempDir dir;
    std::vector<databuild::LibraryEntry> sounds;
    std::vector<databuild::LibraryEntry> songs;
};

}  // namespace sound_test
