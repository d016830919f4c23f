// The tactical logistics screen's timed work: composing its widest bar row
// (the back element and three page pictures into the bar), and one hover
// pass that shows a new item (the sheet cell cropped, doubled and drawn, the
// data panel opened and written). The reference is one copy of a whole
// 640x480 frame, measured in the same run.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "computers/cinter_bitmap.h"
#include "computers/cinter_screen.h"
#include "computers/interface.h"
#include "logistics/logistix_queries.h"
#include "logistics/tactlo_bar.h"
#include "logistics/tactlo_loading.h"
#include "player/idx_tables.h"
#include "player/player_record.h"
#include "tools/databuild/idx_writer.h"
#include "tools/databuild/interface_writer.h"
#include "tools/databuild/logistix_writer.h"
#include "tools/databuild/tactlo_writer.h"

namespace {

void reference_frame_copy(benchmark::State& state) {
    bench_frame_copy(state);
}
BENCHMARK(reference_frame_copy);

void load(BitmapObject* slot, const std::string& name) {
    int w = 0, h = 0;
    std::vector<uint8_t> pixels = databuild::tactlo_picture_pixels(name, &w, &h);
    if (pixels.empty()) pixels = databuild::logistix_picture_pixels(name, &w, &h);
    cinter_bitmap_free(slot);
    *slot = bench_picture(pixels, w, h);
}

void compose_widest_row(benchmark::State& state) {
    bench_screen_up();
    char name[24];
    for (int k = 0; k <= TACTLO_ROOT_PICTURE; ++k) {
        std::snprintf(name, sizeof name, "tlob%d.pcx", k);
        load(&tactlo_menu_pictures[k], name);
    }
    load(&tactlo_menu_pictures[TACTLO_BACK_PICTURE], "locra4.pcx");
    cinter_bitmap_create(&tactlo_bar, nullptr, 36, 280);
    cinter_bitmap_create(&tactlo_previous_bar, nullptr, 36, 280);
    int32_t columns[TACTLO_ROW_LENGTH] = {};
    for (auto _ : state) {
        tactlo_compose_bar(2, columns, TACTLO_BAR_LEFT);
        benchmark::DoNotOptimize(tactlo_bar.pixels);
    }
    for (BitmapObject& b : tactlo_menu_pictures) cinter_bitmap_free(&b);
    cinter_bitmap_free(&tactlo_bar);
    cinter_bitmap_free(&tactlo_previous_bar);
}
BENCHMARK(compose_widest_row);

void hover_shows_a_new_item(benchmark::State& state) {
    bench_screen_up();
    const std::vector<uint8_t> weapons = databuild::idx_weapons();
    idx_table_install(IDX_WEAPONS, weapons.data(), weapons.size());
    auto record = std::make_unique<PLAYER>();
    gamer = record.get();
    holder_kind = KIND_SHIP;
    tactlo_loading_page = 0;
    screen_background = bench_picture(databuild::location_background_pixels(0), 640, 480);
    load(&tactlo_weapon_sheet, "weapon1h.pcx");
    int32_t item = 257;
    for (auto _ : state) {
        tactlo_show_item(item);  // a different item every pass
        item = item == 282 ? 257 : item + 1;
    }
    tactlo_free_work_pictures();
    cinter_bitmap_free(&tactlo_weapon_sheet);
    cinter_bitmap_free(&screen_background);
    idx_tables_free();
    gamer = nullptr;
}
BENCHMARK(hover_shows_a_new_item);

}  // namespace
