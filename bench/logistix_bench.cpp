// The Logistix's timed effects: one column step of the strip slide (the
// working picture composed from the two strips and drawn), and one placement
// view of deck 3 (its picture, the 20 placements recoloured, the 16-pass
// column wipe without clock waits). The reference is one copy of a whole
// 640x480 frame, measured in the same run.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "computers/cinter_bitmap.h"
#include "computers/cinter_screen.h"
#include "logistics/logistix.h"
#include "logistics/logistix_systems.h"
#include "player/player_record.h"
#include "tools/databuild/interface_writer.h"
#include "tools/databuild/logistix_writer.h"

namespace {

void reference_frame_copy(benchmark::State& state) {
    bench_frame_copy(state);
}
BENCHMARK(reference_frame_copy);

void load(BitmapObject* slot, const std::string& name) {
    int w = 0, h = 0;
    const std::vector<uint8_t> pixels = databuild::logistix_picture_pixels(name, &w, &h);
    cinter_bitmap_free(slot);
    *slot = bench_picture(pixels, w, h);
}

void strip_slide_step(benchmark::State& state) {
    bench_screen_up();
    load(&logistix_pictures[SLOT_KIND_STRIP], "logcra0.pcx");
    load(&logistix_pictures[SLOT_SECOND_STRIP], "locra01.pcx");
    cinter_bitmap_capture(&logistix_pictures[SLOT_UNDER_STRIP], 205, 72, 36, 220, 0);
    BitmapObject work{};
    cinter_bitmap_create(&work, &logistix_pictures[SLOT_UNDER_STRIP], 0, 0);
    int32_t c = 0;
    for (auto _ : state) {
        logistix_slide_frame(&work, c);
        cinter_bitmap_blit(&work, 205, 72, 0);
        c = c == 220 ? 0 : c + 1;
    }
    cinter_bitmap_free(&work);
    for (BitmapObject& b : logistix_pictures) cinter_bitmap_free(&b);
}
BENCHMARK(strip_slide_step);

void deck3_placement_view(benchmark::State& state) {
    bench_screen_up();
    auto record = std::make_unique<PLAYER>();
    gamer = record.get();
    for (int slot = 24; slot < 44; ++slot) gamer->components[slot].integrity = int8_t(slot * 2);
    screen_background = bench_picture(databuild::location_background_pixels(0), 640, 480);
    load(&logistix_pictures[SLOT_TITLE_PICTURE], "locra0.pcx");
    char name[24];
    for (int n = 0; n < 20; ++n) {
        std::snprintf(name, sizeof name, "p02p%02d.pcx", n + 1);
        load(&logistix_pictures[SLOT_PLACEMENTS + n], name);
    }
    const BitmapObject& title = logistix_pictures[SLOT_TITLE_PICTURE];
    for (auto _ : state) {
        BitmapObject work{};
        cinter_bitmap_crop(&screen_background, &work, 40, 28, title.height, title.width);
        cinter_bitmap_copy(&work, &title, 0, 0, title.height, title.width, 0, 0, 1);
        logistix_compose_placements(&work, 0, 2);
        cinter_wipe_in(&work, 40, 28, 0, 16, 0);
        cinter_bitmap_free(&work);
    }
    for (BitmapObject& b : logistix_pictures) cinter_bitmap_free(&b);
    cinter_bitmap_free(&screen_background);
    gamer = nullptr;
}
BENCHMARK(deck3_placement_view);

}  // namespace
