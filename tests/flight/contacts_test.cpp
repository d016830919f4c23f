// The sensor contact list: the IFF colours, what the filter admits, where
// entries stand, the rebuilds and the region the sensors show.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "pte/surface_node.h"
#include "tests/flight/contacts_world.h"

namespace {

using namespace databuild;

// The set-up lambdas in the tables reach the fixture through a Contacts pointer, and a derived
// test class has no access to protected members through a pointer to its base. The
// using-declarations make the helpers public so that those calls compile.
class Contacts : public ContactsWorld {
   public:
    // For the tables' set-up steps.
    using ContactsWorld::enemy;
    using ContactsWorld::thing;
    using CraftWorld::fly;
    using CraftWorld::space;
    using BridgeWorld::ship;
    using NewGameTest::p;
};

// Each row builds its own object, so flags set on one object can't reach the next row. The pods,
// the tractor target and the commanded craft are shared by the rows, and the loop puts them back
// after each check.
TEST_F(Contacts, IffColoursInTheTablesOrder) {
    struct Case {
        const char* name;
        // Stored as a function so that a row's set-up runs just before its own check and not while
        // the table is being built.
        std::function<WorldObject*(Contacts*)> make;
        bool from_interceptor;
        int32_t colour;
    };
    // Rows that set several conditions at once pin down which one wins: distress over disabled,
    // tractored over held and distress, and incomplete identification over tractored.
    const Case cases[] = {
        {"hostile at 50 percent",
         [](Contacts* t) {
             DynObject* o = t->enemy(t->space);
             o->identification = IDENTIFICATION_FULL / 2;
             return o;
         },
         false, IFF_OTHER},
        {"identified hostile", [](Contacts* t) { return t->enemy(t->space); }, false, IFF_ENEMY},
        {"friendly", [](Contacts* t) { return t->thing(t->space, SAMPLE_ZODIAC, ROLE_FRIEND); },
         false, IFF_FRIENDLY},
        {"missile", [](Contacts* t) { return t->thing(t->space, SAMPLE_MISSILE, 2); }, false,
         IFF_THREAT},
        {"disabled",
         [](Contacts* t) {
             DynObject* o = t->enemy(t->space);
             o->disabled = 1;
             return o;
         },
         false, IFF_DISABLED},
        {"distress",
         [](Contacts* t) {
             DynObject* o = t->enemy(t->space);
             o->disabled = 1;
             o->script_flag581 = 1;
             return o;
         },
         false, IFF_SOS},
        {"held by pod 3",
         [](Contacts* t) {
             DynObject* o = t->enemy(t->space);
             t->ship().pods[3].object = o;
             return o;
         },
         false, IFF_FATAL},
        {"held by pod 3, seen from an interceptor",
         [](Contacts* t) {
             // Same object state as the row before; only the commanded craft differs. The pod's
             // hold gives IFF_FATAL when seen from the ship, while from the interceptor the object
             // is a plain IFF_ENEMY.
             DynObject* o = t->enemy(t->space);
             t->ship().pods[3].object = o;
             return o;
         },
         true, IFF_ENEMY},
        {"tractored and held",
         [](Contacts* t) {
             DynObject* o = t->enemy(t->space);
             o->script_flag581 = 1;
             t->ship().pods[3].object = o;
             t->ship().tractor_target = o;
             return o;
         },
         false, IFF_TRACTOR},
        {"tractored at 50 percent",
         [](Contacts* t) {
             DynObject* o = t->enemy(t->space);
             o->identification = IDENTIFICATION_FULL / 2;
             t->ship().tractor_target = o;
             return o;
         },
         false, IFF_OTHER},
    };
    // The rows write to pods[3], so the ship needs at least four pods and an allocated array.
    ASSERT_GT(craft_pod_count(&ship()), 3);
    ASSERT_NE(ship().pods, nullptr);
    CraftRecord& ic = fly(1, space, {1000, 0, 0});
    // Race 1 and role 0 match the ship's, so the relation tables give both craft the same answer
    // and a different colour can only come from who is commanding.
    ic.race = 1;
    ic.role = 0;
    for (const Case& c : cases) {
        WorldObject* o = c.make(this);
        commanded_craft = c.from_interceptor ? &ic : &ship();
        EXPECT_EQ(contact_iff_colour(o, object_kind_code(o)), c.colour) << c.name;
        ship().pods[3].object = nullptr;
        ship().tractor_target = nullptr;
        commanded_craft = &ship();
    }
}

// Every row but the first starts from an empty list, so an admitted object gets index 0 and a
// refused one gives -1 and leaves the count alone.
TEST_F(Contacts, WhatTheFilterAdmits) {
    Matrix34 frame;
    matrix_identity(frame);
    WorldObject nothing{};
    nothing.type_index = 0xFFFF;  // no type: kind code 0
    struct Case {
        const char* name;
        std::function<WorldObject*(Contacts*)> make;
        bool admitted;
        int32_t listed = 0;  // entries already in the list
    };
    const Case cases[] = {
        {"a full list", [](Contacts* t) { return t->enemy(t->space); }, false, CONTACT_CAPACITY},
        {"no object", [](Contacts*) -> WorldObject* { return nullptr; }, false},
        {"kind code 0", [&](Contacts*) { return &nothing; }, false},
        {"no space, air or ground bit",
         [](Contacts* t) {
             // Not zero, so this row is distinct from the kind code 0 row. It changes the shared
             // type table, which the loop restores from zodiac_kind.
             type_names[SAMPLE_ZODIAC].kind_code = 0x0030;
             return t->enemy(t->space);
         },
         false},
        {"friendly without its filter bit",
         [](Contacts* t) {
             // 0x63F9 without 0x4000 is 0x23F9: the hostile bit and the class bits stay, so the
             // missing friendly bit alone decides.
             t->ship().target_filter = 0x63F9 & ~0x4000;
             return t->thing(t->space, SAMPLE_ZODIAC, ROLE_FRIEND);
         },
         false},
        {"hostile one way without its filter bit",
         [](Contacts* t) {
             t->ship().target_filter = 0x63F9 & ~0x2000;
             // Only one direction is cleared; the entry from role 0 to ROLE_ENEMY still holds 5.
             // One hostile direction is enough to count as hostile, so the missing 0x2000 bit
             // refuses the object. The next row clears the opposite direction.
             role_relations[ROLE_ENEMY][0] = 0;
             return t->enemy(t->space);
         },
         false},
        {"hostile the other way without its filter bit",
         [](Contacts* t) {
             t->ship().target_filter = 0x63F9 & ~0x2000;
             role_relations[0][ROLE_ENEMY] = 0;
             return t->enemy(t->space);
         },
         false},
        {"no class bit shared",
         [](Contacts* t) {
             // Keeps both relation bits, 0x4000 and 0x2000, but of the class bits 0x03F9 only
             // 0x0001, which the sample type doesn't share.
             t->ship().target_filter = 0x6001;
             return t->enemy(t->space);
         },
         false},
        {"the commanded craft without a scope region", [](Contacts* t) { return &t->ship(); },
         false},
        {"the commanded craft with a scope region",
         [](Contacts* t) {
             scope_region = t->space;
             return &t->ship();
         },
         true},
        {"destruction 30",
         [](Contacts* t) {
             DynObject* o = t->enemy(t->space);
             // The limit lies between this row and the next: 30 is refused and 29 is still
             // admitted.
             o->destruction = 30;
             return o;
         },
         false},
        {"destruction 29",
         [](Contacts* t) {
             DynObject* o = t->enemy(t->space);
             o->destruction = 29;
             return o;
         },
         true},
        {"intact", [](Contacts* t) { return t->enemy(t->space); }, true},
        {"cloaked enemy",
         [](Contacts* t) {
             DynObject* o = t->enemy(t->space);
             o->cloak_level = CLOAK_FULL;
             return o;
         },
         false},
        {"cloaked enemy, the capital ship holding item 333",
         [](Contacts* t) {
             DynObject* o = t->enemy(t->space);
             o->cloak_level = CLOAK_FULL;
             t->p->stock[333] = 1;
             return o;
         },
         true},
        {"cloaked enemy, an interceptor holding item 333",
         [](Contacts* t) {
             DynObject* o = t->enemy(t->space);
             o->cloak_level = CLOAK_FULL;
             t->p->stock[333] = 1;
             CraftRecord& ic = t->fly(1, t->space, {1000, 0, 0});
             // The interceptor gets the full filter as well, so the refusal comes from the cloak.
             // The stock of item 333 lifts the cloak only for the capital ship.
             ic.target_filter = 0x63F9;
             commanded_craft = &ic;
             return o;
         },
         false},
    };
    // The rows overwrite entries of these global tables, so the values are taken before the loop
    // and written back after each row.
    const int16_t zodiac_kind = type_names[SAMPLE_ZODIAC].kind_code;
    const uint8_t roles[2] = {role_relations[0][ROLE_ENEMY], role_relations[ROLE_ENEMY][0]};
    for (const Case& c : cases) {
        WorldObject* o = c.make(this);
        contact_count = c.listed;  // adding objects to a region invalidates the list
        const int32_t index = contact_add(o, space->group, frame);
        EXPECT_EQ(index, c.admitted ? 0 : -1) << c.name;
        // For the full list the count must stay at CONTACT_CAPACITY; for an admitted object it
        // goes from 0 to 1.
        EXPECT_EQ(contact_count, c.listed + (c.admitted ? 1 : 0)) << c.name;
        if (c.admitted) {
            EXPECT_EQ(contact_list[0].object, o) << c.name;
            EXPECT_EQ(contact_list[0].group, space->group) << c.name;
        }
        type_names[SAMPLE_ZODIAC].kind_code = zodiac_kind;
        role_relations[0][ROLE_ENEMY] = roles[0];
        role_relations[ROLE_ENEMY][0] = roles[1];
        ship().target_filter = 0x63F9;
        p->stock[333] = 0;
        scope_region = nullptr;
        commanded_craft = &ship();
    }
}

TEST_F(Contacts, WhereTheEntriesStand) {
    // A static instance's own position, a surface object's node, and for a
    // dynamic object the frame applied to its matrix's translation.
    StaticInstance* s = statics(1);
    s[0].kind = STATIC_JUMP_POINT;
    s[0].position = {11, 22, 33};
    SurfaceNode node{};
    node.position = {-5, 6, -7};
    WorldObject on_ground{};
    on_ground.flags = OBJ_INSTANCE_MASK;
    on_ground.type_index = SAMPLE_CARGO;
    on_ground.destruction = DESTRUCTION_INTACT;
    on_ground.static_link = &node;
    DynObject* o = enemy(space, {1 << 20, 2 << 20, 0});
    // The frame maps (x, y, z) to (1000 - y, 2000 + x, 3000 + z). The object at (1048576, 2097152,
    // 0) therefore lands near (-2096152, 1050576, 3000).
    Matrix34 frame{};
    frame.m[0][1] = -MATRIX_ONE;  // a quarter turn about the third axis
    frame.m[1][0] = MATRIX_ONE;
    frame.m[2][2] = MATRIX_ONE;
    frame.m[0][3] = 1000;
    frame.m[1][3] = 2000;
    frame.m[2][3] = 3000;
    contact_count = 0;  // adding objects to a region invalidates the list
    ASSERT_EQ(contact_add(&test_nodes[0], nullptr, frame), 0);
    ASSERT_EQ(contact_add(&on_ground, nullptr, frame), 1);
    ASSERT_EQ(contact_add(o, nullptr, frame), 2);
    // The frame must not touch this entry: applied to (11, 22, 33) it would give x = 978 instead
    // of 11.
    EXPECT_EQ(contact_list[0].position.x, 11);
    EXPECT_EQ(contact_list[0].position.z, 33);
    EXPECT_EQ(contact_list[1].position.x, -5);
    EXPECT_EQ(contact_list[1].position.z, -7);
    EXPECT_NEAR(contact_list[2].position.x, 1000 - (2 << 20), 8);
    EXPECT_NEAR(contact_list[2].position.y, 2000 + (1 << 20), 8);
    EXPECT_EQ(contact_list[2].position.z, 3000);
}

TEST_F(Contacts, RebuildsAndTheirRegion) {
    DynObject* here = enemy(space);
    DynObject* there = enemy(other);
    // The result tells whether the list was rebuilt: 1 here, then 0 for the same region while the
    // list is still valid. A count of -1 marks the list invalid and forces the next rebuild.
    EXPECT_EQ(contact_list_build(space), 1);
    EXPECT_EQ(contact_region, space);
    EXPECT_EQ(contact_list_build(space), 0);
    contact_count = -1;
    EXPECT_EQ(contact_list_build(space), 1);
    ASSERT_GE(here->contact_index, 0);
    EXPECT_EQ(contact_list[here->contact_index].object, here);
    EXPECT_EQ(contact_index_of(here), here->contact_index);
    EXPECT_EQ(there->contact_index, -1);
    // The scope's region wins; a change of region drops a selection made in
    // another region and keeps one in the new region.
    ship().selected = here;
    // The call below still passes space, yet the list is built for other.
    scope_region = other;
    EXPECT_EQ(contact_list_build(space), 1);
    EXPECT_EQ(contact_region, other);
    EXPECT_EQ(ship().selected, nullptr);
    EXPECT_EQ(here->contact_index, -1);
    EXPECT_GE(there->contact_index, 0);
    ship().selected = there;
    scope_region = nullptr;
    // contact_region is already other, so it is the -1 that makes this call rebuild.
    contact_count = -1;
    EXPECT_EQ(contact_list_build(other), 1);
    EXPECT_EQ(ship().selected, there);
}

TEST_F(Contacts, AFullListStopsTheBuild) {
    std::vector<DynObject*> many;
    for (int i = 0; i < CONTACT_CAPACITY + 1; ++i) many.push_back(enemy(other, {i * 1000, 0, 0}));
    // A build that runs out of room returns 0 even though it has filled the list.
    EXPECT_EQ(contact_list_build(other), 0);
    EXPECT_EQ(contact_count, CONTACT_CAPACITY);
    int listed = 0;
    for (DynObject* o : many) {
        if (o->contact_index < 0) continue;
        ++listed;
        // Each index must lead back to its own object, so no two objects share an entry, and the
        // final tally shows that these objects fill the whole list.
        EXPECT_EQ(contact_list[o->contact_index].object, o);
    }
    EXPECT_EQ(listed, CONTACT_CAPACITY);
    // Objects are visited in list order: the last one made is left out.
    EXPECT_EQ(many.back()->contact_index, -1);
    // The full list stays valid for its region.
    EXPECT_EQ(contact_list_build(other), 0);
}

TEST_F(Contacts, ASurfaceRegionAddsTheDrawnObjects) {
    SurfaceNode node{};
    WorldObject drawn{};
    drawn.flags = OBJ_INSTANCE_MASK;
    drawn.type_index = SAMPLE_CARGO;
    drawn.destruction = DESTRUCTION_INTACT;
    drawn.static_link = &node;
    visible_nodes_add(&drawn, node.position);
    EXPECT_EQ(contact_list_build(surface), 1);
    // The drawn object takes the last entry, after those of the region's own objects.
    EXPECT_EQ(contact_index_of(&drawn), contact_count - 1);
    contact_count = -1;
    // The object is still among the visible nodes, but a region other than the surface doesn't
    // take them in.
    EXPECT_EQ(contact_list_build(other), 1);
    EXPECT_EQ(contact_index_of(&drawn), -1);
}

TEST_F(Contacts, RefreshFollowsTheTractorAndIgnoresAStaleIndex) {
    DynObject* a = enemy(space);
    DynObject* b = enemy(space, {60000, 0, 0});
    ASSERT_EQ(contact_list_build(space), 1);
    ASSERT_EQ(contact_list[a->contact_index].iff_colour, IFF_ENEMY);
    ship().tractor_target = a;
    contact_refresh_iff(a);
    EXPECT_EQ(contact_list[a->contact_index].iff_colour, IFF_TRACTOR);
    // b's index names a's entry: nothing is written.
    const int16_t kept = b->contact_index;
    b->contact_index = a->contact_index;
    ship().tractor_target = b;
    contact_refresh_iff(b);
    EXPECT_EQ(contact_list[a->contact_index].iff_colour, IFF_TRACTOR);
    // b is now the tractor target, yet its real entry keeps the old colour: the refresh goes by
    // the stored index and doesn't search the list for the object.
    EXPECT_EQ(contact_list[kept].iff_colour, IFF_ENEMY);
    b->contact_index = int16_t(contact_count);  // past the list
    contact_refresh_iff(b);
    contact_refresh_iff(nullptr);
    EXPECT_EQ(contact_list[kept].iff_colour, IFF_ENEMY);
}

TEST_F(Contacts, SensorsFollowTheProbeOnTheProbesPage) {
    WorldObject probe_there{}, probe_nowhere{};
    probe_there.region = other;
    struct Case {
        int8_t item;
        int slot;
        WorldObject* probe;
        int8_t item_after;
        Region* region;
    };
    // The item wraps between 0 and 9: -1 becomes 9 and 10 becomes 0, and the wrapped value is
    // written back to nid_item. An empty slot, or a probe without a region, falls back to space.
    const Case cases[] = {
        {-1, 9, &probe_there, 9, other},   {10, 0, &probe_there, 0, other},
        {4, 4, nullptr, 4, space},         {5, 5, &probe_nowhere, 5, space},
    };
    CraftRecord& s = ship();
    for (const Case& c : cases) {
        for (ProbeSlot& slot : s.probes) slot.probe = nullptr;
        s.probes[c.slot].probe = c.probe;
        s.probes[c.slot].state = PROBE_NAVSCAN;
        s.nid_page = 2;
        s.nid_item = c.item;
        EXPECT_EQ(sensor_region(), c.region) << int(c.item);
        EXPECT_EQ(s.nid_item, c.item_after) << int(c.item);
        // With the same item and probe on another page, the probe is ignored.
        s.nid_page = 1;
        EXPECT_EQ(sensor_region(), space) << int(c.item);
    }
    // The probes are locals of this test, so the ship must drop its pointers before they go out of
    // scope and TearDown runs.
    for (ProbeSlot& slot : s.probes) slot.probe = nullptr;
}

}  // namespace
