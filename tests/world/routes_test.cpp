// Routes between regions over generated gateway graphs: sharing and
// release, the fewest hops and the first in static order, the depth limit,
// assigning a route to an object, and the navigation computer's course.
#include "world/routes.h"

#include <gtest/gtest.h>

#include "flight/crew_message_record.h"
#include "player/craft_table.h"
#include "tests/world/region_graph.h"
#include "world/dynobject.h"
#include "world/region.h"
#include "world/route_course.h"

namespace {

// Searches for routes in small generated worlds whose regions are joined by one-way gateways. Each
// test first calls load, which writes the graph as world files and reads the connections, and then
// asks for routes by region. Routes live in one shared list and count their holders, so the tests
// look at route_list as well as at the route returned. The last two tests go through the callers
// of the search, which store the route in an object or in the commanded craft.
class Routes : public ::testing::Test {
   protected:
    // Each inner list holds one region's statics in order, and a region's number is its place in
    // the outer list. The second number of a gate is the region it leads to, with -1 for no link;
    // in these tests 3 and 5 as the first number make a gateway.
    void load(const std::vector<std::vector<Gate>>& gates,
              const std::vector<std::string>& names = {}) {
        files = std::make_unique<WorldFiles>(region_graph(gates, names));
        ASSERT_TRUE(connect_load());
    }
    void TearDown() override {
        // Objects go before the routes, since an object may still hold one, and the files are
        // closed last.
        for (DynObject* o : objects) dynamic_delete(o);
        route_free_all();
        files.reset();
    }
    DynObject* object_in(int region) {
        DynObject* o = dynamic_alloc();
        // route_assign does nothing for an object without this flag.
        o->flags = OBJ_DYNAMIC;
        o->region = &region_table[region];
        objects.push_back(o);
        return o;
    }
    // The regions a route passes through, in order.
    static std::vector<int> path(const Route* r) {
        std::vector<int> p;
        // No route gives an empty path, which is how the test cases express it.
        if (!r) return p;
        p.push_back(r->from);
        for (const RouteHop& h : r->hops) {
            // An all-zero hop ends the list. The instance alone would not do: a hop from region 0
            // through static 0 also has instance 0 and from_region 0, and only its to_region
            // differs.
            if (h.instance == 0 && h.from_region == 0 && h.to_region == 0) break;
            p.push_back(h.to_region);
        }
        return p;
    }
    std::unique_ptr<WorldFiles> files;
    std::vector<DynObject*> objects;
};

TEST_F(Routes, SharedByItsHoldersAndFreedByTheLast) {
    load(region_chain(3));
    Route* a = route_find_or_build(&region_table[0], &region_table[2]);
    Route* b = route_find_or_build(&region_table[0], &region_table[2]);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a->references, 2);
    EXPECT_EQ(route_list, a);
    Route* back = route_find_or_build(&region_table[2], &region_table[0]);
    EXPECT_EQ(back, nullptr);  // the gateways lead one way only
    route_release(a);
    // One of the two references is left, so the route stays in the list until the second release.
    EXPECT_EQ(route_list, a);
    route_release(b);
    EXPECT_EQ(route_list, nullptr);
}

