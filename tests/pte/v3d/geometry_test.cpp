// The 3D library's arithmetic, its tables and its palette group.
#include "pte/v3d/geometry.h"

#include <cmath>

#include "platform/byte_order.h"
#include "platform/video.h"
#include "pte/v3d/palette.h"
#include "pte/v3d/polyclip.h"
#include "tests/pte/pte_fixture.h"

namespace {

// Checks the 3D library's fixed-point arithmetic, tables, frames, face tests and palette calls
// against values worked out here. Several tests take their expected values from v3d_sin_table and
// v3d_cos_table, which TablesAreRunningSums checks against the standard library. A frame is set up
// by v3dInitializeFrame3D and stepped by v3dUpdateFrame; an instance also needs
// v3dComputeInstance3D before its world points follow a turned frame.
class V3dGeometry : public PteTest {};

constexpr int32_t ONE = V3D_ONE;

TEST_F(V3dGeometry, LengthsAndNormalising) {
    int32_t v[3] = {3 * ONE, -4 * ONE, 12 * ONE};
    // The estimate exceeds the true length, 13: 15.5 is the largest component plus half of the
    // other two, 12 + 4/2 + 3/2.
    EXPECT_EQ(v3dApproxLength(v), 15 * ONE + ONE / 2);
    int32_t big[3] = {INT32_MIN + 1, INT32_MIN + 1, INT32_MIN + 1};
    EXPECT_EQ(v3dApproxLength(big), INT32_MAX);  // held, not wrapped
    int32_t small[4] = {0, 0, 5, 9};
    v3dNormalize(small);
    // A vector as short as 5/65536 comes back unscaled instead of as 1.0.
    EXPECT_EQ(small[2], 5);
    int32_t ten[4] = {0, 0, 10 * ONE, 9};
    v3dNormalize(ten);
    // The shortfall of 6 is that of a truncated reciprocal: 1/10 is 6553 in 16.16, and 6553 * 10 =
    // 65530. The fourth element shows that only three are written.
    EXPECT_EQ(ten[2], ONE - 6);
    EXPECT_EQ(ten[3], 9);
    int32_t precise[3] = {3 * ONE, 0, 4 * ONE};
    v3dNormalizePrecise(precise);
    EXPECT_EQ(precise[0], int32_t(0.6 * 65536));
    EXPECT_EQ(precise[2], int32_t(0.8 * 65536));
    int32_t zero[3] = {0, 0, 0};
    v3dNormalizePrecise(zero);
    EXPECT_EQ(zero[0], 0);
    EXPECT_EQ(v3d_mul(-1, 1), -1);       // floors
    EXPECT_EQ(v3d_div(-1, 2 * ONE), 0);  // truncates
    EXPECT_EQ(v3d_div(ONE, 0), INT32_MAX);
}

TEST_F(V3dGeometry, TablesAreRunningSums) {
    // The angle is summed, not computed as i * 0.1, because the sum's rounding errors can move a
    // truncated entry by one. The addition stands outside the sampled check so that the skipped
    // entries add their error too.
    double angle = 0.0;
    for (int i = 0; i < V3D_TRIG_ENTRIES; ++i) {
        if (i % 450 == 0 || i == 2700 || i == 3599) {
            SCOPED_TRACE(i);
            EXPECT_EQ(v3d_sin_table[i], int32_t(std::sin(angle * M_PI / 180.0) * 65536.0));
            EXPECT_EQ(v3d_cos_table[i], int32_t(std::cos(angle * M_PI / 180.0) * 65536.0));
        }
        angle += 0.1;
    }
    double x = 0.0;
    for (int i = 0; i < V3D_ACOS_ENTRIES; ++i, x += 0.001)
        if (i % 250 == 0 || i == 999) {
            EXPECT_EQ(v3d_acos_table[i], int32_t(std::acos(x) * 65536.0));
        }
}

TEST_F(V3dGeometry, RotationAboutAnAxis) {
    const int32_t z_axis[3] = {0, 0, ONE};
    struct Case {
        int32_t angle;
        int32_t x, y;
    };
    // Angles are degrees in 16.16 and the tables step by a tenth of a degree, so 90 is entry 900.
    // Both -90 and -450 come to 270, entry 2700.
    const int32_t s90 = v3d_sin_table[900], c90 = v3d_cos_table[900];
    const int32_t s270 = v3d_sin_table[2700], c270 = v3d_cos_table[2700];
    const Case cases[] = {
        {90 * ONE, c90, s90},
        {-90 * ONE, c270, s270},  // entry 2700
        {450 * ONE, c90, s90},    // past a full turn
        {-450 * ONE, c270, s270},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        int32_t v[3] = {ONE, 0, 0};
        v3dRotateAboutAxis(z_axis, v, c.angle);
        EXPECT_EQ(v[0], v3d_mul(ONE, c.x));
        EXPECT_EQ(v[1], v3d_mul(ONE, c.y));
        // This bound does not depend on the tables: the turned unit vector must lie within 2/65536
        // of +y or -y.
        EXPECT_NEAR(v[1], c.y > 0 ? ONE : -ONE, 2);
        EXPECT_EQ(v[2], 0);
    }
}

TEST_F(V3dGeometry, FramesAtTheOriginAndMoving) {
    V3dFrame f{};
    f.fine[0] = 77;
    v3dInitializeFrame3D(&f, 0, 0, 0);
    // A new frame's view axes are tilted 20 degrees about x, entry 200, while its own axes start
    // unturned.
    const int32_t s20 = v3d_sin_table[200], c20 = v3d_cos_table[200];
    EXPECT_EQ(f.view_x[0], ONE);
    EXPECT_EQ(f.view_x[1], 0);
    EXPECT_NEAR(f.view_y[1], c20, 2);
    EXPECT_NEAR(f.view_y[2], s20, 2);
    EXPECT_NEAR(f.view_z[1], -s20, 2);
    EXPECT_NEAR(f.view_z[2], c20, 2);
    EXPECT_EQ(f.axis_z[2], ONE);
    EXPECT_EQ(f.fine[0], 77);  // left as it was
    f.speed = 2 * ONE;
    // The frame moves along its z axis: position gains the speed, 2.0, and fine gains 1000 for
    // each 1.0, so 2000. The second call adds the same again.
    v3dUpdateFrame(&f);
    EXPECT_EQ(f.position[2], 2 * ONE);
    EXPECT_EQ(f.fine[2], 2000);
    v3dUpdateFrame(&f);
    EXPECT_EQ(f.position[2], 4 * ONE);
    EXPECT_EQ(f.fine[2], 4000);
    // A yaw step turns the axes about the frame's y axis.
    f.speed = 0;
    f.yaw = 90 * ONE;
    v3dUpdateFrame(&f);
    EXPECT_NEAR(f.axis_z[0], ONE, 2);
    EXPECT_NEAR(f.axis_x[2], -ONE, 2);
    // A yaw left in place turns the frame again at the next update, so a caller who wants a single
    // turn clears it.
    EXPECT_EQ(f.yaw, 90 * ONE);  // steps are not reset
}

TEST_F(V3dGeometry, FrameImageLayout) {
    EXPECT_EQ(image_size(v3d_frame_layout.fields, v3d_frame_layout.count), 164u);
    size_t at = 0;
    for (size_t i = 0; i < v3d_frame_layout.count; ++i) {
        // Each offset must equal the sum of the widths before it: the fields leave no gaps, and
        // the word offsets used below hold.
        EXPECT_EQ(v3d_frame_layout.fields[i].offset, at) << v3d_frame_layout.fields[i].name;
        at += v3d_frame_layout.fields[i].width;
    }
    V3dFrame f{};
    v3dInitializeFrame3D(&f, 0x11111, 0x22222, 0x33333);
    f.roll = -5;
    uint8_t image[164];
    image_write(v3d_frame_layout, &f, image);
    EXPECT_EQ(le_s32(image + 28 * 4), 0x11111);
    EXPECT_EQ(le_s32(image + 30 * 4), 0x33333);
    EXPECT_EQ(le_s32(image + 12 * 4), -5);
    EXPECT_EQ(le_s32(image + 15 * 4 + 8), ONE);  // z axis z
    V3dFrame back{};
    image_read(v3d_frame_layout, &back, image);
    EXPECT_EQ(std::memcmp(&back, &f, sizeof f), 0);
}

// A sub-instance of a turned parent: its offset turns with the parent, its
// normals follow its own frame.
TEST_F(V3dGeometry, SubInstanceOfATurnedParent) {
    databuild::Model3dSpec parent = box_model(2, 1000);
    // This becomes point 8, after the box's eight corners, and the call hangs PART on it.
    parent.points.push_back({3000, 0, 0});
    parent.records.push_back(databuild::model3d_call("PART.3D", 8));
    parent.references = {"PART.3D"};
    models({{"BODY.3D", parent}, {"PART.3D", box_model(2, 500)}});
    V3dFrame f{};
    v3dInitializeFrame3D(&f, 0, 0, 0);
    V3dObject* top = v3dInstanceByName3D("BODY", &f);
    V3dObject* sub = v3d_instance_db[1];
    ASSERT_NE(sub, nullptr);
    ASSERT_EQ(sub->parent, top);
    // Turn the parent 90 degrees about y.
    top->frame.yaw = 90 * ONE;
    v3dUpdateFrame(&top->frame);
    top->frame.yaw = 0;
    v3dComputeInstance3D(sub);
    const int32_t m = 2048;
    int32_t centre[3] = {0, 0, 0};
    // Dividing each coordinate before adding loses less than 1 per point, under 8 in all, which
    // the tolerance covers.
    for (int i = 0; i < 8; ++i)
        for (int k = 0; k < 3; ++k) centre[k] += sub->world_points[i][k] / 8;
    EXPECT_NEAR(centre[0], 0, 8);
    EXPECT_NEAR(centre[2], -3 * m, 8);  // the x offset of 3 m now lies along -z
    // The normals follow the sub-instance's own, unturned frame.
    for (int f2 = 0; f2 < sub->face_count; ++f2)
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(sub->faces[f2]->world_normal[k], sub->faces[f2]->object_normal[k]);
}

TEST_F(V3dGeometry, BackFacingAndClassification) {
    V3dObject o{};
    // The face reads its points through its owner, so the loops that later change the depths in
    // this array move the face itself.
    int32_t camera[3][4] = {{0, 0, ONE, 0}, {ONE, 0, ONE, 0}, {0, ONE, ONE, 0}};
    o.camera_points = camera;
    int32_t index[3] = {0, 1, 2};
    V3dPoly face{};
    face.owner = &o;
    face.point_count = 3;
    face.index = index;
    V3dFrame cam{};
    struct Case {
        int32_t nz;
        int back;
    };
    // The first point lies at depth 1.0 straight ahead: the sum is -nz.
    for (Case c : {Case{-ONE, 1}, Case{ONE, 0}, Case{6553, 1}, Case{6554, 0}}) {
        // The limit lies between 6553 and 6554, about 0.1: a face turned towards the camera by
        // less than that, almost edge-on, counts as back-facing.
        face.camera_normal[2] = c.nz;
        EXPECT_EQ(v3dBackFacing(&face, &cam), c.back) << c.nz;
    }
    EXPECT_EQ(v3dClassifyPoly3D(&face), 0);
    // The three points move together, so 1 stands for a face wholly nearer than the near plane and
    // 2 for one wholly past the view distance.
    for (auto& p : camera) p[2] = V3D_NEAR_Z - 1;
    EXPECT_EQ(v3dClassifyPoly3D(&face), 1);
    for (auto& p : camera) p[2] = v3d_view_distance + ONE;
    EXPECT_EQ(v3dClassifyPoly3D(&face), 2);
}

TEST_F(V3dGeometry, FogAndColourRanges) {
    EXPECT_EQ(v3d_fog_table[40][0], 40);
    EXPECT_EQ(v3d_fog_table[40][31], 63);
    for (int c = 64; c <= 95; ++c) {
        SCOPED_TRACE(c);
        double v = 192.0;
        // Each colour takes off 8/32 = 0.25, counting down from 192: colour 95 gives 191.75,
        // stored as 191, and colour 64 gives 184. These steps are exact in binary, so the
        // truncation is certain.
        for (int k = 95; k >= c; --k) v -= (32 - 24) * 0.03125;
        EXPECT_EQ(v3d_fog_table[c][24], int(v));
        EXPECT_EQ(v3d_fog_table[c][0], c);
    }
    EXPECT_EQ(v3d_fog_table[95][31], 191);
    EXPECT_EQ(v3d_fog_table[10][5], 0);   // rows 0 to 31 stay 0
    EXPECT_EQ(v3d_fog_table[100][5], 0);  // and 96 to 159
    EXPECT_EQ(v3d_fog_table[40][32], 0);  // and columns from 32
    struct Range {
        int colour, first;
    };
    // The values test both sides of the limits at 159/160 and 191/192. Colours 0 and 31 lie below
    // 32 yet still take the range that starts there.
    for (Range r : {Range{0, 32}, Range{31, 32}, Range{159, 32}, Range{160, 160}, Range{191, 160},
                    Range{192, 192}, Range{224, 224}, Range{255, 224}}) {
        SCOPED_TRACE(r.colour);
        EXPECT_EQ(v3d_colour_ranges[r.colour].first, r.first);
        EXPECT_EQ(v3d_colour_ranges[r.colour].length, 32);
        EXPECT_EQ(v3d_colour_ranges[r.colour].shift, 5);
    }
    EXPECT_EQ(v3d_colour_range_count, 256);
}

TEST_F(V3dGeometry, PaletteWriteAndRead) {
    uint8_t palette[768];
    // Components stay within 0 to 63, the six bits a VGA DAC register holds, so that they read
    // back unchanged.
    for (int i = 0; i < 768; ++i) palette[i] = uint8_t((i * 7) & 63);
    v3dSetPalette(palette);
    uint8_t dac[768];
    plat_dac_read(0, 256, dac);
    EXPECT_EQ(std::memcmp(dac, palette, 768), 0);
    dir.write("full.pal", std::vector<uint8_t>(palette, palette + 768));
    dir.write("short.pal", std::vector<uint8_t>(700, 1));
    uint8_t got[768] = {};
    EXPECT_EQ(v3dLoadPalette("full.pal", got), 1);
    EXPECT_EQ(std::memcmp(got, palette, 768), 0);
    EXPECT_EQ(v3dLoadPalette("short.pal", got), 0);
    EXPECT_EQ(v3dLoadPalette("none.pal", got), 0);
}

}  // namespace
