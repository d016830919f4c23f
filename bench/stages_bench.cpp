// The object renderer's stages on a fixed, seeded set of model groups (boxes
// of mixed sizes around the view, some across the near plane and the
// frustum's edges): the transform pass, clipping and projection of every
// kept face, and the depth sort of the draw list, in faces and vertices per
// second, beside a 640 x 480 frame copy as the reference.
#include <benchmark/benchmark.h>

#include <array>
#include <deque>
#include <vector>

#include "bench/bench_support.h"
#include "core/random.h"
#include "gfx2d/screen.h"
#include "scene/model_face.h"
#include "scene/stages.h"
#include "world/model_group.h"

namespace {

constexpr int GROUPS = 40;
constexpr int32_t ONE = 0x3FFFFFFF;

struct Box {
    ModelGroup group{};
    std::vector<PackedVertex> vertices;
    std::deque<ModelFace> faces;
    std::deque<std::array<int16_t, 4>> points;
};

struct Scene {
    std::deque<Box> boxes;
    Matrix34 view{};
    int64_t faces = 0;
    int64_t vertices = 0;

    Scene() {
        hires = 1;
        init_graph_mode();
        view_centre_x = view_scale_x = 320;
        view_centre_y = view_scale_y = 240;
        // Looking along +x: camera rows are the y, z and x axes.
        view.m[0][1] = ONE;
        view.m[1][2] = ONE;
        view.m[2][0] = ONE;
        game_srand(4321);
        for (int g = 0; g < GROUPS; ++g) {
            Box& b = boxes.emplace_back();
            const int16_t h = int16_t(100 + game_rand() % 1500);
            const int16_t cx = int16_t(game_rand() % 12000 - 1000);
            const int16_t cy = int16_t(game_rand() % 12000 - 6000);
            const int16_t cz = int16_t(game_rand() % 8000 - 4000);
            for (int i = 0; i < 8; ++i)
                b.vertices.push_back({int16_t(cx + ((i & 1) ? h : -h)),
                                      int16_t(cy + ((i & 2) ? h : -h)),
                                      int16_t(cz + ((i & 4) ? h : -h)), 0, 0, 0, 0});
            struct Side {
                std::array<int16_t, 4> pts;
                int16_t dx, dy, dz;
            };
            const Side sides[6] = {{{1, 3, 7, 5}, 1, 0, 0}, {{0, 4, 6, 2}, -1, 0, 0},
                                   {{2, 6, 7, 3}, 0, 1, 0}, {{0, 1, 5, 4}, 0, -1, 0},
                                   {{4, 5, 7, 6}, 0, 0, 1}, {{0, 2, 3, 1}, 0, 0, -1}};
            WorldObject* next = nullptr;
            for (int s = 5; s >= 0; --s) {
                b.points.push_front(sides[s].pts);
                ModelFace& f = b.faces.emplace_front();
                f.next = next;
                f.position = {cx + sides[s].dx * h, cy + sides[s].dy * h, cz + sides[s].dz * h};
                f.radius = h / 90 + 1;
                f.colour = int16_t(20 + s * 16);
                f.normal[0] = int16_t(-sides[s].dx * 0x4000);
                f.normal[1] = int16_t(-sides[s].dy * 0x4000);
                f.normal[2] = int16_t(-sides[s].dz * 0x4000);
                f.point_count = 4;
                f.points = b.points.front().data();
                next = &f;
            }
            b.group.nodes = next;
            b.group.vertex_count = 8;
            b.group.size = 0x7FFFFFFF;
            b.group.packed_vertices = b.vertices.data();
            faces += 6;
            vertices += 8;
        }
    }

    // One frame's worth: every group through the stages, then the sort.
    int32_t pass() {
        int32_t listed = 0;
        int32_t base = 0;
        for (Box& b : boxes) {
            for (ModelFace& f : b.faces) f.flags |= FACE_VISIBLE;
            ScreenVertex* records = vertex_buffer + base;
            xform_faces(nullptr, &b.group, records, view, view, view_scale_x, view_scale_y, 0, 2,
                        0);
            for (ModelFace& f : b.faces) {
                if (!(f.flags & FACE_VISIBLE)) continue;
                if (poly_clip3d(&f, records, b.group.vertex_count + 5, 0)) draw_list[listed++] = &f;
            }
            base += b.group.vertex_count + 5 + 40;  // room for the crossings
        }
        depth_sort(draw_list, listed);
        return listed;
    }
};

Scene& scene() {
    static Scene s;
    return s;
}

void BM_FrameCopyReference(benchmark::State& state) {
    bench_frame_copy(state);
}
BENCHMARK(BM_FrameCopyReference);

void BM_RendererStages(benchmark::State& state) {
    Scene& s = scene();
    int32_t listed = 0;
    for (auto _ : state) {
        listed = s.pass();
        benchmark::DoNotOptimize(listed);
        benchmark::ClobberMemory();
    }
    state.counters["faces/s"] =
        benchmark::Counter(double(s.faces), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["vertices/s"] =
        benchmark::Counter(double(s.vertices), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["faces drawn"] = double(listed);
}
BENCHMARK(BM_RendererStages);

}  // namespace
