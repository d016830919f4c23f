// Stunts, the pursuit states, the chase, collision avoidance and the jump
// decision.
#include "world/pursuit.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "core/profiler.h"
#include "tests/world/combat_fixture.h"
#include "world/manoeuvre.h"
#include "world/objtypes.h"
#include "world/orders.h"

namespace {

using namespace combat_test;

// The order slots are global, so they are cleared after the base set-up and again before the base
// tear-down. A slot filled by one test, as the atmosphere test does, can then not steer a craft in
// the next one.
class Pursuit : public Combat {
   protected:
    void SetUp() override {
        Combat::SetUp();
        orders_clear_all();
    }
    void TearDown() override {
        orders_clear_all();
        Combat::TearDown();
    }
    // Also moves the global step_position to the new object. With several ships the last one made
    // wins, so a test that needs the chaser's own place there makes the chaser last or sets
    // step_position itself.
    DynObject* ship(Vec3 at = {0, 0, 0}, int type = SAMPLE_RAIDER) {
        DynObject* o = make(type, at);
        step_position = at;
        return o;
    }
    // Negating columns 0 and 1 and leaving column 2 alone is a half turn about z for an object
    // that starts unrotated: the nose points along -x and up stays up.
    static void face_minus_x(Projectile* o) {
        mat_set_column(o->orientation, 0, -MATRIX_ONE, 0, 0);
        mat_set_column(o->orientation, 1, 0, -MATRIX_ONE, 0);
    }
    // Writes the shared type table, not one object, so every object of the type sees it. A test
    // that uses it has to put 0 back at its end.
    static void set_jump_word(int type, int32_t value) { object_types[type].jump_duration = value; }
};

TEST_F(Pursuit, StuntAmountsAndEnds) {
    DynObject* o = ship();
    // Indexed by stunt type. Entries 0 and 16 are only padding here: the loop runs from 1 to 15,
    // and type 16 has a random amount that is checked at the end.
    const int32_t amounts[17] = {0,   720,  -720, 160, -160, 360,  -360, 180, -180,
                                 720, -720, 100,  180, 360,  -180, -360, 0};
    for (int type = 1; type <= 15; ++type) {
        SCOPED_TRACE(type);
        ASSERT_EQ(stunt_start(o, type), 0);
        EXPECT_EQ(o->stunt_amount, amounts[type]);
        EXPECT_TRUE(o->motion_bits & MOTION_STUNT);
        // These three are checked for their start only; type 11 gets its exact step count below.
        // They are still running when the loop goes on, so starting type 4, for example, also
        // shows that a new stunt may replace an unfinished one.
        if (type == 3 || type == 4 || type == 11) continue;
        int steps = 0;
        // The cap turns a stunt that never ends into a failed expectation instead of a hanging
        // test.
        while ((o->motion_bits & MOTION_STUNT) && steps < 2000) {
            stunt_step(o);
            ++steps;
        }
        EXPECT_LT(steps, 2000);
        // Types 5 to 10 add up their turn in stunt_total[1], the others in stunt_total[0].
        // Magnitudes are compared with "at least" because the last step may overshoot: type 6 has
        // amount -360 and must have turned 360 or more in all.
        const int32_t total = type >= 5 && type <= 10 ? o->stunt_total[1] : o->stunt_total[0];
        EXPECT_GE(std::abs(total), std::abs(amounts[type]));
    }
    for (int type : {0, 17, -1}) {
        SCOPED_TRACE(type);
        EXPECT_EQ(stunt_start(o, type), 1);
        EXPECT_FALSE(o->motion_bits & MOTION_STUNT);
        stunt_step(o);  // an unknown stunt is over at once
    }
    // The corkscrew lasts exactly 100 steps.
    stunt_start(o, 11);
    int steps = 0;
    while (o->motion_bits & MOTION_STUNT) {
        stunt_step(o);
        ++steps;
    }
    EXPECT_EQ(steps, 100);
    // Type 16 draws its amount 0 to 5.
    for (int i = 0; i < 20; ++i) {
        stunt_start(o, 16);
        EXPECT_GE(o->stunt_amount, 0);
        EXPECT_LT(o->stunt_amount, 6);
    }
}

TEST_F(Pursuit, SideStepEndsAtOnceNearItsPointOrWithoutATarget) {
    DynObject* t = ship({0, 0, 0});
    DynObject* o = ship({0, 0, 0});
    o->target = t;
    // The distance depends on both radii, so the objects are made at the origin first and o is
    // moved out once its radius is known.
    const int32_t side = o->radius + t->radius + 50000;
    Combat::place(o, {side, 0, 0});
    stunt_start(o, 16);
    o->stunt_amount = 0;  // the point at +side along the object's nose from the target
    stunt_step(o);
    EXPECT_FALSE(o->motion_bits & MOTION_STUNT);
    // Far from its point (but within 200000, ahead) it goes on.
    Combat::place(o, {side - 100000, 0, 0});
    // The step above ended the stunt, so it has to be started again; that draws a new random
    // amount, which is overwritten once more to fix the side.
    stunt_start(o, 16);
    o->stunt_amount = 0;
    stunt_step(o);
    EXPECT_TRUE(o->motion_bits & MOTION_STUNT);
    // The stunt is still running at this point, so it can only be the missing target that ends it
    // in the next step.
    o->target = nullptr;
    stunt_step(o);
    EXPECT_FALSE(o->motion_bits & MOTION_STUNT);
}

TEST_F(Pursuit, ATargetDestroyedInTheRegionEndsInTargetSearchInOneCall) {
    DynObject* o = ship();
    DynObject* t = ship({100000, 0, 0});
    o->target = t;
    o->manoeuvre = MANOEUVRE_PURE_PURSUE;
    // Destruction 0 marks the target as destroyed while o still points to it.
    t->destruction = 0;
    const int16_t stage = render_stage;
    // A value other than 0, so that the check below shows the step really reset it.
    speed_measured = 5;
    pursuit_step(o);
    EXPECT_EQ(o->manoeuvre, MANOEUVRE_TARGET_SEARCH);
    EXPECT_EQ(render_stage, stage);
    EXPECT_EQ(speed_measured, 0);
    // With a live target, TARGET SEARCH turns into the pursuit.
    t->destruction = DESTRUCTION_INTACT;
    // Only the target's destruction was restored. This one call has to both change the state and
    // set the aim point, which is the target's x of 100000.
    pursuit_step(o);
    EXPECT_EQ(o->manoeuvre, MANOEUVRE_PURE_PURSUE);
    EXPECT_EQ(aim_point.x, 100000);
}

TEST_F(Pursuit, EscortFollowsTheLeaderAndProjectilesFlyFlatOut) {
    DynObject* leader = ship({0, 0, 0});
    // An unusual speed, so that a demanded speed of 4321 can only have come from the leader.
    leader->speed = 4321;
    DynObject* o = ship({-5000, 0, 0});
    o->manoeuvre = MANOEUVRE_ESCORT;
    o->leader = leader;
    o->formation_offset = {-1000, 500, 0};
    pursuit_step(o);
    EXPECT_EQ(o->manoeuvre, MANOEUVRE_ESCORT);
    EXPECT_EQ(o->demanded_speed, 4321);
    o->leader = nullptr;
    pursuit_step(o);
    EXPECT_EQ(o->manoeuvre, MANOEUVRE_TARGET_SEARCH);

    o->manoeuvre = MANOEUVRE_PROJECTILE;
    pursuit_step(o);
    EXPECT_EQ(o->demanded_speed, motion_max_speed(o));
}

TEST_F(Pursuit, AnRtbObjectThatIsNoCraftRecordVanishesAtHome) {
    CraftRecord* carrier = craft(0, SAMPLE_CAPITAL_SHIP);
    // A second active record far from home: if the arrival were booked on a craft record by
    // mistake, one of the two active flags would show it.
    CraftRecord* other = craft(2, SAMPLE_INTERCEPTOR, {900000, 0, 0});
    DynObject* o = ship({10, 0, 0});
    o->orders = ORDERS_RTB;
    o->target = carrier;
    o->manoeuvre = MANOEUVRE_PURE_PURSUE;
    pursuit_step(o);
    EXPECT_EQ(o->destruction, DESTRUCTION_GONE);
    EXPECT_EQ(carrier->active, 1);
    EXPECT_EQ(other->active, 1);
}

TEST_F(Pursuit, EnterAtmosphereMovesIntoTheSurfaceRegionNearTheNextStep) {
    StaticInstance* station = &space->statics[0];
    station->kind = STATIC_STATION;
    WorldObject node{};
    node.flags = OBJ_INSTANCE_MASK;
    node.region = space;
    // Ties the marker to the station: static numbers count from the region's first_static, so this
    // number means statics[0].
    node.type_index = static_cast<uint16_t>(space->first_static);
    node.destruction = DESTRUCTION_INTACT;
    CraftRecord* ic = craft(1, SAMPLE_INTERCEPTOR, {1000000, 0, 0});
    step_position = ic->position;
    ic->orders = ORDERS_ENTER_ATMOSPHERE;
    ic->manoeuvre = MANOEUVRE_PURE_PURSUE;
    ic->second_region = &region_table[1];
    ic->target = &node;
    OrderSlot& slot = order_slots[0];
    slot.codes[0] = ORDER_CODE_PROCEED;
    slot.kinds[0] = STEP_POINT;
    slot.points[0] = {100, 200, 300};
    slot.entry_object = &node;
    // The slot filled above only matters if it is the one that serves craft 1, so the test stops
    // here if it is not.
    ASSERT_EQ(orders_slot_of_craft(1), 0);
    // Farther than 4500000 it only flies on.
    Combat::place(ic, {4600000, 0, 0});
    step_position = ic->position;
    pursuit_step(ic);
    EXPECT_EQ(ic->region, space);
    EXPECT_EQ(ic->orders, ORDERS_ENTER_ATMOSPHERE);
    // Within it, it goes down into the surface region near the landing point.
    Combat::place(ic, {1000000, 0, 0});
    step_position = ic->position;
    // Draws the two random offsets in advance, x before y, then seeds again so that pursuit_step
    // gets the same numbers. This holds only while the step draws these two first and in this
    // order; each offset is the draw plus 900.
    game_srand(5);
    const int32_t dx = game_rand() + 900;
    const int32_t dy = game_rand() + 900;
    game_srand(5);
    pursuit_step(ic);
    EXPECT_EQ(ic->region, &region_table[1]);
    EXPECT_EQ(region_table[1].objects, ic);
    EXPECT_EQ(ic->position.x, 100 + dx);
    EXPECT_EQ(ic->position.y, 200 + dy);
    // The height is a fixed 45000; the 300 in the step's point is not used for it.
    EXPECT_EQ(ic->position.z, 45000);
    EXPECT_EQ(ic->orders, ORDERS_FLYTO);  // it arrives flying its waypoints
}

TEST_F(Pursuit, LeavePlanetLeavesAt1800000) {
    Region* surface = &region_table[1];
    surface->surface = 1;
    surface->parent = space;
    // One height below the limit and one exactly on it: 1700000 stays on the surface, 1800000
    // already leaves.
    for (const int32_t z : {1700000, 1800000}) {
        SCOPED_TRACE(z);
        DynObject* o = dynamic_alloc();
        dynamic_init(o, surface, SAMPLE_RAIDER, nullptr);
        Combat::place(o, {0, 0, z});
        region_add_object(surface, o, nullptr);
        o->manoeuvre = MANOEUVRE_LEAVE_PLANET;
        // On leaving, the destination becomes the position in the parent region, and step_position
        // follows it. Three different small numbers show that it was copied and not worked out
        // from the old place.
        o->destination = {7, 8, 9};
        step_position = o->position;
        pursuit_step(o);
        if (z < 1800000) {
            EXPECT_EQ(o->region, surface);
            EXPECT_EQ(o->manoeuvre, MANOEUVRE_LEAVE_PLANET);
        } else {
            EXPECT_EQ(o->region, space);
            for (WorldObject* x = surface->objects; x; x = x->next) EXPECT_NE(x, o);
            EXPECT_EQ(o->position.x, 7);
            EXPECT_EQ(step_position.z, 9);
            EXPECT_EQ(o->orders, ORDERS_STRIKE);
            EXPECT_EQ(o->manoeuvre, MANOEUVRE_TARGET_SEARCH);
        }
    }
    // The region table outlives the test, so the surface flag and the parent are put back.
    surface->surface = 0;
    surface->parent = nullptr;
}

TEST_F(Pursuit, BreakAwayWithSkillSixEndsAfterOneStep) {
    DynObject* o = ship();
    DynObject* t = ship({100000, 0, 0});
    o->skill = 6;
    o->break_away = 1;
    o->break_away_steps = 0;
    chase_target(o, t, 0);
    EXPECT_EQ(o->break_away, 0);
    EXPECT_EQ(o->break_away_steps, 0);
    EXPECT_TRUE(o->motion_bits & MOTION_STUNT);  // the side-step began
    EXPECT_EQ(o->stunt_type, 16);
    // Skill 5 needs more than 20 steps.
    o->skill = 5;
    // break_away_steps was left at 0 by the first part, so the count starts afresh: calls 1 to 20
    // keep the break-away going and call 21 ends it.
    o->break_away = 1;
    for (int i = 0; i < 20; ++i) chase_target(o, t, 0);
    EXPECT_EQ(o->break_away, 1);
    chase_target(o, t, 0);
    EXPECT_EQ(o->break_away, 0);
}

TEST_F(Pursuit, ATargetNeitherDynamicNorMovingIsChasedAtItsHeaderPosition) {
    DynObject* o = ship();
    WorldObject node{};
    // Without an instance flag chase_target ends the program, as the death test below shows.
    node.flags = OBJ_INSTANCE_MASK;
    node.position = {300000, 1000, 0};
    matrix_identity(node.orientation);
    chase_target(o, &node, 0);
    EXPECT_EQ(aim_point.x, 300000);
    EXPECT_EQ(aim_point.y, 1000);
    EXPECT_EQ(o->demanded_speed, motion_max_speed(o));
}

TEST_F(Pursuit, SpeedMatchingBehindTheTarget) {
    // The target is made first so that step_position ends up at the chaser, 10000 behind it on the
    // x axis.
    DynObject* t = ship({20000, 0, 0});
    t->speed = 777;
    DynObject* o = ship({10000, 0, 0});
    chase_target(o, t, 0);
    EXPECT_EQ(o->demanded_speed, 777);
    chase_target(o, t, 1);  // ramming: full speed
    EXPECT_EQ(o->demanded_speed, motion_max_speed(o));
}

TEST(PursuitDeath, ChasingWithAnythingButADynamicObjectEnds) {
    Projectile p{};
    p.flags = OBJ_PROJECTILE;
    WorldObject marked{};
    marked.flags = OBJ_INSTANCE_MASK;
    // EXPECT_EXIT matches its pattern against stderr, so the child process redirects stdout before
    // the call. The target is valid here and the chaser is valid in the second case, so each
    // message has just one possible cause.
    EXPECT_EXIT((stdout_to_stderr(), chase_target(&p, &marked, 0)), ::testing::ExitedWithCode(10),
                "chaser isn't a dynamic object\\.");
    DynObject d{};
    d.flags = OBJ_DYNAMIC;
    WorldObject plain{};
    EXPECT_EXIT((stdout_to_stderr(), chase_target(&d, &plain, 0)), ::testing::ExitedWithCode(10),
                "Target isn't an instance\\.");
}

TEST_F(Pursuit, AvoidanceStuntsByBandAndPassingThroughTheTarget) {
    CraftRecord* carrier = craft(0, SAMPLE_CAPITAL_SHIP, {0, 5000000, 0});
    // Avoidance works only in the commanded craft's region. The carrier is there for that alone
    // and sits 5000000 away, clear of the ships under test.
    commanded_craft = carrier;
    const struct {
        Vec3 at;
        int32_t stunt;
    } cases[] = {
        {{2500, 0, 0}, 8},     // ahead
        {{300, 2500, 0}, 7},   // on the +y side
        {{300, 0, 2500}, 4},   // above
        {{300, 0, -2500}, 3},  // below
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stunt);
        DynObject* o = ship();
        o->skill = 10;  // never skips by chance
        o->speed = 20000;
        DynObject* x = ship(c.at, SAMPLE_ZODIAC);
        face_minus_x(x);
        // Passing o as its own target makes x an obstacle and not the target, so o has to dodge
        // it. Below, the same meeting with x's counterpart as the target gives no stunt.
        avoid_collisions(o, o);
        EXPECT_TRUE(o->motion_bits & MOTION_STUNT);
        EXPECT_EQ(o->stunt_type, c.stunt);
        // Marks both as destroyed so that they do not count as obstacles in the next case.
        o->destruction = x->destruction = 0;
    }
    // Head on with the target: full speed through it.
    DynObject* o = ship();
    o->skill = 10;
    o->speed = 20000;
    DynObject* t = ship({3000, 0, 0}, SAMPLE_ZODIAC);
    face_minus_x(t);
    avoid_collisions(o, t);
    EXPECT_FALSE(o->motion_bits & MOTION_STUNT);
    EXPECT_EQ(o->break_away, 1);
    EXPECT_EQ(o->demanded_speed, motion_max_speed(o));
    // Not in the commanded craft's region: nothing.
    o->break_away = 0;
    commanded_craft = nullptr;
    avoid_collisions(o, t);
    EXPECT_EQ(o->break_away, 0);
}

