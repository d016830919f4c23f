/*
 * Serialises a 3D model description into a little-endian binary file image and supplies a small
 * set of sample models built from boxes. model3d_build writes a fixed-width header, then
 * write_body emits the origin, points, records and references, handing records to write_face or
 * write_call and recursing for inline bodies. The output buffer carries the version because it
 * decides how wide most numbers are. The samples are built once, on first use, and
 * add_pte_libraries serialises them into the tools library under their names plus ".3D".
 */
#include "tools/databuild/model3d_writer.h"

#include "platform/byte_order.h"
#include "tools/databuild/sample.h"

namespace databuild {

const char* const PTE_RESOURCE_LIBRARY = "PTEDATA.RES";
const char* const PTE_TOOLS_LIBRARY = "ptetools.res";

namespace {

constexpr uint32_t MAGIC = 0x0B6AD3D6;

struct Out {
    std::vector<uint8_t> bytes;
    // Must match the version of the spec being written: n() takes its width from here, while the
    // record writers choose their layout from spec.version.
    uint16_t version = 10;
    void u8(uint8_t v) { bytes.push_back(v); }
    void u16(uint16_t v) {
        uint8_t b[2];
        put_le16(b, v);
        bytes.insert(bytes.end(), b, b + 2);
    }
    // A number whose width follows the version: 32 bits from version 9, 16 bits before. In the
    // short form only the low half survives, so 70000 is written as 4464.
    void n(int32_t v) {
        if (version < 9) return u16(uint16_t(v));
        uint8_t b[4];
        put_le32(b, uint32_t(v));
        bytes.insert(bytes.end(), b, b + 4);
    }
    void s32(int32_t v) {
        uint8_t b[4];
        put_le32(b, uint32_t(v));
        bytes.insert(bytes.end(), b, b + 4);
    }
    // The length counts the text without its closing zero. Zero bytes inside the text are kept,
    // since the size comes from the string and not from a terminator.
    void s(const std::string& text) {
        n(int32_t(text.size()));
        bytes.insert(bytes.end(), text.begin(), text.end());
        u8(0);
    }
};

void write_face(Out& o, const Model3dSpec& spec, const Model3dRecord& r) {
    // A face is written as a closed loop: points 0, 1, 2, 3 go out as 0, 1, 2, 3, 0 with a count
    // of 5. With as_given the list is written untouched.
    std::vector<int32_t> closed = r.points;
    if (!closed.empty() && !r.as_given) closed.push_back(closed.front());
    // The override changes only the stated count; the loop below still writes the real points.
    o.n(r.point_count_override >= 0 ? r.point_count_override : int32_t(closed.size()));
    o.s(r.name);
    if (spec.version >= 10) {
        o.n(r.first);
        o.n(r.colour);
        o.s(r.texture);
        o.n(0);
        o.n(0);
    } else {
        o.n(r.first);
        o.n(r.colour);
        o.n(0);
    }
    for (size_t i = 0; i < closed.size(); ++i) {
        o.n(closed[i]);
        if (spec.version >= 10) {
            // Pairs are matched to the closed list, so the repeated first point needs a pair of
            // its own. Four points with 8 values leave the fifth point without one, and it gets
            // (4, 4) from its index.
            bool given = r.uv.size() >= 2 * (i + 1);
            o.n(given ? r.uv[2 * i] : int32_t(i));
            o.n(given ? r.uv[2 * i + 1] : int32_t(i));
        }
    }
}

void write_call(Out& o, const Model3dSpec& spec, const Model3dRecord& r) {
    // A zero stands here where a face record has its point count.
    o.n(0);
    o.s(r.name);
    if (spec.version >= 10 || spec.full_calls) {
        o.n(0), o.n(0), o.n(0);
        o.u8(0);
        o.n(r.position);
        o.n(0), o.n(0), o.n(0);
        for (int i = 0; i < 4; ++i) o.u8(0);
        for (int32_t v : r.scale) o.n(v);
        for (int32_t v : r.angle) o.n(v);
        o.n(0);
    } else {
        // Version 9: no three numbers between the vertex and the 32 bytes.
        o.n(0), o.n(0), o.n(0);
        o.u8(0);
        o.n(r.position);
        for (int i = 0; i < 32; ++i) o.u8(0);
    }
    o.s(r.called);
}

Model3dRecord face(std::vector<int32_t> points, int32_t colour) {
    return model3d_face(std::move(points), colour);
}
Model3dRecord call(std::string called, int32_t position) {
    return model3d_call(std::move(called), position);
}

// A box from (x0, y0, z0) to (x1, y1, z1): eight points, six faces, each
// wound so that its normal by the readers' rule points into the box: a face is
// kept when its normal points away from the eye, so this is the side a viewer
// outside sees.
Model3dSpec box(int32_t units, int32_t x0, int32_t y0, int32_t z0, int32_t x1, int32_t y1,
                int32_t z1, int32_t colour) {
    Model3dSpec s;
    s.units = units;
    // Points 0 to 3 lie at z0 and 4 to 7 at z1, in the same order round, so point i + 4 is
    // opposite point i. The faces below rely on this numbering.
    s.points = {{x0, y0, z0}, {x1, y0, z0}, {x1, y1, z0}, {x0, y1, z0},
                {x0, y0, z1}, {x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1}};
    s.records = {face({0, 1, 2, 3}, colour),     face({4, 7, 6, 5}, colour + 1),
                 face({0, 4, 5, 1}, colour + 2), face({3, 2, 6, 7}, colour + 3),
                 face({0, 3, 7, 4}, colour + 4), face({1, 5, 6, 2}, colour + 5)};
    return s;
}

std::vector<SampleModel> make_models() {
    std::vector<SampleModel> m;
    // A tall box in metres: 4 x 20 x 4 m.
    m.push_back({"TOWER", box(2, -2000, 0, -2000, 2000, 20000, 2000, 40)});
    // The radar dish mounted on the base, in centimetres.
    m.push_back({"RADAR", box(1, -100000, 0, -100000, 100000, 50000, 100000, 64)});
    {
        Model3dSpec base = box(2, -10000, 0, -10000, 10000, 3000, 10000, 160);
        base.points.push_back({0, 3000, 0});  // the radar's mount
        // The box owns points 0 to 7, so 8 is the mount pushed just above.
        base.records.push_back(call("RADAR.3D", 8));
        base.references = {"RADAR.3D"};
        m.push_back({"BASE", base});
    }
    m.push_back({"BOAT", box(2, -3000, 0, -8000, 3000, 2000, 8000, 224)});
    {
        // Version 9, with a textured face and a group call to the radar.
        Model3dSpec skiff = box(1, -150000, 0, -300000, 150000, 80000, 300000, 192);
        skiff.version = 9;
        // The explicit length 6 is needed because the suffix starts with zero bytes; built from a
        // plain literal it would be empty. Below version 10 a face has no texture field, so the
        // texture goes in the name.
        skiff.records[1].name = std::string("deck#rock@") + std::string("\0\0\0\x3f\x3f\x3f", 6);
        skiff.points.push_back({0, 80000, 0});
        skiff.records.push_back(call("RADAR.3D", 8));
        skiff.references = {"RADAR.3D"};
        m.push_back({"SKIFF", skiff});
    }
    m.push_back({"GLIDER", box(2, -6000, 0, -2000, 6000, 1000, 2000, 32)});
    m.push_back({"ROVER", box(1, -200000, 0, -300000, 200000, 150000, 300000, 200)});
    return m;
}

void add_pte_libraries(SampleData& data) {
    for (const SampleModel& model : sample_models())
        data.add_named(PTE_TOOLS_LIBRARY, model.name + ".3D", model3d_build(model.spec));
}

}  // namespace

namespace {

// Overridden counts replace only the number written, never the points or records that follow.
void write_body(Out& o, const Model3dSpec& spec) {
    o.u8(0);
    o.s32(spec.origin.x), o.s32(spec.origin.y), o.s32(spec.origin.z);
    o.n(spec.override_points ? spec.point_count_override : int32_t(spec.points.size()));
    for (const Model3dPoint& p : spec.points) o.s32(p.x), o.s32(p.y), o.s32(p.z);
    o.n(spec.override_records ? spec.record_count_override : int32_t(spec.records.size()));
    for (const Model3dRecord& r : spec.records) {
        if (r.call)
            write_call(o, spec, r);
        else
            write_face(o, spec, r);
    }
    // One count covers both kinds: plain references come first, then the subs, each of which may
    // carry a body after its name.
    o.n(int32_t(spec.references.size() + spec.subs.size()));
    for (const std::string& name : spec.references) o.s(name);
    for (const Model3dSub& sub : spec.subs) {
        o.s(sub.name);
        // The inline body is read with the file's own version and layout.
        if (!sub.body.empty()) {
            // Works on a copy so that the outer version and call layout replace the body's own, at
            // every depth of nesting. Only the first element of sub.body is used.
            Model3dSpec body = sub.body.front();
            body.version = spec.version;
            body.full_calls = spec.full_calls;
            write_body(o, body);
        }
    }
}

}  // namespace

std::vector<uint8_t> model3d_build(const Model3dSpec& spec) {
    Out o;
    // Has to be set before the first n(), which is the units. The magic and version before it have
    // a fixed width whatever the version.
    o.version = spec.version;
    o.s32(int32_t(MAGIC));
    o.u16(spec.version);
    o.n(spec.units);
    o.s("orbitane");
    o.s("");
    write_body(o, spec);
    return o.bytes;
}

Model3dRecord model3d_face(std::vector<int32_t> points, int32_t colour, std::string name) {
    Model3dRecord r;
    r.name = std::move(name);
    r.colour = colour;
    r.points = std::move(points);
    return r;
}

Model3dRecord model3d_call(std::string called, int32_t position, std::string name) {
    Model3dRecord r;
    r.name = std::move(name);
    r.call = true;
    r.position = position;
    r.called = std::move(called);
    return r;
}

const std::vector<SampleModel>& sample_models() {
    static const std::vector<SampleModel> models = make_models();
    return models;
}

DATABUILD_CONTRIBUTOR(pte_libraries, 40, add_pte_libraries);

}  // namespace databuild
