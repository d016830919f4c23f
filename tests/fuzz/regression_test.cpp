// The regression set: inputs that once broke a file reader, written as
// files by the test and run through the fuzz harness of their reader, so
// the faults stay mended in every build, with or without a fuzzer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "computers/save_slots.h"
#include "core/fixed.h"
#include "core/random.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/fuzz_world.h"
#include "gfx2d/screen.h"
#include "platform/smk_video.h"
#include "player/craft_table.h"
#include "player/player_record.h"
#include "player/save_game.h"
#include "player/setup_file.h"
#include "pte/pte_files.h"
#include "pte/pte_pof.h"
#include "scene/texture_cache.h"
#include "sound/sound_drivers.h"
#include "tests/player/idx_fixture.h"
#include "tools/databuild/sintab.h"
#include "world/dynobject.h"
#include "world/region.h"
#include "world/script.h"

// Every harness, by the name of its folder in fuzz/regression/.
// clang-format off
#define EVERY_HARNESS(X)                                                                 \
    X(caf) X(commlink_log) X(connect) X(des) X(font) X(hmiset) X(idx) X(ini) X(joystick) X(launcher_ini)        \
    X(launcher_setup) X(mfs) X(midi) X(mission) X(model) X(objclass) X(objects) X(olm)   \
    X(overlay) X(palette) X(pcx) X(planet) X(player) X(pof) X(profile) X(pte_cfg) X(pte_gbm) X(pte_ini)       \
    X(pte_map) X(pte_pcx) X(reslib) X(rle) X(savegame) X(scramble) X(screens) X(script)  \
    X(setup) X(sintab) X(slots) X(stations)                                              \
    X(texture) X(v3d) X(video) X(wav)
// clang-format on
#define DECLARE_HARNESS(name) int fuzz_##name(const uint8_t* data, size_t size);
EVERY_HARNESS(DECLARE_HARNESS)
#undef DECLARE_HARNESS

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

// An object file whose second record of map 0 links back to the first.
std::vector<uint8_t> looping_object_file() {
    PofHeader h{};
    h.magic = 0xFF123456;
    h.version = 3;
    h.closed = 1;
    std::snprintf(h.name, sizeof h.name, "earths");
    h.first[0] = int32_t(POF_HEADER_SIZE);
    h.last[0] = int32_t(POF_HEADER_SIZE + POF_RECORD_SIZE);
    std::vector<uint8_t> b(POF_HEADER_SIZE + 2 * POF_RECORD_SIZE);
    image_write(pof_header_layout, &h, b.data());
    const PofRecord r[2] = {{0, 0, 1, 1, int32_t(POF_HEADER_SIZE + POF_RECORD_SIZE), 0},
                            {0, 0, 1, 2, int32_t(POF_HEADER_SIZE), int32_t(POF_HEADER_SIZE)}};
    for (int i = 0; i < 2; ++i)
        image_write(pof_record_layout, &r[i], b.data() + POF_HEADER_SIZE + i * POF_RECORD_SIZE);
    return b;
}

// A picture header of 300 x 300 pixels and one run past the end.
std::vector<uint8_t> oversized_picture() {
    std::vector<uint8_t> b(128, 0);
    b[0] = 10, b[1] = 5, b[2] = 1, b[3] = 8;
    b[8] = 0x2B, b[9] = 1, b[10] = 0x2B, b[11] = 1;
    b.push_back(0xFF), b.push_back(7);
    return b;
}

// A terrain file whose header counts more objects than it holds.
std::vector<uint8_t> overcounted_terrain_file() {
    PteHeader h{};
    h.magic = PTE_MAGIC;
    h.version = 3;
    h.object_count = 1000000;
    std::vector<uint8_t> b(PTE_HEADER_SIZE + PTE_LAYERS_SIZE + 10);
    image_write(pte_header_layout, &h, b.data());
    return b;
}

// A new career's slot file with a log line and a save game; cut, it ends
// before its log's end marker.
std::vector<uint8_t> new_career_slot(bool cut) {
    install_sample_idx_tables();
    game_srand(1);
    PLAYER* p = player_construct();
    player_new_game(p, 0);
    const std::vector<uint8_t> log = {'L', 'O', 'G', 0};
    std::vector<uint8_t> slot = restore_slot_bytes(p, log, std::vector<uint8_t>(40, 'W'));
    player_delete(p);
    idx_tables_free();
    if (cut) slot.resize(slot.size() - 40 - 13 - 2);
    return slot;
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
        // Chains that ran backwards once walked for ever; counts past the
        // file's end once built objects from bytes never read.
        {"looping.pof", fuzz_pof, looping_object_file(), -1},
        {"oversized.pcx", fuzz_pte_pcx, oversized_picture(), -1},
        {"overcounted.pte", fuzz_pte_map, overcounted_terrain_file(), 1},
        {"include-at-end.cfg", fuzz_pte_cfg, bytes("[include]\nfile=pteobj\n[include]\n"), 1},
        // A log without its end marker would be read past the file's end.
        {"slot-cut-in-its-log", fuzz_slots, new_career_slot(true), -1},
        {"slot-whole", fuzz_slots, new_career_slot(false), -1},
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

// The inputs the fuzzers found, kept in fuzz/regression/<harness>/.
std::vector<uint8_t> found_input(const std::string& harness, const std::string& file) {
    std::ifstream in(std::string(ORBITANE_SOURCE_DIR) + "/fuzz/regression/" + harness + "/" + file,
                     std::ios::binary);
    EXPECT_TRUE(in) << harness << "/" << file;
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), {});
}

