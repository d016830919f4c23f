// The renderer's pictures: object textures (8-bit PCX with a palette) in the
// texture library, one in the front-end library and all of them in the
// objtex directory for OBJTEX, with the test object's own there only; the
// frames of three animations (.CAF run-length pictures) in the pictures
// library; and TESTOBJ.3D, the model of the test-object run.
#include <cstdio>
#include <string>
#include <vector>

#include "tools/databuild/model3d_writer.h"
#include "tools/databuild/overlay_writer.h"
#include "tools/databuild/palette_writer.h"
#include "tools/databuild/pcx_writer.h"
#include "tools/databuild/sample.h"

namespace databuild {
namespace {

constexpr int LIB_FRONTEND = 1, LIB_PICTURES = 2, LIB_TEXTURES = 3;

// A 64 x 64 texture of two colour bands crossed by a grid, colour 0 only
// where the texture is meant to show through.
std::vector<uint8_t> texture_pixels(uint8_t base, bool holes) {
    std::vector<uint8_t> p(64 * 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            uint8_t c = uint8_t(base + ((x / 8 + y / 8) % 2) * 4 + (x % 16 == 0 || y % 16 == 0));
            if (holes && (x / 4 + y / 4) % 7 == 0) c = 0;
            p[size_t(y) * 64 + x] = c;
        }
    return p;
}

// Frame f of an animation: a ring that grows with the frame, over clear
// pixels.
std::vector<uint8_t> frame_pixels(int side, int frame, int frames, uint8_t base) {
    std::vector<uint8_t> p(size_t(side) * side, 0);
    int c = side / 2, r = 2 + (side / 2 - 3) * frame / std::max(frames - 1, 1);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            int d2 = (x - c) * (x - c) + (y - c) * (y - c);
            if (d2 <= r * r && d2 >= (r - 4) * (r - 4))
                p[size_t(y) * side + x] = uint8_t(base + frame % 8);
        }
    return p;
}

struct SampleTexture {
    const char* name;
    uint8_t base;
    bool holes;
    int library;
};
const SampleTexture textures[] = {
    {"HULL.PCX", 64, false, LIB_TEXTURES},
    {"PANEL.PCX", 112, false, LIB_TEXTURES},
    {"GRILLE.PCX", 80, true, LIB_TEXTURES},
    {"LAMP.PCX", 176, false, LIB_FRONTEND},
};

struct SampleAnimation {
    const char* stem;
    int side, last;
    uint8_t base;
};
const SampleAnimation animations[] = {
    {"iod", 64, 15, 96}, {"shield", 128, 15, 176}, {"xpl1", 128, 24, 144}};

// The texture of the test object's top: only in the objtex directory, so
// that the test-object run shows whether OBJTEX was given and right.
const char* const TEST_OBJECT_TEXTURE = "TESTOBJ.PCX";

// A box with a textured face, for the test-object run; its faces are wound
// like the other sample boxes, so that their normals point into the box. The
// run's camera looks down on the top.
Model3dSpec test_object() {
    Model3dSpec s;
    s.version = 10;
    s.full_calls = true;
    s.points = {{-1000, -1000, -1000}, {1000, -1000, -1000}, {1000, 1000, -1000},
                {-1000, 1000, -1000},  {-1000, -1000, 1000}, {1000, -1000, 1000},
                {1000, 1000, 1000},    {-1000, 1000, 1000}};
    auto face = [](std::vector<int32_t> points, int32_t colour, std::string name) {
        return model3d_face(std::move(points), colour, std::move(name));
    };
    Model3dRecord top = face({4, 7, 6, 5}, 64, "top*");
    top.texture = TEST_OBJECT_TEXTURE;
    top.uv = {0, 0, 0, 63, 63, 63, 63, 0, 0, 0};
    s.records = {face({0, 1, 2, 3}, 66, "bottom*"), top,
                 face({0, 4, 5, 1}, 68, "side*"),   face({3, 2, 6, 7}, 70, "side*"),
                 face({0, 3, 7, 4}, 72, "side*"),   face({1, 5, 6, 2}, 74, "side*")};
    return s;
}

void add_renderer_pictures(SampleData& data) {
    std::vector<uint8_t> palette = default_palette();
    for (const SampleTexture& t : textures) {
        std::vector<uint8_t> pcx = pcx_build_8bit(64, 64, texture_pixels(t.base, t.holes), palette);
        data.add(t.library, t.name, pcx);
        data.write_file(std::string("objtex\\") + t.name, pcx);
    }
    for (const SampleAnimation& a : animations)
        for (int f = 0; f <= a.last; ++f) {
            char name[32];
            std::snprintf(name, sizeof name, "%s%02d.CAF", a.stem, f);
            data.add(LIB_PICTURES, name,
                     overlay_build(a.side, a.side, frame_pixels(a.side, f, a.last + 1, a.base)));
        }
    data.write_file("TESTOBJ.3D", model3d_build(test_object()));
    data.write_file(std::string("objtex\\") + TEST_OBJECT_TEXTURE,
                    pcx_build_8bit(64, 64, texture_pixels(144, false), palette));
}

}  // namespace

DATABUILD_CONTRIBUTOR(renderer_pictures, 45, add_renderer_pictures);

}  // namespace databuild
