/*
 * Reads the sound-card settings and opens and closes the kit's drivers. Opening goes from MIDI to
 * digital to the FM banks, and a failure at the banks goes through sound_drivers_close. That works
 * on a half-open state because -1 in a handle or the service event, and null in a bank, mark what
 * is not there. The banks stay in locked memory until the close.
 */
#include "sound/sound_drivers.h"

#include <cstdio>
#include <cstdlib>

#include "core/fatal.h"
#include "core/interrupts.h"
#include "core/profile.h"
#include "platform/audio_mixer.h"
#include "platform/files.h"
#include "platform/midi.h"
#include "platform/sos_timer.h"
#include "player/setup_file.h"
#include "sound/music.h"

SoundDevice sound_digital_device = {-1, -1, -1, -1};
SoundDevice sound_midi_device = {-1, -1, -1, -1};
int sound_digital_driver = -1;
int sound_midi_driver = -1;

namespace {

constexpr const char* MODULE = "soswrap";

int digital_service_event = -1;
uint8_t* melodic_bank = nullptr;
size_t melodic_bank_size = 0;
uint8_t* drum_bank = nullptr;
size_t drum_bank_size = 0;

// The size must be the one that was locked, as the same region is unlocked before the free.
// Pointer and size are then reset, so a second call does nothing.
void free_bank(uint8_t*& bank, size_t& size) {
    if (!bank) return;
    mem_lock_region(bank, static_cast<uint32_t>(size), 0);
    std::free(bank);
    bank = nullptr;
    size = 0;
}

// A missing key leaves *out as it was, which for sound_read_settings is the 0 set at its start.
void read_key(ProfFile* pf, const char* key, int32_t* out) {
    int32_t value;
    if (prof_read_int(pf, key, &value)) *out = value;
}

}  // namespace

int32_t sound_read_settings(const char* file_name) {
    sound_digital_device = SoundDevice{0, 0, 0, 0};
    sound_midi_device = SoundDevice{0, 0, 0, 0};
    if (!setup_options[SETUP_SOUNDS]) {
        sound_digital_device = SoundDevice{-1, -1, -1, -1};
        sound_midi_device = SoundDevice{-1, -1, -1, -1};
        return 1;
    }
    ProfFile pf;
    if (!prof_open(&pf, file_name)) return 0;
    // Stays 0 until both required keys are found. The MIDI section is looked for only after
    // DeviceIRQ was read, and values read before a failure stay in the device records.
    int32_t usable = 0;
    if (prof_find_section(&pf, "DIGITAL")) {
        read_key(&pf, "DeviceID", &sound_digital_device.id);
        read_key(&pf, "DevicePort", &sound_digital_device.port);
        read_key(&pf, "DeviceDMA", &sound_digital_device.dma);
        int32_t irq;
        if (prof_read_int(&pf, "DeviceIRQ", &irq)) {
            sound_digital_device.irq = irq;
            if (prof_find_section(&pf, "MIDI")) {
                read_key(&pf, "DeviceID", &sound_midi_device.id);
                int32_t port;
                if (prof_read_int(&pf, "DevicePort", &port)) {
                    sound_midi_device.port = port;
                    usable = 1;
                }
            }
        }
    }
    prof_close(&pf);
    return usable;
}

uint8_t* sound_load_bank(const char* file_name, size_t* size_out) {
    FILE* f = plat_fopen(file_name, "rb");
    if (!f) return nullptr;
    // Stays -1 if the seek to the end fails, as it does if ftell fails, so one test below covers
    // both.
    long size = -1;
    if (std::fseek(f, 0, SEEK_END) == 0) size = std::ftell(f);
    if (size < 0 || std::fseek(f, 0, SEEK_SET) != 0) {
        std::fclose(f);
        return nullptr;
    }
    // malloc(0) may return null, which would pass for a lack of memory, so an empty file gets one
    // byte.
    uint8_t* bank = static_cast<uint8_t*>(std::malloc(size > 0 ? static_cast<size_t>(size) : 1));
    if (!bank) {
        std::fclose(f);
        alloc_failed(MODULE, 358);
        return nullptr;
    }
    const size_t got = std::fread(bank, 1, static_cast<size_t>(size), f);
    std::fclose(f);
    if (got < static_cast<size_t>(size)) {
        std::free(bank);
        return nullptr;
    }
    // The caller owns the locked block and must unlock it with this same length before freeing it,
    // as free_bank does.
    mem_lock_region(bank, static_cast<uint32_t>(size), 1);
    if (size_out) *size_out = static_cast<size_t>(size);
    return bank;
}

int32_t sound_drivers_open(int32_t digital_id, int32_t midi_id) {
    audio_system_init();
    midi_system_init();
    if (midi_id != -1) {
        if (midi_driver_open(midi_id, &sound_midi_driver) != MIDI_OK) {
            sound_midi_driver = -1;
            audio_system_shutdown();
            midi_system_shutdown();
            return SOUND_DRIVERS_NO_MIDI;
        }
    }
    if (digital_id != -1) {
        if (audio_driver_open(digital_id, SOUND_DIGITAL_RATE, SOUND_DIGITAL_BUFFER,
                              &sound_digital_driver) != AUDIO_OK) {
            // As the kit's wrapper always did: only the digital side goes;
            // an open MIDI driver stays until sound_drivers_close.
            sound_digital_driver = -1;
            audio_system_shutdown();
            return SOUND_DRIVERS_NO_DIGITAL;
        }
        // A failed registration does not fail the open: the event stays -1, and the close then has
        // nothing to remove.
        if (sos_timer_event_register(SOUND_DIGITAL_SERVICE_RATE, audio_driver_service,
                                     &digital_service_event) != SOS_TIMER_OK)
            digital_service_event = -1;
    }
    // Other MIDI devices skip the banks. From here on both drivers may be open, so each failure
    // below closes everything.
    if (midi_id == SOUND_FM_DEVICE_A || midi_id == SOUND_FM_DEVICE_B) {
        melodic_bank = sound_load_bank("melodic.bnk", &melodic_bank_size);
        if (!melodic_bank) {
            sound_drivers_close();
            return SOUND_DRIVERS_NO_MELODIC_BANK;
        }
        drum_bank = sound_load_bank("drum.bnk", &drum_bank_size);
        if (!drum_bank) {
            sound_drivers_close();
            return SOUND_DRIVERS_NO_DRUM_BANK;
        }
        // The last argument is false for the melodic bank and true for the drums. The drums are
        // sent only if the melodic bank was accepted.
        if (midi_bank_send(sound_midi_driver, melodic_bank, melodic_bank_size, false) != MIDI_OK ||
            midi_bank_send(sound_midi_driver, drum_bank, drum_bank_size, true) != MIDI_OK) {
            sound_drivers_close();
            return SOUND_DRIVERS_BANK_REFUSED;
        }
    }
    return SOUND_DRIVERS_OK;
}

void sound_drivers_close() {
    if (sound_digital_driver != -1) {
        // The timer event goes first, so that the timer no longer calls the service routine once
        // the driver is closed.
        if (digital_service_event != -1) sos_timer_event_remove(digital_service_event);
        digital_service_event = -1;
        audio_driver_close(sound_digital_driver);
        sound_digital_driver = -1;
    }
    if (sound_midi_driver != -1) {
        midi_driver_close(sound_midi_driver);
        sound_midi_driver = -1;
    }
    midi_system_shutdown();
    audio_system_shutdown();
    music_forget_buffers();
    // The banks are freed only after the MIDI driver they were sent to has been closed.
    free_bank(melodic_bank, melodic_bank_size);
    free_bank(drum_bank, drum_bank_size);
}
