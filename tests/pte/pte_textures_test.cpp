// Terrain textures and transition textures on the builder's planet: ids,
// the cache, the climate's pictures and pairs, the 64 KB rule through the
// allocation hooks, the extended-texture list, overlays and the picture
// loader.
#include "pte/pte_textures.h"

#include <cstdlib>
#include <set>
#include <string>

#include "platform/byte_order.h"
#include "pte/pte_transition.h"
#include "tests/pte/pte_fixture.h"
#include "tools/databuild/pcx_writer.h"

namespace {

// The fixture lets a test swap the three allocation hooks freely. Their values are captured when
// the fixture is built, before the test body runs, and go back in before the base teardown, so
// nothing released there reaches a test's stub and the next test starts with the real hooks.
class PteTextures : public PteTest {
   protected:
    void TearDown() override {
        pte_texture_malloc = saved_malloc;
        pte_texture_realloc = saved_realloc;
        pte_texture_free = saved_free;
        PteTest::TearDown();
    }
    // Times the memory files opened the named entry since the log opened.
    size_t opens(const std::string& entry) {
        const std::string log = log_text();
        const std::string line = "$MFS$ link to " + entry + " established";
        size_t n = 0;
        // The search resumes one character past the last hit, so each log line counts once. The
        // text before and after the name makes the match exact: an entry whose name merely ends in
        // the same letters is not counted.
        for (size_t at = log.find(line); at != std::string::npos; at = log.find(line, at + 1)) ++n;
        return n;
    }
    void* (*saved_malloc)(size_t) = pte_texture_malloc;
    void* (*saved_realloc)(void*, size_t) = pte_texture_realloc;
    void (*saved_free)(void*) = pte_texture_free;
};

std::vector<uint8_t> picture(int side, std::vector<uint8_t> pixels, int version = 5) {
    std::vector<uint8_t> b =
        databuild::pcx_build_8bit(side, side, pixels, databuild::terrain_palette(false));
    // Byte 1 of a PCX header is the version. It is patched after building, so a picture of another
    // version differs from a good one in this byte alone.
    b[1] = uint8_t(version);
    return b;
}

TEST_F(PteTextures, IdsLoadOncePerClimateWithTheClimatesPairs) {
    sample_planet();
    ASSERT_EQ(pteSetEnvironment("terran", "temperate"), 1);
    open_log();
    // 0x1155 without its top four bits is 0x155, which is 341. An id is five two-bit digits, the
    // centre's first: 341 is 1,1,1,1,1, the plain texture of base 1, and 682 is the same for base
    // 2.
    uint8_t* soil = pteGetTerrainTexture(0x1155);  // the top bits do not count
    ASSERT_NE(soil, nullptr);
    EXPECT_EQ(pteGetTerrainTexture(341), soil);
    EXPECT_EQ(opens("loam.pcx"), 1u);
    // loam: colours 16 to 31 onto the brown ramp.
    EXPECT_GE(soil[0], 192);
    EXPECT_LT(soil[0], 208);
    uint8_t* grass = pteGetTerrainTexture(682);
    EXPECT_EQ(grass[0], 160);  // 16 onto green
    // The second pair starts at 32 and goes to 192, so 34 becomes 192 + 2.
    EXPECT_EQ(grass[8], 194);  // 34, in its second pair's range, onto brown
    pteSetClimate(1);          // polar: soil is tundra
    // This has to come before the next fetch, which fills the entry again. It shows that a change
    // of climate drops the cached picture, so soil cannot stay loam.
    EXPECT_EQ(pteCachedTexture(341), nullptr);
    ASSERT_NE(pteGetTerrainTexture(341), nullptr);
    EXPECT_EQ(opens("tundra.pcx"), 1u);
    EXPECT_STREQ(pteTextureName(341), "tundra");
    EXPECT_EQ(pteTextureIdByName("tundra"), 341);
    EXPECT_EQ(pteTextureIdByName("pad"), 2048);
    EXPECT_EQ(pteTextureIdByName("stone"), 0xFFFF);
    EXPECT_STREQ(pteTransitionName(1023), "ice");
    // 469 is 1,3,1,1,1 in two-bit digits, so one neighbour differs from the centre. 1023 is
    // 3,3,3,3,3, a plain texture.
    EXPECT_EQ(pteIsTransitionTexture(469), 1);
    EXPECT_EQ(pteIsTransitionTexture(1023), 0);
    // The extended texture: 256 x 256.
    uint8_t* pad = pteGetTerrainTexture(2048);
    ASSERT_NE(pad, nullptr);
    EXPECT_GE(pad[65535], 32);  // 16 to 31 onto grey
    EXPECT_LT(pad[65535], 48);
}

TEST_F(PteTextures, EveryIdOfTheBuildersMapsHasItsPictures) {
    sample_planet();
    for (const char* climate : {"temperate", "polar"}) {
        SCOPED_TRACE(climate);
        ASSERT_EQ(pteSetEnvironment("terran", climate), 1);
        std::set<uint16_t> ids;
        for (const databuild::PteMapSpec& m : databuild::sample_pte_maps())
            ids.insert(m.ids.begin(), m.ids.end());
        // A missing overlay is reported on standard output and does not make the fetch fail, so
        // the pointers alone would not reveal it.
        testing::internal::CaptureStdout();
        for (uint16_t id : ids) EXPECT_NE(pteGetTerrainTexture(id), nullptr) << id;
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");  // no overlay missing
        // Guards against an empty set, with which the loop above would pass without testing
        // anything.
        EXPECT_GT(ids.size(), 10u);
    }
}

TEST_F(PteTextures, InvalidIdsEndTheProgram) {
    sample_planet();
    // Each fatal call runs in a child process, so the test goes on after it. 3328 still fits in
    // twelve bits, so dropping the top bits does not turn it into a valid id.
    EXPECT_EXIT(pteGetTerrainTexture(3328), testing::ExitedWithCode(1),
                "FATAL ERROR, PTE: pteGetTerrainTexture\\(\\): invalid TextureId 3328");
    // 3327 is a valid id without a record.
    EXPECT_EXIT(pteGetTerrainTexture(3327), testing::ExitedWithCode(1),
                "FATAL ERROR, PTE: pteGetTerrainTexture: texture descriptor not found! ID = 3327");
}

// An arena of three pages whose blocks the hooks hand out at chosen places.
alignas(65536) uint8_t arena[4 * 65536];
// The arena is aligned to 65536, so an offset modulo 65536 is also the place within a page.
size_t first_at = 0, second_at = 0;
int frees = 0;
void* at_first(size_t) {
    return arena + first_at;
}
// Stands in for realloc: it gives the second place whatever the old block was, and copies nothing.
void* at_second(void*, size_t) {
    return arena + second_at;
}
void* refuse(size_t) {
    return nullptr;
}
// The arena is static storage and must not reach the real free.
void count_free(void*) {
    ++frees;
}

TEST_F(PteTextures, BuffersAreKeptInsideOnePage) {
    pte_texture_malloc = at_first;
    pte_texture_realloc = at_second;
    pte_texture_free = count_free;
    TerrainTextureRecord r{};
    r.size = 6;
    // Size is a power of two: 6 means 64 x 64, or 4096 bytes. At 65536 - 100 such a block would
    // cross into the next page, so the second hook is asked. If that block crosses too, the pixels
    // start at the boundary within it: from 131072 - 100 they move up to 131072. In the last case
    // 1024 bytes would fit in the 2000 left of the page, but 4096 do not.
    const struct {
        int32_t size;
        size_t first, second;
        size_t pixels;  // offset in the arena
    } cases[] = {
        {6, 0, 0, 0},                                  // fits
        {6, 65536 - 100, 65536, 65536},                // moved into a block at a page start
        {6, 65536 - 100, 2 * 65536 - 100, 2 * 65536},  // the boundary inside the block
        {8, 65536, 0, 65536},                          // a whole page, at its start
        {5, 3 * 65536 - 2000, 65536, 65536},           // 32 x 32 takes 4096 bytes
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        first_at = c.first;
        second_at = c.second;
        r.size = c.size;
        PteTextureEntry e{};
        ASSERT_EQ(pteAllocTexture(&e, &r), 1);
        EXPECT_EQ(e.pixels, arena + c.pixels);
        EXPECT_EQ(e.pixels[c.size == 5 ? 4095 : 0], 0);
    }
    // A block that is already set marks the entry as in use, and allocating over it ends the
    // program.
    PteTextureEntry held{};
    held.block = arena;
    EXPECT_EXIT(pteAllocTexture(&held, &r), testing::ExitedWithCode(1),
                "pteAllocTexture\\(\\): trying to realloc existing texture");
    // 512 x 512 is 262144 bytes, more than a page, so no placement can satisfy the rule.
    r.size = 9;
    PteTextureEntry e{};
    EXPECT_EXIT(pteAllocTexture(&e, &r), testing::ExitedWithCode(1),
                "pteAllocTexture\\(\\): 64k boundary crossed");
    r.size = 6;
    pte_texture_malloc = refuse;
    // The entry is still empty here, since the fatal call before ran on the child's copy. A
    // refused allocation is reported by a 0 and does not end the program.
    EXPECT_EQ(pteAllocTexture(&e, &r), 0);
}

TEST_F(PteTextures, AFailedAllocationGivesNoTexture) {
    sample_planet();
    pteSetEnvironment("terran", "temperate");
    // Swapped in only after the planet and climate are set, so the refusal meets the texture fetch
    // and not the set-up.
    pte_texture_malloc = refuse;
    EXPECT_EQ(pteGetTerrainTexture(0), nullptr);
}

TEST_F(PteTextures, RemappingMovesEachPairsSixteenColours) {
    TerrainTextureRecord r{};
    r.size = 6;
    // The pair covers 48 to 63 and moves them to 160 to 175, leaving the neighbours 47 and 64
    // alone. The unused pairs are 0 onto 0, so a low colour such as 3 maps to itself.
    r.base[0] = 48;
    r.mapto[0] = 160;
    uint8_t block[4096];
    texture_cache[7].pixels = block;
    std::vector<uint8_t> source(4096);
    for (size_t i = 0; i < source.size(); ++i) source[i] = uint8_t(i);
    pteRemapTexture(7, source.data(), 100, &r);  // the picture holds 100 pixels
    EXPECT_EQ(block[47], 47);
    EXPECT_EQ(block[48], 160);
    EXPECT_EQ(block[63], 175);
    EXPECT_EQ(block[64], 64);
    EXPECT_EQ(block[3], 3);
    // The cache is global and the block is a local array, so the pointer must not outlive the
    // test.
    texture_cache[7].pixels = nullptr;
}

TEST_F(PteTextures, TheExtendedListStaysSortedWithOneNodeAKey) {
    auto keys = [] {
        std::vector<int32_t> k;
        for (const PteExtNode* n = ext_texture_list; n; n = n->next) {
            if (n->next) {
                // Checks the back links on every walk, so a bad insertion shows even when the keys
                // are in order.
                EXPECT_EQ(n->next->previous, n);
            }
            k.push_back(n->texture.cell_key);
        }
        return k;
    };
    TerrainTextureRecord r{};
    r.id = 2048;
    // The order covers an insertion into the empty list, one at the end and one in the middle. In
    // row 0 the key equals the column.
    for (int32_t column : {10, 30, 20}) pteBuildExtendedTexture(&r, column, 0, 0, 0, 64);
    EXPECT_EQ(keys(), (std::vector<int32_t>{10, 20, 30}));
    pteBuildExtendedTexture(&r, 10, 0, 5, 6, 8);  // the first node, replaced
    pteBuildExtendedTexture(&r, 20, 0, 5, 6, 8);
    EXPECT_EQ(keys(), (std::vector<int32_t>{10, 20, 30}));
    EXPECT_EQ(ext_texture_list->texture.corners[0], 5);
    // The far corner is inclusive: 5 + 8 - 1 = 12.
    EXPECT_EQ(ext_texture_list->texture.corners[2], 12);
    EXPECT_EQ(ext_texture_list->previous, nullptr);
    EXPECT_EQ(pteFindExtendedTexture(30, 0, ext_texture_list)->texture.cell_key, 30);
    EXPECT_EQ(pteFindExtendedTexture(0, 1, ext_texture_list), nullptr);
    pte_free_ext_list(ext_texture_list);
}

TEST_F(PteTextures, CodesAndEdges) {
    // 0x1C5 is 1,3,0,1,1 in two-bit digits; the centre digit 1 repeated five times gives 341.
    EXPECT_EQ(pteTextureBase(0x1C5), 341);
    EXPECT_EQ(pteTextureBase(1023), 1023);
    // The mask 831 is 3,0,3,3,3. A 3 takes the digit of the second texture and a 0 that of the
    // first, so 1s and 2s combine to 2,1,2,2,2, which is 618. Swapped or equal textures give
    // 0xFFFF, as do ids above 1023, which five digits cannot express.
    EXPECT_EQ(pteTransitionEdge(341, 682, 831), 618);
    EXPECT_EQ(pteTransitionEdge(682, 341, 831), 0xFFFF);
    EXPECT_EQ(pteTransitionEdge(341, 341, 831), 0xFFFF);
    EXPECT_EQ(pteTransitionEdge(1024, 682, 831), 0xFFFF);
    EXPECT_EQ(pteTransitionEdge(341, 2048, 831), 0xFFFF);
}

TEST_F(PteTextures, TransitionsPaintTheNeighboursOverlays) {
    sample_planet();
    pteSetEnvironment("terran", "temperate");
    // A copy, to compare with later. Both calls must return the same buffer for the range to be
    // valid, which the cache provides.
    const std::vector<uint8_t> soil(pteGetTerrainTexture(341), pteGetTerrainTexture(341) + 4096);
    // Soil with water above: water (lake) has no transition name.
    testing::internal::CaptureStdout();
    const uint8_t* plain = pteGetTerrainTexture(1 << 8 | 3 << 6 | 1 << 4 | 1 << 2 | 1);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(std::vector<uint8_t>(plain, plain + 4096), soil);
    // Soil with rock on the left: stone's left overlay "stnln".
    const uint8_t* left = pteGetTerrainTexture(1 << 8 | 1 << 6 | 1 << 4 | 1 << 2 | 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    ASSERT_NE(left, nullptr);
    EXPECT_NE(left[5 * 64 + 3], soil[5 * 64 + 3]);  // painted
    EXPECT_GE(left[5 * 64 + 3], 32);                // stone's grey
    EXPECT_LT(left[5 * 64 + 3], 48);
    EXPECT_EQ(left[5 * 64 + 40], soil[5 * 64 + 40]);  // outside the overlay
    // The first overlay slot holds stone's, so the water case before it loaded none.
    EXPECT_STREQ(pte_overlay_name(0), "stnln");
}

TEST_F(PteTextures, OverlaysAreRemappedCachedAndReplacedInTurn) {
    std::vector<uint8_t> probe(64 * 64, 0);
    probe[0] = 40, probe[1] = 170, probe[2] = 48, probe[3] = 5;
    std::vector<databuild::LibraryEntry> entries = {{"probetn.pcx", picture(64, probe)}};
    for (int i = 0; i < 17; ++i)
        entries.push_back({"ov" + std::to_string(i) + ".pcx", picture(64, probe)});
    entries.push_back({"longname.pcx", picture(64, probe)});
    configure("[end]\n", entries);
    open_log();
    // 40 is 8 into the first pair and becomes 64 + 8 = 72; 170 is 10 into the second and becomes
    // 202. 48 lies just past the first pair and stays.
    const int32_t base[4] = {32, 160, 0, 0}, mapto[4] = {64, 192, 0, 0};
    const uint8_t* o = pteGetOverlayByName("probetn", base, mapto);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o[0], 72);
    EXPECT_EQ(o[1], 202);
    EXPECT_EQ(o[2], 48);
    EXPECT_EQ(o[3], 5);
    // Ten characters are kept: the second request is served from the cache.
    pteGetOverlayByName("longnametn", base, mapto);
    pteGetOverlayByName("longnametn", base, mapto);
    EXPECT_EQ(opens("longnametn.pcx"), 1u);
    EXPECT_STREQ(pte_overlay_name(1), "longnametn");
    // Two slots are taken already, so ov0 to ov13 fill the other fourteen of sixteen and ov14
    // wraps round to the first.
    for (int i = 0; i < 15; ++i)
        pteGetOverlayByName(("ov" + std::to_string(i)).c_str(), base, mapto);
    EXPECT_STREQ(pte_overlay_name(0), "ov14");  // the seventeenth replaced the first
    EXPECT_STREQ(pte_overlay_name(1), "longnametn");
}

TEST_F(PteTextures, ThePictureLoaderRefusesWhatItCannotHold) {
    std::vector<uint8_t> pixels(64 * 64, 7);
    std::vector<uint8_t> good = picture(64, pixels);
    std::vector<uint8_t> v3 = picture(64, pixels, 3);
    std::vector<uint8_t> inverted = good;
    put_le16(&inverted[8], 0xFFF0);  // xmax below xmin
    std::vector<uint8_t> huge = good;
    // The header holds the last coordinates, so 300 means 301 x 301, or 90601 pixels, more than
    // the 65536 of a 256 x 256 texture.
    put_le16(&huge[8], 300), put_le16(&huge[10], 300);
    std::vector<uint8_t> cut(good.begin(), good.begin() + 128 + 10);
    // Bytes 13 and 10 are two pixels.
    std::vector<uint8_t> crlf(good.begin(), good.begin() + 128);
    put_le16(&crlf[8], 1), put_le16(&crlf[10], 0);
    // Both values are below 0xC0, so PCX takes them as single pixels and not as run lengths. A
    // reader that translated line ends would lose one.
    crlf.push_back(13), crlf.push_back(10);
    configure("[end]\n", {{"good.pcx", good},
                          {"v3.pcx", v3},
                          {"inverted.pcx", inverted},
                          {"huge.pcx", huge},
                          {"cut.pcx", cut},
                          {"short.pcx", std::vector<uint8_t>(100, 0)},
                          {"crlf.pcx", crlf}});
    const struct {
        const char* name;
        int result;
        // The version is refused only after decoding, so v3 fails yet counts 4096 pixels, while
        // bad dimensions or a short header stop the loader before it counts any.
        size_t pixels;
    } cases[] = {{"good.pcx", 1, 4096}, {"v3.pcx", 0, 4096},  {"inverted.pcx", 0, 0},
                 {"huge.pcx", 0, 0},    {"cut.pcx", 1, 4096}, {"short.pcx", 0, 0},
                 {"crlf.pcx", 1, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared so that a count left by the case before cannot pass for this one's.
        pte_picture_pixels = 0;
        EXPECT_EQ(pteLoadPcx(c.name, &pte_picture, nullptr), c.result);
        EXPECT_EQ(pte_picture_pixels, c.pixels);
    }
    pteLoadPcx("v3.pcx", &pte_picture, nullptr);
    EXPECT_EQ(pte_picture.pixels[4095], 7);  // decoded all the same
    // The last pixel is still 7 from the load before, so the 0 shows that the buffer is cleared
    // for each picture.
    pteLoadPcx("cut.pcx", &pte_picture, nullptr);
    EXPECT_EQ(pte_picture.pixels[4095], 0);  // what the file lacks stays 0
    pteLoadPcx("crlf.pcx", &pte_picture, nullptr);
    EXPECT_EQ(pte_picture.pixels[0], 13);
    EXPECT_EQ(pte_picture.pixels[1], 10);
}

}  // namespace
