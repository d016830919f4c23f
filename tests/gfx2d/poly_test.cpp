/*
 * Drives the polygon fills and checks the pixels they leave in the back buffer, starting from the
 * shade tables and division helpers they build on. A face goes through poly_draw, which picks a
 * fill from the material and the permitted kinds, or straight to one fill. Expected pixels are
 * worked out by hand, stored as golden frames, or recomputed from the edge tables the last fill
 * left behind. The fills read globals such as perspective_on, poly_translucent and noise_index, so
 * these are set before drawing. The vertex ring needs a spare slot past its count, because the
 * filler writes the closing pointer there.
 */
#include "gfx2d/poly.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/profiler.h"
#include "core/random.h"
#include "gfx2d/palette.h"
#include "gfx2d/poly_dda.h"
#include "gfx2d/ramp.h"
#include "gfx2d/texture.h"
#include "tests/gfx2d/draw_fixture.h"

namespace {

// A polygon of whole-pixel points (x, y), with the fields the fills read.
struct Poly {
    // The ring points into this vector. Moving a Poly hands over the vector's storage and keeps
    // the pointers good, but a copy's ring would still point at the source's vertices.
    std::vector<ScreenVertex> v;
    std::vector<ScreenVertex*> ring;
    explicit Poly(std::initializer_list<std::pair<int, int>> points) {
        for (auto [x, y] : points) {
            ScreenVertex s{};
            // Coordinates carry four fractional bits, so pixel 10 is stored as 160. An int16_t
            // then reaches just under pixel 2048, which bounds the points a test may pass.
            s.x = int16_t(x * 16);
            s.y = int16_t(y * 16);
            s.depth = 1000;
            s.shade = 64;
            v.push_back(s);
        }
        link();
    }
    // Has to run again after vertices are added to v, since growth may move them and leave the old
    // pointers dangling. Changing fields of existing vertices needs no new link.
    void link() {
        ring.clear();
        for (auto& s : v) ring.push_back(&s);
        ring.push_back(nullptr);  // the spare slot the filler closes the ring with
    }
    ScreenVertex** get() { return ring.data(); }
    // Counts the corners without the spare slot at the end of the ring.
    int32_t count() const { return int32_t(v.size()); }
};

class Poly_ : public DrawTest {
   protected:
    void SetUp() override {
        DrawTest::SetUp();
        perspective_on = 0;
        current_texture = nullptr;
        poly_translucent = 0;
        palette_daylight = 0;
        noise_index = 0;
        // A fixed seed fills the noise table with the same values for each test, so dithered
        // pictures can be compared with stored ones.
        game_srand(7);
        for (int16_t& n : noise_table) n = int16_t(game_rand());
    }
    // current_texture may point at a TestTexture that lived on the finished test's stack, so it
    // must not outlast the test.
    void TearDown() override {
        perspective_on = 0;
        current_texture = nullptr;
        poly_translucent = 0;
    }
};

// ---- Tables ----------------------------------------------------------------------

TEST(ShadeTables, ShapeOfTheRows) {
    init_gmap();
    // Row 32 is the neutral one: from colour 16 up it returns the colour itself, which is why
    // brightness 64 (row 64 / 2) leaves colours unchanged in later tests.
    for (int c = 16; c < 256; ++c) EXPECT_EQ(shade_table[32][c], c) << c;
    // Row 0: every colour of a block is the block's darkest.
    const int blocks[][2] = {{16, 63},   {64, 79},   {80, 95},  {96, 103},
                             {104, 111}, {112, 127}, {240, 255}};
    for (auto [first, last] : blocks)
        for (int c = first; c <= last; ++c) EXPECT_EQ(shade_table[0][c], first) << c;
    // Row 63 reaches min(top, c + 2p); row 31 ramps the block 16-63 to 62.
    EXPECT_EQ(shade_table[63][16], 16);
    // Here p is the colour's place in its block. Colour 20 is 4 above 16 and gives 20 + 8 = 28;
    // colour 50 would give 50 + 68 and is held at the block's top, 63.
    EXPECT_EQ(shade_table[63][20], 28);
    EXPECT_EQ(shade_table[63][50], 63);
    EXPECT_EQ(shade_table[63][113], 115);
    // 13 is the distance from 50 to 63, and 26 / 32 rounds down to 0, so one row above neutral
    // still gives 50.
    EXPECT_EQ(shade_table[33][50], 50 + 13 * 2 / 32);
    EXPECT_EQ(shade_table[31][16], 16);
    EXPECT_EQ(shade_table[31][63], 62);
    // Colours 0..15: their ramp's straight line; 7 and 8 borrow 58 and 37.
    for (int r = 0; r < 64; ++r) {
        // The line spans a ramp's full width over the 64 rows: colour 1 runs from 104 to 104 + 63
        // * 7 / 63 = 111.
        EXPECT_EQ(shade_table[r][1], 104 + r * 7 / 63) << r;
        EXPECT_EQ(shade_table[r][15], 144 + r * 15 / 63) << r;
        EXPECT_EQ(shade_table[r][7], shade_table[r][58]) << r;
        EXPECT_EQ(ramp_table[7][r], shade_table[r][58]) << r;
        EXPECT_EQ(shade_table[r][8], shade_table[r][37]) << r;
        EXPECT_EQ(shade_table[r][0], 0);
    }
    EXPECT_EQ(ramp_table[1][0], 104);
    EXPECT_EQ(ramp_table[1][63], 111);
    EXPECT_EQ(ramp_table[16][0], 192);
    EXPECT_EQ(ramp_table[16][63], 239);
    EXPECT_EQ(ramp_table[17][63], 191);
    EXPECT_EQ(ramp_table[18][0], 240);
    EXPECT_EQ(ramp_table[18][63], 255);
    // Entries from 64 on repeat entry 63, so an index beyond the brightest shade still yields the
    // brightest colour of the ramp.
    for (int k = 0; k < RAMP_COUNT; ++k)
        for (int i = 64; i < RAMP_LENGTH; ++i) EXPECT_EQ(ramp_table[k][i], ramp_table[k][63]);
    for (int k = 0; k < RAMP_COUNT; ++k) EXPECT_EQ(noise_masks[k], k == 17 ? 7 : 1);
    // The whole of both tables.
    EXPECT_GOLDEN(golden_from_rows(&shade_table[0][0], 256, 64, 256, nullptr), "shade_table",
                  0x168b3d87u);
    EXPECT_GOLDEN(
        golden_from_rows(&ramp_table[0][0], RAMP_LENGTH, RAMP_COUNT, RAMP_LENGTH, nullptr),
        "ramp_table", 0x358ac95cu);
}

TEST(ShadeTables, StepperGivesTheInterpolatorsValuesFromAnyStart) {
    // The cases cover rising, falling, constant and single-step lines and both signs. The last one
    // spans 2^32 - 1, a difference that does not fit in 32 bits.
    const int32_t cases[][3] = {
        {0, 10, 11},  {10, 0, 3},      {0, 3, 8},      {-4, 4, 5}, {7, 7, 6},
        {5, 200, 13}, {0, 65536, 480}, {-70000, 3, 7}, {1, 2, 1},  {INT32_MIN, INT32_MAX, 9}};
    for (auto& c : cases) {
        std::vector<int32_t> want(static_cast<size_t>(c[2]));
        ramp_ints(want.data(), c[0], c[1], c[2]);
        // Starting at an arbitrary first must give what stepping there from 0 would give. A span
        // cut by the left screen edge depends on this.
        for (int32_t first = 0; first < c[2]; ++first) {
            LineStepper s;
            s.start(c[0], c[1], c[2], first);
            for (int32_t i = first; i < c[2]; ++i, s.step())
                ASSERT_EQ(s.get(), want[size_t(i)])
                    << c[0] << ".." << c[1] << " n " << c[2] << " from " << first << " at " << i;
        }
    }
    // The 32-bit stepper over the shades of the widest span.
    for (int32_t a : {0, 17, 63})
        for (int32_t b : {0, 40, 63})
            for (int32_t n : {1, 2, 3, 64, 640, 4096}) {
                std::vector<int32_t> want(static_cast<size_t>(n));
                ramp_ints(want.data(), a, b, n);
                // With n = 1 the start 1 lies just past the line: nothing is compared, but start()
                // still has to cope with it.
                for (int32_t first : {0, 1, n / 2, n - 1}) {
                    ShortLineStepper s;
                    s.start(a, b, n, first);
                    for (int32_t i = first; i < n; ++i, s.step())
                        ASSERT_EQ(s.get(), want[size_t(i)]) << a << ".." << b << " n " << n;
                }
            }
}

TEST(ShadeTables, ReciprocalsDivideExactlyOverTheirRange) {
    // x times a reciprocal rounded up overshoots x / n by an amount that
    // grows with x, and the quotient only rises with x: so for each divisor
    // the last numerator before a multiple of n, at the top of the range,
    // is the one that fails first. Checking it (and the multiple above it)
    // for every divisor covers every numerator of the range.
    for (int32_t n = 2; n <= SMALL_DIVISOR_MAX; ++n) {
        const uint64_t wide_top = (uint64_t{1} << 48) - 1, narrow_top = NARROW_NUMERATOR_LIMIT - 1;
        for (uint64_t top : {wide_top, narrow_top}) {
            // Worked with a small top of 99: n = 7 gives 100 / 7 * 7 - 1 = 97, tried together with
            // 98. For n = 10 it gives 99 itself; 100 would be out of range, so 99 is tried twice.
            uint64_t below = (top + 1) / uint64_t(n) * uint64_t(n) - 1;  // k n - 1 <= top
            for (uint64_t x :
                 {below, below + 1 <= top ? below + 1 : below, uint64_t(n - 1), uint64_t(n), top}) {
                if (top == wide_top)
                    ASSERT_EQ(div_small_unsigned(x, n), x / uint64_t(n)) << x << " / " << n;
                else
                    ASSERT_EQ(div_narrow(x, n), x / uint64_t(n)) << x << " / " << n;
            }
        }
        // The narrow product never overflows.
        auto product = static_cast<unsigned __int128>(NARROW_NUMERATOR_LIMIT - 1) *
                       narrow_reciprocal(small_reciprocals[size_t(n)]);
        // The product is formed in 128 bits so that an excess is visible; in 64 bits it would wrap
        // and the comparison would mean nothing.
        ASSERT_LT(product, static_cast<unsigned __int128>(1) << 64) << n;
    }
    // Signed division rounds toward zero as in C++; a plain arithmetic shift would give -4.
    EXPECT_EQ(div_small(-7, 2), -3);
    // 2^50 lies above the 2^48 range tested for the reciprocals, and the result must still be
    // exact.
    EXPECT_EQ(div_small(int64_t{1} << 50, 3), (int64_t{1} << 50) / 3);
}

TEST(ShadeTables, BiasedDoubleReciprocalsDivideExactlyBelow2To39) {
    // The same worst numerators for the double products: their overshoot
    // also grows with x. The divisors are those of spans and edges, and the
    // depths of textured ends (any from 2 up).
    const uint64_t top = (uint64_t{1} << DOUBLE_NUMERATOR_BITS) - 1;
    std::vector<uint64_t> divisors;
    for (uint64_t n = 1; n <= uint64_t(SMALL_DIVISOR_MAX); ++n) divisors.push_back(n);
    for (uint64_t n : {65535u, 65536u, 65537u, 1000003u, 16777216u, 2147483647u})
        divisors.push_back(n);
    for (uint64_t n : divisors) {
        // The cast to integer drops the fraction, so a product a hair below an exact quotient
        // would come out one too small. Hence a reciprocal biased upward, whose excess must in
        // turn not carry k * n - 1 up to k.
        double r = biased_reciprocal(double(n));
        uint64_t below = (top + 1) / n * n - 1;
        // Besides the worst numerators this tries both sides of the first multiple (n - 1 and n),
        // the one before the second, and the largest multiple of n that fits in 32 bits.
        for (uint64_t x : {below, below + 1 <= top ? below + 1 : below, n - 1, n, 2 * n - 1, top,
                           uint64_t(UINT32_MAX) / n * n, uint64_t(UINT32_MAX)})
            ASSERT_EQ(uint64_t(double(x) * r), x / n) << x << " / " << n;
    }
    EXPECT_EQ(div_by_biased(double(UINT32_MAX), biased_reciprocal(2.0)), UINT32_MAX / 2);
}

// ---- Choosing the fill --------------------------------------------------------------

TEST_F(Poly_, FlatColourByBrightnessAndDaylight) {
    // Want -1 stands for shade_table[63][40] and -2 for ramp_table[3][32], values looked up after
    // the tables exist. Brightness is halved to a row: 127 gives row 63, and 0 gives the darkest
    // of the block, 16 for colour 40. Colours 189 to 191 depend on palette_daylight instead,
    // turning to 0 by day.
    struct Case {
        int32_t colour, brightness, daylight;
        int want;
    } cases[] = {
        {40, 64, 0, 40},  {40, 0, 0, 16},   {100, 0, 0, 96},  {40, 127, 0, -1},
        {3, 64, 0, -2},   {0, 64, 0, 0},    {189, 64, 0, 15}, {190, 64, 0, 4},
        {191, 64, 0, 14}, {189, 64, 63, 0}, {190, 64, 63, 0}, {191, 64, 63, 0},
    };
    for (const Case& c : cases) {
        restart(0);
        palette_daylight = c.daylight;
        Poly p({{10, 10}, {20, 10}, {20, 14}, {10, 14}});
        // The colour sits in the upper 16 bits of the material's value, so it is shifted up here
        // and in the other materials.
        FaceMaterial m{0, c.colour << 16};
        poly_draw(p.get(), p.count(), c.brightness, &m, 3);
        int want = c.want == -1 ? shade_table[63][40] : c.want == -2 ? ramp_table[3][32] : c.want;
        EXPECT_EQ(pixel_at(15, 12), want) << "colour " << c.colour << " brightness " << c.brightness
                                          << " daylight " << c.daylight;
    }
}

// Both end columns and both end rows belong to the face: 10 to 20 is 11 pixels, and 10 to 15 is 6
// rows. Neighbouring faces therefore share their border pixels.
TEST_F(Poly_, FlatFillCoversBothEnds) {
    Poly box({{10, 10}, {20, 10}, {20, 15}, {10, 15}});
    poly_fill_flat(box.get(), box.count(), 50);
    for (int y = 10; y <= 15; ++y) expect_span(10, 20, y, 50);
    // Every vertex on one row: one span between the extreme columns.
    Poly line({{10, 30}, {30, 30}, {20, 30}, {5, 30}});
    poly_fill_flat(line.get(), line.count(), 51);
    expect_span(5, 30, 30, 51);
    // Closed with the first vertex in the spare slot.
    EXPECT_EQ(line.ring[4], &line.v[0]);
    // Comparing the full frame also catches pixels drawn outside the spans named above.
    EXPECT_FRAMES_EQUAL(golden_from_back_buffer(), expected, "flat_box");

    restart(0);
    Poly tri({{160, 20}, {250, 150}, {40, 180}});
    poly_fill_flat(tri.get(), tri.count(), 60);
    Poly quad({{10, 100}, {60, 90}, {80, 140}, {20, 190}});
    poly_fill_flat(quad.get(), quad.count(), 61);
    EXPECT_GOLDEN(golden_from_back_buffer(), "flat_triangle_quad", 0xfd5e78a7u);
}

TEST_F(Poly_, FillKindsSetAndRestoreTheProfilerStage) {
    // A stage unlike a polygon fill's own, so that a fill which forgot to put the caller's stage
    // back would be noticed.
    render_stage = RENDER_STAGE_HUD;
    Poly p({{10, 10}, {20, 10}, {15, 20}});
    poly_fill_flat(p.get(), p.count(), 50);
    poly_fill_gouraud(p.get(), p.count(), 50);
    EXPECT_EQ(render_stage, RENDER_STAGE_HUD);
}

TEST_F(Poly_, GouraudRunsTheShadeAcrossEachSpan) {
    Poly p({{10, 10}, {41, 10}, {41, 13}, {10, 13}});
    // Vertices 0 and 3 form the left side and 1 and 2 the right, so each row runs from shade 0 to
    // 127, which is row 0 to row 63 of the shade table. The face brightness of 64 plays no part
    // until shading is refused.
    p.v[0].shade = p.v[3].shade = 0;
    p.v[1].shade = p.v[2].shade = 127;
    FaceMaterial m{MATERIAL_GOURAUD, 40 << 16};
    poly_draw(p.get(), p.count(), 64, &m, 1);
    for (int y = 10; y <= 13; ++y) {
        EXPECT_EQ(pixel_at(10, y), shade_table[0][40]);
        EXPECT_EQ(pixel_at(41, y), shade_table[63][40]);
        for (int x = 11; x <= 41; ++x) EXPECT_GE(pixel_at(x, y), pixel_at(x - 1, y)) << x;
    }
    // Shading not allowed: flat at the face's brightness.
    restart(0);
    // The last argument limits the kinds of fill: 1 admitted shading above, 2 does not, and the
    // vertex shades are then ignored. Brightness 64 is the neutral row, hence plain colour 40.
    poly_draw(p.get(), p.count(), 64, &m, 2);
    EXPECT_EQ(pixel_at(10, 10), 40);

    restart(0);
    Poly tri({{160, 20}, {250, 150}, {40, 180}});
    tri.v[0].shade = 127;
    tri.v[1].shade = 20;
    tri.v[2].shade = 70;
    poly_fill_gouraud(tri.get(), tri.count(), 120);
    EXPECT_GOLDEN(golden_from_back_buffer(), "gouraud_triangle", 0xfe0130a2u);
}

TEST_F(Poly_, FadeDropsPixelsAsTheLevelRises) {
    // Both borders count, so the face covers 20 to 120 by 20 to 80, that is 101 * 61 pixels.
    Poly p({{20, 20}, {120, 20}, {120, 80}, {20, 80}});
    for (auto& v : p.v) v.shade = 80;
    FaceMaterial m{0, 5 << 16};
    auto count_drawn = [&](int32_t level) {
        restart(0);
        // The level sits in the low bits. The added 0x100 keeps the variable nonzero at level 0,
        // since zero means that no fade is wanted.
        poly_translucent = 0x100 | level;
        poly_draw(p.get(), p.count(), 64, &m, 0);
        return drawn_pixels().size();
    };
    EXPECT_EQ(count_drawn(0), 101u * 61u);   // level 0: every pixel
    EXPECT_EQ(count_drawn(40), 101u * 61u);  // shade / 2 - level = 0: still every pixel
    EXPECT_EQ(count_drawn(81), 0u);          // above the largest shade: none
    EXPECT_EQ(count_drawn(42), 0u);          // below what the noise can lift
    // Shade 80 halves to 40, and the noise mask of ramp 5 is 1, so noise adds 0 or 1. At level 41
    // a pixel has -1 plus noise and survives when that reaches 0; at level 42 it has at best -1
    // and is dropped.
    size_t partial = count_drawn(41);        // on the edge: the noise dithers
    EXPECT_GT(partial, 0u);
    EXPECT_LT(partial, 101u * 61u);
    // Ramp colours only.
    for (auto [x, y] : drawn_pixels())
        EXPECT_TRUE(std::count(ramp_table[5], ramp_table[5] + RAMP_LENGTH, pixel_at(x, y)));
    // A wide level wraps to nothing, not to a full face.
    EXPECT_EQ(count_drawn(200), 0u);

    restart(0);
    Poly tri({{160, 20}, {250, 150}, {40, 180}});
    tri.v[0].shade = 127;
    tri.v[1].shade = 10;
    tri.v[2].shade = 60;
    // Earlier draws in this test moved the index on; starting again at 0 makes the golden picture
    // independent of how many there were.
    noise_index = 0;
    poly_translucent = 12;
    FaceMaterial red{MATERIAL_GOURAUD, 4 << 16};
    poly_draw(tri.get(), tri.count(), 64, &red, 1);
    EXPECT_GOLDEN(golden_from_back_buffer(), "fade_triangle", 0xfd06cfdau);
}

// ---- Textured fills --------------------------------------------------------------------

struct TestTexture {
    std::vector<uint8_t> pixels;
    std::vector<uint8_t*> rows;
    Texture t{};
    TestTexture(int log2w, int log2h, uint32_t flags, uint8_t (*texel)(int, int)) {
        int w = 1 << log2w, h = 1 << log2h;
        pixels.resize(size_t(w) * size_t(h));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) pixels[size_t(y) * w + x] = texel(x, y);
        for (int y = 0; y < h; ++y) rows.push_back(&pixels[size_t(y) * w]);
        // Filled in last, because rows may move while it grows. Width and height are powers of
        // two, so w * h - 1 serves as an address mask: 63 for an 8 x 8 texture.
        t = {w, h, rows.data(), flags, uint32_t(w * h - 1), log2w};
    }
};

