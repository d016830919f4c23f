// The builder's closed sample models are wound so that every face's normal,
// by the readers' rule ((B - A) x (C - B) over its first three points),
// points into the model: the renderers keep a face whose normal points away
// from the eye, so that is the side a viewer outside sees.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/databuild/model3d_writer.h"
#include "tools/databuild/model_writer.h"

namespace {

using databuild::Model3dPoint;
using databuild::Model3dSpec;

struct D3 {
    double x, y, z;
};
D3 minus(const Model3dPoint& a, const Model3dPoint& b) {
    return {double(a.x) - b.x, double(a.y) - b.y, double(a.z) - b.z};
}
D3 cross(const D3& a, const D3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double dot(const D3& a, const D3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// Checks every face of the body and of its inline sub-groups.
void expect_wound_inward(const Model3dSpec& m, const std::string& name) {
    ASSERT_FALSE(m.points.empty()) << name;
    D3 mid{0, 0, 0};
    for (const Model3dPoint& p : m.points) mid = {mid.x + p.x, mid.y + p.y, mid.z + p.z};
    const double n = double(m.points.size());
    mid = {mid.x / n, mid.y / n, mid.z / n};
    int faces = 0;
    for (size_t r = 0; r < m.records.size(); ++r) {
        const auto& rec = m.records[r];
        if (rec.call || rec.points.size() < 3) continue;
        const Model3dPoint& a = m.points[size_t(rec.points[0])];
        const Model3dPoint& b = m.points[size_t(rec.points[1])];
        const Model3dPoint& c = m.points[size_t(rec.points[2])];
        D3 centre{0, 0, 0};
        for (int32_t i : rec.points) {
            const Model3dPoint& p = m.points[size_t(i)];
            centre = {centre.x + p.x, centre.y + p.y, centre.z + p.z};
        }
        const double k = double(rec.points.size());
        const D3 out{centre.x / k - mid.x, centre.y / k - mid.y, centre.z / k - mid.z};
        EXPECT_LT(dot(cross(minus(b, a), minus(c, b)), out), 0.0) << name << " face " << r;
        ++faces;
    }
    EXPECT_GT(faces, 0) << name;
    for (const auto& sub : m.subs)
        for (const Model3dSpec& body : sub.body) expect_wound_inward(body, name + "/" + sub.name);
}

TEST(ModelWinding, SampleBoxesShipsAndSurfaceModelsFaceOutwardFromOutside) {
    expect_wound_inward(databuild::sample_box_spec(1000, 100), "box");
    expect_wound_inward(databuild::sample_ship_spec(1000, 40), "ship");
    for (const databuild::SampleModel& s : databuild::sample_models())
        expect_wound_inward(s.spec, s.name);
}

}  // namespace
