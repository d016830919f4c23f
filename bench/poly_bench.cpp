// The polygon filler's fill kinds on a fixed, seeded set of triangles of
// mixed sizes in the 640 x 480 back buffer, in pixels per second, beside a
// plain memset of the whole buffer as the reference.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "core/random.h"
#include "gfx2d/poly.h"
#include "gfx2d/screen.h"
#include "gfx2d/texture.h"

namespace {

constexpr int TRIANGLES = 200;

// The shared input of the fill benchmarks. Both textures point into the row vectors, and those
// into the texel vectors, so none of the vectors may grow after construction and a Scene must not
// be copied.
struct Scene {
    std::vector<ScreenVertex> vertices;  // three per triangle
    std::vector<uint8_t> texels;
    std::vector<uint8_t*> texel_rows;
    Texture texture{}, tile{};
    std::vector<uint8_t> tile_texels;
    std::vector<uint8_t*> tile_rows;
    int64_t pixels = 0;         // drawn by one pass over the set
    int64_t sprite_pixels = 0;  // the sprite fills each triangle's bounding box

    Scene() {
        hires = 1;
        init_graph_mode();
        init_gmap();
        // Noise, vertices and texels all draw on this one sequence, in this order. An extra
        // game_rand call anywhere shifts everything after it, and the results no longer compare
        // with earlier ones.
        game_srand(1234);
        for (int16_t& n : noise_table) n = int16_t(game_rand());
        // Sizes from a few pixels to most of the screen: a mix like a frame's.
        for (int t = 0; t < TRIANGLES; ++t) {
            // Of the 200 triangles, 20 get size 300, 60 get size 80 and 120 get size 20.
            int size = t % 10 == 0 ? 300 : t % 3 == 0 ? 80 : 20;
            // The centre keeps half a size away from each edge, so no corner leaves the screen.
            // With size 300, cx runs from 150 to 489 and a corner's x from 0 to 638.
            int cx = size / 2 + game_rand() % (640 - size);
            int cy = size / 2 + game_rand() % (480 - size);
            for (int k = 0; k < 3; ++k) {
                ScreenVertex v{};
                // Screen coordinates carry four fraction bits. The largest, 638 * 16 = 10208, fits
                // in 16 bits.
                v.x = int16_t((cx + game_rand() % size - size / 2) * 16);
                v.y = int16_t((cy + game_rand() % size - size / 2) * 16);
                v.depth = 500 + game_rand() % 20000;
                v.shade = uint8_t(game_rand() % 128);
                // Texel coordinates have 16 fraction bits and run from 0 to 63, which is inside
                // both the 128 and the 64 texel picture.
                v.u = (game_rand() % 64) << 16;
                v.v = (game_rand() % 64) << 16;
                vertices.push_back(v);
            }
        }
        make_texture(texture, texels, texel_rows, 128, 7, TEXTURE_OPAQUE);
        make_texture(tile, tile_texels, tile_rows, 64, 6, TEXTURE_OPAQUE | TEXTURE_TILE64);
        // Pixels of one pass: each triangle alone on a cleared buffer.
        for (int t = 0; t < TRIANGLES; ++t) {
            std::memset(back_buffer, 0, BACK_BUFFER_SIZE);
            ScreenVertex* ring[4];
            ring_of(t, ring);
            // Drawn in colour 1 on a cleared buffer, so the sum of all bytes is the number of
            // pixels covered. Clearing for each triangle makes overlapped pixels count once for
            // every triangle.
            poly_fill_flat(ring, 3, 1);
            for (size_t i = 0; i < BACK_BUFFER_SIZE; ++i) pixels += back_buffer[i];
            std::memset(back_buffer, 0, BACK_BUFFER_SIZE);
            poly_fill_sprite(ring, 3, &texture);
            // Texels start at 16, so none of them can be mistaken for the 0 of the cleared buffer.
            for (size_t i = 0; i < BACK_BUFFER_SIZE; ++i) sprite_pixels += back_buffer[i] != 0;
        }
    }
    static void make_texture(Texture& t, std::vector<uint8_t>& texels, std::vector<uint8_t*>& rows,
                             int side, int log2, uint32_t flags) {
        // Sized before the row pointers are taken, since a later resize could move the texels and
        // leave the rows dangling.
        texels.resize(size_t(side) * side);
        for (auto& p : texels) p = uint8_t(16 + game_rand() % 240);
        for (int y = 0; y < side; ++y) rows.push_back(&texels[size_t(y) * side]);
        // The last two values follow from the side and must agree with it: 128 goes with mask
        // 16383 and log2 7, 64 with 4095 and 6.
        t = {side, side, rows.data(), flags, uint32_t(side * side - 1), log2};
    }
    void ring_of(int t, ScreenVertex** ring) {
        for (int k = 0; k < 3; ++k) ring[k] = &vertices[size_t(3 * t + k)];
        ring[3] = nullptr;
    }
};

Scene& scene() {
    // Built on first use. Callers ask for it before their timed loop, so the costly pixel count
    // stays out of the results.
    static Scene s;
    return s;
}

// Times one fill over the whole set. Items are pixels, so the reported rate is pixels per second;
// sprite selects the bounding box count, without which a sprite's rate would come out too low. The
// buffer is not cleared between passes.
template <class Fill>
void run(benchmark::State& state, Fill fill, bool sprite = false) {
    Scene& s = scene();
    ScreenVertex* ring[4];
    for (auto _ : state) {
        for (int t = 0; t < TRIANGLES; ++t) {
            s.ring_of(t, ring);
            fill(s, ring);
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * (sprite ? s.sprite_pixels : s.pixels));
}

void BM_memset_back_buffer(benchmark::State& state) {
    // Called for its side effect: the constructor sets up the graphics mode before the buffer is
    // written.
    scene();
    for (auto _ : state) {
        std::memset(back_buffer, int(state.iterations() & 0xFF), BACK_BUFFER_SIZE);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * int64_t(BACK_BUFFER_SIZE));
}
BENCHMARK(BM_memset_back_buffer);

void BM_fill_flat(benchmark::State& state) {
    run(state, [](Scene&, ScreenVertex** r) { poly_fill_flat(r, 3, 40); });
}
BENCHMARK(BM_fill_flat);

void BM_fill_gouraud(benchmark::State& state) {
    run(state, [](Scene&, ScreenVertex** r) { poly_fill_gouraud(r, 3, 40); });
}
BENCHMARK(BM_fill_gouraud);

void BM_fill_fade(benchmark::State& state) {
    // A global setting, so it is cleared again after the run to keep it out of the other fills.
    poly_translucent = 8;
    run(state, [](Scene&, ScreenVertex** r) { poly_fill_fade(r, 3, 4); });
    poly_translucent = 0;
}
BENCHMARK(BM_fill_fade);

void BM_fill_textured_linear(benchmark::State& state) {
    perspective_on = 0;
    run(state, [](Scene& s, ScreenVertex** r) {
        poly_fill_textured(r, 3, &s.texture, row_table, 64, 1, nullptr);
    });
}
BENCHMARK(BM_fill_textured_linear);

void BM_fill_textured_perspective(benchmark::State& state) {
    perspective_on = 1;
    run(state, [](Scene& s, ScreenVertex** r) {
        poly_fill_textured(r, 3, &s.texture, row_table, 64, 1, nullptr);
    });
    perspective_on = 0;
}
BENCHMARK(BM_fill_textured_perspective);

void BM_fill_textured_tile64(benchmark::State& state) {
    perspective_on = 1;
    run(state, [](Scene& s, ScreenVertex** r) {
        // Same triangles and texel coordinates as the perspective run; only the texture differs,
        // so the two rates can be set side by side.
        poly_fill_textured(r, 3, &s.tile, row_table, 64, 1, nullptr);
    });
    perspective_on = 0;
}
BENCHMARK(BM_fill_textured_tile64);

// One screen-filling quad of the tile at one depth: every span is one run
// of 640 pixels, so this is the pixel loop alone, beside the set-up-heavy
// mix of BM_fill_textured_tile64.
void BM_fill_textured_tile64_screen(benchmark::State& state) {
    Scene& s = scene();
    ScreenVertex quad[4]{};
    const int corners[4][2] = {{0, 0}, {639, 0}, {639, 479}, {0, 479}};
    for (int i = 0; i < 4; ++i) {
        quad[i].x = int16_t(corners[i][0] * 16);
        quad[i].y = int16_t(corners[i][1] * 16);
        quad[i].depth = 3000;
        // Shades 20, 40, 60 and 80, so the shade varies across the quad while the depth stays
        // constant.
        quad[i].shade = uint8_t(20 + 20 * i);
        quad[i].u = (corners[i][0] ? 63 : 0) << 16;
        quad[i].v = (corners[i][1] ? 63 : 0) << 16;
    }
    ScreenVertex* ring[5];
    perspective_on = 1;
    for (auto _ : state) {
        // The ring is filled in again for each draw because the filler receives it as a writable
        // array.
        for (int i = 0; i < 4; ++i) ring[i] = &quad[i];
        poly_fill_textured(ring, 4, &s.tile, row_table, 64, 1, nullptr);
        benchmark::ClobberMemory();
    }
    perspective_on = 0;
    state.SetItemsProcessed(state.iterations() * 640 * 480);
}
BENCHMARK(BM_fill_textured_tile64_screen);

void BM_fill_sprite(benchmark::State& state) {
    run(
        state, [](Scene& s, ScreenVertex** r) { poly_fill_sprite(r, 3, &s.texture); }, true);
}
BENCHMARK(BM_fill_sprite);

void BM_fill_concave(benchmark::State& state) {
    run(state, [](Scene&, ScreenVertex** r) { poly_fill_concave(r, 3, 64, 40); });
}
BENCHMARK(BM_fill_concave);

}  // namespace