// For an 8 x 8 texture the 64 values are all different, from 16 at (0, 0) to 79 at (7, 7). A
// swapped or shifted texel therefore shows, and none is the transparent 0.
uint8_t checker(int x, int y) {
    return uint8_t(16 + (x + 8 * y) % 64);
}

// An 8 x 8 square at (10, 20) whose spans map the texture one to one.
Poly one_to_one_square() {
    Poly p({{10, 20}, {17, 20}, {17, 27}, {10, 27}});
    // u ends at 8 and v at 7 because the two directions divide differently. Across a span the step
    // is the difference over the pixel count, 8 / 8 = 1; down an edge, rows 20 to 27 are 7 steps
    // apart, so 7 / 7 = 1.
    const int u[] = {0, 8, 8, 0}, v[] = {0, 0, 7, 7};
    for (int i = 0; i < 4; ++i) {
        p.v[size_t(i)].u = u[i] << 16;
        p.v[size_t(i)].v = v[i] << 16;
    }
    return p;
}

TEST_F(Poly_, FullBrightTextureDrawsItsTexelsUnchanged) {
    TestTexture tex(3, 3, TEXTURE_OPAQUE, checker);
    current_texture = &tex.t;
    Poly p = one_to_one_square();
    FaceMaterial m{MATERIAL_TEXTURED | MATERIAL_FULL_BRIGHT, 0};
    // The brightness of 30 would select a darker row; the full-bright flag makes the fill ignore
    // it.
    poly_draw(p.get(), p.count(), 30, &m, 3);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) expect_pixel(10 + x, 20 + y, checker(x, y));
    EXPECT_FRAMES_EQUAL(golden_from_back_buffer(), expected, "texture_full_bright");

    // Texturing not allowed: the face falls back to its colour.
    restart(0);
    FaceMaterial flat{MATERIAL_TEXTURED, 40 << 16};
    poly_draw(p.get(), p.count(), 64, &flat, 1);
    EXPECT_EQ(pixel_at(12, 22), 40);
}

