// The 3D library's seven span fillers on a fixed, seeded set of triangles of mixed
// sizes in a 640 x 480 buffer, in pixels per second, beside a plain memset
// of the whole buffer as the reference; and the scene pass over 10, 50 and
// 200 instances of a box model and of the builder's BASE model, in ms per
// frame.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/random.h"
#include "platform/platform.h"
#include "platform/video.h"
#include "pte/pte_paths.h"
#include "pte/v3d/geometry.h"
#include "pte/v3d/load3d.h"
#include "pte/v3d/object_db.h"
#include "pte/v3d/palette.h"
#include "pte/v3d/raster.h"
#include "pte/v3d/scene.h"
#include "tools/databuild/sample.h"

namespace {

constexpr int TRIANGLES = 200;
constexpr int WIDTH = 640, HEIGHT = 480;

// The polygons hold bare pointers to object and into texels, so neither may be freed, resized or
// rebuilt while the polygons are still drawn.
struct Triangles {
    std::vector<uint8_t> buffer = std::vector<uint8_t>(WIDTH * HEIGHT, 0);
    std::vector<uint8_t> texels = std::vector<uint8_t>(64 * 64, 0);
    V3dObject* object = nullptr;
    std::vector<V3dPolygon> polygons;
    int64_t pixels = 0;  // drawn by one pass over the set

