// A planet seen from space, the sphere drawn through the region drawer
// straight into the view and through the off-screen image (redrawn every
// frame, as when the view turns), at 320 x 200 and 640 x 480, beside a copy
// of one 640 x 480 frame as the reference.
#include <benchmark/benchmark.h>

#include <cstring>

#include "bench/bench_view.h"
#include "flight/tacscope_region.h"
#include "gfx2d/clip.h"
#include "gfx2d/poly.h"
#include "gfx2d/screen.h"
#include "gfx2d/texture.h"
#include "player/craft_table.h"
#include "player/setup_file.h"
#include "scene/clouds.h"
#include "scene/draw_grp.h"
#include "scene/model_face.h"
#include "scene/sky.h"
#include "scene/stages.h"
#include "scene/stars.h"
#include "scene/view.h"
#include "world/model_group.h"
#include "world/region.h"

namespace {

// 2 to the power 30, the unit entry of the matrices below.
constexpr int32_t ONE = 0x40000000;

void planet_up() {
    // The map is filled on the first call only; later runs, in either mode, reuse it.
    static bool up = false;
    if (up) return;
    up = true;
    planet_init(Vec3{0, 0, 0}, 1 << 27);
    // Diagonal bands of 8 x 8 blocks with colours from 32 to 95. At x = 16, y = 8 the block sum is
    // 3, so the colour is 35.
    for (int32_t y = 0; y < PLANET_MAP_HEIGHT; ++y)
        for (int32_t x = 0; x < PLANET_MAP_WIDTH; ++x)
            planet_map_texture->rows[y][x] = uint8_t(32 + (x / 8 + y / 8) % 64);
}

void BM_planet_draw(benchmark::State& state) {
    bench_view_mode(int(state.range(1)));
    planet_up();
    planet_draw_direct = int32_t(state.range(0));
    setup_options[SETUP_EXTERNAL_PLANET_RENDERING] = 2;
    commanded_craft = nullptr;
    scope_region = nullptr;
    camera_position = camera_position_copy = {0, 0, 0};
    StaticInstance planet_instance{};
    planet_instance.kind = 2;
    ModelGroup scenery{};
    scenery.size = 0x7FFFFFFF;
    Region region{};
    region.group = &scenery;
    // The region's only static has number 1, and the planet's type_index below is the same number;
    // the two must stay equal.
    region.first_static = 1;
    region.static_count = 1;
    region.statics = &planet_instance;
    WorldObject planet{};
    planet.flags = 0x8000 | FACE_UNROTATED;
    planet.type_index = 1;
    planet.group = &scenery;
    // The camera is at the origin and the centre 15000000 away, so the nearest point of the sphere
    // is 11000000 ahead and the whole planet lies in front.
    planet.radius = 4000000;
    planet.destruction = DESTRUCTION_INTACT;
    planet.position = {15000000, 0, 0};
    planet.orientation.m[0][0] = planet.orientation.m[1][1] = planet.orientation.m[2][2] = ONE;
    planet.orientation.m[0][3] = planet.position.x;
    region.objects = &planet;
    // Looking along world +x.
    Matrix34 view{};
    // View x is world y, view y is world z and depth is world x, so the planet's centre comes out
    // at (0, 0, 15000000), in the middle of the view.
    view.m[0][1] = ONE;
    view.m[1][2] = ONE;
    view.m[2][0] = ONE;
    light_vector = vec3_unit30(Vec3{0, 1, -1});
    for (auto _ : state) {
        std::memset(back_buffer, 0, size_t(screen_width) * size_t(screen_height));
        // Put back before each draw, so every iteration starts from the same state and the
        // off-screen image is redrawn, not reused.
        planet_view_dir = {0, 0, 0};
        anim_object_clock = -128;
        draw_region(&region, region.group, 0, view, view, 3, 0);
        benchmark::ClobberMemory();
    }
    // The flag is global, so the direct setting is restored for whatever runs next.
    planet_draw_direct = 1;
}
// Four runs: the first list feeds range(0), direct or off-screen, and the second range(1), the
// resolution.
BENCHMARK(BM_planet_draw)
    ->ArgsProduct({{1, 0}, {0, 1}})
    ->ArgNames({"direct", "hires"})
    ->Unit(benchmark::kMillisecond);

BENCHMARK(bench_frame_copy)->Unit(benchmark::kMillisecond);

}  // namespace
