// The regression set: inputs that once broke a file reader, written as
// files by the test and run through the fuzz harness of their reader, so
// the faults stay mended in every build, with or without a fuzzer.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/fixed.h"
#include "fuzz/fuzz_support.h"
#include "gfx2d/screen.h"
#include "sound/sound_drivers.h"
#include "tools/databuild/sintab.h"

int fuzz_overlay(const uint8_t* data, size_t size);
int fuzz_profile(const uint8_t* data, size_t size);
int fuzz_hmiset(const uint8_t* data, size_t size);
int fuzz_sintab(const uint8_t* data, size_t size);
int fuzz_midi(const uint8_t* data, size_t size);

namespace {

std::vector<uint8_t> bytes(const std::string& text) {
    return std::vector<uint8_t>(text.begin(), text.end());
}

std::vector<uint8_t> sine_table_with(int index, int32_t value) {
    std::vector<int32_t> t = databuild::sintab_values();
    t[size_t(index)] = value;
    std::vector<uint8_t> b;
    for (int32_t v : t)
        for (int k = 0; k < 4; ++k) b.push_back(uint8_t(uint32_t(v) >> (8 * k)));
    return b;
}

const std::string settings_lf =
    "[DIGITAL]\nDeviceID=0xE100\nDevicePort=0x220\nDeviceDMA=1\nDeviceIRQ=7\n\n"
    "[MIDI]\nDeviceID=0xE101\nDevicePort=0x330\n";

struct Reproducer {
    const char* file;
    int (*harness)(const uint8_t*, size_t);
    std::vector<uint8_t> bytes;
    int exit_code;  // through the program's exit, or -1: the reader returns
};

TEST(FuzzRegression, EveryReproducerIsReadSafely) {
    fuzz_setup();
    const std::vector<uint8_t> good_table = sine_table_with(0, 0);
    const Reproducer set[] = {
        // A run of no see-through pixels once became a switch to bank 256.
        {"overlay-empty-run.caf",
         fuzz_overlay,
         {0x40, 0x01, 0xC8, 0x00, 0x81, 0x00, 0x07, 0x80, 0x00, 0x00, 0x01, 0x07, 0x01, 0x00},
         -1},
        // Line feeds alone: values once ran on across lines, edits lost sections
        // and left cursors before the buffer.
        {"hmiset-lf.cfg", fuzz_profile, bytes(settings_lf), -1},
        {"hmiset-lf-drivers.cfg", fuzz_hmiset, bytes(settings_lf), -1},
        {"hmiset-cr.cfg", fuzz_profile, bytes("[DIGITAL]\rDeviceID=0xE100\r[MIDI]\rDeviceID=1\r"),
         -1},
        // Damaged sine tables once overflowed the sine and arc sine code.
        {"sintab-min", fuzz_sintab, sine_table_with(300, INT32_MIN), 10},
        {"sintab-steep", fuzz_sintab, sine_table_with(100, databuild::sintab_values()[99] + 1), 10},
        {"sintab-good", fuzz_sintab, good_table, -1},
        // One empty track: accepted, and played without a hang.
        {"song-empty-track.mid",
         fuzz_midi,
         {'M',  'T', 'h', 'd', 0,   0, 0, 6, 0, 0, 0,    1,    0,
          0x60, 'M', 'T', 'r', 'k', 0, 0, 0, 4, 0, 0xFF, 0x2F, 0},
         -1},
    };
    std::filesystem::create_directories("regression");
    for (const Reproducer& r : set) {
        SCOPED_TRACE(r.file);
        std::string path = std::string("regression/") + r.file;
        {
            std::ofstream out(path, std::ios::binary);
            out.write(reinterpret_cast<const char*>(r.bytes.data()),
                      std::streamsize(r.bytes.size()));
        }
        std::ifstream in(path, std::ios::binary);
        std::vector<uint8_t> input((std::istreambuf_iterator<char>(in)), {});
        ASSERT_EQ(input, r.bytes);
        r.harness(input.data(), input.size());
        EXPECT_EQ(fuzz_last_exit, r.exit_code);
    }
    // What the readers made of them: the overlay selects no bank past the
    // screen's, and the line-feed file gave the drivers their real settings.
    for (int32_t i = 0; i < overlay_run_count; ++i) {
        if (overlay_runs[i].length == 0) {
            EXPECT_LT(overlay_runs[i].source, 5u) << i;
        }
    }
    EXPECT_EQ(sound_digital_device.id, 0xE100);
    EXPECT_EQ(sound_digital_device.port, 0x220);
    EXPECT_EQ(sound_midi_device.id, 0xE101);
    EXPECT_EQ(sound_midi_device.port, 0x330);
}

}  // namespace