    Triangles() {
        v3d_start();
        // The fixed seed gives the same triangles on each run. Texels, centres, corners and fog
        // draw from one sequence, so an extra game_rand call in between shifts every later value
        // and makes new results incomparable with old ones.
        game_srand(4321);
        object = static_cast<V3dObject*>(v3d_alloc(sizeof(V3dObject), "bench"));
        // No corner is shared: triangle t owns points 3t to 3t + 2, so the last one, t = 199, uses
        // 597 to 599 of the 600. The counts go in before v3dInitializeObject3D, and the point
        // arrays are filled only after it.
        object->point_count = 3 * TRIANGLES;
        object->face_count = TRIANGLES;
        v3dInitializeObject3D(object);
        for (auto& t : texels) t = uint8_t(32 + game_rand() % 32);
        for (int t = 0; t < TRIANGLES; ++t) {
            // Of the 200 triangles, 20 get size 300 (t divisible by 10), 60 get 80 (the remaining
            // multiples of 3) and 120 get 20.
            int size = t % 10 == 0 ? 300 : t % 3 == 0 ? 80 : 20;
            // The centre's range keeps each corner inside the buffer. At size 300, cx runs from
            // 150 to 489 and a corner lies 150 left to 149 right of it, so x stays within 0 to
            // 638.
            int cx = size / 2 + game_rand() % (WIDTH - size);
            int cy = size / 2 + game_rand() % (HEIGHT - size);
            V3dPolygon p;
            p.owner = object;
            p.flags = V3D_FACE_POLYGON;
            p.colour = 160;
            p.light = V3D_ONE / 2;
            p.texture = texels.data();
            p.texture_size = 6;
            p.count = 3;
            p.reserve_points(3);
            for (int k = 0; k < 3; ++k) {
                int at = 3 * t + k;
                p.index[size_t(k)] = at;
                p.tindex[size_t(k)] = at;
                object->projected[at][0] = cx + game_rand() % size - size / 2;
                object->projected[at][1] = cy + game_rand() % size - size / 2;
                object->brightness[at] = game_rand() % V3D_ONE;
                object->fog[at] = (game_rand() % 32) << 16;
                int32_t* tp = object->texture_points[at];
                tp[0] = (game_rand() % 64) << 16;
                tp[1] = (game_rand() % 64) << 16;
                // A random depth from 1 to just under 9 is stored as its reciprocal, and the two
                // products below carry the texture position divided by that depth. These quotients
                // change linearly across the screen, which perspective-correct texturing relies
                // on. At depth 4, tp[2] is 0.25 and a coordinate of 32 becomes 8. tp[2] has to be
                // set before the products that use it.
                tp[2] = v3d_div(V3D_ONE, V3D_ONE + game_rand() % (8 * V3D_ONE));
                tp[3] = v3d_mul(tp[0], tp[2]);
                tp[4] = v3d_mul(tp[1], tp[2]);
            }
            polygons.push_back(p);
        }
        V3dRenderTarget t;
        v3d_target_init(&t, buffer.data(), WIDTH, HEIGHT, WIDTH);
        t.mode = 0;
        // Each triangle is drawn alone into a cleared buffer and its non-zero bytes are counted.
        // Where two triangles overlap, the pixel counts twice, just as a timed pass writes it
        // twice.
        for (V3dPolygon& p : polygons) {
            std::memset(buffer.data(), 0, buffer.size());
            p.colour = 1;
            p.light = 0;
            v3d_colour_ranges[1] = {1, 32, 5};
            v3dPolyScan(&p, 0, &t);
            for (uint8_t c : buffer) pixels += c != 0;
            // The loop works on the stored polygons by reference, so the colour and light used for
            // counting must be put back before the timed passes draw them.
            p.colour = 160;
            p.light = V3D_ONE / 2;
        }
        // Counting overwrote entry 1 of the global colour range table, so the table is set up
        // again before a filler is timed.
        v3dInitColourRanges();
    }
};

// Built at the first call and then shared. Callers fetch it before their timing loop, so the
// building and counting stay out of the results.
Triangles& triangles() {
    static Triangles t;
    return t;
}

void BM_memset_buffer(benchmark::State& state) {
    Triangles& s = triangles();
    for (auto _ : state) {
        std::memset(s.buffer.data(), int(state.iterations() & 0xFF), s.buffer.size());
        // Makes the compiler treat the buffer as read, so it cannot drop writes whose result
        // nothing else uses.
        benchmark::ClobberMemory();
    }
    // One item is one pixel, so the rate compares directly with that of the fillers.
    state.SetItemsProcessed(state.iterations() * int64_t(s.buffer.size()));
}
BENCHMARK(BM_memset_buffer);

// The mode and the fog flag are the only differences between the buffer runs. The buffer is not
// cleared between passes, so only drawing is timed, and the pixel count taken once in flat mode
// serves for each mode.
void run_filler(benchmark::State& state, int32_t mode, int fog) {
    Triangles& s = triangles();
    V3dRenderTarget t;
    v3d_target_init(&t, s.buffer.data(), WIDTH, HEIGHT, WIDTH);
    t.mode = mode;
    for (auto _ : state) {
        for (const V3dPolygon& p : s.polygons) v3dPolyScan(&p, fog, &t);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * s.pixels);
}

void BM_fill_flat(benchmark::State& state) {
    run_filler(state, 0, 0);
}
BENCHMARK(BM_fill_flat);
void BM_fill_shaded(benchmark::State& state) {
    run_filler(state, V3D_RENDER_SHADING, 0);
}
BENCHMARK(BM_fill_shaded);
void BM_fill_textured(benchmark::State& state) {
    run_filler(state, V3D_RENDER_TEXTURING, 0);
}
BENCHMARK(BM_fill_textured);
void BM_fill_textured_fog(benchmark::State& state) {
    run_filler(state, V3D_RENDER_TEXTURING, 1);
}
BENCHMARK(BM_fill_textured_fog);
void BM_fill_textured_shaded(benchmark::State& state) {
    run_filler(state, V3D_RENDER_TEXTURING + V3D_RENDER_SHADING, 0);
}
BENCHMARK(BM_fill_textured_shaded);
void BM_fill_textured_shaded_fog(benchmark::State& state) {
    run_filler(state, V3D_RENDER_TEXTURING + V3D_RENDER_SHADING, 1);
}
BENCHMARK(BM_fill_textured_shaded_fog);

// Flat colour straight into video memory through the 64 KB bank window.
void BM_fill_flat_screen(benchmark::State& state) {
    Triangles& s = triangles();
    // The final 1 replaces a value inherited from the environment, and the variable is set before
    // plat_init runs.
    setenv("ORBITANE_VIDEO", "headless", 1);
    plat_init();
    plat_video_mode_set(PLAT_MODE_640x480);
    V3dRenderTarget t;
    v3d_target_init(&t, nullptr, WIDTH, HEIGHT, WIDTH);
    t.direct = 1;
    for (auto _ : state) {
        for (const V3dPolygon& p : s.polygons) v3dPolyScan(&p, 0, &t);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * s.pixels);
}
BENCHMARK(BM_fill_flat_screen);

// A box of 2.0 a side built in code, instanced on a grid in front of the camera.
V3dObject* box_object() {
    // Kept between calls, so the runs with 10, 50 and 200 instances share one registered box.
    static V3dObject* box = nullptr;
    if (box) return box;
    v3d_start();
    box = static_cast<V3dObject*>(v3d_alloc(sizeof(V3dObject), "bench"));
    std::strcpy(box->name, "BOX");
    box->kind = V3D_KIND_PLACED;
    box->point_count = 8;
    box->face_count = 6;
    v3dInitializeObject3D(box);
    // Bits 0, 1 and 2 of the corner number choose the positive side in x, y and z: corner 5
    // (binary 101) is (1, -1, 1).
    for (int i = 0; i < 8; ++i) {
        box->object_points[i][0] = i & 1 ? V3D_ONE : -V3D_ONE;
        box->object_points[i][1] = i & 2 ? V3D_ONE : -V3D_ONE;
        box->object_points[i][2] = i & 4 ? V3D_ONE : -V3D_ONE;
    }
    // By the right-hand rule, the corner order of each face gives a normal pointing out of the
    // box. Reversing a row would turn that face inwards.
    const int32_t faces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                                 {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    for (int f = 0; f < 6; ++f) {
        V3dPoly* face = box->faces[f];
        face->point_count = 4;
        v3dInitializePoly3D(face);
        face->flags |= V3D_FACE_NO_TEXTURE;
        face->colour = 160 + 32 * (f % 3);
        for (int k = 0; k < 4; ++k) face->index[k] = faces[f][k];
    }
    // The extent array holds low and high pairs for x, y and z in 0 to 5, then the three sizes in
    // 6 to 8. For y, entries 2, 3 and 7 become -1, 1 and 2.
    for (int k = 0; k < 3; ++k) {
        box->extent[2 * k] = -V3D_ONE;
        box->extent[2 * k + 1] = V3D_ONE;
        box->extent[6 + k] = 2 * V3D_ONE;
    }
    v3dRegisterObjects(box);
    return box;
}

void BM_draw_scene(benchmark::State& state) {
    const int count = int(state.range(0));
    V3dObject* box = box_object();
    std::vector<V3dObject*> placed;
    for (int i = 0; i < count; ++i) {
        // Columns run from -10 to 9 and rows from -5 to 4, three units apart. Instance 199 lands
        // at x = 27, y = 12. The depth grows only after 200 instances, so these runs stay at 20.
        V3dFrame f{};
        v3dInitializeFrame3D(&f, ((i % 20) - 10) * 3 * V3D_ONE, ((i / 20) % 10 - 5) * 3 * V3D_ONE,
                             (20 + (i / 200) * 4) * V3D_ONE);
        f.yaw = (i * 37) % 360 * V3D_ONE;
        f.pitch = (i * 11) % 360 * V3D_ONE;
        v3dUpdateFrame(&f);
        // The turn has been worked in by v3dUpdateFrame, so the angles are cleared before the
        // frame is handed to the instance.
        f.yaw = f.pitch = 0;
        placed.push_back(v3dInstanceObject3D(box, &f));
    }
    std::vector<uint8_t> buffer(WIDTH * HEIGHT, 0);
    V3dRenderTarget target;
    v3d_target_init(&target, buffer.data(), WIDTH, HEIGHT, WIDTH);
    V3dFrame camera{};
    v3dInitializeFrame3D(&camera, 0, 0, 0);
    for (auto _ : state) {
        v3dDrawScene(&camera, &target);
        benchmark::ClobberMemory();
    }
    // Keep the box itself for the next run.
    ++box->instance_count;
    for (V3dObject* in : placed) v3dKillInstance(in, 1);
    --box->instance_count;
}
BENCHMARK(BM_draw_scene)->Arg(10)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond);

}  // namespace