TEST_F(Routes, FewestHopsAndTheFirstInStaticOrder) {
    // 0 reaches 3 through 1 or 2 (two hops each) and also in three hops
    // through 4 and 5, which come first in static order; 0 also has a
    // direct gateway to 6 after a longer way round.
    load({{{3, 4}, {5, 1}, {3, 2}, {5, 5}, {3, 6}},
          {{3, 3}},
          {{5, 3}},
          {},
          {{3, 5}},
          {{5, 3}, {3, 6}},
          {}});
    struct Case {
        int from, to;
        std::vector<int> path;
    } cases[] = {
        {0, 3, {0, 1, 3}},  // two hops; 1 before 2 in static order
        {0, 6, {0, 6}},     // the neighbour, although 0-5-6 exists
        {4, 3, {4, 5, 3}},  //
        {0, 0, {}},         // the start is marked: no route to itself
        {3, 0, {}},         // no gateway leaves 3
    };
    // Region 0's statics lead to 4, 1, 2, 5 and 6 in that order. Regions 1, 2 and 5 each reach 3
    // in one more hop, and 1 comes first, so the route is 0, 1, 3 although the way through 4 is
    // listed earlier.
    for (const Case& c : cases) {
        Route* r = route_find_or_build(&region_table[c.from], &region_table[c.to]);
        EXPECT_EQ(path(r), c.path) << c.from << " to " << c.to;
        if (r) {
            EXPECT_EQ(r->to, c.to);
            // The hops name their gateways by static number.
            EXPECT_EQ(r->hops[0].from_region, c.from);
            const Region& start = region_table[c.from];
            // The hop stores a static number that counts over the whole world; taking off the
            // region's first static gives the position within the region.
            const int position = r->hops[0].instance - start.first_static;
            ASSERT_GE(position, 0);
            ASSERT_LT(position, start.static_count);
            EXPECT_EQ(start.statics[position].links[0]->index, r->hops[0].to_region);
        }
        // Also called with null, for the cases that have no route.
        route_release(r);
    }
    // The empty list shows that searches without a result leave no route behind either.
    EXPECT_EQ(route_list, nullptr);
}

TEST_F(Routes, ThirtyOneGatewaysAtMost) {
    load(region_chain(34));
    Route* r = route_find_or_build(&region_table[0], &region_table[31]);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(path(r).size(), 32u);
    // 31 hops pass through 32 regions. The last hop is at index 30, and the zero entry at 31 ends
    // the list.
    EXPECT_EQ(r->hops[30].to_region, 31);
    EXPECT_EQ(r->hops[31].instance, 0);
    EXPECT_EQ(route_find_or_build(&region_table[0], &region_table[32]), nullptr);
    // Region 32 is 32 hops from region 0 but 31 from region 1, so the limit applies to the length
    // of the route and not to the region's number.
    EXPECT_NE(route_find_or_build(&region_table[1], &region_table[32]), nullptr);
}

TEST_F(Routes, GatewaysWithoutALinkAndPlainStaticsAreSkipped) {
    load({{{3, -1}, {2, 1}, {1, 1}, {5, 1}}, {}});
    Route* r = route_find_or_build(&region_table[0], &region_table[1]);
    ASSERT_NE(r, nullptr);
    // Static 0 has no link and statics 1 and 2 are not gateways, although they name region 1, so
    // the route takes static 3.
    EXPECT_EQ(r->hops[0].instance, 3);
}

TEST_F(Routes, AssignReleasesTheOldRouteAndGivesTheFirstGateway) {
    load({{{3, 1}, {5, 2}}, {{3, 2}}, {}, {}});
    region_load(&region_table[0], 0);
    DynObject* o = object_in(0);
    WorldObject* first = route_assign(o, &region_table[1]);
    EXPECT_EQ(first, region_table[0].statics[0].node);
    ASSERT_NE(o->route, nullptr);
    EXPECT_EQ(o->route->to, 1);
    // Pretends that the object is already on its way, to show that a new route starts again at hop
    // 0.
    o->route_hop = 1;
    EXPECT_EQ(route_assign(o, &region_table[2]), region_table[0].statics[1].node);
    ASSERT_NE(o->route, nullptr);
    EXPECT_EQ(o->route->to, 2);
    EXPECT_EQ(o->route->references, 1);
    EXPECT_EQ(o->route_hop, 0);
    EXPECT_EQ(route_list, o->route);
    EXPECT_EQ(o->route->next, nullptr);  // the old one went with its last holder
    // No way to region 3: no route, no gateway.
    EXPECT_EQ(route_assign(o, &region_table[3]), nullptr);
    // The old route is released even though no new one is found.
    EXPECT_EQ(o->route, nullptr);
    EXPECT_EQ(route_list, nullptr);
    // Not a dynamic object: nothing.
    WorldObject scenery{};
    EXPECT_EQ(route_assign(&scenery, &region_table[1]), nullptr);
}

