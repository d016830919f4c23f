// The 3D library's model loader over files the data builder writes.
#include "pte/v3d/load3d.h"

#include <functional>

#include "tests/pte/pte_fixture.h"

namespace {

using databuild::Model3dRecord;
using databuild::Model3dSpec;

// Builds small models, loads them with v3dLoad3D and checks either the loaded object or the
// message with which the program ends. The tests go from scaled points to faces and the marks in
// their names, then to calls of other models, file lookup and damaged files. A successful load
// enters an object in a list that later loads share and v3d_object_count measures, so some tests
// call reset_all between loads. A wrong magic only returns null, while damage behind a right one
// ends the process.
class Load3d : public PteTest {
   protected:
    // The extension is added for the file alone: the loader takes the bare name and finds the .3D
    // file itself.
    V3dObject* load(const Model3dSpec& spec, const char* name = "M") {
        models({{std::string(name) + ".3D", spec}});
        return v3dLoad3D(name, V3D_KIND_PLACED);
    }
};

// The coordinates differ in sign or size, so a swapped axis or a lost sign shows unless x is 0.
Model3dSpec one_point(int32_t units, int32_t x) {
    Model3dSpec s;
    s.units = units;
    s.points = {{x, -x, 2 * x}};
    return s;
}

// Colour 40 and first = 7 come back as the loaded face's colour and number. The name is a
// parameter because its characters set flags and can carry texture data.
Model3dRecord face(std::vector<int32_t> points, std::string name = "side") {
    Model3dRecord r = databuild::model3d_face(std::move(points), 40, std::move(name));
    r.first = 7;
    return r;
}

using databuild::model3d_call;

TEST_F(Load3d, UnitsCodesScaleThePoints) {
    V3dObject* m = load(one_point(2, 1000));
    ASSERT_NE(m, nullptr);
    // Code 2 scales by 0.001 / 32, and 65536 makes that 16.16: 1000 * 0.001 / 32 * 65536 = 2048.
    // With a single point the low and high ends coincide, so the span in extent[6] is 0.
    EXPECT_EQ(m->object_points[0][0], 2048);
    EXPECT_EQ(m->object_points[0][1], -2048);
    EXPECT_EQ(m->extent[0], 2048);
    EXPECT_EQ(m->extent[6], 0);
    // Code 0 is 32 times code 1.
    int32_t x[2];
    // For code 0, 100000 * 0.00001 is 1.0, stored as 65536; code 1 divides that by 32, giving
    // 2048.
    for (int code = 0; code < 2; ++code) {
        reset_all();
        x[code] = load(one_point(code, 100000))->object_points[0][0];
    }
    EXPECT_EQ(x[0], 65536);
    EXPECT_EQ(x[1], 2048);
    const double factors[] = {1.0e-5,       1.0e-5 / 32,   1.0e-3 / 32,   1.0 / 32,
                              2.54e-5 / 32, 3.048e-4 / 32, 9.144e-4 / 32, 0.1609344 / 32};
    for (int code = 0; code < 8; ++code) {
        double f = 0;
        ASSERT_TRUE(v3d_units_factor(code, &f));
        EXPECT_DOUBLE_EQ(f, factors[code]);
    }
    double f = 0;
    // Valid codes run from 0 to 7; one outside them is refused through the return value, without
    // ending the program.
    EXPECT_FALSE(v3d_units_factor(8, &f));
    EXPECT_FALSE(v3d_units_factor(-1, &f));
}

TEST_F(Load3d, NoPointsKeepTheStartingExtents) {
    Model3dSpec s;
    V3dObject* m = load(s);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->point_count, 0);
    EXPECT_EQ(m->face_count, 0);
    EXPECT_EQ(m->faces, nullptr);
    for (int k = 0; k < 3; ++k) {
        // The low ends start at 32767.0 and the high ends at -32767.0, so that a first point
        // between them replaces both. Without points they stay crossed, and the span comes out
        // negative.
        EXPECT_EQ(m->extent[2 * k], 0x7FFF0000);
        EXPECT_EQ(uint32_t(m->extent[2 * k + 1]), 0x80010000u);
        EXPECT_LT(m->extent[6 + k], 0);
    }
    EXPECT_EQ(v3d_object_count(), 1);
}