TEST_F(Poly_, TexelZeroIsTransparentUnlessOpaque) {
    auto holes = [](int x, int y) { return uint8_t(x == y ? 0 : checker(x, y)); };
    TestTexture tex(3, 3, 0, holes);
    Poly p = one_to_one_square();
    poly_fill_textured(p.get(), p.count(), &tex.t, row_table, 64, 0, nullptr);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            if (x != y) expect_pixel(10 + x, 20 + y, holes(x, y));
    EXPECT_FRAMES_EQUAL(golden_from_back_buffer(), expected, "texture_transparent");
    // Opaque: texel 0 is drawn (through the table, as colour 0).
    restart(0);
    tex.t.flags = TEXTURE_OPAQUE;
    poly_fill_textured(p.get(), p.count(), &tex.t, row_table, 64, 0, nullptr);
    // The opaque texel 0 goes through the neutral row and comes out as colour 0, which differs
    // from being skipped.
    EXPECT_EQ(pixel_at(10, 20), shade_table[32][0]);
}

TEST_F(Poly_, BrightnessAndVertexShadesPickTheShadeRow) {
    TestTexture tex(3, 3, TEXTURE_OPAQUE, [](int, int) { return uint8_t(50); });
    Poly p = one_to_one_square();
    // Without vertex shades the argument is the shade: 32 -> row 16.
    poly_fill_textured(p.get(), p.count(), &tex.t, row_table, 32, 0, nullptr);
    EXPECT_EQ(pixel_at(13, 23), shade_table[16][50]);
    // With them each vertex's byte; glow raises a side above its shade.
    for (auto& v : p.v) v.shade = 20;
    poly_fill_textured(p.get(), p.count(), &tex.t, row_table, 32, 1, nullptr);
    EXPECT_EQ(pixel_at(13, 23), shade_table[10][50]);
    // glow is 16.16 fixed point while shade is a plain byte. The larger counts, so 100 beats 20
    // and selects row 50.
    for (auto& v : p.v) v.glow = 100 << 16;
    poly_fill_textured(p.get(), p.count(), &tex.t, row_table, 32, 1, nullptr);
    EXPECT_EQ(pixel_at(13, 23), shade_table[50][50]);
}

