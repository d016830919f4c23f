// MIDI songs handed to the song player, started and rendered for a while.
#include "fuzz/fuzz_support.h"
#include "platform/audio_mixer.h"
#include "platform/midi.h"

FUZZ_TARGET(midi) {
    fuzz_guard([&] {
        static int driver = -1;
        if (driver < 0) {
            midi_system_init();
            if (midi_driver_open(AUDIO_DEVICE_GM_SYNTH, &driver) != 0) driver = -1;
        }
        if (driver < 0) return;
        int song = -1;
        if (midi_song_init(driver, data, size, &song) != 0) return;
        midi_song_start(song);
        int32_t acc[2 * 512] = {};
        for (int i = 0; i < 8; ++i) midi_render_add(acc, 512);
        midi_song_release(song);
    });
    return 0;
}
