// The 3D library end to end on the data set the builder writes: the ini,
// the memory files, a model's extents, and the model drawn by the scene pass.
#include "pte/v3d/scene.h"
#include "tests/pte/pte_fixture.h"
#include "tests/support/golden.h"
#include "tools/databuild/sample.h"

namespace {

// Runs the library on the data files the builder writes: it reads the ini, measures BASE, draws it
// twice and checks the log. The expected extents are computed from the builder's own point list,
// independently of the loader. draw_base() creates and kills its instance on each call, so the
// second frame depends on a fresh load, and the tables are checked to be empty between and after
// these steps.
class SampleScene : public PteTest {
   protected:
    const databuild::Model3dSpec& spec(const char* name) {
        for (const auto& m : databuild::sample_models())
            if (m.name == name) return m.spec;
        // Records the failure but still returns a model, because a reference has to refer to
        // something.
        ADD_FAILURE() << name;
        return databuild::sample_models().front().spec;
    }
    // Frame of the scene: BASE at the origin seen from 2.0 behind, 0.5 up.
    std::vector<uint8_t> draw_base() {
        V3dFrame at{};
        v3dInitializeFrame3D(&at, 0, 0, 0);
        V3dObject* base = v3dInstanceByName3D("BASE", &at);
        EXPECT_NE(base, nullptr);
        V3dFrame camera{};
        // A whole unit is 32 m, so the camera stands 64 m behind BASE and 16 m above its origin.
        v3dInitializeFrame3D(&camera, 0, V3D_ONE / 2, -2 * V3D_ONE);
        std::vector<uint8_t> buffer(640 * 480, 0);
        V3dRenderTarget target;
        v3d_target_init(&target, buffer.data(), 640, 480, 640);
        v3dDrawScene(&camera, &target);
        v3dKillInstance(base, 1);
        return buffer;
    }
};

TEST_F(SampleScene, IniExtentsAndAFrameOfTheBuildersData) {
    ASSERT_TRUE(databuild::write_sample_data(dir.path()));
    open_log();
    pteReadIni("orbitane.ini");
    EXPECT_STREQ(primary_pte_path, ".\\");
    EXPECT_STREQ(alternate_pte_path, "D:\\.\\");
    EXPECT_STREQ(pte_resource_file, "PTEDATA.RES");

    // The extents from the builder's own description of BASE (metres).
    const databuild::Model3dSpec& base = spec("BASE");
    ASSERT_EQ(base.units, 2);
    int32_t low[3] = {INT32_MAX, INT32_MAX, INT32_MAX}, high[3] = {INT32_MIN, INT32_MIN, INT32_MIN};
    for (const auto& p : base.points) {
        const int32_t c[3] = {p.x, p.y, p.z};
        for (int k = 0; k < 3; ++k) {
            // Millimetres become metres, then units of 32 m in 16.16 form, cut towards zero: 1000
            // gives 2048. The comparison below is exact, so the rounding matters.
            int32_t v = int32_t(double(c[k]) * 0.001 / 32 * 65536);
            low[k] = std::min(low[k], v);
            high[k] = std::max(high[k], v);
        }
    }
    const int32_t* e = v3dGetExtent3D("BASE");
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(e[2 * k], low[k]);
        EXPECT_EQ(e[2 * k + 1], high[k]);
        EXPECT_EQ(e[6 + k], high[k] - low[k]);
    }
    EXPECT_EQ(v3d_object_count(), 0);
    EXPECT_EQ(v3d_instance_count(), 0);

    std::vector<uint8_t> first = draw_base();
    std::vector<uint8_t> second = draw_base();
    int covered = 0;
    for (uint8_t p : first) covered += p != 0;
    // Two blank frames would also be equal, so some coverage is required first.
    EXPECT_GE(covered, 100);
    EXPECT_EQ(first, second);
    uint8_t palette[768];
    // A grey ramp that repeats every 64 colours, since each component has 6 bits.
    for (int i = 0; i < 768; ++i) palette[i] = uint8_t((i / 3) & 63);
    EXPECT_GOLDEN(golden_from_rows(first.data(), 640, 480, 640, palette), "v3d_sample_base",
                  0x393450bfu);
    EXPECT_EQ(v3d_object_count(), 0);

    const std::string log = log_text();
    // BASE uses RADAR, so the RADAR object is registered first, while among the instances BASE
    // comes first and RADAR follows as its sub-instance.
    const char* in_order[] = {
        "$CFG$  Primary PTE Path: .\\\n",
        "$CFG$  Alternate PTE Path: D:\\.\\\n",
        "$CFG$  PTE Resource File: PTEDATA.RES\n",
        "$MFS$  library: \"ptetools.res\" opened.\n",
        "$MFS$ library: \"PTEDATA.RES\" opened on primary path: \".\\\"\n",
        "$MFS$ link to BASE.3D established and de-referenced\n",
        "$MFS$ _ptr:",
        "$MFS$ link to RADAR.3D established and de-referenced\n",
        "$OBJ$  registering object \"RADAR\" as id:0\n",
        "$OBJ$  registering object \"BASE\" as id:1\n",
        "$OBJ$  registering instance \"BASE\" as id:0\n",
        "$OBJ$  registering instance \"RADAR\" as id:1\n",
        "$OBJ$  killing instance \"BASE\", id:0\n",
        "$OBJ$  killing sub instance \"RADAR\", id:1\n",
        "$OBJ$  killing object \"RADAR\", id:0\n",
        "$OBJ$  killing object \"BASE\", id:1\n",
    };
    expect_in_order(log, in_order);
}

}  // namespace