// A perspective-mapped quad receding to the right.
Poly receding_quad(int32_t far_depth) {
    Poly p({{40, 40}, {280, 70}, {280, 130}, {40, 160}});
    // The left side is 120 pixels tall at depth 1000 and the right one 60 at the far depth. The
    // corners keep their place whatever depth is passed, so pictures with different depths differ
    // in their texturing alone.
    const int32_t depth[] = {1000, far_depth, far_depth, 1000};
    const int u[] = {0, 64, 64, 0}, v[] = {0, 0, 64, 64};
    for (int i = 0; i < 4; ++i) {
        p.v[size_t(i)].depth = depth[i];
        p.v[size_t(i)].u = u[i] << 16;
        p.v[size_t(i)].v = v[i] << 16;
    }
    return p;
}

// Squares of 8 x 8 texels alternate between 20-35 and 120-135, with a slow change inside, so both
// the pattern and small errors within a square show. No texel is 0.
uint8_t tile(int x, int y) {
    return uint8_t(((x / 8 + y / 8) & 1) ? 20 + x / 4 : 120 + y / 4);
}

TEST_F(Poly_, PerspectiveOnlyWhileEveryVertexIsNear) {
    TestTexture tex(6, 6, TEXTURE_OPAQUE, tile);
    auto draw = [&](int32_t far_depth, int32_t on) {
        restart(0);
        perspective_on = on;
        Poly p = receding_quad(far_depth);
        poly_fill_textured(p.get(), p.count(), &tex.t, row_table, 64, 0, nullptr);
        return golden_from_back_buffer();
    };
    GoldenFrame linear = draw(4000, 0);
    GoldenFrame perspective = draw(4000, 1);
    // The golden frames mean little unless the switch has an effect, so the two mappings must
    // first differ.
    EXPECT_NE(linear.pixels, perspective.pixels);
    EXPECT_GOLDEN(linear, "texture_linear", 0xb1c45bc2u);
    EXPECT_GOLDEN(perspective, "texture_perspective", 0xcacc2a6eu);
    // A vertex at depth 65536 or more: no perspective even when it is on.
    EXPECT_FRAMES_EQUAL(draw(65536, 1), draw(65536, 0), "texture_far_vertex");
}