TEST_F(Load3d, FacesDropTheClosingPointAndTakeTheirMarks) {
    Model3dSpec s = one_point(2, 0);
    s.points = {{0, 0, 0}, {1000, 0, 0}, {0, 1000, 0}, {0, 0, 1000}};
    s.records = {face({0, 1, 2}),
                 face({0, 1}, "line"),
                 face({1, 2, 3}, "wreck@"),
                 face({0, 2, 3}, "both=sides"),
                 face({1, 3, 2}, std::string("w#ro=ck@") + std::string("\0\0\x3f\0\x3f\x3f", 6)),
                 face({0, 3, 1}, std::string("v#@=@@", 6))};
    V3dObject* m = load(s);
    ASSERT_EQ(m->face_count, 6);
    // Three points give 5 and two give 6; an @ in a plain name gives 7, and an = adds 8 to 5,
    // giving 13. Behind a # the same characters belong to the texture data and set no flag, so the
    // last two faces are back at 5.
    const int32_t flags[] = {5, 6, 7, 13, 5, 5};
    for (int f = 0; f < 6; ++f) {
        SCOPED_TRACE(f);
        EXPECT_EQ(m->faces[f]->flags, flags[f]);
        EXPECT_EQ(m->faces[f]->owner, m);
        EXPECT_EQ(m->faces[f]->colour, 40);
        EXPECT_EQ(m->faces[f]->number, 7);
    }
    EXPECT_EQ(m->faces[0]->point_count, 3);
    EXPECT_EQ(m->faces[0]->index[2], 2);
    EXPECT_EQ(m->faces[1]->point_count, 2);
    EXPECT_STREQ(m->faces[2]->name, "wreck@");
    // The first textured face gets texture points 0, 1, 2.
    const V3dPoly* textured = m->faces[4];
    // The texture name runs from the # to the next @ and keeps its =. Six bytes follow, one
    // coordinate pair for each of the three points; some are zero, which is why the test string is
    // built with an explicit length.
    EXPECT_STREQ(textured->texture_name, "ro=ck");
    // Loading records the texture's name only; the texture itself and its size stay unset.
    EXPECT_EQ(textured->texture, nullptr);
    EXPECT_EQ(textured->texture_size, 0);
    const int32_t uv[3][2] = {{0, 0}, {63, 0}, {63, 63}};
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(textured->tindex[k], k);
        EXPECT_EQ(m->texture_points[k][0], uv[k][0]);
        EXPECT_EQ(m->texture_points[k][1], uv[k][1]);
    }
    // A name too short for its pairs gives no texture points.
    EXPECT_STREQ(m->faces[5]->texture_name, "");
    EXPECT_EQ(m->faces[5]->tindex[0], 0);
    EXPECT_EQ(m->texture_capacity, 6 * 8 + 51);
}

TEST_F(Load3d, GroupCallsBecomeLinksAtTheirVertex) {
    for (uint16_t version : {9, 10}) {
        SCOPED_TRACE(version);
        reset_all();
        Model3dSpec turret = one_point(2, 500);
        turret.version = version;
        Model3dSpec ship = one_point(2, 0);
        ship.version = version;
        ship.points = {{0, 0, 0}, {1000, 2000, 3000}, {0, 1000, 0}};
        // The call stands between two faces, so miscounting it would show in face_count. Its
        // vertex 1, (1000, 2000, 3000), scales to 2048, 4096 and 6144.
        ship.records = {face({0, 1, 2}), model3d_call("TURRET.3D", 1), face({2, 1, 0})};
        ship.references = {"TURRET.3D"};
        models({{"SHIP.3D", ship}, {"TURRET.3D", turret}});
        V3dObject* m = v3dLoad3D("ship", V3D_KIND_NORMALS);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->face_count, 2);
        EXPECT_EQ(m->sub_file_count, 1);
        ASSERT_NE(m->sub_objects, nullptr);
        EXPECT_STREQ(m->sub_objects->name, "TURRET");
        EXPECT_EQ(m->sub_objects->position[0], 2048);
        EXPECT_EQ(m->sub_objects->position[1], 4096);
        EXPECT_EQ(m->sub_objects->position[2], 6144);
        EXPECT_EQ(m->sub_objects->next, nullptr);
        V3dObject* turret_object = v3d_find_object("TURRET");
        ASSERT_NE(turret_object, nullptr);
        EXPECT_EQ(turret_object->kind, V3D_KIND_NORMALS);  // inherited
        EXPECT_EQ(v3d_object_count(), 2);
        // An object already in the Object Db is not loaded again.
        v3dLoad3D("ship", V3D_KIND_NORMALS);
        // The second load enters the ship once more, taking the count from 2 to 3, while the
        // turret it calls is found and reused.
        EXPECT_EQ(v3d_object_count(), 3);
    }
}

