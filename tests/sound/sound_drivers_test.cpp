/*
 * Follows the sound devices from hmiset.cfg to open drivers and back. sound_read_settings fills
 * sound_digital_device and sound_midi_device, sound_init opens what they name, and sound_shutdown
 * closes the drivers and sets both ids to -1. Two further tests call sound_drivers_open and
 * sound_load_bank directly, without a settings file.
 */
#include "sound/sound_drivers.h"

#include <cstdio>
#include <cstdlib>

#include "core/interrupts.h"
#include "platform/midi.h"
#include "platform/process.h"
#include "tests/sound/sound_fixture.h"

namespace {

using namespace sound_test;

class SoundDrivers : public SoundTest {};

TEST_F(SoundDrivers, SettingsFileCases) {
    using databuild::profile_text;
    // Reading stops at the first required key that is missing. Here that is the digital DeviceIRQ,
    // so the MIDI device stays all zero although its section is complete. A missing digital port
    // or DMA only leaves 0, as the next two files show.
    const std::string no_irq = profile_text({
        {"DIGITAL", {{"DeviceID", "0xE100"}, {"DevicePort", "0x220"}, {"DeviceDMA", "1"}}},
        {"MIDI", {{"DeviceID", "0xE101"}, {"DevicePort", "0x330"}}},
    });
    const std::string no_midi = profile_text({
        {"DIGITAL", {{"DeviceID", "0xE100"}, {"DeviceIRQ", "7"}}},
    });
    const std::string no_midi_port = profile_text({
        {"DIGITAL", {{"DeviceID", "0xE100"}, {"DeviceIRQ", "7"}}},
        {"MIDI", {{"DeviceID", "0xE101"}}},
    });
    const std::string no_digital_id = profile_text({
        {"DIGITAL", {{"DeviceIRQ", "5"}}},
        {"MIDI", {{"DeviceID", "-1"}, {"DevicePort", "0x330"}}},
    });
    const std::string both = hmiset_text();
    const std::string digital_only = hmiset_text("0xE100", "-1");
    // Reading this would fail for lack of a DeviceIRQ, so a result of 1 with the sound setting off
    // shows that the file was not read.
    const std::string unusable = "[DIGITAL]\r\n";
    struct Case {
        const char* what;
        int16_t sound_setting;
        const std::string* file;  // null: no hmiset.cfg
        int32_t usable;
        // The fields are id, port, DMA and IRQ, in that order.
        SoundDevice digital, midi;
        // Expected sound_open, which can differ from usable: without a digital id the file reads
        // well, but id 0 opens no driver. An id of -1 asks for no device and is no failure.
        int32_t open;
        bool digital_driver, midi_driver;
    } cases[] = {
        {"both devices", 1, &both, 1, {0xE100, 0x220, 1, 7}, {0xE101, 0x330, 0, 0}, 1, true, true},
        {"digital only",
         1,
         &digital_only,
         1,
         {0xE100, 0x220, 1, 7},
         {-1, 0x330, 0, 0},
         1,
         true,
         false},
        {"sound setting off reads nothing",
         0,
         &unusable,
         1,
         {-1, -1, -1, -1},
         {-1, -1, -1, -1},
         1,
         false,
         false},
        {"no file", 1, nullptr, 0, {0, 0, 0, 0}, {0, 0, 0, 0}, 0, false, false},
        {"no DeviceIRQ", 1, &no_irq, 0, {0xE100, 0x220, 1, 0}, {0, 0, 0, 0}, 0, false, false},
        {"no MIDI section", 1, &no_midi, 0, {0xE100, 0, 0, 7}, {0, 0, 0, 0}, 0, false, false},
        {"no MIDI port",
         1,
         &no_midi_port,
         0,
         {0xE100, 0, 0, 7},
         {0xE101, 0, 0, 0},
         0,
         false,
         false},
        // A missing id keeps the cleared value 0, which names no device.
        {"no digital id", 1, &no_digital_id, 1, {0, 0, 0, 5}, {-1, 0x330, 0, 0}, 0, false, false},
    };
    write_data(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setup_options[SETUP_SOUNDS] = c.sound_setting;
        // The file of the case before must go, or the case without a file would read it.
        std::remove(dir.host("hmiset.cfg").c_str());
        if (c.file) dir.write("hmiset.cfg", *c.file);

        EXPECT_EQ(sound_read_settings("hmiset.cfg"), c.usable);
        const SoundDevice got[2] = {sound_digital_device, sound_midi_device};
        const SoundDevice want[2] = {c.digital, c.midi};
        for (int d = 0; d < 2; ++d) {
            EXPECT_EQ(got[d].id, want[d].id) << d;
            EXPECT_EQ(got[d].port, want[d].port) << d;
            EXPECT_EQ(got[d].dma, want[d].dma) << d;
            EXPECT_EQ(got[d].irq, want[d].irq) << d;
        }

        sound_init();
        EXPECT_EQ(sound_open, c.open);
        EXPECT_EQ(audio_driver_is_open(), c.digital_driver);
        EXPECT_EQ(midi_driver_is_open(), c.midi_driver);
        // With the sound setting off, sound still counts as open while effects stay off, so both
        // values must be nonzero to expect 1.
        EXPECT_EQ(sound_effects_on, c.open && c.sound_setting ? 1 : 0);
        sound_shutdown();
        EXPECT_FALSE(audio_driver_is_open());
        EXPECT_FALSE(midi_driver_is_open());
        EXPECT_EQ(sound_digital_device.id, -1);
        EXPECT_EQ(sound_midi_device.id, -1);
    }
}

TEST_F(SoundDrivers, OpenResults) {
    struct Case {
        int32_t digital, midi, result;
    } cases[] = {
        {-1, -1, SOUND_DRIVERS_OK},
        {AUDIO_DEVICE_DIGITAL, AUDIO_DEVICE_GM_SYNTH, SOUND_DRIVERS_OK},
        {0x1234, -1, SOUND_DRIVERS_NO_DIGITAL},
        {AUDIO_DEVICE_DIGITAL, 0x1234, SOUND_DRIVERS_NO_MIDI},
        // This platform offers no FM synthesiser: its driver does not open.
        {AUDIO_DEVICE_DIGITAL, SOUND_FM_DEVICE_A, SOUND_DRIVERS_NO_MIDI},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.digital << " " << c.midi);
        EXPECT_EQ(sound_drivers_open(c.digital, c.midi), c.result);
        // A MIDI failure must also undo the digital side: a good digital id with MIDI 0x1234 gives
        // SOUND_DRIVERS_NO_MIDI, and the audio driver is expected closed even before
        // sound_drivers_close.
        EXPECT_EQ(audio_driver_is_open(), c.result == 0 && c.digital != -1);
        sound_drivers_close();
        EXPECT_FALSE(audio_driver_is_open());
        EXPECT_FALSE(midi_driver_is_open());
        EXPECT_EQ(sound_digital_driver, -1);
        EXPECT_EQ(sound_midi_driver, -1);
    }
}

TEST_F(SoundDrivers, BanksAreReadWholeAndLocked) {
    const long locks = plat_mem_lock_balance();
    EXPECT_EQ(sound_load_bank("melodic.bnk"), nullptr);
    // These bytes show up a file opened in text mode. On Windows, 0x1A would end the reading after
    // 3 bytes, and 0x0D 0x0A would shrink to one byte.
    dir.write("melodic.bnk", std::vector<uint8_t>{1, 2, 3, 0x1A, 0x0D, 0x0A, 5});
    size_t size = 0;
    uint8_t* bank = sound_load_bank("melodic.bnk", &size);
    ASSERT_NE(bank, nullptr);
    ASSERT_EQ(size, 7u);  // no text translation
    EXPECT_EQ(bank[3], 0x1A);
    EXPECT_EQ(bank[6], 5);
    EXPECT_EQ(plat_mem_lock_balance(), locks + 1);
    // The caller owns the bank and gives up its lock, over the size that was read, before freeing
    // it.
    mem_lock_region(bank, uint32_t(size), 0);
    std::free(bank);
}

}  // namespace
