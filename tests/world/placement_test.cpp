// Facing a point, world positions of scenery nodes, the segment hit test,
// the visibility steps and the contact collector.
#include "world/placement.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/fixed.h"
#include "flight/contacts.h"
#include "flight/contact_list.h"
#include "player/craft_table.h"
#include "pte/surface_node.h"
#include "scene/visible_nodes.h"
#include "tests/support/temp_dir.h"
#include "tools/databuild/sintab.h"
#include "world/dynobject.h"
#include "world/model_group.h"
#include "world/region.h"
#include "world/world_object.h"
#include "world/world_position.h"

namespace {

// The low 15 bits are clear, so a test can add single flags such as 2 or 8 to it.
constexpr uint32_t MARKED = 0xFFFF8000u;

// Entries are 2.30 fixed point, so a product carries the scale twice and is divided by 2^30 twice.
// The sums are in double because such products do not fit 32 bits.
double column_dot(const Matrix34& m, int a, int b) {
    double s = 0;
    for (int r = 0; r < 3; ++r) s += double(m.m[r][a]) * double(m.m[r][b]);
    return s / double(1 << 30) / double(1 << 30);
}

TEST(Facing, GivesAnOrthonormalFrameAlongTheDirection) {
    // Installed by the test itself, so that it does not depend on another test having run first.
    sintab_set(databuild::sintab_values().data());
    const Vec3 a{1000, -2000, 3000};
    // Long enough that the 2.30 normalisation is good to 1e-3; the fixed
    // side axis of a vertical direction is short, so the frame is only good
    // to a few percent there.
    const Vec3 directions[] = {{500000, 0, 0},      {0, 700000, 0}, {-50000, 30000, 20000},
                               {0, 0, 90000},       {0, 0, -90000}, {3, -4, 500000},
                               {-70000, -70000, 10}};
    for (const Vec3& d : directions) {
        WorldObject o{};
        const Vec3 b{a.x + d.x, a.y + d.y, a.z + d.z};
        object_place_facing(&o, a, b);
        const Matrix34& m = o.orientation;
        const bool vertical = d.x == 0 && d.y == 0;
        const double tolerance = vertical ? 0.05 : 0.005;
        // Three columns of length one and three pairs at right angles make six checks for each
        // direction.
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(column_dot(m, i, i), 1.0, tolerance) << d.x << "," << d.y << "," << d.z;
            for (int j = i + 1; j < 3; ++j)
                EXPECT_NEAR(column_dot(m, i, j), 0.0, tolerance) << d.x << "," << d.y << "," << d.z;
        }
        // The squares are taken in double: 700000 squared is 4.9e11, far past the 32-bit range.
        const double length = std::sqrt(double(d.x) * d.x + double(d.y) * d.y + double(d.z) * d.z);
        // Column 0 is the forward axis and must equal the direction divided by its length. This
        // keeps the tight tolerance for vertical directions too, as the side axis is what loses
        // accuracy there.
        EXPECT_NEAR(m.m[0][0] / double(1 << 30), d.x / length, 1e-3);
        EXPECT_NEAR(m.m[1][0] / double(1 << 30), d.y / length, 1e-3);
        EXPECT_NEAR(m.m[2][0] / double(1 << 30), d.z / length, 1e-3);
        // Right-handed: the third axis is forward x side.
        const double t_z = (double(m.m[0][0]) * m.m[1][1] - double(m.m[1][0]) * m.m[0][1]) /
                           double(1 << 30) / double(1 << 30);
        EXPECT_NEAR(m.m[2][2] / double(1 << 30), t_z, tolerance);
        // The side axis is level.
        EXPECT_NEAR(m.m[2][1] / double(1 << 30), 0.0, tolerance);
        // The place is held twice, in the matrix's fourth column and in the position member, and
        // both must be the starting point a.
        EXPECT_EQ(m.m[0][3], a.x);
        EXPECT_EQ(m.m[2][3], a.z);
        EXPECT_EQ(o.position.y, a.y);
    }
    // Nothing to face: the identity, not a frame that can never turn.
    WorldObject o{};
    // With both points equal the direction has length zero and cannot be normalised. The position
    // is still filled in.
    object_place_facing(&o, a, a);
    EXPECT_EQ(o.orientation.m[0][0], MATRIX_ONE);
    EXPECT_EQ(o.orientation.m[1][1], MATRIX_ONE);
    EXPECT_EQ(o.orientation.m[2][2], MATRIX_ONE);
    EXPECT_EQ(o.orientation.m[1][0], 0);
    EXPECT_EQ(o.orientation.m[1][3], a.y);
}