TEST_F(Load3d, PathsAndWrongMagic) {
    libraries({{"TOWER.3D", databuild::model3d_build(one_point(2, 10))},
               {"NOTMODEL.3D", bytes_of("PK this is no model")}},
              {});
    V3dObject* a = v3dLoad3D("tower", 1);
    ASSERT_NE(a, nullptr);
    EXPECT_STREQ(a->name, "tower");
    V3dObject* b = v3dLoad3D("pte\\tower.3d", 1);
    ASSERT_NE(b, nullptr);
    // The name is the path as given, without its extension and cut to eight characters: the
    // directory and tower make nine, so the r is lost. The file is still found as TOWER.3D.
    EXPECT_STREQ(b->name, "pte\\towe");
    EXPECT_EQ(v3d_object_count(), 2);
    // A wrong magic is the mild failure: the caller gets null, no object is entered and the
    // program goes on.
    EXPECT_EQ(v3dLoad3D("notmodel", 1), nullptr);
    EXPECT_EQ(v3d_object_count(), 2);
    EXPECT_EQ(mem_file_slot(2)->_base, nullptr);  // closed again
}

// Writes the model, then damages its bytes as the case says.
struct Damage {
    const char* what;
    // Changes the specification before the file is built; may be null.
    std::function<void(Model3dSpec&)> spec;
    // Changes the finished bytes after building; may be null.
    std::function<void(std::vector<uint8_t>&)> bytes;
    // A regular expression for the text between the error prefix and the final newline, hence the
    // escaped brackets.
    const char* message;
};

