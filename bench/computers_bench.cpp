// The per-frame work of the computer screens: the hit test of every event
// loop pass (eight lists of 40 masked spots, the point over none of them),
// one overlay step of the logo video (96x44) and of a full-screen video, a
// 300 x 200 partial blit, a line of text, and one interactive frame of the
// full-screen player (decode, highlight cut, copy and put back, full draw). The reference is one
// copy of a whole 640x480 frame, measured in the same run.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "bench/bench_support.h"
#include "computers/cinter_bitmap.h"
#include "computers/cinter_font.h"
#include "computers/cinter_hotspot.h"
#include "computers/cinter_video.h"
#include "computers/transit.h"
#include "platform/gkit.h"
#include "platform/platform.h"
#include "platform/smk_video.h"
#include "tools/databuild/font_writer.h"
#include "tools/databuild/smk_writer.h"

namespace {

void reference_frame_copy(benchmark::State& state) {
    bench_frame_copy(state);
}
BENCHMARK(reference_frame_copy);

// The spots reach at most 409 in one axis (10 * 39 + 19) and 449 in the other (60 * 7 + 29), so
// the point 470, 635 lies outside each of them and no hit can end the search early.
void hit_test_eight_lists(benchmark::State& state) {
    bench_screen_up();
    // Sized once, as the address of each element is handed to a hot spot below; growing the vector
    // later would leave those addresses stale. The last index used is 7 * 40 + 39 = 319.
    std::vector<BitmapObject> masks(8 * 40);
    for (BitmapObject& m : masks) {
        cinter_bitmap_create(&m, nullptr, 20, 30);
        std::memset(m.pixels, 1, 20 * 30);
    }
    HotSpot* heads[8] = {};
    for (int l = 0; l < 8; ++l)
        for (int k = 0; k < 40; ++k)
            cinter_hotspot_add(&heads[l], 10 * k, 60 * l, 10 * k + 19, 60 * l + 29, k,
                               &masks[size_t(l) * 40 + k], nullptr);
    for (auto _ : state) benchmark::DoNotOptimize(cinter_hotspot_find(470, 635, heads, 8, 0));
    // The lists go first, while the masks whose addresses they were given still exist.
    for (HotSpot*& h : heads) cinter_hotspot_free_list(&h);
    for (BitmapObject& m : masks) cinter_bitmap_free(&m);
}
BENCHMARK(hit_test_eight_lists);

void overlay_video_step(benchmark::State& state) {
    bench_screen_up();
    const int w = int(state.range(0)), h = int(state.range(1));
    std::vector<databuild::SmkFrame> frames(8);
    for (int f = 0; f < 8; ++f) {
        frames[f].pixels.resize(size_t(w) * h);
        // Blocks of 4 x 4 pixels in diagonal bands, one band in five being 0. Adding f moves the
        // bands on by one block per frame, so successive frames differ: pixel 0 is 0 in frame 0
        // and 1 in frame 1.
        for (int i = 0; i < w * h; ++i)
            frames[f].pixels[i] = uint8_t(((i % w) / 4 + (i / w) / 4 + f) % 5 ? (i * 7 + f) : 0);
        if (f == 0) frames[f].palette.assign(768, 30);
    }
    const std::vector<uint8_t> file = databuild::smk_build(w, h, frames, 100);
    // Zeroed as a whole, because the timed loop relies on the fields not set below, the frame
    // delay among them, being 0.
    SmackerPlayer p{};
    p.video = smk_open_memory(file.data(), file.size(), nullptr);
    p.right = 640;
    p.top = h == 480 ? -1 : 2;
    p.pixel_count = w * h;
    p.frame = static_cast<uint8_t*>(cinter_smacker_alloc(uint32_t(w * h)));
    p.saved_background = static_cast<uint8_t*>(cinter_smacker_alloc(uint32_t(w * h)));
    p.composite = static_cast<uint8_t*>(cinter_smacker_alloc(uint32_t(w * h)));
    // Saved once before the first step; a save taken after a step would pick up pixels of the
    // video itself.
    cinter_video_save_under(&p);
    for (auto _ : state) cinter_video_step(&p);  // a frame delay of 0: every call
    cinter_video_close(&p);
}
BENCHMARK(overlay_video_step)->Args({96, 44})->Args({640, 480});

void interactive_video_frame(benchmark::State& state) {
    bench_screen_up();
    std::vector<databuild::SmkFrame> frames(8);
    for (int f = 0; f < 8; ++f) {
        frames[f].pixels.assign(size_t(640) * 480, 20);
        // An 8 x 8 square on a plain ground that moves 60 pixels to the right per frame, from
        // column 40 in frame 0 to column 460 in frame 7.
        for (int y = 300; y < 308; ++y)
            for (int x = 40 + 60 * f; x < 48 + 60 * f; ++x)
                frames[f].pixels[size_t(y) * 640 + x] = 15;
        if (f == 0) frames[f].palette.assign(768, 30);
    }
    const std::vector<uint8_t> file = databuild::smk_build(640, 480, frames, 100);
    SmkVideo* video = smk_open_memory(file.data(), file.size(), nullptr);
    BitmapObject frame{};
    cinter_bitmap_create(&frame, nullptr, 480, 640);
    TransitModule& m = transit_module;
    cinter_bitmap_create(&m.highlights[1], nullptr, 120, 200);
    std::memset(m.highlights[1].pixels, 7, 120 * 200);
    m.positions[1][0] = 207;
    m.positions[1][1] = 388;
    // Decoded ahead of the loop, so the first timed pass already starts with a filled picture.
    smk_decode_frame(video, frame.pixels);
    for (auto _ : state) {
        // Set anew in each pass, so every frame starts with the same hovered value whatever the
        // last call left there.
        m.hovered = 2;
        screen_video_frame(video, &frame, 1, 1);
        smk_next_frame(video);
    }
    // The module is global and outlives this function, so the bitmap lent to it has to be released
    // here.
    cinter_bitmap_free(&m.highlights[1]);
    cinter_bitmap_free(&frame);
    smk_close(video);
}
BENCHMARK(interactive_video_frame);

void blit_part_300x200(benchmark::State& state) {
    bench_screen_up();
    BitmapObject pic{};
    cinter_bitmap_create(&pic, nullptr, 480, 640);
    // Every third pixel is 0, so no run of nonzero pixels is longer than two: 1 and 2 keep their
    // values, 3 becomes 0.
    for (int i = 0; i < 640 * 480; ++i) pic.pixels[i] = uint8_t(i % 3 ? i : 0);
    for (auto _ : state) cinter_bitmap_blit_part(&pic, 100, 100, 200, 300, 50, 60, 1);
    cinter_bitmap_free(&pic);
}
BENCHMARK(blit_part_300x200);

void text_line(benchmark::State& state) {
    bench_screen_up();
    // Static, so the font is built once even when the benchmark library calls this function
    // several times to settle its iteration count.
    static const std::vector<uint8_t> image = databuild::fgf_small11();
    const int slot = gk_font_register(image.data(), image.size());
    gk_font_select(slot);
    gk_colour(15);
    for (auto _ : state)
        cinter_text(200, 320, ALIGN_CENTRE, "STARBASE 7 - DOCKING BAY 3 CLEARED FOR LAUNCH");
    // Each call registers the font again, so each must give its slot back.
    gk_font_release(slot);
}
BENCHMARK(text_line);

}  // namespace