TEST_F(Poly_, SubdividedTileSpans) {
    TestTexture plain(6, 6, TEXTURE_OPAQUE, tile);
    // The same texels and the same polygon as the plain texture; just the flag differs, so a
    // difference in the picture comes from drawing the spans in pieces.
    TestTexture tiled(6, 6, TEXTURE_OPAQUE | TEXTURE_TILE64, tile);
    auto draw = [&](TestTexture& t, int32_t on) {
        restart(0);
        perspective_on = on;
        Poly p = receding_quad(4000);
        poly_fill_textured(p.get(), p.count(), &t.t, row_table, 64, 0, nullptr);
        return golden_from_back_buffer();
    };
    // Without perspective the pieces are the whole span.
    EXPECT_FRAMES_EQUAL(draw(tiled, 0), draw(plain, 0), "tile_linear");
    GoldenFrame subdivided = draw(tiled, 1);
    EXPECT_NE(subdivided.pixels, draw(plain, 1).pixels);
    EXPECT_GOLDEN(subdivided, "tile_perspective", 0x1f252a26u);
}

// Each row of a textured fill as the plain divisions give it, read from the
// edge tables the fill left: the span between the sides' columns, the
// texels at its ends divided by their depths, 16.16 steps and a brightness
// step truncated toward zero, 64-bit texel counters. Rows drawn in more than
// one piece are left out (skip says which).
void reference_texture_rows(int32_t top, int32_t bottom, const Texture& t, bool opaque,
                            bool (*skip)(int32_t n, int32_t left_depth, int32_t right_depth),
                            std::vector<uint8_t>& out, std::vector<bool>& rows_checked) {
    // Reads one side's value at row y. Table 0 holds the column in sixteenths of a pixel, 1 the
    // depth, 2 and 3 the u and v still to be divided by it, 4 and 5 the two brightness values of
    // which the larger counts.
    auto side = [](int table, int side_base, int32_t y) {
        return edge_tables[side_base + table][y];
    };
    for (int32_t y = std::max(top, 0); y <= std::min(bottom, screen_height - 1); ++y) {
        int32_t a = side(0, EDGE_A_X, y) >> 4, b = side(0, EDGE_B_X, y) >> 4;
        // The edges may cross or arrive in either order, so left and right are settled anew for
        // each row. Both end columns count: columns 10 and 17 give n = 8.
        int l = a <= b ? EDGE_A_X : EDGE_B_X, r = a <= b ? EDGE_B_X : EDGE_A_X;
        int32_t left = std::min(a, b), n = std::max(a, b) - left + 1;
        if (skip && skip(n, side(1, l, y), side(1, r, y))) {
            rows_checked[size_t(y)] = false;
            continue;
        }
        auto level = [&](int s) {
            return std::clamp(std::max(side(4, s, y), side(5, s, y)), 0, 127);
        };
        // Scaled by 128 so that the bits from 8 up hold half the level: level 64 becomes 8192,
        // which is 32 * 256, the start of row 32 in a table 256 wide.
        int32_t bright = level(l) * 128;
        auto step = int32_t((level(r) - level(l)) * 128 / n);
        auto texel_at = [&](int s, int table) {
            // Division is unsigned, so a negative depth acts as a huge divisor, and depth 0 yields
            // the largest coordinate instead of a trap.
            auto d = uint32_t(side(1, s, y));
            return d == 0 ? UINT32_MAX : uint32_t(side(table, s, y)) / d;
        };
        uint32_t u0 = texel_at(l, 2), v0 = texel_at(l, 3);
        // Widened to 64 bits before scaling, as the difference of two 32-bit texels times 65536
        // would overflow. A difference of 8 over 8 pixels gives 65536, one texel a pixel.
        int64_t du = (int64_t(texel_at(r, 2)) - u0) * 65536 / n;
        int64_t dv = (int64_t(texel_at(r, 3)) - v0) * 65536 / n;
        for (int32_t i = 0; i < n; ++i) {
            int32_t x = left + i;
            // i still counts the columns cut away, so the first visible pixel has the value it
            // would have had in an uncut span.
            if (x < 0 || x >= screen_width) continue;
            int64_t u = (int64_t(u0) << 16) + du * i, v = (int64_t(v0) << 16) + dv * i;
            // The mask is applied to the whole address and not to u and v apart: in a texture 8
            // wide, u = 9 and v = 0 give address 9, which is texel 1 of the next row.
            uint64_t address =
                ((uint64_t(v >> 16) << t.width_log2) + uint64_t(u >> 16)) & t.size_mask;
            uint8_t texel = t.rows[0][address];
            if (opaque || texel)
                out[size_t(y) * size_t(row_stride) + size_t(x)] =
                    (&shade_table[0][0])[((bright + step * i) & 0xFF00) + texel];
        }
    }
}

