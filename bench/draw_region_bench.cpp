// The region drawer in space: 10, 50 and 200 ships, each a box with a
// turret box placed inside it, spread in front of the camera, at 320 x 200
// and 640 x 480, in ms per frame, beside a copy of one 640 x 480 frame as
// the reference.
#include <benchmark/benchmark.h>

#include <cstring>
#include <deque>
#include <vector>

#include "bench/bench_view.h"
#include "core/random.h"
#include "flight/tacscope_region.h"
#include "gfx2d/clip.h"
#include "gfx2d/poly.h"
#include "gfx2d/screen.h"
#include "player/craft_table.h"
#include "scene/draw_grp.h"
#include "scene/model_face.h"
#include "scene/stages.h"
#include "scene/stars.h"
#include "scene/view.h"
#include "world/model_group.h"
#include "world/region.h"

namespace {

// 1.0 in the matrices, which carry 30 fraction bits.
constexpr int32_t ONE = 0x40000000;

// A box of half-size h (group units) as a model group.
struct Box {
    ModelGroup group{};
    std::vector<PackedVertex> vertices;
    // Deques, because adding at the front leaves the addresses of existing elements valid; the
    // next and points pointers rely on that. They also mean that a Box must not be copied, as the
    // copy would still point into the original.
    std::deque<ModelFace> faces;
    std::deque<std::vector<int16_t>> points;

    explicit Box(int16_t h) {
        // The bits of i choose the sign per axis, bit 0 for x, bit 1 for y and bit 2 for z: corner
        // 5 is (h, -h, h).
        for (int i = 0; i < 8; ++i)
            vertices.push_back(PackedVertex{int16_t((i & 1) ? h : -h), int16_t((i & 2) ? h : -h),
                                            int16_t((i & 4) ? h : -h), 0, 0, 0, 64});
        // The three tables run in parallel. Side 0 uses corners 1, 3, 7 and 5, all at x = +h, has
        // its centre at (h, 0, 0) and the normal (-0x4000, 0, 0): the stored normals point into
        // the box.
        const int16_t sides[6][4] = {{1, 3, 7, 5}, {0, 4, 6, 2}, {2, 6, 7, 3},
                                     {0, 1, 5, 4}, {4, 5, 7, 6}, {0, 2, 3, 1}};
        const int16_t normals[6][3] = {{-0x4000, 0, 0}, {0x4000, 0, 0},  {0, -0x4000, 0},
                                       {0, 0x4000, 0},  {0, 0, -0x4000}, {0, 0, 0x4000}};
        const int16_t at[6][3] = {{h, 0, 0},           {int16_t(-h), 0, 0}, {0, h, 0},
                                  {0, int16_t(-h), 0}, {0, 0, h},           {0, 0, int16_t(-h)}};
        WorldObject* next = nullptr;
        // Built from the last side to the first, since each face is put in front of the previous
        // one; the finished list runs from side 0 to side 5.
        for (int s = 5; s >= 0; --s) {
            points.emplace_front(sides[s], sides[s] + 4);
            faces.emplace_front();
            ModelFace& f = faces.front();
            f.next = next;
            f.flags = 0;
            f.position = {at[s][0], at[s][1], at[s][2]};
            f.radius = h;
            f.colour = int16_t(40 + 20 * s);
            for (int k = 0; k < 3; ++k) f.normal[k] = normals[s][k];
            f.point_count = 4;
            f.points = points.front().data();
            next = &f;
        }
        group.nodes = next;
        group.vertex_count = 8;
        // Taken only after the eighth corner was added, as a growing vector may move its contents.
        group.packed_vertices = vertices.data();
        group.size = 0x7FFFFFFF;
    }
};

// All ships share one hull group, and with it the single turret node, so the ship count adds
// drawing work but no further models.
struct Fleet {
    Box hull{6400}, turret{1600};
    WorldObject turret_node{};
    std::vector<WorldObject> ships;
    ModelGroup scenery{};
    Region region{};

    explicit Fleet(int count) : ships(size_t(count)) {
        turret_node.flags = 0x8000;
        turret_node.group = &turret.group;
        turret_node.radius = 1600;
        turret_node.destruction = DESTRUCTION_INTACT;
        turret_node.position = {0, 0, 7000};
        Matrix34& t = turret_node.orientation;
        t = Matrix34{};
        t.m[0][0] = t.m[1][1] = t.m[2][2] = ONE;
        t.m[2][3] = 220 * 32;
        // The turret takes over the old head before it becomes the head itself; the other way
        // round it would link to itself and the hull faces would be lost.
        turret_node.next = hull.group.nodes;
        hull.group.nodes = &turret_node;
        // The fixed seed gives the same layout in every run, and the 10 ships of the small case
        // are also the first 10 of the larger ones.
        game_srand(99);
        WorldObject* next = nullptr;
        for (WorldObject& s : ships) {
            s.flags = 0x8000;
            s.group = &hull.group;
            s.radius = 6400;
            s.destruction = DESTRUCTION_INTACT;
            s.position = {1500 + game_rand() % 4500, game_rand() % 4000 - 2000,
                          game_rand() % 3000 - 1500};
            Matrix34& m = s.orientation;
            m = Matrix34{};
            m.m[0][0] = m.m[1][1] = m.m[2][2] = ONE;
            // The last matrix column repeats the position, so a change to one has to be made to
            // the other.
            m.m[0][3] = s.position.x;
            m.m[1][3] = s.position.y;
            m.m[2][3] = s.position.z;
            s.next = next;
            next = &s;
        }
        region.objects = next;
        region.group = &scenery;
        scenery.size = 0x7FFFFFFF;
    }
};

void BM_draw_region_space(benchmark::State& state) {
    bench_view_mode(int(state.range(1)));
    Fleet fleet(int(state.range(0)));
    commanded_craft = nullptr;
    scope_region = nullptr;
    camera_position = camera_position_copy = {0, 0, 0};
    // Looking along world +x.
    Matrix34 view{};
    // Each row picks one world axis: y goes across, z up or down and x into depth, so the world
    // point (2000, 100, -50) becomes (100, -50, 2000).
    view.m[0][1] = ONE;
    view.m[1][2] = ONE;
    view.m[2][0] = ONE;
    light_vector = {0, 0, ONE};
    for (auto _ : state) {
        // Cleared in every pass and inside the timing, so the figure includes this and the pixel
        // count below covers the last frame only.
        std::memset(back_buffer, 0, size_t(screen_width) * size_t(screen_height));
        ++anim_frame_clock;
        anim_object_clock = -128;
        draw_region(&fleet.region, fleet.region.group, 0, view, view, 3, 1);
        benchmark::ClobberMemory();
    }
    int64_t drawn = 0;
    for (int32_t y = 0; y < screen_height; ++y)
        for (int32_t x = 0; x < screen_width; ++x) drawn += row_table[y][x] != 0;
    state.counters["pixels"] = double(drawn);
}
BENCHMARK(BM_draw_region_space)
    ->ArgsProduct({{10, 50, 200}, {0, 1}})
    ->ArgNames({"ships", "hires"})
    ->Unit(benchmark::kMillisecond);

BENCHMARK(bench_frame_copy)->Unit(benchmark::kMillisecond);

}  // namespace
