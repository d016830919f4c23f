// The layer between the game and the sound kit: the player's sound-card
// settings in hmiset.cfg, and opening and closing the digital and MIDI
// drivers (with the FM instrument banks an FM synthesiser needs).
//
// hmiset.cfg is a profile file opened by its bare name in the current
// directory:
//   [DIGITAL]  DeviceID, DevicePort, DeviceDMA (each may be missing),
//              DeviceIRQ (must be present)
//   [MIDI]     DeviceID (may be missing), DevicePort (must be present)
// A device id of -1 stands for no device.
#pragma once
#include <cstddef>
#include <cstdint>

struct SoundDevice {
    int32_t id;
    int32_t port;
    int32_t dma;
    int32_t irq;  // the MIDI record has no DMA or IRQ; they stay 0
};

extern SoundDevice sound_digital_device;
extern SoundDevice sound_midi_device;

// Driver handles of the kit, -1 while closed.
extern int sound_digital_driver;
extern int sound_midi_driver;

// The digital driver is opened with these.
constexpr uint32_t SOUND_DIGITAL_RATE = 11025;
constexpr uint32_t SOUND_DIGITAL_BUFFER = 4096;
// The kit calls the digital driver's service routine at this rate.
constexpr uint32_t SOUND_DIGITAL_SERVICE_RATE = 60;

// MIDI devices that need the instrument banks.
constexpr int32_t SOUND_FM_DEVICE_A = 0xA002;
constexpr int32_t SOUND_FM_DEVICE_B = 0xA009;

// Results of sound_drivers_open.
enum : int32_t {
    SOUND_DRIVERS_OK = 0,
    SOUND_DRIVERS_NO_DIGITAL = 1,
    SOUND_DRIVERS_NO_MIDI = 2,
    SOUND_DRIVERS_NO_MELODIC_BANK = 3,
    SOUND_DRIVERS_NO_DRUM_BANK = 4,
    SOUND_DRIVERS_BANK_REFUSED = 5,
};

// 1 when the settings are usable; 0 when the file cannot be opened or a
// needed key is missing. With the sound setting (settings word 8) off every
// device value becomes -1 and the file is not read (result 1).
int32_t sound_read_settings(const char* file_name);
// Opens the drivers for these device ids (-1: none); SOUND_DRIVERS_OK or the
// code of what failed, with everything it opened closed again.
int32_t sound_drivers_open(int32_t digital_id, int32_t midi_id);
// Releases the drivers, the service event and the banks.
void sound_drivers_close();
// The whole file, read into locked memory; null when it is missing or
// short. *size (when given) receives its length.
uint8_t* sound_load_bank(const char* file_name, size_t* size = nullptr);