TEST_F(Poly_, TexturedRowsMatchPlainDivisions) {
    auto holes = [](int x, int y) {
        return uint8_t((x * 7 + y * 3) % 5 == 0 ? 0 : 16 + (x ^ y) % 200);
    };
    TestTexture wide(7, 7, TEXTURE_OPAQUE, checker), holed(5, 3, 0, holes),
        tiled(6, 6, TEXTURE_OPAQUE | TEXTURE_TILE64, tile);
    // Masks above 2^16, as the planet's 512 x 256 map: runs in 32-bit
    // lanes where the accumulators allow, else in 64 bits.
    // Its texels differ from row to row, so a lost address bit shows.
    auto scattered = [](int x, int y) { return uint8_t(16 + (x * 7 + y * 13 + x * y % 5) % 200); };
    TestTexture map(9, 8, TEXTURE_OPAQUE, scattered), holed_map(8, 9, 0, holes);
    struct Kind {
        TestTexture* texture;
        int32_t size;  // polygon extent, pixels
        bool (*skip)(int32_t, int32_t, int32_t);
    } kinds[] = {
        {&wide, 300, nullptr},
        {&holed, 120, nullptr},
        {&map, 400, nullptr},
        {&holed_map, 250, nullptr},
        // The tile: only rows of one piece.
        {&tiled, 200,
         [](int32_t n, int32_t dl, int32_t dr) { return n >= (dl == dr ? 2048 : 64); }},
    };
    game_srand(99);
    std::vector<uint8_t> want(BACK_BUFFER_SIZE);
    std::vector<bool> checked(SCREEN_MAX_HEIGHT);
    int rows_compared = 0;
    for (int mode = 0; mode < 2; ++mode) {
        restart(mode);
        for (const Kind& k : kinds)
            for (int round = 0; round < 150; ++round) {
                // Centres may lie up to 20 pixels outside the screen, so cut spans, cut rows and
                // wholly hidden faces turn up among the random ones.
                int32_t corners = 3 + game_rand() % 2, cx = game_rand() % (screen_width + 40) - 20,
                        cy = game_rand() % (screen_height + 40) - 20;
                std::vector<std::pair<int, int>> points;
                for (int i = 0; i < corners; ++i)
                    points.push_back({cx + game_rand() % k.size - k.size / 2,
                                      cy + game_rand() % k.size - k.size / 2});
                Poly p({});
                for (auto [x, y] : points) {
                    ScreenVertex sv{};
                    sv.x = int16_t(x * 16 + game_rand() % 16);
                    sv.y = int16_t(y * 16 + game_rand() % 16);
                    int32_t kind = game_rand() % 16;
                    // One vertex in about sixteen gets a depth of 1, 0 or -1, to reach the odd
                    // divisions; the others lie between 2 and 30001.
                    sv.depth = kind == 0 ? 1 - game_rand() % 3 : 2 + game_rand() % 30000;
                    sv.shade = uint8_t(game_rand() % 128);
                    sv.glow = kind == 1 ? (game_rand() % 200) << 16 : 0;
                    // Coordinates run to three texture widths, so wrapping is exercised. The
                    // product is unsigned because the signed one could overflow.
                    sv.u = int32_t(uint32_t(game_rand()) * 977u %
                                   (uint32_t(k.texture->t.width * 3) << 16));
                    sv.v = int32_t(uint32_t(game_rand()) * 131u %
                                   (uint32_t(k.texture->t.height * 3) << 16));
                    p.v.push_back(sv);
                }
                // The vertices were pushed after the constructor built its ring, so the pointers
                // must be collected now.
                p.link();
                perspective_on = game_rand() % 2;
                int32_t per_vertex = game_rand() % 2;
                // The reference starts from the frame as it stands. A transparent texel or a pixel
                // beside the span then matches just when the fill left it alone.
                std::memcpy(want.data(), back_buffer, BACK_BUFFER_SIZE);
                poly_fill_textured(p.get(), p.count(), &k.texture->t, row_table, 40, per_vertex,
                                   nullptr);
                int32_t top = INT32_MAX, bottom = INT32_MIN;
                for (const ScreenVertex& v : p.v) {
                    top = std::min(top, v.y >> 4);
                    bottom = std::max(bottom, v.y >> 4);
                }
                std::fill(checked.begin(), checked.end(), true);
                bool opaque = (k.texture->t.flags & (TEXTURE_OPAQUE | TEXTURE_TILE64)) != 0;
                // Must follow the fill directly: it reads the edge tables, which belong to the
                // face drawn last.
                reference_texture_rows(top, bottom, k.texture->t, opaque, k.skip, want, checked);
                for (int32_t y = std::max(top, 0); y <= std::min(bottom, screen_height - 1); ++y) {
                    if (!checked[size_t(y)]) continue;
                    ++rows_compared;
                    ASSERT_EQ(0, std::memcmp(row_table[y], &want[size_t(y) * size_t(row_stride)],
                                             size_t(screen_width)))
                        << "mode " << mode << " texture " << k.texture->t.width << " round "
                        << round << " row " << y;
                }
            }
    }
    // Guards against a test that passes because nearly all rows were skipped or off the screen.
    EXPECT_GT(rows_compared, 10000);
}