TEST_F(Routes, PlottingACourseForTheCommandedCraft) {
    load({{{3, 1}}, {{5, 2}}, {}}, {"EARTHZ", "TRANSITZ", "POLAR3Z"});
    region_load(&region_table[0], 0);
    CraftRecord& ship = craft_table[CRAFT_CAPITAL_SHIP];
    ship.region = &region_table[0];
    commanded_craft = &ship;
    struct Case {
        const char* destination;
        // A found course turns control bits 0 into 1 but leaves 2 as it is.
        uint8_t control_before, control_after;
        bool found;
    } cases[] = {
        {"ZEROZUR-3", 0, 1, true}, {"zerozur-3", 2, 2, true},  // case does not matter
        {"TRANSIT", 0, 1, true},   {"NOWHERE", 0, 0, false},  {"", 0, 0, false},
    };
    for (const Case& c : cases) {
        crew_messages_posted.clear();
        // Every pass starts from the same state, so a result cannot come from the case before. The
        // 7 and the hop 3 are there to show whether the plot resets them.
        ship.target = ship.selected = nullptr;
        ship.nid_page = ship.display_focus = 0;
        ship.nid_item = 7;
        ship.control_bits = c.control_before;
        ship.manoeuvre = 0;
        ship.route_hop = 3;
        route_plot_course(&region_table[0], c.destination);
        // Asserted because the message is read by index below.
        ASSERT_EQ(crew_messages_posted.size(), 1u) << c.destination;
        const PostedCrewMessage& m = crew_messages_posted[0];
        EXPECT_EQ(m.speaker, 4);
        EXPECT_EQ(m.duration, 500);
        EXPECT_EQ(m.colour, 15);
        EXPECT_EQ(m.kind, 0);
        EXPECT_EQ(m.voice_b, "");
        if (c.found) {
            EXPECT_EQ(m.text, "COURSE PLOTTED FROM NAV CO-ORDINATES");
            EXPECT_EQ(m.voice_a, "SBV82ANO.WAV");
            ASSERT_NE(ship.route, nullptr) << c.destination;
            EXPECT_EQ(ship.route_hop, 0);
            // Region 0 has a single gateway, so every course that is found has the same first
            // target.
            EXPECT_EQ(ship.target, region_table[0].statics[0].node);
            EXPECT_NE(ship.target, nullptr);
            EXPECT_EQ(ship.selected, ship.target);
            EXPECT_EQ(ship.nid_page, 1);
            EXPECT_EQ(ship.display_focus, 1);
            EXPECT_EQ(ship.nid_item, 0);
            EXPECT_EQ(ship.control_bits, c.control_after);
            EXPECT_EQ(ship.manoeuvre, 2);
        } else {
            EXPECT_EQ(m.text, "I AM UNABLE TO PLOT A COURSE FOR THAT DESTINATION");
            EXPECT_EQ(m.voice_a, "SBV82BNO.WAV");
            EXPECT_EQ(ship.target, nullptr);
            EXPECT_EQ(ship.nid_item, 7);
            EXPECT_EQ(ship.manoeuvre, 0);
        }
    }
    // Two failed plots followed TRANSIT, so this also shows that a failed plot keeps the route the
    // craft had.
    EXPECT_EQ(path(ship.route), (std::vector<int>{0, 1}));  // the last found: TRANSITZ
    // The craft table outlives the test and TearDown does not touch this craft, so its route is
    // released here and its pointers into this world are cleared.
    route_release(ship.route);
    ship.route = nullptr;
    ship.target = ship.selected = nullptr;
    ship.region = nullptr;
    commanded_craft = nullptr;
    crew_messages_posted.clear();
}

}  // namespace
