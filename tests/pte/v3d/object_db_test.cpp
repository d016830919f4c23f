// The Object Db and Instance Db: registration, instancing with sub-objects,
// removal by reference count and the extent query.
#include "pte/v3d/object_db.h"

#include <functional>

#include "tests/pte/pte_fixture.h"

namespace {

using databuild::Model3dRecord;
using databuild::Model3dSpec;

// Exercises the object table and the instance table of the 3D library: registration, instancing,
// removal and extent queries, checked through slots, counts, pointers and log order. Tests
// register bare named objects directly or write model files with ship_models() and let
// v3dInstanceByName3D load them. An object counts its instances and goes when the last one is
// killed, so the order of kills decides what is still registered. Errors end the process and are
// therefore run as death tests.
V3dObject* bare_object(const char* name) {
    auto* o = static_cast<V3dObject*>(v3d_alloc(sizeof(V3dObject), "test"));
    std::snprintf(o->name, sizeof o->name, "%s", name);
    return o;
}

using databuild::model3d_call;

class ObjectDb : public PteTest {
   protected:
    // SHIP (a box from -1 m to 1 m) with group calls to A at (2, 0, 0) m and
    // B at (0, 3, 0) m; A and B are boxes of their own.
    void ship_models() {
        // Lengths are in millimetres, so 1000 puts the box faces 1 m from its centre. The corners
        // take indexes 0 to 7 and the two points pushed next are 8 and 9, the numbers the calls
        // below use; a point inserted before them would move A and B.
        Model3dSpec ship = box_model(2, 1000);
        ship.points.push_back({2000, 0, 0});
        ship.points.push_back({0, 3000, 0});
        ship.records.push_back(model3d_call("A.3D", 8));
        ship.records.push_back(model3d_call("B.3D", 9));
        ship.references = {"A.3D", "B.3D"};
        models({{"SHIP.3D", ship},
                {"A.3D", box_model(2, 500)},
                {"B.3D", box_model(2, 250)},
                {"LOST.3D", [] {
                     Model3dSpec s = box_model(2, 100);
                     s.points.push_back({0, 0, 0});
                     s.records.push_back(model3d_call("NOWHERE.3D", 8));
                     return s;
                 }()}});
    }
    V3dFrame at(int32_t x, int32_t y, int32_t z) {
        V3dFrame f{};
        v3dInitializeFrame3D(&f, x, y, z);
        return f;
    }
    std::vector<V3dObject*> instances() {
        std::vector<V3dObject*> out;
        for (V3dObject* i : v3d_instance_db)
            if (i) out.push_back(i);
        return out;
    }
};

// A whole engine unit is 32 m, hence 65536 / 32 = 2048.
constexpr int32_t M = 2048;  // one metre in 16.16 engine units

TEST_F(ObjectDb, RegistrationTakesTheLowestFreeSlot) {
    std::vector<V3dObject*> objects;
    for (int i = 0; i < V3D_OBJECT_SLOTS; ++i) {
        objects.push_back(bare_object("o"));
        ASSERT_EQ(v3dRegisterObjects(objects.back()), i);
    }
    EXPECT_EQ(objects[511]->id, 511);
    // The extra registration happens in the death test's child process, so the full table in this
    // process is untouched for the steps that follow.
    EXPECT_EXIT(v3dRegisterObjects(bare_object("extra")), testing::ExitedWithCode(1),
                "FATAL ERROR, PTE: v3dRegisterObjects\\(\\): Object Db full");
    // A direct kill is allowed because the object was never instanced. It leaves one hole in a
    // full table, which the next registration has to fill.
    v3dKillObject(objects[3]);
    V3dObject* again = bare_object("again");
    EXPECT_EQ(v3dRegisterObjects(again), 3);
    EXPECT_EQ(again->id, 3);
    EXPECT_EQ(v3d_object_db[3], again);
}

TEST_F(ObjectDb, SubObjectsBecomeSubInstances) {
    ship_models();
    open_log();
    V3dFrame p = at(10 * V3D_ONE, 20 * V3D_ONE, 30 * V3D_ONE);
    V3dObject* top = v3dInstanceByName3D("SHIP", &p);
    ASSERT_NE(top, nullptr);
    std::vector<V3dObject*> all = instances();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0], top);
    EXPECT_EQ(top->kind, V3D_KIND_PLACED | V3D_KIND_INSTANCE);
    EXPECT_EQ(top->parent, nullptr);
    struct Expect {
        const char* name;
        int32_t x, y, z;
    };
    const Expect expect[] = {{"SHIP", 0, 0, 0}, {"A", 2 * M, 0, 0}, {"B", 0, 3 * M, 0}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(expect[i].name);
        EXPECT_STREQ(all[size_t(i)]->name, expect[i].name);
        // A sub-instance sits at the top instance's position plus its mount point: for A, x grows
        // by 2 * 2048 = 4096 while y and z stay the same.
        EXPECT_EQ(all[size_t(i)]->frame.position[0], p.position[0] + expect[i].x);
        EXPECT_EQ(all[size_t(i)]->frame.position[1], p.position[1] + expect[i].y);
        EXPECT_EQ(all[size_t(i)]->frame.position[2], p.position[2] + expect[i].z);
        if (i > 0) {
            EXPECT_EQ(all[size_t(i)]->parent, top);
            EXPECT_EQ(all[size_t(i)]->kind, V3D_KIND_PLACED | V3D_KIND_SUB_INSTANCE);
        }
        EXPECT_EQ(all[size_t(i)]->original->instance_count, 1);
    }
    EXPECT_EQ(v3d_instance_mode, V3D_KIND_INSTANCE);
    EXPECT_EQ(v3d_top_instance, nullptr);
    // The instance shares its object's geometry and owns its face records.
    V3dObject* ship = top->original;
    // Local points and face index lists are the same for every copy and are shared. World points
    // depend on the frame, and face records name their owner, so the instance needs its own.
    EXPECT_EQ(top->object_points, ship->object_points);
    EXPECT_NE(top->world_points, ship->world_points);
    EXPECT_NE(top->faces[0], ship->faces[0]);
    EXPECT_EQ(top->faces[0]->index, ship->faces[0]->index);
    EXPECT_EQ(top->faces[0]->owner, top);
    // World points are the object's placed by the frame.
    EXPECT_EQ(top->world_points[0][0], p.position[0] - M);
    EXPECT_EQ(top->world_points[7][2], p.position[2] + M);

    // Flag 1 takes the sub-instances along. In the log below the SHIP instance goes first, then A
    // with its object, then B, and the SHIP object last.
    v3dKillInstance(top, 1);
    EXPECT_EQ(v3d_instance_count(), 0);
    EXPECT_EQ(v3d_object_count(), 0);
    const std::string log = log_text();
    const char* in_order[] = {
        "$OBJ$  registering object \"A\" as id:0\n",
        "$OBJ$  registering object \"B\" as id:1\n",
        "$OBJ$  registering object \"SHIP\" as id:2\n",
        "$OBJ$  registering instance \"SHIP\" as id:0\n",
        "$OBJ$  registering instance \"A\" as id:1\n",
        "$OBJ$  registering instance \"B\" as id:2\n",
        "$OBJ$  killing instance \"SHIP\", id:0\n",
        "$OBJ$  killing sub instance \"A\", id:1\n",
        "$OBJ$  object \"A\" instance counter zeroed, removing object\n",
        "$OBJ$  killing object \"A\", id:0\n",
        "$OBJ$  killing sub instance \"B\", id:2\n",
        "$OBJ$  object \"SHIP\" instance counter zeroed, removing object\n",
        "$OBJ$  killing object \"SHIP\", id:2\n",
    };
    expect_in_order(log, in_order);
}