TEST_F(Pursuit, HyperspaceDepartureConditionsAndEffects) {
    set_jump_word(SAMPLE_RAIDER, 5000);
    DynObject* o = ship();
    const Vec3 far{20000000, 0, 0};
    const Vec3 near{10000000, 0, 0};
    // The type can jump, but without the RTB orders set next the answer is no, and no cooldown is
    // needed for that.
    EXPECT_EQ(hyperspace_departure_check(o, near, 0), 0);
    o->orders = ORDERS_RTB;
    // With no target the trip is no trip: no jump is needed, so it waits.
    EXPECT_EQ(hyperspace_departure_check(o, near, 0), 0);
    EXPECT_EQ(o->jump_cooldown, 1000);
    // The refusal above started a wait of 1000, which would otherwise block the checks that
    // follow.
    o->jump_cooldown = 0;
    // A target far away makes the trip long enough for a jump.
    DynObject* away = make(SAMPLE_ZODIAC, far);
    o->target = away;
    // From here one obstacle at a time is set and then removed, first a surface region and then a
    // running cooldown, so each refusal has a single cause.
    space->surface = 1;
    EXPECT_EQ(hyperspace_departure_check(o, far, 0), 0);
    space->surface = 0;
    o->jump_cooldown = 5;
    EXPECT_EQ(hyperspace_departure_check(o, far, 0), 0);
    o->jump_cooldown = 0;

    // Makes craft 2 the interceptor whose pilot reports the departure of o further down.
    craft_table[2].target = o;
    // A commanded shuttle has no weapon pods.
    CraftRecord* shuttle = craft(5, SAMPLE_RAIDER, {0, 0, 0});
    ASSERT_EQ(shuttle->pods, nullptr);
    commanded_craft = shuttle;
    shuttle->target = away;
    shuttle->weapons_armed = 1;
    shuttle->break_away = 1;
    contact_count = 3;
    step_position = shuttle->position;
    EXPECT_EQ(hyperspace_departure_check(shuttle, far, 0), 1);
    ASSERT_NE(shuttle->anomaly, nullptr);
    EXPECT_EQ(shuttle->anomaly, space->anomalies);
    EXPECT_EQ(shuttle->anomaly->duration, 5000);
    EXPECT_EQ(shuttle->weapons_armed, 0);
    EXPECT_EQ(shuttle->break_away, 0);
    EXPECT_EQ(contact_count, -1);
    ASSERT_FALSE(pilot_chatter_recorded.empty());
    EXPECT_EQ(pilot_chatter_recorded.back().clip, 80);
    EXPECT_NE(log_text().find("SC-1 entered hyperspace\n"), std::string::npos);
    shuttle->anomaly = nullptr;
    // The interceptor that targets it says so.
    pilot_chatter_recorded.clear();
    EXPECT_EQ(hyperspace_departure_check(o, far, 0), 1);
    ASSERT_EQ(pilot_chatter_recorded.size(), 2u);
    EXPECT_EQ(pilot_chatter_recorded[0].craft, &craft_table[2]);
    EXPECT_EQ(pilot_chatter_recorded[0].clip, 72);
    o->anomaly = nullptr;
    // The commanded interceptor's first weapon pod is reset.
    CraftRecord* ic = craft(1, SAMPLE_RAIDER);
    ASSERT_NE(ic->pods, nullptr);
    // Values that differ from the reset state, so that the checks after the jump prove the pod was
    // written.
    ic->pods[0].slot = 3;
    ic->pods[0].state = 9;
    commanded_craft = ic;
    ic->target = away;
    EXPECT_EQ(hyperspace_departure_check(ic, far, 0), 1);
    EXPECT_EQ(ic->pods[0].slot, WEAPON_POD_NO_SLOT);
    EXPECT_EQ(ic->pods[0].state, 0);
    ic->anomaly = nullptr;
    set_jump_word(SAMPLE_RAIDER, 0);
}

}  // namespace
