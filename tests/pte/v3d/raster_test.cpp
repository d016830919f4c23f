// The per-face back end: near-plane clip, projection, screen clip and the
// seven span fillers.
#include "pte/v3d/raster.h"

#include <array>

#include "platform/gkit.h"
#include "platform/video.h"
#include "pte/v3d/palette.h"
#include "tests/pte/pte_fixture.h"
#include "tests/support/golden.h"

namespace {

// Tests the steps that turn one face into pixels: the near clip works on camera points, projection
// turns those into screen points, the screen clip cuts these to the viewport, and v3dPolyScan
// fills rows with the filler chosen from face flags, render mode and fog. The stages pass point
// indexes in a V3dPolygon and keep the coordinates in arrays of the owning object, where clips
// append new points behind the object's own. Most tests write one stage's input straight into
// those arrays, so each stage is checked alone.
constexpr int32_t ONE = V3D_ONE;

class V3dRaster : public PteTest {
   protected:
    // The counts are set before v3dInitializeObject3D because the point arrays used by the tests
    // come from that call. The polygon starts untextured with light 0.5, so a plain scan gives a
    // flat fill.
    void SetUp() override {
        PteTest::SetUp();
        o = static_cast<V3dObject*>(v3d_alloc(sizeof(V3dObject), "test"));
        std::snprintf(o->name, sizeof o->name, "raster");
        o->point_count = 8;
        o->face_count = 1;
        v3dInitializeObject3D(o);
        v3dRegisterObjects(o);
        poly.owner = o;
        poly.flags = V3D_FACE_POLYGON | V3D_FACE_NO_TEXTURE;
        poly.colour = 40;
        poly.light = ONE / 2;
        // An 8 by 8 pattern with values from 32 to 32 + 14 + 21 = 67, different along both axes,
        // so swapped or shifted texture coordinates change the golden frames.
        for (int i = 0; i < 64; ++i) texels[i] = uint8_t(32 + (i % 8) * 2 + (i / 8) * 3);
        for (int i = 0; i < 256; ++i) flat_texels[i] = 40;
        for (int i = 0; i < 768; ++i) palette[i] = uint8_t((i * 5) & 63);
    }
    // The polygon's screen points, one texture point and shade per point.
    void screen(std::vector<std::array<int32_t, 2>> points) {
        poly.count = int(points.size());
        poly.reserve_points(poly.count);
        for (int i = 0; i < poly.count; ++i) {
            // Corner i uses screen point i and texture point i, so texture_points() and the
            // brightness and fog arrays can be filled in the same order.
            poly.index[size_t(i)] = i;
            poly.tindex[size_t(i)] = i;
            o->projected[i][0] = points[size_t(i)][0];
            o->projected[i][1] = points[size_t(i)][1];
        }
    }
    void texture_points(const std::vector<std::array<int32_t, 3>>& uvz) {
        for (size_t i = 0; i < uvz.size(); ++i) {
            int32_t* t = o->texture_points[i];
            t[0] = uvz[i][0];
            t[1] = uvz[i][1];
            // Stores 1/z, u/z and v/z beside u and v, as these change linearly across the screen
            // while u and v do not. With u = 7 and z = 4 the entries are 0.25 and 1.75, and
            // dividing them gives 7 back.
            t[2] = v3d_div(ONE, uvz[i][2]);
            t[3] = v3d_mul(t[0], t[2]);
            t[4] = v3d_mul(t[1], t[2]);
        }
    }
    V3dObject* o = nullptr;
    V3dPolygon poly;
    uint8_t texels[64];
    uint8_t flat_texels[256];
    uint8_t palette[768];
};

TEST_F(V3dRaster, NearPlaneClip) {
    V3dPoly face{};
    int32_t index[3] = {0, 1, 2};
    face.owner = o;
    face.flags = V3D_FACE_POLYGON | V3D_FACE_NO_TEXTURE;
    face.point_count = 3;
    face.index = index;
    // Only point 0 lies in front of the near plane at 0.8. It is replaced by one new point on each
    // of its two edges, which turns the triangle into four points.
    const int32_t z[3] = {ONE / 2, 2 * ONE, 2 * ONE};
    for (int i = 0; i < 3; ++i) {
        o->camera_points[i][0] = i == 1 ? ONE : 0;
        o->camera_points[i][1] = i == 2 ? ONE : 0;
        o->camera_points[i][2] = z[i];
    }
    V3dPolygon out;
    ASSERT_EQ(v3dClipNear(&face, &out), 4);
    int at_near = 0;
    for (int i = 0; i < 4; ++i) {
        int32_t k = out.index[size_t(i)];
        if (o->camera_points[k][2] == V3D_NEAR_Z) {
            ++at_near;
            EXPECT_GE(k, o->point_count);  // made behind the object's points
        }
    }
    EXPECT_EQ(at_near, 2);
    // A face that is merely shortened is not marked as cut; the mark is set further down, when all
    // three points are too near and no polygon is left.
    EXPECT_EQ(face.flags & V3D_FACE_CUT, 0);
    // t = (0.8 - 0.5) / 1.5 = 0.2 along the edge from point 0 to point 1.
    // The edge from point 2 in (t = 0.8), the edge to point 1 out (t = 0.2).
    EXPECT_NEAR(o->camera_points[o->point_count][1], ONE / 5, 2);
    EXPECT_NEAR(o->camera_points[o->point_count + 1][0], ONE / 5, 2);

    for (int i = 0; i < 3; ++i) o->camera_points[i][2] = ONE / 2;
    EXPECT_EQ(v3dClipNear(&face, &out), 0);
    EXPECT_NE(face.flags & V3D_FACE_CUT, 0);
}

TEST_F(V3dRaster, ProjectionToDepth100) {
    V3dViewport vp{0, 639, 0, 479, 320, 240};
    poly.count = 1;
    poly.reserve_points(1);
    poly.index[0] = 0;
    o->camera_points[0][0] = 50 * ONE;
    o->camera_points[0][1] = -25 * ONE;
    o->camera_points[0][2] = 100 * ONE;
    v3dProject(&poly, &vp, 8);
    // 50 / 100 = 0.5, and a shift of 8 scales it by 256 to 128 pixels right of the centre. A
    // negative y gives a smaller row, so y is not flipped here.
    EXPECT_EQ(o->projected[0][0], 320 + 128);
    EXPECT_EQ(o->projected[0][1], 240 - 64);
    // Far to the side at the near plane: past 32 bits once shifted.
    o->camera_points[0][0] = 30000 * ONE;
    // 30000 / 0.8 = 37500, times 256 is about 9.6 million pixels. In 16.16 form that needs far
    // more than 32 bits, so the shift must be done in 64 bits; adding 0x8000 rounds to the nearest
    // pixel.
    o->camera_points[0][2] = V3D_NEAR_Z;
    v3dProject(&poly, &vp, 8);
    const int64_t q = (int64_t(30000) * ONE * 65536) / V3D_NEAR_Z;
    EXPECT_EQ(o->projected[0][0], 320 + (((q << 8) + 0x8000) >> 16));
    EXPECT_GT(o->projected[0][0], 9600000);
    // Depth 100 itself was accepted above, so this is the smallest depth that is refused. The
    // message shows whole units, hence 100.
    o->camera_points[0][2] = 100 * ONE + 1;
    EXPECT_EXIT(v3dProject(&poly, &vp, 8), testing::ExitedWithCode(1),
                "^FATAL ERROR, PTE: z out of bounds: 100\n$");
    o->camera_points[0][2] = -1;
    EXPECT_EXIT(v3dProject(&poly, &vp, 8), testing::ExitedWithCode(1),
                "FATAL ERROR, PTE: z out of bounds: -1");
    // Half the width takes one off the shift, so the picture keeps its field of view: 256 of 320
    // pixels is the same share as 128 of 160.
    EXPECT_EQ(v3d_default_focal_shift(640), 8);
    EXPECT_EQ(v3d_default_focal_shift(320), 7);
}

TEST_F(V3dRaster, ScreenClipRejectsOrClips) {
    V3dViewport vp{10, 49, 10, 39, 30, 25};
    V3dPolygon out;
    screen({{0, 12}, {5, 30}, {9, 20}});  // all left of xmin
    v3dClipScreen(&poly, &out, &vp);
    EXPECT_EQ(out.count, 0);
    // The points differ above and below, but all share the left side, and that alone is enough to
    // reject the polygon.
    screen({{0, 5}, {5, 20}, {9, 45}});  // left and above, left, left and below
    v3dClipScreen(&poly, &out, &vp);
    EXPECT_EQ(out.count, 0);
    screen({{0, 20}, {60, 20}, {30, 35}});  // one left, one right
    v3dClipScreen(&poly, &out, &vp);
    // Each outer corner is replaced by two crossings, at x 10 and at x 49, and (30, 35) stays,
    // which makes five points by geometry.
    ASSERT_GE(out.count, 4);
    for (int i = 0; i < out.count; ++i) {
        const int32_t* s = o->projected[out.index[size_t(i)]];
        EXPECT_GE(s[0], vp.xmin);
        EXPECT_LE(s[0], vp.xmax);
    }
    screen({{20, 20}, {30, 20}, {25, 30}});  // inside: copied
    v3dClipScreen(&poly, &out, &vp);
    EXPECT_EQ(out.count, 3);
    // Index 2 is still the polygon's own point, so no new points are made when nothing is cut.
    EXPECT_EQ(out.index[2], 2);
}

// A face whose clips would make more points than the spare entries behind
// the object's own hold is dropped for the frame, nothing written past them.
TEST_F(V3dRaster, ClipsNeedingMoreRoomThanTheSpareEntriesDropTheFace) {
    struct Case {
        int points;  // a zigzag, every edge crossing the boundary
        bool kept;
    };
    for (const Case& c : {Case{12, true}, Case{18, true}, Case{20, false}}) {
        SCOPED_TRACE(c.points);
        V3dViewport vp{10, 49, 10, 39, 30, 25};
        std::vector<std::array<int32_t, 2>> zigzag;
        // x alternates between 30 and 60 around xmax 49 while y stays inside the viewport, so only
        // the right side cuts. The number of points is even, so the closing edge crosses too and n
        // points need n new ones: 18 fit, 20 do not.
        for (int i = 0; i < c.points; ++i) zigzag.push_back({i % 2 ? 60 : 30, 11 + i});
        screen(zigzag);
        V3dPolygon out;
        v3dClipScreen(&poly, &out, &vp);
        EXPECT_EQ(out.count > 0, c.kept);
        for (int i = 0; i < out.count; ++i) {
            EXPECT_LT(out.index[size_t(i)], o->point_count + V3D_PROJECTED_SPARE);
            EXPECT_LE(o->projected[out.index[size_t(i)]][0], vp.xmax);
        }
    }
    // The near plane: 32 spare camera points for a face.
    auto* big = static_cast<V3dObject*>(v3d_alloc(sizeof(V3dObject), "test"));
    std::snprintf(big->name, sizeof big->name, "zigzag");
    big->point_count = 40;
    big->face_count = 1;
    v3dInitializeObject3D(big);
    v3dRegisterObjects(big);
    for (const Case& c : {Case{32, true}, Case{34, false}}) {
        SCOPED_TRACE(c.points);
        std::vector<int32_t> index(size_t(c.points));
        V3dPoly face{};
        face.owner = big;
        face.flags = V3D_FACE_POLYGON | V3D_FACE_NO_TEXTURE;
        face.point_count = c.points;
        face.index = index.data();
        for (int i = 0; i < c.points; ++i) {
            index[size_t(i)] = i;
            big->camera_points[i][0] = i * ONE;
            big->camera_points[i][1] = 0;
            // Depth alternates between 2 and 0.5 around the near plane, so each edge makes one new
            // point. 32 points use the spare entries up exactly, and 34 need two more than there
            // are.
            big->camera_points[i][2] = i % 2 ? ONE / 2 : 2 * ONE;
        }
        V3dPolygon out;
        EXPECT_EQ(v3dClipNear(&face, &out) > 0, c.kept);
        for (int i = 0; i < out.count; ++i)
            EXPECT_LT(out.index[size_t(i)], big->point_count + V3D_NEAR_SPARE);
    }
}

TEST_F(V3dRaster, EdgeStepper) {
    // Entry r is top + r * (bottom - top) / rows, rounded up, and bottom itself is not reached.
    // From 0 to 7 in 3 rows this gives 0, 2.33 and 4.67, stored as 0, 3 and 5.
    struct Case {
        int32_t top, bottom, rows;
        int skip;
        std::vector<int32_t> out;
    };
    const Case cases[] = {
        {5, 5, 3, 0, {5, 5, 5}},  {0, 3, 3, 0, {0, 1, 2}},    {3, 0, 3, 0, {3, 2, 1}},
        {0, 7, 3, 0, {0, 3, 5}},  {0, 1, 4, 0, {0, 1, 1, 1}}, {1, 0, 4, 0, {1, 1, 1, 1}},
        {0, 3, 3, 1, {-9, 1, 2}}, {0, 3, 0, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.top << " " << c.bottom << " " << c.rows);
        // The fill of -9 shows which entries are written: a skip of 1 leaves the first one alone
        // but does not shift the later values.
        std::vector<int32_t> table(c.out.size(), -9);
        v3d_edge_step(c.top, c.bottom, c.rows, c.skip, table.data());
        EXPECT_EQ(table, c.out);
    }
}

TEST_F(V3dRaster, OneRowOrTooFewPointsDrawNothing) {
    std::vector<uint8_t> buffer(32 * 24, 0);
    V3dRenderTarget t;
    v3d_target_init(&t, buffer.data(), 32, 24, 32);
    // Three ways to draw nothing: a polygon without height, one with two points, and a valid
    // triangle whose target has no destination.
    screen({{2, 5}, {20, 5}, {30, 5}});
    v3dPolyScan(&poly, 0, &t);
    screen({{2, 5}, {20, 9}});
    v3dPolyScan(&poly, 0, &t);
    t.destination = nullptr;
    screen({{2, 5}, {20, 9}, {4, 20}});
    v3dPolyScan(&poly, 0, &t);
    for (uint8_t p : buffer) EXPECT_EQ(p, 0);
}

// Which rows a polygon fills: from its top row to the row above its bottom
// one, whatever the shape of its top, so faces stacked on a shared edge meet
// without a gap and without overlap.
TEST_F(V3dRaster, RowsFilledFromTheTopToAboveTheBottom) {
    struct Case {
        const char* name;
        std::vector<std::array<int32_t, 2>> points;
        int32_t first, last;  // rows holding pixels
        int32_t apex_x;       // the only pixel of the first row, or -1
    };
    const Case cases[] = {
        {"pointed top", {{10, 5}, {20, 15}, {2, 15}}, 5, 14, 10},
        {"flat top", {{2, 5}, {20, 5}, {10, 15}}, 5, 14, -1},
        {"flat top, other way round", {{20, 5}, {2, 5}, {10, 15}}, 5, 14, -1},
        {"flat top edge from the last point", {{10, 15}, {2, 5}, {20, 5}}, 5, 14, -1},
        {"two rows", {{2, 5}, {20, 5}, {10, 6}}, 5, 5, -1},
        {"rectangle", {{3, 4}, {12, 4}, {12, 9}, {3, 9}}, 4, 8, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> buffer(32 * 24, 0);
        V3dRenderTarget t;
        v3d_target_init(&t, buffer.data(), 32, 24, 32);
        t.mode = 0;
        screen(c.points);
        v3dPolyScan(&poly, 0, &t);
        for (int32_t row = 0; row < 24; ++row) {
            int filled = 0;
            // The flat colour is not 0, so any non-zero byte counts as filled.
            for (int x = 0; x < 32; ++x) filled += buffer[size_t(row * 32 + x)] != 0;
            EXPECT_EQ(filled > 0, row >= c.first && row <= c.last) << "row " << row;
        }
        if (c.apex_x >= 0) {
            // Both ends of a span are drawn, so a pointed top gives one pixel, not an empty row.
            EXPECT_NE(buffer[size_t(c.first * 32 + c.apex_x)], 0);
            EXPECT_EQ(buffer[size_t(c.first * 32 + c.apex_x - 1)], 0);
            EXPECT_EQ(buffer[size_t(c.first * 32 + c.apex_x + 1)], 0);
        }
    }
    // Two faces on one horizontal edge: every row of both drawn exactly once.
    std::vector<uint8_t> buffer(32 * 24, 0);
    V3dRenderTarget t;
    v3d_target_init(&t, buffer.data(), 32, 24, 32);
    t.mode = 0;
    screen({{4, 2}, {20, 2}, {20, 10}, {4, 10}});
    v3dPolyScan(&poly, 0, &t);
    // A second colour tells the faces apart. Row 10 is the bottom of the rectangle and the top of
    // the triangle, and has to belong to the triangle.
    poly.colour = 200;
    screen({{4, 10}, {20, 10}, {12, 18}});
    v3dPolyScan(&poly, 0, &t);
    const uint8_t above = buffer[size_t(2 * 32 + 12)], below = buffer[size_t(10 * 32 + 12)];
    EXPECT_NE(above, 0);
    EXPECT_NE(below, 0);
    EXPECT_NE(above, below);
    for (int32_t row = 2; row < 18; ++row)
        EXPECT_EQ(buffer[size_t(row * 32 + 12)], row < 10 ? above : below) << "row " << row;
}

TEST_F(V3dRaster, ScanBoundsCheck) {
    std::vector<uint8_t> buffer(32 * 24, 0);
    V3dRenderTarget t;
    v3d_target_init(&t, buffer.data(), 32, 24, 32);
    for (int32_t bad_y : {-1, 1026}) {
        SCOPED_TRACE(bad_y);
        screen({{2, 5}, {20, bad_y}, {4, 9}});
        // The anchors in the pattern require this message to be all that the child process prints.
        EXPECT_EXIT(v3dPolyScan(&poly, 0, &t), testing::ExitedWithCode(1),
                    "^FATAL ERROR, PTE: v3dPolyScan\\(\\): bounds check failed\n$");
    }
    screen({{2, 5}, {20, 1024}, {4, 9}});  // the last row filled is 1023
    v3dPolyScan(&poly, 0, &t);
}

TEST_F(V3dRaster, PerspectiveCorrectionEveryThirtyTwoPixels) {
    std::vector<uint8_t> buffer(64 * 8, 0);
    V3dRenderTarget t;
    v3d_target_init(&t, buffer.data(), 64, 8, 64);
    t.mode = V3D_RENDER_TEXTURING;
    poly.flags = V3D_FACE_POLYGON;
    poly.texture = texels;
    poly.texture_size = 3;
    struct Case {
        int32_t right;
        std::vector<int32_t> offsets;
    };
    // Texture coordinates are worked out exactly at the start of a span, after every 32 pixels and
    // at its end. A span ending at 39 has a short last piece of 7 pixels, and one ending at 19
    // needs only its two ends.
    for (const Case& c : {Case{39, {0, 32, 39}}, Case{19, {0, 19}}}) {
        SCOPED_TRACE(c.right);
        screen({{0, 0}, {c.right, 0}, {c.right, 2}, {0, 2}});
        texture_points({{0, 0, ONE}, {7 * ONE, 0, 4 * ONE}, {7 * ONE, 0, 4 * ONE}, {0, 0, ONE}});
        V3dCorrectionProbe probe;
        // The probe is a local reached through a global pointer, so the pointer is cleared again
        // before the probe goes out of scope.
        v3d_correction_probe = &probe;
        v3dPolyScan(&poly, 0, &t);
        v3d_correction_probe = nullptr;
        EXPECT_EQ(std::vector<int32_t>(probe.offsets, probe.offsets + probe.count), c.offsets);
    }
}

TEST_F(V3dRaster, EachFillerAsAGoldenFrame) {
    struct Case {
        const char* name;
        int32_t mode;
        int fog;
        bool textured;
        V3dFiller filler;
        // Untextured values fit a base of 32: 32 + 0.5 * 32 = 48 for flat and 32 + 0.25 * 32 = 40
        // for shaded. Textured ones add to the texel: 40 + 0.5 * 16 = 48 with the face light and
        // 40 + 0.25 * 16 = 44 with point shades. Fog 31 gives 63 in both fogged cases.
        uint8_t uniform;  // every pixel with one texel, shade and fog
        uint32_t golden;
    };
    // Uniform: light 0.5, shade 0.25 (x 32 untextured, x 16 textured), texel
    // 40, fog 31.
    const Case cases[] = {
        {"flat_untextured_face", V3D_RENDER_TEXTURING, 0, false, V3D_FILL_FLAT, 48, 0x6f2bc402},
        {"shaded", V3D_RENDER_SHADING, 0, true, V3D_FILL_SHADED, 32 + 8, 0x4dfa6b01},
        {"flat", 0, 0, true, V3D_FILL_FLAT, 48, 0x6f2bc402},
        {"textured", V3D_RENDER_TEXTURING, 0, true, V3D_FILL_TEXTURED, 40 + 8, 0xa2caa202},
        {"textured_fog", V3D_RENDER_TEXTURING, 1, true, V3D_FILL_TEXTURED_FOG, 63, 0x7f0498cd},
        {"textured_shaded", V3D_RENDER_TEXTURING + V3D_RENDER_SHADING, 0, true,
         V3D_FILL_TEXTURED_SHADED, 40 + 4, 0xa0e2b3d7},
        {"textured_shaded_fog", V3D_RENDER_TEXTURING + V3D_RENDER_SHADING, 1, true,
         V3D_FILL_TEXTURED_SHADED_FOG, 63, 0x988e8257},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        V3dRenderTarget t;
        std::vector<uint8_t> buffer(32 * 24, 0);
        v3d_target_init(&t, buffer.data(), 32, 24, 32);
        t.mode = c.mode;
        poly.flags = V3D_FACE_POLYGON | (c.textured ? 0 : V3D_FACE_NO_TEXTURE);
        poly.texture_size = 3;
        screen({{4, 2}, {27, 5}, {22, 20}, {2, 17}});
        // A face without texture gets the flat filler even in texturing mode, and so does a
        // textured face in mode 0, which is why those two cases share one golden value.
        EXPECT_EQ(v3d_filler_for(&poly, c.fog, &t), c.filler);
        // Uniform values: every pixel follows the filler's formula.
        poly.texture = flat_texels;
        texture_points(
            {{0, 0, ONE}, {7 * ONE, 0, ONE}, {7 * ONE, 7 * ONE, 2 * ONE}, {0, 7 * ONE, 2 * ONE}});
        for (int i = 0; i < 4; ++i) {
            o->brightness[i] = ONE / 4;
            o->fog[i] = 31 * ONE;
        }
        v3dPolyScan(&poly, c.fog, &t);
        int drawn = 0;
        for (uint8_t p : buffer)
            if (p) {
                ++drawn;
                ASSERT_EQ(p, c.uniform);
            }
        // The quad covers an area of about 333 pixels, so this catches a fill that stops early,
        // which the colour check alone would miss.
        EXPECT_GT(drawn, 200);
        EXPECT_EQ(buffer[size_t(10 * 32 + 12)], c.uniform);
        // Gradients and a patterned texture, pinned.
        std::fill(buffer.begin(), buffer.end(), 0);
        poly.texture = texels;
        // Shade and fog now differ at every corner and the depths are 1 and 2, so interpolation
        // and perspective both show in the frame.
        const int32_t shade[4] = {0, ONE / 2, ONE, ONE / 4};
        for (int i = 0; i < 4; ++i) {
            o->brightness[i] = shade[i];
            o->fog[i] = i * 10 * ONE;
        }
        v3dPolyScan(&poly, c.fog, &t);
        EXPECT_GOLDEN(golden_from_rows(buffer.data(), 32, 24, 32, palette),
                      std::string("v3d_fill_") + c.name, c.golden);
    }
}

TEST_F(V3dRaster, DirectToScreenThroughTheBankWindow) {
    ASSERT_TRUE(gk_mode_set(PLAT_MODE_640x480));
    V3dRenderTarget t;
    v3d_target_init(&t, nullptr, 640, 480, 640);
    // The target has no buffer, and direct sends the pixels to video memory instead. The filler
    // stores the face colour as it is: 77 comes out as 77 although the light is 0.5.
    t.direct = 1;
    poly.colour = 77;
    // Row 102 starts at 65280: its span from x 200 to 300 crosses into bank 1.
    screen({{200, 101}, {300, 101}, {300, 104}, {200, 104}});
    EXPECT_EQ(v3d_filler_for(&poly, 0, &t), V3D_FILL_FLAT_SCREEN);
    v3dPolyScan(&poly, 0, &t);
    const uint8_t* video = plat_video_memory();
    for (int row = 101; row < 104; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(video[row * 640 + 199], 0);
        EXPECT_EQ(video[row * 640 + 200], 77);
        // Banks hold 65536 bytes, so on row 102 the next bank begins at x = 65536 - 65280 = 256,
        // between the two pixels checked here.
        EXPECT_EQ(video[row * 640 + 255], 77);  // before the bank end on row 102
        EXPECT_EQ(video[row * 640 + 257], 77);  // after it
        EXPECT_EQ(video[row * 640 + 300], 77);
        EXPECT_EQ(video[row * 640 + 301], 0);
    }
    EXPECT_EQ(video[104 * 640 + 250], 0);
    // Row 103, the last one filled, lies wholly in bank 1, so that bank is still selected.
    EXPECT_EQ(plat_video_bank(), 1);
}

}  // namespace