TEST_F(ObjectDb, KillingWithoutTheSubFlagLeavesTheSubInstances) {
    ship_models();
    V3dFrame p = at(0, 0, 0);
    V3dObject* top = v3dInstanceByName3D("SHIP", &p);
    // With flag 0 only the SHIP instance is killed, and its object follows because no other
    // instance used it. The sub-instances must lose their parent link, since it would point to a
    // removed instance.
    v3dKillInstance(top, 0);
    std::vector<V3dObject*> left = instances();
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(v3d_object_count(), 2);  // A and B stay with their instances
    for (V3dObject* sub : left) {
        EXPECT_EQ(sub->parent, nullptr);
        v3dComputeInstance3D(sub);  // placed by its own frame now
        EXPECT_EQ(sub->world_points[0][0],
                  sub->frame.position[0] + sub->original->object_points[0][0]);
    }
    for (V3dObject* sub : left) v3dKillInstance(sub, 1);
    EXPECT_EQ(v3d_object_count(), 0);
}

TEST_F(ObjectDb, LastInstanceTakesItsObjectAndTheNextLookupLoadsAgain) {
    models({{"TOWER.3D", box_model(2, 1000)}});
    open_log();
    V3dFrame p = at(0, 0, 0);
    V3dObject* first = v3dInstanceByName3D("TOWER", &p);
    V3dObject* second = v3dInstanceByName3D("TOWER", &p);
    EXPECT_EQ(first->original, second->original);
    EXPECT_EQ(first->original->instance_count, 2);
    v3dKillInstance(first, 1);
    EXPECT_EQ(v3d_object_count(), 1);
    v3dKillInstance(second, 1);
    EXPECT_EQ(v3d_object_count(), 0);
    V3dObject* third = v3dInstanceByName3D("TOWER", &p);
    ASSERT_NE(third, nullptr);
    std::string log = log_text();
    size_t loads = 0;
    // Counts registrations, stepping one character past each hit so that it is not found again.
    // Three instances give two loads, because the second reused the first one's object.
    for (size_t at = 0; (at = log.find("registering object \"TOWER\"", at)) != std::string::npos;
         ++at)
        ++loads;
    EXPECT_EQ(loads, 2u);
    EXPECT_EQ(v3dInstanceByName3D("tower", &p) == nullptr, false);  // a name is matched exactly
    // The model file is found under either letter case but the object table is not searched that
    // way, so "tower" becomes a second object beside TOWER.
    EXPECT_EQ(v3d_object_count(), 2);
}