// A region's scenery in memory: groups and the nodes of their lists.
struct Scenery {
    // Groups and nodes link to one another by raw pointers. Holding them through unique_ptr keeps
    // their addresses fixed when the vectors grow.
    std::vector<std::unique_ptr<ModelGroup>> groups;
    std::vector<std::unique_ptr<WorldObject>> nodes;
    Region region{};
    // The returned pointer is borrowed; the Scenery owns the group and must outlive its use.
    ModelGroup* group(uint16_t flags) {
        groups.push_back(std::make_unique<ModelGroup>());
        groups.back()->flags = flags;
        return groups.back().get();
    }
    // Appends a node to the group's list.
    WorldObject* node(ModelGroup* in, Vec3 at, uint32_t flags = MARKED, ModelGroup* own = nullptr) {
        // The node joins the list of the group given as in, while own is the group that hangs
        // below the node and may be null.
        nodes.push_back(std::make_unique<WorldObject>());
        WorldObject* n = nodes.back().get();
        n->flags = flags;
        n->position = at;
        n->group = own;
        n->region = &region;
        // Walks to the null link at the end, so the list keeps the order of the calls. The
        // position test relies on this to have a wrong branch tried first.
        WorldObject** tail = &in->nodes;
        while (*tail) tail = &(*tail)->next;
        *tail = n;
        return n;
    }
};

// A node's position is relative to the node that holds its group, so the search goes down from the
// region's group and sums along the path that leads to the target. For deep that is (100, 0, 0) +
// (0, 20, 0) + (0, 0, 3) = (100, 20, 3). A branch that does not contain the target must take its
// own offset back out.
TEST(WorldPosition, SumsTheNodesThatHoldASceneryNode) {
    Scenery s;
    ModelGroup* root = s.group(0);
    // The search starts here. The root is searched although it lacks flag 0x10, which is asked of
    // the groups below it.
    s.region.group = root;
    ModelGroup* decoy = s.group(0x10);
    ModelGroup* outer = s.group(0x10);
    ModelGroup* inner = s.group(0x10);
    ModelGroup* closed = s.group(0);  // not searched: no flag 0x10
    WorldObject* top = s.node(root, {5, 6, 7});
    // The failed branch comes first and must add nothing.
    s.node(root, {1000, 1000, 1000}, MARKED, decoy);
    s.node(decoy, {1, 1, 1});
    s.node(root, {100, 0, 0}, MARKED, outer);
    s.node(outer, {0, 20, 0}, MARKED, inner);
    WorldObject* deep = s.node(inner, {0, 0, 3});
    s.node(root, {7, 7, 7}, MARKED, closed);
    WorldObject* hidden = s.node(closed, {9, 9, 9});
    struct Case {
        const WorldObject* node;
        Vec3 at;
    } cases[] = {{top, {5, 6, 7}}, {deep, {100, 20, 3}}, {hidden, {0, 0, 0}}};
    for (const Case& c : cases) {
        // Starts at -1 so that the zeros expected for the node that is not found must really have
        // been written.
        Vec3 out{-1, -1, -1};
        object_world_position(c.node, out);
        EXPECT_EQ(out.x, c.at.x);
        EXPECT_EQ(out.y, c.at.y);
        EXPECT_EQ(out.z, c.at.z);
    }
    // A dynamic object answers with its header position, a surface object
    // with its node's.
    WorldObject dynamic{};
    dynamic.flags = OBJ_DYNAMIC;
    dynamic.region = &s.region;
    dynamic.position = {11, 12, 13};
    Vec3 out{};
    object_world_position(&dynamic, out);
    EXPECT_EQ(out.y, 12);
    SurfaceNode link{};
    link.position = {21, 22, 23};
    WorldObject surface{};
    surface.flags = MARKED;
    surface.region = &s.region;
    // The link decides here: the object's own position is zero, and the answer has to come from
    // the node.
    surface.static_link = &link;
    object_world_position(&surface, out);
    EXPECT_EQ(out.z, 23);
}