// Every found input through its harness: the sanitizer build watches the
// memory, and the harness must come back (a refusal through the program's
// exit counts as coming back).
TEST(FuzzRegression, EveryFoundInputRunsThroughItsHarness) {
    fuzz_setup();
#define HARNESS_ENTRY(name) {#name, fuzz_##name},
    const std::map<std::string, int (*)(const uint8_t*, size_t)> harnesses = {
        EVERY_HARNESS(HARNESS_ENTRY)};
#undef HARNESS_ENTRY
    const std::filesystem::path root =
        std::filesystem::path(ORBITANE_SOURCE_DIR) / "fuzz/regression";
    int inputs = 0;
    for (const auto& dir : std::filesystem::directory_iterator(root)) {
        const std::string name = dir.path().filename().string();
        const auto harness = harnesses.find(name);
        ASSERT_NE(harness, harnesses.end()) << "no harness " << name;
        for (const auto& file : std::filesystem::directory_iterator(dir.path())) {
            SCOPED_TRACE(file.path().string());
            const std::vector<uint8_t> bytes = found_input(name, file.path().filename().string());
            harness->second(bytes.data(), bytes.size());
            ++inputs;
        }
    }
    EXPECT_GE(inputs, 4);
}

// A craft record other than the capital ship with the capital-ship flag
// set, written with six pods after it: the record's place in the table gives
// it one pod, so one is read, the rest of the file no longer fits, and the
// load ends as a damaged file (exit 1) instead of writing six pods into one.
TEST(FuzzRegression, ACraftFlaggedAsTheCapitalShipReadsItsOwnPods) {
    fuzz_setup();
    const std::vector<uint8_t> bytes = found_input("savegame", "savegame_capital_flag_pods.bin");
    fuzz_savegame(bytes.data(), bytes.size());
    EXPECT_EQ(fuzz_last_exit, 1);
}

// An item of which only the opcode is left at the end of a script is not an
// item: the walk ends before it, and every item it gives lies whole inside
// the script (an unlisted opcode, the end marker among them, has no length
// and ends the walk).
TEST(FuzzRegression, AnItemCutShortEndsTheScript) {
    fuzz_setup();
    const std::vector<uint8_t> bytes = found_input("mission", "mission_script_item_cut_short.bin");
    fuzz_guard(
        [&] {
            ASSERT_TRUE(fuzz_world_open("ZARN0100.MIS", bytes.data() + 1, bytes.size() - 1));
            Region* earth = region_load(&region_table[0], 1);
            int scripts = 0;
            for (WorldObject* o = earth->objects; o; o = o->next) {
                const DynObject* d = as_dynamic(o);
                if (!d || !d->script || d->script_length <= 0) continue;
                ++scripts;
                const uint8_t* end = d->script + d->script_length + 1;
                for (const uint8_t* it = d->script; it; it = script_next_item(d, it)) {
                    SCOPED_TRACE(testing::Message()
                                 << "item at " << (it - d->script) << " of " << d->id);
                    const size_t room = size_t(end - it);
                    const size_t length = script_item_length(it, room);
                    EXPECT_LE(length, room);
                    if (length > 0) continue;
                    // With room to spare a listed opcode has a length.
                    uint8_t padded[64] = {};
                    std::copy(it, it + std::min<size_t>(room, sizeof padded), padded);
                    EXPECT_EQ(script_item_length(padded, sizeof padded), 0u) << int(*it);
                    EXPECT_EQ(script_next_item(d, it), nullptr);
                }
            }
            EXPECT_GE(scripts, 4);
        },
        [] { fuzz_world_close(); });
    EXPECT_EQ(fuzz_last_exit, -1);
}

// A texture header whose window asks for 65536 x 65536 pixels from two data
// bytes is refused before anything is allocated for it.
TEST(FuzzRegression, ATextureLargerThanItsDataIsRefused) {
    const std::vector<uint8_t> bytes = found_input("texture", "texture_huge_extents.pcx");
    PcxImage image{};
    EXPECT_EQ(pcx_decode(bytes.data(), bytes.size(), &image, 1), 0);
    EXPECT_EQ(image.pixels, nullptr);
    std::free(image.pixels);
}

// A video whose header claims 16.4 million frames in 134 bytes is refused
// by its header, before the decoder sees it.
TEST(FuzzRegression, AVideoWithMoreFramesThanItsFileIsRefusedAtOnce) {
    const std::vector<uint8_t> bytes = found_input("video", "smk_frame_count_huge.smk");
    const char* why = nullptr;
    EXPECT_EQ(smk_open_memory(bytes.data(), bytes.size(), &why), nullptr);
    EXPECT_STREQ(why, "frame count beyond the file");
}

}  // namespace