TEST_F(Poly_, SpriteFaceScalesTheFrameIntoItsBox) {
    TestTexture tex(2, 2, 0,
                    [](int x, int y) { return uint8_t(x == 0 && y == 0 ? 0 : 30 + 4 * y + x); });
    Poly p({{40, 10}, {47, 10}, {47, 17}, {40, 17}});
    // The corners name the last texel, 3, and not the width. The 4 x 4 frame fills an 8 x 8 box,
    // so each texel covers 2 x 2 pixels: pixel (5, 3) shows texel (2, 1), which is 30 + 4 + 2 =
    // 36. Texel (0, 0) is transparent and leaves a 2 x 2 hole.
    const int u[] = {0, 3, 3, 0}, v[] = {0, 0, 3, 3};
    for (int i = 0; i < 4; ++i) {
        p.v[size_t(i)].u = u[i] << 16;
        p.v[size_t(i)].v = v[i] << 16;
    }
    poly_fill_sprite(p.get(), p.count(), &tex.t);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            if (x / 2 || y / 2) expect_pixel(40 + x, 10 + y, uint8_t(30 + 4 * (y / 2) + x / 2));
    EXPECT_FRAMES_EQUAL(golden_from_back_buffer(), expected, "sprite");
    // An animated face without a current frame draws nothing.
    restart(0);
    // SetUp left current_texture null. The face must then stay invisible and not fall back to
    // colour 40.
    FaceMaterial m{MATERIAL_ANIMATED, 40 << 16};
    poly_draw(p.get(), p.count(), 64, &m, 3);
    EXPECT_TRUE(drawn_pixels().empty());
}

// ---- Concave polygons -------------------------------------------------------------

TEST_F(Poly_, ConcaveFillerLeavesTheNotch) {
    // A U: the notch between the arms stays clear.
    Poly u({{20, 20}, {40, 20}, {40, 60}, {60, 60}, {60, 20}, {80, 20}, {80, 80}, {20, 80}});
    poly_fill_concave(u.get(), u.count(), 64, 50);
    EXPECT_EQ(pixel_at(30, 40), 50);
    EXPECT_EQ(pixel_at(70, 40), 50);
    // At row 40 the arms cover 20-40 and 60-80. Filling between the outermost edges, as the convex
    // fills do, would paint column 50 as well.
    EXPECT_EQ(pixel_at(50, 40), DRAW_BACKGROUND);
    EXPECT_EQ(pixel_at(50, 70), 50);
    EXPECT_GOLDEN(golden_from_back_buffer(), "concave_u", 0x2da5ed46u);

    // A negative want names a ramp, read at half the brightness: colour 192 at 20 is ramp 16,
    // entry 10. Colour 50 is drawn unchanged even at brightness 0, unlike the flat face in
    // poly_draw.
    struct Case {
        int32_t colour, brightness;
        int want;
    } cases[] = {{0, 64, 0},     {3, 64, -3},     {192, 20, -16},
                 {176, 64, -17}, {255, 126, -18}, {50, 0, 50}};
    for (const Case& c : cases) {
        restart(0);
        Poly box({{10, 10}, {20, 10}, {20, 20}, {10, 20}});
        poly_fill_concave(box.get(), box.count(), c.brightness, c.colour);
        int want = c.want >= 0 ? c.want : ramp_table[-c.want][c.brightness / 2];
        EXPECT_EQ(pixel_at(15, 15), want) << "colour " << c.colour;
    }
}