TEST_F(ObjectDb, ExtentQueriesLoadMeasureAndRemove) {
    ship_models();
    // Each query must leave both tables empty. The result stays in the global v3d_extent, so it
    // outlasts the removed object until the next query overwrites it.
    for (int i = 0; i < 1000; ++i) {
        const int32_t* e = v3dGetExtent3D("SHIP");
        ASSERT_EQ(e, v3d_extent);
        ASSERT_EQ(v3d_object_count(), 0);
        ASSERT_EQ(v3d_instance_count(), 0);
    }
    // The ship's own points: the box and the two mount points.
    const int32_t expect[9] = {-M, 2 * M, -M, 3 * M, -M, M, 3 * M, 4 * M, 2 * M};
    // The order is low and high for x, y and z, then the three sizes. On x the mount point at 2 m
    // is the limit, giving a size of 3 m; the box of A would reach 2.5 m, so sub-objects are not
    // measured.
    for (int k = 0; k < 9; ++k) EXPECT_EQ(v3d_extent[k], expect[k]) << k;
}

TEST_F(ObjectDb, FailuresEndTheProgram) {
    ship_models();
    libraries({{"NOTMODEL.3D", bytes_of("not a model")}}, {});
    struct Case {
        const char* what;
        // Runs in the child process of EXPECT_EXIT, so a case leaves nothing behind for the next
        // one and writes the models it needs itself.
        std::function<void()> run;
        const char* message;
    };
    const Case cases[] = {
        {"sub-object not loaded",
         [&] {
             ship_models();
             V3dFrame p = at(0, 0, 0);
             v3dInstanceByName3D("LOST", &p);
         },
         "v3dInstanceObject3D\\(\\): could not find sub object \"NOWHERE\" "},
        {"extent of no model",
         [&] {
             libraries({{"NOTMODEL.3D", bytes_of("not a model")}}, {});
             v3dGetExtent3D("NOTMODEL");
         },
         "v3dGetExtent3D\\(\\): couldn't create 3D object: NOTMODEL"},
        {"stale instance",
         [&] {
             ship_models();
             V3dFrame p = at(0, 0, 0);
             V3dObject* i = v3dInstanceByName3D("A", &p);
             v3dKillInstance(i, 1);
             v3dKillInstance(i, 1);
         },
         "v3dKillInstance\\(\\): trying to remove NULL instance"},
        {"object still instanced",
         [&] {
             ship_models();
             V3dFrame p = at(0, 0, 0);
             V3dObject* i = v3dInstanceByName3D("A", &p);
             v3dKillObject(i->original);
         },
         "v3dKillObject\\(\\): object still instanced"},
        {"object not registered", [] { v3dKillObject(bare_object("stray")); },
         "v3dKillObject\\(\\): trying to remove NULL object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EXIT(c.run(), testing::ExitedWithCode(1),
                    std::string("FATAL ERROR, PTE: ") + c.message);
    }
}

}  // namespace