// The builder's BASE model (with its RADAR sub-object), read through the ini
// and the memory files from a scratch copy of the data set, on a grid.
void BM_draw_scene_base(benchmark::State& state) {
    // The scratch directory goes when the program ends.
    struct Scratch {
        std::string path;
        ~Scratch() {
            // The error code overload reports a failed removal without throwing, since an
            // exception leaving a destructor would end the program.
            std::error_code ec;
            if (!path.empty()) std::filesystem::remove_all(path, ec);
        }
    };
    static Scratch dir;
    if (dir.path.empty()) {
        setenv("ORBITANE_VIDEO", "headless", 1);
        plat_init();
        std::string pattern = (std::filesystem::temp_directory_path() / "orbitane-XXXXXX").string();
        // mkdtemp replaces the six X characters in the string itself, so pattern holds the real
        // directory name afterwards.
        if (!mkdtemp(pattern.data())) {
            state.SkipWithError("no scratch directory");
            return;
        }
        dir.path = pattern;
        if (!databuild::write_sample_data(dir.path)) {
            state.SkipWithError("no data set");
            return;
        }
        // The ini file is opened by a relative name, so the working directory must change first.
        // The change applies to the whole process and stays for later benchmarks.
        std::filesystem::current_path(dir.path);
        pteReadIni("orbitane.ini");
    }
    v3d_start();
    const int count = int(state.range(0));
    const int32_t* e = v3dGetExtent3D("BASE");
    // One and a half times the larger of width and height, but at least a quarter unit, so a tiny
    // model still gets a spread grid. Sizes of 4 and 2 units give a spacing of 6. The sums are
    // 64-bit to avoid overflow.
    const int64_t spacing =
        std::max<int64_t>({int64_t(e[6]) + e[6] / 2, int64_t(e[7]) + e[7] / 2, V3D_ONE / 4});
    std::vector<V3dObject*> placed;
    for (int i = 0; i < count; ++i) {
        V3dFrame f{};
        v3dInitializeFrame3D(&f, int32_t((i % 20 - 10) * spacing),
                             int32_t((i / 20 % 10 - 5) * spacing), int32_t(8 * spacing));
        placed.push_back(v3dInstanceByName3D("BASE", &f));
    }
    std::vector<uint8_t> buffer(WIDTH * HEIGHT, 0);
    V3dRenderTarget target;
    v3d_target_init(&target, buffer.data(), WIDTH, HEIGHT, WIDTH);
    V3dFrame camera{};
    v3dInitializeFrame3D(&camera, 0, 0, 0);
    for (auto _ : state) {
        v3dDrawScene(&camera, &target);
        benchmark::ClobberMemory();
    }
    // Counted after timing, from what the last frame left in the buffer. A count of 0 shows that
    // the models never reached the picture.
    int64_t covered = 0;
    for (uint8_t c : buffer) covered += c != 0;
    state.counters["pixels"] = double(covered);
    for (V3dObject* in : placed) v3dKillInstance(in, 1);
}
BENCHMARK(BM_draw_scene_base)->Arg(10)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond);