// ---- The screen edge ------------------------------------------------------------------

TEST_F(Poly_, SpansCutAtTheScreenEdgeKeepTheirValues) {
    // A face crossing the left edge shows what the same face moved 100
    // pixels to the right shows there: the cut spans keep their steps.
    TestTexture tex(6, 6, 0,
                    [](int x, int y) { return uint8_t((x * 7 + y * 3) % 5 ? 16 + x + y : 0); });
    TestTexture tiled(6, 6, TEXTURE_OPAQUE | TEXTURE_TILE64, tile);
    auto face = [](int shift) {
        Poly p = receding_quad(3000);
        // The face runs from -40 to 150, so 40 columns are cut at the left; moved by 100 it spans
        // 60 to 250 and is whole in both resolutions.
        const int x[] = {-40, 150, 150, -40};
        const uint8_t shade[] = {10, 120, 90, 40};
        for (size_t i = 0; i < 4; ++i) {
            p.v[i].x = int16_t((x[i] + shift) * 16);
            p.v[i].shade = shade[i];
        }
        return p;
    };
    const char* kinds[] = {"flat", "gouraud", "fade", "textured", "perspective", "tile"};
    for (int kind = 0; kind < 6; ++kind)
        for (int32_t mode : {0, 1}) {
            GoldenFrame frames[2];
            for (int k = 0; k < 2; ++k) {
                restart(mode);
                // Both frames start from the same noise entry. The fade can then match just if the
                // cut columns do not disturb the noise given to the visible ones.
                noise_index = 0;
                poly_translucent = kind == 2 ? 20 : 0;
                // Kinds 3 and 4 share one fill call and differ in this switch alone; the tile is
                // drawn with perspective too.
                perspective_on = kind >= 4;
                Poly p = face(k * 100);
                if (kind == 0) poly_fill_flat(p.get(), 4, 50);
                if (kind == 1) poly_fill_gouraud(p.get(), 4, 50);
                if (kind == 2) poly_fill_fade(p.get(), 4, 4);
                if (kind == 3 || kind == 4)
                    poly_fill_textured(p.get(), 4, &tex.t, row_table, 64, 1, nullptr);
                if (kind == 5) poly_fill_textured(p.get(), 4, &tiled.t, row_table, 64, 1, nullptr);
                frames[k] = golden_from_back_buffer();
            }
            int w = frames[0].width;
            for (int y = 0; y < frames[0].height; ++y)
                for (int x = 0; x + 100 < w; ++x)
                    ASSERT_EQ(frames[0].pixels[size_t(y * w + x)],
                              frames[1].pixels[size_t(y * w + x + 100)])
                        << kinds[kind] << " mode " << mode << " at " << x << "," << y;
        }
}

// ---- Bad vertices ---------------------------------------------------------------------

TEST_F(Poly_, WildVerticesNeverWriteOffTheScreen) {
    // In 320 x 200 the back buffer goes on past the screen's 64000 bytes:
    // none of it may change, whatever the vertices.
    TestTexture tex(3, 3, 0, checker);
    TestTexture tiled(6, 6, TEXTURE_OPAQUE | TEXTURE_TILE64, tile);
    Poly p({{-2000, -2000}, {2000, -100}, {1500, 2000}, {-1800, 1200}});
    // Zero and negative depths, and one past 65535, which keeps the first textured fill out of the
    // perspective path.
    const int32_t depths[] = {0, -5, 30, 70000};
    for (size_t i = 0; i < 4; ++i) {
        p.v[i].depth = depths[i];
        p.v[i].u = int32_t(0x7FFF0000) * int32_t(i & 1);
        p.v[i].v = -0x300000 * int32_t(i);
        // Gives 255, 195, 135 and 75, so three of the shades exceed the normal top of 127. The
        // glows are large negative numbers, and u jumps between 0 and nearly the 32-bit limit.
        p.v[i].shade = uint8_t(255 - 60 * i);
        p.v[i].glow = INT32_MIN >> int(i);
    }
    // A copy of the tail taken before drawing, since its contents are not known to be uniform.
    std::vector<uint8_t> beyond(back_buffer + 64000, back_buffer + BACK_BUFFER_SIZE);
    perspective_on = 1;
    poly_fill_flat(p.get(), p.count(), 40);
    poly_fill_gouraud(p.get(), p.count(), 41);
    poly_translucent = 3;
    poly_fill_fade(p.get(), p.count(), 5);
    poly_translucent = 0;
    // Brightness 500, and later -7 and 300, lie outside 0 to 127; used as they are they would
    // index beyond the shade table's rows.
    poly_fill_textured(p.get(), p.count(), &tex.t, row_table, 500, 1, nullptr);
    p.v[3].depth = 40;  // every vertex near: the perspective path
    poly_fill_textured(p.get(), p.count(), &tex.t, row_table, -7, 0, nullptr);
    poly_fill_textured(p.get(), p.count(), &tiled.t, row_table, 64, 1, nullptr);
    poly_fill_sprite(p.get(), p.count(), &tex.t);
    poly_fill_concave(p.get(), p.count(), 300, 3);
    EXPECT_TRUE(std::equal(beyond.begin(), beyond.end(), back_buffer + 64000));
}

}  // namespace
