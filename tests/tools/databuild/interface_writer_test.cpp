// The computers' shared art in the sample data: every picture, font and
// sound that opening the interface loads and the five backgrounds are in
// library 1, decode, keep within the library layer's read limit and have
// their sizes; the logos lie in the animation directory.
#include "tools/databuild/interface_writer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>

#include "core/mfs.h"
#include "platform/byte_order.h"
#include "platform/gkit.h"
#include "tests/support/temp_dir.h"
#include "tests/tools/databuild/library_art.h"
#include "tools/databuild/logistix_writer.h"
#include "tools/databuild/sample.h"

namespace {

TEST(InterfaceArt, EveryNameTheInterfaceLoadsDecodesWithinTheReadLimit) {
    TempDir dir;
    // This returns 0 when writing or opening fails, so the one assertion covers both. The
    // directory must last to the end of the test, where the logos are read from it.
    const int32_t lib = open_sample_library(dir.path());
    ASSERT_EQ(lib, 1);
    // name -> width, height (0 for a sound or font)
    std::map<std::string, std::pair<int, int>> wanted = {{"small11.fgf", {0, 0}}};
    char name[32];
    for (int n = 0; n <= 4; ++n) {
        std::snprintf(name, sizeof name, "locbak%d.pcx", n);
        wanted[name] = {640, 480};
    }
    // The number of rows in each menu picture. Two pictures share a count through k / 2, so imenu2
    // and imenu3 both have 5 rows and a height of 11 + 19 * 5 = 106.
    const int icons[4] = {7, 5, 4, 1};
    for (int k = 0; k < 8; ++k) {
        std::snprintf(name, sizeof name, "imenu%d.pcx", k);
        wanted[name] = {110, 11 + 19 * icons[k / 2]};
    }
    for (int a = 0; a < 4; ++a)
        for (int s = 0; s < 2; ++s) {
            std::snprintf(name, sizeof name, "ar%d%d.pcx", a, s);
            wanted[name] = {16, 16};
        }
    for (const char* wav :
         {"soapfx6.wav", "s_5.wav", "s_7.wav", "clickit.wav", "scrtrans.wav", "scrtrane.wav"})
        wanted[wav] = {0, 0};
    // The Logistix's pictures.
    for (const char* screen :
         {"1_lo-on.pcx", "1_lo-cra.pcx", "1_lo-pow.pcx", "1_lo-car.pcx", "engineer.pcx"})
        wanted[screen] = {640, 480};
    wanted["logcra0.pcx"] = {220, 36};
    // Two different pictures whose names differ by one digit: k = 2 gives locra21.pcx at 220 by 36
    // and locra2.pcx at 270 by 150.
    for (int k = 0; k < 4; ++k) {
        std::snprintf(name, sizeof name, "locra%d1.pcx", k);
        wanted[name] = {220, 36};
        std::snprintf(name, sizeof name, "locra%d.pcx", k);
        wanted[name] = {270, 150};
    }
    wanted["locra4.pcx"] = {36, 36};
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 2; ++j) {
            std::snprintf(name, sizeof name, "lxcbut%d%d.pcx", i, j);
            wanted[name] = {255, 18};
        }
    wanted["slider01.pcx"] = {64, 14};
    wanted["slider02.pcx"] = {46, 8};
    wanted["slider05.pcx"] = {90, 11};
    wanted["slider06.pcx"] = {72, 5};
    // These are numbered from 1, unlike the lxcbut pictures above, so the names run from lxbut10
    // to lxbut71.
    for (int i = 1; i <= 7; ++i)
        for (int j = 0; j < 2; ++j) {
            std::snprintf(name, sizeof name, "lxbut%d%d.pcx", i, j);
            wanted[name] = {180, 24};
        }
    wanted["lxrb0.pcx"] = wanted["lxrb1.pcx"] = {40, 16};
    wanted["lxrb2.pcx"] = wanted["lxrb3.pcx"] = {80, 24};
    int placements = 0;
    for (int s = 0; s < 7; ++s)
        for (int n = 0; n < databuild::logistix_placement_counts[s]; ++n, ++placements) {
            // Groups 0 to 3 become p00 to p03 and groups 4 to 6 become p10, p20 and p30, with
            // places counted from 1. So s = 5, n = 0 gives p20p01.pcx.
            std::snprintf(name, sizeof name, "p%d%dp%02d.pcx", s < 4 ? 0 : s - 3, s < 4 ? s : 0,
                          n + 1);
            int w = 0, h = 0;
            // Placement sizes vary, so the builder supplies each one and the library's copy is
            // later compared with it. If w and h stay 0, the range check fails.
            databuild::logistix_picture_pixels(name, &w, &h);
            EXPECT_TRUE(w >= 8 && w <= 14 && h >= 8 && h <= 14) << name;
            wanted[name] = {w, h};
        }
    EXPECT_EQ(placements, 90);
    expect_library_art(lib, wanted);
    mfs_reset();
    for (const char* logo : {"anim/gclogo.smk", "anim/clogo.smk"}) {
        std::ifstream in(dir.host(logo), std::ios::binary);
        // A file that cannot be opened gives an empty string, which the length check stops before
        // substr.
        std::string got((std::istreambuf_iterator<char>(in)), {});
        ASSERT_GE(got.size(), 4u) << logo;
        EXPECT_EQ(got.substr(0, 4), "SMK2") << logo;
    }
}

TEST(InterfaceArt, PaletteAndPlainLogoCorner) {
    const std::vector<uint8_t> p = databuild::interface_palette();
    ASSERT_EQ(p.size(), 768u);
    // Three bytes per colour, so colour 246 starts at byte 738. Full brightness is 63, as in a VGA
    // palette.
    auto rgb = [&](int n) { return std::vector<int>{p[n * 3], p[n * 3 + 1], p[n * 3 + 2]}; };
    EXPECT_EQ(rgb(0), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(rgb(15), (std::vector<int>{63, 63, 63}));
    EXPECT_EQ(rgb(246), (std::vector<int>{63, 0, 0}));
    for (int n = 0; n <= 4; ++n) {
        const std::vector<uint8_t> b = databuild::location_background_pixels(n);
        ASSERT_EQ(b.size(), size_t(640 * 480));
        for (int y = 0; y <= 50; ++y)
            for (int x = 530; x < 640; ++x) ASSERT_EQ(b[size_t(y) * 640 + x], 0) << n;
    }
}

}  // namespace