// The object is dynamic and could answer from its own position, but a null region ends the program
// first. A null object ends it with the same message.
TEST(WorldPosition, ALostRegionEndsTheProgramWithoutAPrompt) {
    WorldObject lost{};
    lost.flags = OBJ_DYNAMIC;
    Vec3 out{};
    // The casts give both elements one type, which the braced list needs for its type to be
    // deduced.
    for (const WorldObject* o :
         {static_cast<const WorldObject*>(&lost), static_cast<const WorldObject*>(nullptr)}) {
        EXPECT_EXIT(
            {
                stdout_to_stderr();
                object_world_position(o, out);
            },
            ::testing::ExitedWithCode(1), "^Imminent GP fault due to lost target or region\n");
    }
}

// The target is hit through the parts in its model, not as one sphere, so a part stands a little
// off the centre. The mover carries the energy that a hit takes from the target's hit points.
class SegmentHit : public ::testing::Test {
   protected:
    void SetUp() override {
        sintab_set(databuild::sintab_values().data());
        visible_nodes.clear();
        mover = projectile_alloc();
        mover->flags = OBJ_PROJECTILE;
        mover->energy = 77;
        mover->launcher = &launcher;
        target.flags = MARKED;
        target.destruction = DESTRUCTION_INTACT;
        target.radius = 100;
        target.hit_points = 200;
        target.group = &model;
        matrix_identity(target.orientation);
        part.position = {320, 0, 0};  // 10 world units ahead of the centre
        part.radius = 50;
        model.nodes = &part;
    }
    void TearDown() override {
        projectile_delete(mover);
        // The entries point at members of the fixture, so they must be gone before it is
        // destroyed.
        visible_nodes.clear();
    }
    Projectile* mover = nullptr;
    WorldObject launcher{}, target{}, part{};
    ModelGroup model{};
};

TEST_F(SegmentHit, StopsAThirtySecondOfTheWayToTheHit) {
    // The list gives the place where the object is drawn, and the hit test works from that; the
    // target's own position stays zero.
    visible_nodes.push_back({&target, {1000, 0, 0}});
    Vec3 b{2000, 0, 0};
    // The part lies 10 units ahead of the target drawn at 1000, so the hit is measured to about
    // 1010. The call returns the target that owns the part, and it rewrites b, which moves to 1010
    // >> 5 = 31 along the segment.
    EXPECT_EQ(segment_hit_object(mover, {0, 0, 0}, b, 10), &target);
    // h is about 1010: b goes to a + u x (h >> 5).
    EXPECT_NEAR(b.x, 1010 >> 5, 1);
    EXPECT_EQ(b.y, 0);
    // The target took the mover's energy as a hit.
    EXPECT_EQ(target.hit_points, 200 - 77);
}

TEST_F(SegmentHit, SkipsWhatCannotBeHit) {
    // A part is skipped for 0x4020 but not for 0x20 alone, so the 0x4000 bit is needed as well. In
    // the box case the target is 500 to the side, well over its radius of 100 plus the margin of
    // 10.
    struct Case {
        const char* what;
        uint32_t flags;
        uint8_t destruction;
        Vec3 drawn;
        uint32_t part_flags;
        Vec3 b;
        bool hit;
    } cases[] = {
        {"flag 2", MARKED | 2, DESTRUCTION_INTACT, {1000, 0, 0}, 0, {2000, 0, 0}, false},
        {"flag 8", MARKED | 8, DESTRUCTION_INTACT, {1000, 0, 0}, 0, {2000, 0, 0}, false},
        {"being destroyed", MARKED, 40, {1000, 0, 0}, 0, {2000, 0, 0}, false},
        {"outside the grown box",
         MARKED,
         DESTRUCTION_INTACT,
         {1000, 500, 0},
         0,
         {2000, 0, 0},
         false},
        {"a skipped part", MARKED, DESTRUCTION_INTACT, {1000, 0, 0}, 0x4020, {2000, 0, 0}, false},
        {"0x20 alone", MARKED, DESTRUCTION_INTACT, {1000, 0, 0}, 0x20, {2000, 0, 0}, true},
        {"beyond the segment's end",
         MARKED,
         DESTRUCTION_INTACT,
         {1000, 0, 0},
         0,
         {900, 0, 0},
         false},
        {"behind its start", MARKED, DESTRUCTION_INTACT, {-40, 0, 0}, 0, {900, 0, 0}, false},
    };
    for (const Case& c : cases) {
        visible_nodes = {{&target, c.drawn}};
        target.flags = c.flags;
        target.destruction = c.destruction;
        part.flags = c.part_flags;
        // A hit lowers the points, so they are restored for each case.
        target.hit_points = 200;
        Vec3 b = c.b;
        // The two cases with b.x at 900 are about the segment's ends. The wide margin keeps the
        // box from ruling the target out, so the distance along the segment has to: the part is at
        // 1010, past 900, or at -30, before the start.
        const int32_t margin = c.b.x == 900 ? 200 : 10;
        WorldObject* hit = segment_hit_object(mover, {0, 0, 0}, b, margin);
        EXPECT_EQ(hit != nullptr, c.hit) << c.what;
        EXPECT_EQ(target.hit_points, c.hit ? 200 - 77 : 200) << c.what;
        if (!c.hit) {
            // A miss leaves the end point as it was given.
            EXPECT_EQ(b.x, c.b.x) << c.what;
        }
    }
}

