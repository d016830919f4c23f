// Spawning: random wing types, directions, shells and points near the
// scenery, single craft and wings in formation, and the wing generator.
#include "world/spawn.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/fixed.h"
#include "core/random.h"
#include "player/craft_table.h"
#include "tests/world/world_files.h"
#include "tools/databuild/sintab.h"
#include "world/dynobject.h"
#include "world/events.h"
#include "world/objclass.h"
#include "world/objtypes.h"
#include "world/region.h"
#include "world/restart.h"

namespace {

using namespace databuild;

// Checks how craft and wings are placed in a region, and how many random numbers each choice
// consumes. The random helpers are tested by reseeding the shared generator and replaying its
// draws, while the fixture tests load a sample world and inspect the objects linked into the
// region. The wing generator requeues itself on a global event queue, which has to be emptied
// between calls. The wing band, clock and commanded craft are globals too, so they are reset after
// use.
double length(const Vec3& v) {
    return std::sqrt(double(v.x) * v.x + double(v.y) * v.y + double(v.z) * v.z);
}

// How many draws a call takes, from a fixed seed.
template <class F>
int draws_of(F&& f) {
    // Notes the state f leaves behind, then reseeds and steps one draw at a time until that state
    // comes back. A call that draws nothing gives 0, and -1 means no match within 10000 draws. The
    // seed the caller had set is lost.
    game_srand(1234);
    f();
    const uint32_t after = game_rand_state();
    game_srand(1234);
    for (int n = 0; n < 10000; ++n) {
        if (game_rand_state() == after) return n;
        game_rand();
    }
    return -1;
}

TEST(WingType, DrawsFromTheUpperEndOrTheWholeBand) {
    const int32_t first = wing_type_first, last = wing_type_last;
    wing_type_first = 20;
    wing_type_last = 43;  // a band of 24
    // Since lowest is last - a, a is 2 at levels 0 and -5, 4 at level 6 and the whole band of 24
    // at levels 11, 12 and 40. There 43 - 24 = 19, one below wing_type_first.
    struct Case {
        int32_t level;
        int32_t lowest;  // last - a
    } cases[] = {{0, 41}, {-5, 41}, {6, 39}, {11, 19}, {12, 19}, {40, 19}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        int32_t low = 1000, high = -1;
        // At most 25 different values can come up, so 400 draws are all but certain to hit both
        // ends.
        for (int n = 0; n < 400; ++n) {
            const int32_t t = instant_random_wing_type(c.level);
            low = std::min(low, t);
            high = std::max(high, t);
        }
        EXPECT_EQ(low, c.lowest);
        EXPECT_EQ(high, 43);
        EXPECT_EQ(draws_of([&] { instant_random_wing_type(c.level); }), 1);
    }
    // A first or last of 0, or a last below first, counts as no band: the result is 0 and the
    // generator is left untouched.
    for (auto band : {std::pair{0, 43}, std::pair{20, 0}, std::pair{30, 29}}) {
        wing_type_first = band.first;
        wing_type_last = band.second;
        EXPECT_EQ(instant_random_wing_type(11), 0);
        EXPECT_EQ(draws_of([] { instant_random_wing_type(11); }), 0);
    }
    // The wing generator test reads this band as well, so the last odd pair must not stay behind.
    wing_type_first = first;
    wing_type_last = last;
}

TEST(RandomDirection, UnitLengthNoZeroComponentSixDraws) {
    int six = 0;
    for (uint32_t seed = 1; seed < 300; ++seed) {
        // Needed in each pass, because draws_of leaves the generator on the sequence of seed 1234.
        game_srand(seed);
        Vec3 v;
        random_direction(&v);
        EXPECT_NE(v.x, 0);
        EXPECT_NE(v.y, 0);
        EXPECT_NE(v.z, 0);
        // Components are 2.30 fixed point, where 1 << 30 stands for 1.0.
        EXPECT_NEAR(length(v) / double(1 << 30), 1.0, 1e-3);
        // Replays the seed by hand as three pairs of draws. Only the second of each pair is tested
        // for zero, and a seed with a zero there is left out of the count.
        game_srand(seed);
        bool nonzero = true;
        for (int i = 0; i < 3; ++i) {
            game_rand();
            nonzero = nonzero && game_rand() != 0;
        }
        if (nonzero) {
            ++six;
            EXPECT_EQ(draws_of([] {
                          Vec3 w;
                          random_direction(&w);
                      }) >= 6,
                      true);
        }
    }
    EXPECT_GT(six, 250);
}

TEST(RandomShell, LengthIsStartPlusKSteps) {
    for (int32_t steps : {1, 4, 100}) {
        for (uint32_t seed = 1; seed < 20; ++seed) {
            game_srand(seed);
            // The shell takes its first draw for the step, ahead of the direction, so k can be
            // predicted here. With 4 steps of 100000 the largest k is 3, which gives 400000; the
            // end length itself is not reached.
            const int32_t k = game_rand() % steps;
            game_srand(seed);
            Vec3 v;
            random_vector_in_shell(&v, 100000, 500000, steps);
            // 2.30 units fall just short of unit length.
            const double expected = 100000 + k * (400000 / steps);
            EXPECT_NEAR(length(v), expected, expected * 3e-4) << steps;
        }
    }
    // A count of 0 could not serve as the divisor in the formula above, so 0 and negative counts
    // have to be handled apart.
    for (int32_t steps : {0, -3}) {
        Vec3 v;
        random_vector_in_shell(&v, 100000, 500000, steps);
        EXPECT_NEAR(length(v), 100000, 30) << "no step: the start length";
    }
}

TEST(PointNearStatic, OriginWithoutStaticsAndTheNearBandDraws) {
    Region empty{};
    region_init(&empty);
    // Starts nonzero, so the zeros below prove that the point was written.
    Vec3 p{5, 5, 5};
    EXPECT_EQ(draws_of([&] { random_point_near_static(&p, &empty); }), 0);
    EXPECT_EQ(p.x, 0);
    EXPECT_EQ(p.y, 0);
    EXPECT_EQ(p.z, 0);

    WorldObject node{};
    node.position = {1000000, 0, 0};
    node.radius = 10000;
    StaticInstance statics[1]{};
    statics[0].node = &node;
    Region r{};
    region_init(&r);
    r.static_count = 1;
    r.statics = statics;
    // Measures the cost of one shell vector instead of fixing a number, so the counts below follow
    // the helper if it changes.
    const int shell = draws_of([] {
        Vec3 v;
        random_vector_in_shell(&v, 1, 2, 100);
    });
    for (int16_t kind : {STATIC_PLANET, STATIC_STATION, STATIC_JUMP_POINT}) {
        SCOPED_TRACE(kind);
        statics[0].kind = kind;
        const bool near = kind == STATIC_PLANET || kind == STATIC_STATION;
        // Planets and stations cost two shell vectors, a jump point one, each with two further
        // draws on top.
        EXPECT_EQ(draws_of([&] { random_point_near_static(&p, &r); }), 2 + shell * (near ? 2 : 1));
        for (uint32_t seed = 1; seed < 30; ++seed) {
            game_srand(seed);
            random_point_near_static(&p, &r);
            const double d = length(vec3_minus(p, node.position));
            // The distance stays between 10 and 50 radii of the static, here 100000 to 500000; the
            // 2 allows for rounding.
            EXPECT_GE(d, 10 * 10000 - 2);
            EXPECT_LE(d, 50 * 10000);
        }
    }
}

class SpawnWorld : public ::testing::Test {
   protected:
    // The ASSERT lines end the set-up when a table fails to load, and the test body is then
    // skipped, so no test runs with a null region.
    void SetUp() override {
        sintab_set(sintab_values().data());
        class_load("objclass.dat");
        ASSERT_TRUE(objects_load());
        ASSERT_TRUE(connect_load());
        iam_init();
        region = region_load(region_find("EARTHZ"), 0);
    }
    // These globals outlive the fixture. Left alone, the next test would start with a commanded
    // craft in a region from this one.
    void TearDown() override {
        commanded_craft = nullptr;
        craft_table[0].region = nullptr;
        ag_enabled = 0;
    }
    // Built with the fixture object, so the sample files are in place before SetUp loads from
    // them.
    WorldFiles files{sample_world_entries()};
    Region* region = nullptr;
};

TEST_F(SpawnWorld, CreateCraftHoldsAtCruiseSpeedFacingThePoint) {
    DynObject* o =
        instant_create_craft(region, SAMPLE_RAIDER, {1000, 2000, 3000}, {1000, 502000, 3000});
    EXPECT_EQ(region->objects, o);
    EXPECT_EQ(region->object_count, 1);
    EXPECT_EQ(o->orders, SPAWN_ORDERS_HOLD);
    EXPECT_EQ(o->steering, 0);
    EXPECT_EQ(o->speed_setting, object_types[SAMPLE_RAIDER].vcrs);
    EXPECT_EQ(o->type_index, SAMPLE_RAIDER);
    EXPECT_EQ(o->position.y, 2000);
    // Column 0 of the matrix is the nose. The point lies 500000 further along y, so the y entry of
    // that column is close to 1.0.
    EXPECT_NEAR(o->orientation.m[1][0] / double(1 << 30), 1.0, 1e-3) << "forward along +y";
}

TEST_F(SpawnWorld, WingsFlyInFormationBehindTheirLeader) {
    // A wing of no craft gives null and leaves the region empty.
    EXPECT_EQ(instant_create_wing(region, 3, 2, 0, {0, 0, 0}, {1000, 0, 0}, SAMPLE_RAIDER, nullptr),
              nullptr);
    EXPECT_EQ(region->object_count, 0);
    DynObject* lone =
        instant_create_wing(region, 3, 2, 1, {0, 0, 0}, {1000, 0, 0}, SAMPLE_RAIDER, nullptr);
    ASSERT_NE(lone, nullptr);
    EXPECT_EQ(region->object_count, 1);
    EXPECT_EQ(lone->orders, SPAWN_ORDERS_SAD);
    EXPECT_EQ(lone->retarget_timer, 1000);
    EXPECT_EQ(lone->steering, 1);

    // The lone craft is the only object so far, so it becomes the target of the next wing.
    WorldObject* target = region->objects;
    const Vec3 at{100000, 200000, 0};
    DynObject* lead =
        instant_create_wing(region, 4, 1, 3, at, {100000, 900000, 0}, SAMPLE_ZODIAC, target);
    ASSERT_EQ(region->object_count, 4);
    EXPECT_EQ(lead->orders, SPAWN_ORDERS_STRIKE);
    EXPECT_EQ(lead->target, target);
    EXPECT_EQ(lead->escorted, target);
    EXPECT_EQ(lead->leader, nullptr);
    EXPECT_EQ(lead->race, 4);
    EXPECT_EQ(lead->role, 1);
    const int32_t r = lead->radius;
    ASSERT_GT(r, 0);
    // The leader looks along +y: its left (+y of its frame) is world -x.
    struct Follower {
        int k;
        int32_t timer;
        double side, back, down;  // radii: frame y, -x, -z
    } expected[] = {{2, 2000, -6, 6, 3}, {1, 3000, 3, 3, 1.5}};
    DynObject* f = as_dynamic(lead->next);
    for (const Follower& e : expected) {
        SCOPED_TRACE(e.k);
        ASSERT_NE(f, nullptr);
        const Vec3 d = vec3_minus(f->position, lead->position);
        // The largest offset is 6 radii; the slack is 0.06 percent of that plus 2 units for
        // rounding.
        const double slack = 6e-4 * 6 * r + 2;
        EXPECT_NEAR(d.y, -e.back * r, slack);
        EXPECT_NEAR(d.x, -e.side * r, slack);
        EXPECT_NEAR(d.z, -e.down * r, slack);
        EXPECT_EQ(f->orders, SPAWN_ORDERS_ESCORT);
        EXPECT_EQ(f->leader, lead);
        EXPECT_EQ(f->home, lead);
        EXPECT_EQ(f->target, target);
        EXPECT_EQ(f->escorted, target);
        EXPECT_EQ(f->race, 4);
        EXPECT_EQ(f->role, 1);
        EXPECT_EQ(f->steering, 1);
        EXPECT_EQ(f->retarget_timer, e.timer);
        EXPECT_EQ(f->speed_setting, object_types[SAMPLE_ZODIAC].vcrs);
        EXPECT_NEAR(f->orientation.m[1][0] / double(1 << 30), 1.0, 1e-3);
        f = as_dynamic(f->next);
    }
}

TEST_F(SpawnWorld, WingGeneratorTriesAndRequeuesItself) {
    AgEntry entry{};
    entry.region = region->index;
    entry.period = 30;
    entry.race_code = 3;
    entry.role_code = 1;
    world_minutes = 1000;
    // True only if the queue holds this one entry at the given time. It empties the queue after
    // looking, so the next call starts afresh and no event keeps pointing at the local entry.
    auto queued = [&](int32_t time) {
        const bool ok = event_queue && event_queue->kind == EVENT_AG &&
                        event_queue->object == &entry && event_queue->time == time &&
                        !event_queue->next;
        event_free_all(&event_queue);
        return ok;
    };
    // No commanded craft in the region: no draw, queued at the period.
    entry.chance = 65535;
    ag_enabled = 1;
    EXPECT_EQ(draws_of([&] { ag_wing_generate(&entry); }), 0);
    event_free_all(&event_queue);
    ag_wing_generate(&entry);
    EXPECT_TRUE(queued(1030));
    EXPECT_EQ(region->object_count, 0);

    commanded_craft = &craft_table[0];
    craft_table[0].region = region;
    // A chance of 32768 or more makes a wing at every try.
    entry.chance = 32768;
    // Five tries add at most 10 craft, which stays under the object limit tested further down.
    for (int n = 0; n < 5; ++n) {
        const int16_t before = region->object_count;
        ag_wing_generate(&entry);
        EXPECT_TRUE(queued(1030));
        const int made = region->object_count - before;
        EXPECT_TRUE(made == 1 || made == 2) << made;
        const DynObject* lead = as_dynamic(region->objects);
        // New craft join the end of the list, so skipping the earlier ones leads to the first of
        // the new wing.
        for (int i = 0; i < before; ++i) lead = as_dynamic(lead->next);
        // The full band reaches one below wing_type_first, as in the wing type test.
        EXPECT_GE(lead->type_index, wing_type_first - 1);
        EXPECT_LE(lead->type_index, wing_type_last);
        EXPECT_EQ(lead->orders, SPAWN_ORDERS_SAD);
    }
    // ag_enabled 0: the chance is not even drawn.
    ag_enabled = 0;
    const int16_t before = region->object_count;
    EXPECT_EQ(draws_of([&] { ag_wing_generate(&entry); }), 0);
    event_free_all(&event_queue);
    EXPECT_EQ(region->object_count, before);
    // A period of 0 tries again in a minute.
    entry.period = 0;
    // The generator is still disabled here, which shows that it requeues itself even when it may
    // not make wings.
    ag_wing_generate(&entry);
    EXPECT_TRUE(queued(1001));
    // More than 16 objects: postponed a minute, nothing drawn.
    ag_enabled = 1;
    entry.period = 30;
    // Stops at 17 objects, the first count above the limit.
    while (region->object_count <= 16)
        instant_create_craft(region, SAMPLE_RAIDER, {0, 0, 0}, {1, 0, 0});
    EXPECT_EQ(draws_of([&] { ag_wing_generate(&entry); }), 0);
    event_free_all(&event_queue);
    ag_wing_generate(&entry);
    EXPECT_TRUE(queued(1001));
    // At the last minute of the clock the next minute is that minute again.
    event_free_all(&event_queue);
    // Adding a minute here would overflow. The region still holds its 17 objects, so this takes
    // the one-minute postponement.
    world_minutes = INT32_MAX;
    ag_wing_generate(&entry);
    EXPECT_TRUE(queued(INT32_MAX));
    event_free_all(&event_queue);
    world_minutes = 0;
}

}  // namespace
