// The frame an animated face shows, decoded from its library entry into the
// scratch bitmap each time it is drawn, beside copying a frame of the same
// size (the reference) and decoding its packets from memory.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/mfs.h"
#include "gfx2d/rle.h"
#include "gfx2d/screen.h"
#include "platform/platform.h"
#include "scene/anim_entries.h"
#include "scene/anim_texture.h"
#include "tools/databuild/library_writer.h"
#include "tools/databuild/overlay_writer.h"

namespace {

constexpr int SHIELD = 1;  // 128 x 128 frames

// A frame with runs and literals mixed, as the explosion frames have them.
std::vector<uint8_t> frame_pixels(int frame) {
    std::vector<uint8_t> p(128 * 128);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x)
            p[size_t(y) * 128 + x] =
                uint8_t(((x + frame) / 6 + y / 5) % 3 ? (x * y + frame) % 256 : 0);
    return p;
}

void set_up() {
    static bool done = false;
    if (done) return;
    done = true;
    setenv("ORBITANE_VIDEO", "headless", 1);
    plat_init();
    std::string dir = (std::filesystem::temp_directory_path() / "orbitane-animate-bench").string();
    std::filesystem::create_directories(dir);
    std::filesystem::current_path(dir);
    std::vector<databuild::LibraryEntry> frames;
    for (int f = 0; f <= 15; ++f) {
        char name[16];
        std::snprintf(name, sizeof name, "shield%02d.CAF", f);
        frames.push_back({name, databuild::overlay_build(128, 128, frame_pixels(f))});
    }
    std::vector<uint8_t> lib = databuild::library_build(frames, true);
    FILE* f = std::fopen("ZRNLIB2.RES", "wb");
    std::fwrite(lib.data(), 1, lib.size(), f);
    std::fclose(f);
    MfsSetLimits(512, 0);
    lib_ids[LIB_SLOT_PICTURES] = MFS_INIT(0, "ZRNLIB2.RES");
    scratch_bitmap_alloc();
    anim_load_entries();
}

void BM_frame_copy_128(benchmark::State& state) {
    std::vector<uint8_t> from(128 * 128, 7), to(128 * 128);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), to.size());
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_frame_copy_128);

// The decode alone, from packets already in memory.
void BM_rle_decode_128(benchmark::State& state) {
    std::vector<uint8_t> picture = databuild::overlay_build(128, 128, frame_pixels(3));
    std::vector<uint8_t> out(128 * 128);
    for (auto _ : state) {
        rle_decode(out.data(), out.data() + out.size(), picture.data() + 4,
                   picture.data() + picture.size());
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_rle_decode_128);

void BM_anim_face_frame_128(benchmark::State& state) {
    set_up();
    uint32_t clock = 0;
    for (auto _ : state) {
        const uint8_t* p = anim_face_frame(SHIELD, -1, 0, clock++, -128);
        benchmark::DoNotOptimize(p);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_anim_face_frame_128);

}  // namespace