TEST_F(Load3d, DamagedFilesEndTheProgram) {
    const std::string damaged = "v3dLoad3D\\(\\): .\\\\M.3D is damaged";
    // Each case starts from a fresh sound model and damages one thing. Its points are 0 to 2, so
    // index 3 is the first one past them.
    auto base = [] {
        Model3dSpec s = one_point(2, 0);
        s.points = {{0, 0, 0}, {1000, 0, 0}, {0, 1000, 0}};
        s.records = {face({0, 1, 2})};
        return s;
    };
    const Damage cases[] = {
        {"version 8", [](Model3dSpec& s) { s.version = 8; }, nullptr,
         "v3dLoad3D: cannot read 16Bit files!"},
        {"units past miles", [](Model3dSpec& s) { s.units = 8; }, nullptr,
         "Unit values greater than miles unsupported"},
        {"negative point count",
         [](Model3dSpec& s) {
             s.override_points = true;
             // The override changes only the count written to the file; the three points stay, so
             // the two disagree.
             s.point_count_override = -1;
         },
         nullptr, damaged.c_str()},
        {"point count past the file",
         [](Model3dSpec& s) {
             s.override_points = true;
             s.point_count_override = 100000000;
         },
         nullptr, damaged.c_str()},
        {"record count past the file",
         [](Model3dSpec& s) {
             s.override_records = true;
             // This is the largest positive 32-bit count: multiplied by a record's size it no
             // longer fits 32 bits, so a wrapped product must not let it pass.
             s.record_count_override = 0x7FFFFFFF;
         },
         nullptr, damaged.c_str()},
        {"negative record count",
         [](Model3dSpec& s) {
             s.override_records = true;
             s.record_count_override = -3;
         },
         nullptr, damaged.c_str()},
        {"point index past the points", [](Model3dSpec& s) { s.records[0].points[1] = 3; }, nullptr,
         damaged.c_str()},
        {"negative point index", [](Model3dSpec& s) { s.records[0].points[0] = -1; }, nullptr,
         damaged.c_str()},
        {"call position past the points",
         [](Model3dSpec& s) { s.records.push_back(model3d_call("X.3D", 9)); }, nullptr,
         damaged.c_str()},
        {"coordinate past 32 bits",
         [](Model3dSpec& s) {
             s.units = 3;
             // Code 3 scales by 1/32, so in 16.16 the coordinate becomes 2000000 * 2048 =
             // 4096000000, above INT32_MAX.
             s.points[1].x = 2000000;
         },
         nullptr, damaged.c_str()},
        {"file ends early", nullptr, [](std::vector<uint8_t>& b) { b.resize(b.size() - 6); },
         damaged.c_str()},
        {"string length below -1", nullptr,
         [](std::vector<uint8_t>& b) {  // the first header string's length
             // Read as little-endian, these bytes are -2. A length of -1 has its own case below,
             // because it ends with a different message.
             b[10] = 0xFE, b[11] = 0xFF, b[12] = 0xFF, b[13] = 0xFF;
         },
         damaged.c_str()},
        {"string past the file", nullptr,
         [](std::vector<uint8_t>& b) { b[10] = 0xFF, b[11] = 0xFF, b[12] = 0, b[13] = 0; },
         damaged.c_str()},
        {"string length -1", nullptr,
         [](std::vector<uint8_t>& b) { b[10] = b[11] = b[12] = b[13] = 0xFF; },
         "GetString\\(\\), size:-1, cur_obj:M"},
        {"reference without .3D", [](Model3dSpec& s) { s.references = {"INLINE"}; }, nullptr,
         "v3dLoad3D\\(\\): non-file subgroups not supported"},
        {"reference to itself", [](Model3dSpec& s) { s.references = {"M.3D"}; }, nullptr,
         "v3dLoad3D\\(\\): .\\\\M.3D includes itself"},
        {"reference to a missing file", [](Model3dSpec& s) { s.references = {"GONE.3D"}; }, nullptr,
         "MFSfopen\\(\\): could not get MFS link to: GONE.3D"},
    };
    for (const Damage& c : cases) {
        SCOPED_TRACE(c.what);
        Model3dSpec s = base();
        if (c.spec) c.spec(s);
        std::vector<uint8_t> b = databuild::model3d_build(s);
        // The header string "orbitane", after 2-byte units before version 9.
        ASSERT_EQ(b[s.version >= 9 ? 10 : 8], 8);
        // The bytes are changed only after the check above has found the string's length at its
        // place, since several cases overwrite bytes 10 to 13.
        if (c.bytes) c.bytes(b);
        libraries({{"M.3D", b}}, {});
        // EXPECT_EXIT runs the load in a child process, so the loader can end it and the loop
        // still reaches the next case. The anchors require the message to be the whole error
        // output.
        EXPECT_EXIT(v3dLoad3D("M", 1), testing::ExitedWithCode(1),
                    std::string("^FATAL ERROR, PTE: ") + c.message + "\n$");
    }
}

TEST_F(Load3d, MissingObjectsDirectoryVariable) {
    // The directory is emptied first, so that one kept from an earlier load cannot stand in for
    // the variable.
    v3d_object_dir[0] = 0;
    EXPECT_EXIT(
        {
            unsetenv("objects");
            v3dLoad3D("M", 1);
        },
        testing::ExitedWithCode(1), "v3dLoad3D\\(\\): environment variable for objects not set");
    setenv("objects", "models", 1);
    models({{"M.3D", one_point(2, 1)}});
    ASSERT_NE(v3dLoad3D("M", 1), nullptr);
    unsetenv("objects");
    // The loader keeps its own copy with a backslash added, so the directory outlasts the
    // variable.
    EXPECT_STREQ(v3d_object_dir, "models\\");
}

}  // namespace