// The bounds of 20 and 100 are tested against the value before the step, so a step may overshoot
// them: 95 goes to 105 and 25 to 15, while exactly 100 or 20 stays. The changed flag is set when
// the value moves.
TEST(Visibility, StepsByTenWithinItsBounds) {
    struct Case {
        double start;
        bool up;
        double after;
        int32_t changed;
    } cases[] = {{95, true, 105, 1}, {100, true, 100, 0}, {60, true, 70, 1},
                 {20, false, 20, 0}, {25, false, 15, 1},  {60, false, 50, 1}};
    for (const Case& c : cases) {
        visibility_distance = c.start;
        visibility_changed = 0;
        c.up ? visibility_increase() : visibility_decrease();
        EXPECT_EQ(visibility_distance, c.after) << c.start;
        EXPECT_EQ(visibility_changed, c.changed) << c.start;
    }
    // These are globals, so later tests get ordinary values back.
    visibility_distance = 60.0;
    visibility_changed = 0;
}

TEST(Contacts, DrawnObjectsUntilTheListHolds250) {
    // Every object draws the same jump point of a made-up region, so the
    // commanded craft's sensors admit each at the instance's place.
    Region region{};
    StaticInstance gate{};
    gate.kind = STATIC_JUMP_POINT;
    gate.position = {7, 8, 9};
    region.statics = &gate;
    region.static_count = 1;
    // The region's instances are numbered from 40, so an object of type_index 40 stands for
    // instance 40 - 40 = 0, the gate.
    region.first_static = 40;
    // 50 more than the list can hold, so the collector has to stop by itself.
    std::vector<WorldObject> objects(300);
    visible_nodes.clear();
    WorldObject flagged{}, plain{};
    flagged.flags = MARKED | 8;
    plain.flags = 0x100;  // a face, not an object
    // Both unsuitable entries come first. Finding objects[0] at the front of the list later shows
    // that they were skipped and took up no place.
    visible_nodes.push_back({&flagged, {}});
    visible_nodes.push_back({&plain, {}});
    for (WorldObject& o : objects) {
        o.flags = MARKED;
        o.region = &region;
        o.type_index = 40;
        o.destruction = DESTRUCTION_INTACT;
        visible_nodes.push_back({&o, {}});
    }
    std::vector<ContactEntry> list(CONTACT_CAPACITY);
    // The global borrows the vector's storage, so it is reset at the end of the test, before the
    // vector goes.
    contact_list = list.data();
    craft_table[0].target_filter = 0x63F9;
    commanded_craft = &craft_table[0];
    contact_count = 0;
    Matrix34 frame;
    matrix_identity(frame);
    contacts_collect(nullptr, frame);
    EXPECT_EQ(contact_count, 250);
    EXPECT_EQ(list.front().object, &objects[0]);
    EXPECT_EQ(list.back().object, &objects[249]);
    // The entries were drawn at zero, so 7 and 9 can only have come from the gate's position.
    EXPECT_EQ(list.back().position.x, 7);
    EXPECT_EQ(list.back().position.z, 9);
    visible_nodes.clear();
    commanded_craft = nullptr;
    craft_table[0].target_filter = 0;
    contact_list = nullptr;
    contact_count = -1;
}

}  // namespace
