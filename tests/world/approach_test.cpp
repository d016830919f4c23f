// The approach check, orbit, planetfall and climb-out, and the automatic
// sequences.
#include "world/approach.h"

#include "flight/flight_loop.h"
#include "scene/game_palette.h"
#include "tests/world/craft_world.h"
#include "world/command.h"
#include "world/daynight_inputs.h"
#include "world/events.h"
#include "world/manoeuvre.h"
#include "world/steering.h"

namespace {

class Approach : public CraftWorld {
   protected:
    void SetUp() override {
        CraftWorld::SetUp();
        // The step counts in these tests rest on this length: 50 steps are 5000 ms, 70 steps are
        // 7000 ms.
        sim_step_ms = 100;
    }
    void TearDown() override {
        // The clock is a global that the day and night test moves, so it is put back for whatever
        // test runs next.
        world_minutes = 0;
        CraftWorld::TearDown();
    }
    // One step of the flight loop's part in this: the check, then the
    // message timer counted down and held at 0.
    static void step() {
        // The approach check is skipped while a sequence runs, but the sequence update is not: a
        // sequence started by the check gets its first update in the same step.
        if (auto_sequence == SEQUENCE_NONE) approach_update();
        auto_sequence_update();
        approach_message_timer -= sim_step_ms;
        if (approach_message_timer < 0) approach_message_timer = 0;
    }
    // One instance of the kind at the origin.
    StaticInstance& instance(int16_t kind, const char* name = "EARTH") {
        // The reference points into the array made by statics(), so a test can go on to set links
        // or a value on the instance the approach check will read.
        StaticInstance* s = statics(1);
        s[0].kind = kind;
        s[0].name = name;
        return s[0];
    }
};

TEST_F(Approach, CapitalShipCrashesOrIsWarnedOrEntersOrbit) {
    instance(STATIC_PLANET);
    // 3900000 is inside the planet's inner radius and 4200000, used further down, is outside it
    // but still too near for a capital ship that is not on autopilot.
    CraftRecord& ship = ship_at(space, {3900000, 0, 0});
    ship.velocity = {10, 0, 0};
    approach_update();
    EXPECT_NE(ship.destruction, DESTRUCTION_INTACT);
    EXPECT_EQ(ship.velocity.x, 0);
    EXPECT_EQ(ship.static_at, &test_statics[0]);
    // The crash began the lost ship's sequence; the warnings are for a
    // whole ship with no sequence running.
    EXPECT_EQ(auto_sequence, SEQUENCE_SHIP_LOST);
    // Both have to be undone by hand: step() would skip the approach check while the sequence ran,
    // and a wrecked ship gets no warnings.
    auto_sequence = SEQUENCE_NONE;
    ship.destruction = DESTRUCTION_INTACT;

    ship.position = {4200000, 0, 0};
    int warned = 0;
    // The warning sets the message timer to 5000 ms, which is 50 steps, so 101 steps speak at i =
    // 0, 50 and 100: three times.
    for (int i = 0; i < 101; ++i) {
        crew_messages_posted.clear();
        step();
        if (!crew_messages_posted.empty()) {
            ++warned;
            EXPECT_EQ(i % 50, 0);
            ASSERT_EQ(said(),
                      (std::vector<std::string>{"INVALID ORBITAL APPROACH", "EVACUATE SHIP"}));
            EXPECT_EQ(crew_messages_posted[0].speaker, 2);
            EXPECT_EQ(crew_messages_posted[0].colour, 271);
            EXPECT_EQ(crew_messages_posted[0].voice_a, "BAT21.WAV");
        }
    }
    EXPECT_EQ(warned, 3);

    // On autopilot toward it, within docking range of the planet's surface.
    test_nodes[0].radius = 4200000 - ship.radius - 300000;
    // The last warning left the timer running. With it at 0, silence below is due to the autopilot
    // approach and not to the timer.
    approach_message_timer = 0;
    crew_messages_posted.clear();
    ship.selected = &test_nodes[0];
    ship.control_bits = 1;
    approach_update();
    EXPECT_TRUE(said().empty());
    EXPECT_EQ(ship.orbit_state, 1);
    EXPECT_EQ(ship.orbit_object, &test_nodes[0]);
    EXPECT_EQ(ship.orbit_radius, 6000000);
    EXPECT_EQ(ship.target, &ship);
    EXPECT_EQ(ship.speed_setting, 400);
    EXPECT_NEAR(vec_distance(ship.destination, test_nodes[0].position), 6000000, 8);
    // In orbit: no crash inside the inner radius either.
    ship.position = {100000, 0, 0};
    ship.destruction = DESTRUCTION_INTACT;
    approach_update();
    EXPECT_EQ(ship.destruction, DESTRUCTION_INTACT);
}

TEST_F(Approach, OrbitStateUpdates) {
    ship_at(space);
    CraftRecord& ic = fly(1, space, {0, 0, 0});
    commanded_craft = &ic;
    ic.orbit_state = 1;
    orbit_state_update(&ic);
    EXPECT_EQ(ic.orbit_state, 2);
    EXPECT_EQ(ic.steering, STEER_FIXED_ORBIT);
    EXPECT_EQ(said(), std::vector<std::string>{"ORBIT ESTABLISHED"});
    EXPECT_EQ(voices(), std::vector<std::string>{"SBV26.WAV"});
    // Given an object first, so that leaving orbit can be seen to clear it.
    ic.orbit_object = &ic;
    orbit_state_update(&ic);
    EXPECT_EQ(ic.orbit_state, 0);
    EXPECT_EQ(ic.steering, STEER_FOLLOW);
    EXPECT_EQ(ic.orbit_object, nullptr);
    EXPECT_EQ(said().back(), "WE HAVE LEFT ORBIT");
    // Only the ship and the interceptors; a shuttle is left alone.
    CraftRecord& sc = fly(CRAFT_SC1, space, {0, 0, 0});
    sc.orbit_state = 1;
    orbit_state_update(&sc);
    EXPECT_EQ(sc.orbit_state, 1);
}

TEST_F(Approach, InterceptorFallsToTheSurface) {
    StaticInstance& planet = instance(STATIC_PLANET);
    Region* link = surface;
    planet.link_count = 1;
    // The links array is this test's local variable, so the instance may be used just as long as
    // the test runs.
    planet.links = &link;
    // Parked far from the planet, so that the messages below come from the interceptor's approach
    // alone.
    ship_at(space, {90000000, 0, 0});
    CraftRecord& ic = fly(1, space, {0, 4200000, 0});
    commanded_craft = &ic;
    approach_update();
    EXPECT_EQ(said(), std::vector<std::string>{"PREPARE FOR RE-ENTRY"});
    ic.position = {0, 3900000, 0};
    approach_update();
    ASSERT_EQ(auto_sequence, SEQUENCE_PLANETFALL);
    EXPECT_EQ(view_kind, VIEW_EXTERNAL);
    EXPECT_EQ(pilot_chatter_recorded.back().clip, 68);
    EXPECT_NEAR(vec_distance(ic.departure_point, test_nodes[0].position), 5500000, 8);
    flat_ground(31);
    // The planetfall takes 7000 ms: after 69 steps it still runs, and the 70th sets the craft down
    // and ends it.
    for (int i = 0; i < 69; ++i) step();
    EXPECT_EQ(auto_sequence, SEQUENCE_PLANETFALL);
    step();
    EXPECT_EQ(auto_sequence, SEQUENCE_NONE);
    EXPECT_EQ(ic.region, surface);
    EXPECT_TRUE(in_list(surface, &ic));
    EXPECT_EQ(ic.position.x, 0);
    EXPECT_EQ(ic.position.y, 0);
    // The craft comes out 135000 units above the ground directly over the surface region's origin.
    EXPECT_EQ(ic.position.z, ground_height_of(31) + 135000);
    EXPECT_EQ(ic.planetfall, 0);
    EXPECT_EQ(ic.control_bits & 3, 0);
    EXPECT_EQ(view_kind, VIEW_INTERCEPTOR);
    EXPECT_EQ(view_object, nullptr);
    EXPECT_EQ(voices(), std::vector<std::string>{"SBV6.WAV"});

    // The way out: too low, then the climb-out into the parent region.
    crew_messages_posted.clear();
    // One unit below the limit of 405000, which the message calls 45,000 feet, so 9 units make a
    // foot. At the limit itself the climb-out is allowed.
    ic.position.z = 404999;
    altitude_report();
    EXPECT_EQ(said(), std::vector<std::string>{"WE ARE BELOW 45,000 FEET MSL"});
    EXPECT_EQ(auto_sequence, SEQUENCE_NONE);
    ic.position.z = 405000;
    altitude_report();
    EXPECT_EQ(auto_sequence, SEQUENCE_CLIMB_OUT);
    // The region changes as soon as the climb-out starts; the 70 steps that follow run the
    // sequence in space and end at the point the planetfall started from.
    EXPECT_EQ(ic.region, space);
    for (int i = 0; i < 70; ++i) step();
    EXPECT_EQ(auto_sequence, SEQUENCE_NONE);
    EXPECT_EQ(ic.position.x, ic.departure_point.x);
    EXPECT_EQ(ic.cruise_speed, ic.type->vmax);
}

TEST_F(Approach, NoPlanetfallTowardAnInstanceWithoutASurface) {
    instance(STATIC_STATION, "STARPATH");
    ship_at(space, {90000000, 0, 0});
    // The same distance at which the planet above starts a planetfall, so the kind of instance and
    // its lack of a surface link decide the outcome.
    CraftRecord& ic = fly(1, space, {0, 3900000, 0});
    commanded_craft = &ic;
    approach_update();
    EXPECT_EQ(auto_sequence, SEQUENCE_NONE);
}

TEST_F(Approach, HazardCostsEveryStepAndSpeaksEveryThreeSeconds) {
    StaticInstance* s = statics(2);
    s[0].kind = 6;
    s[1].kind = STATIC_PLANET;  // nearer, but later in the list
    // The hazard is moved far off while the planet stays close by. The hazard still wins because
    // it comes first in the list, not because it is nearer.
    test_nodes[0].position = {900000000, 0, 0};
    CraftRecord& ship = ship_at(space, {4200000, 0, 0});
    ship.shields = ship.shield_max = 30000;
    int spoken = 0;
    // The voice repeats after 3000 ms, or 30 steps, so 61 steps speak at i = 0, 30 and 60.
    for (int i = 0; i < 61; ++i) {
        step();
        if (!voices().empty()) {
            EXPECT_EQ(voices(), std::vector<std::string>{"SBV7.WAV"});
            EXPECT_EQ(i % 30, 0) << i;
            ++spoken;
            // Emptied after each voice, so that the next step shows just what it queued itself.
            voice_queue_free();
        }
    }
    EXPECT_EQ(spoken, 3);
    // The loss has to exceed 3000, about half of what 61 steps at 100 each would cost, so the
    // check does not depend on the exact damage.
    EXPECT_LT(ship.shields, 30000 - 60 * 50);  // 100 a step, shields first
    for (const std::string& s : said()) EXPECT_EQ(s.find("APPROACHING"), std::string::npos);
}

TEST_F(Approach, AnnouncedOncePerRegionLoad) {
    instance(STATIC_PLANET);
    CraftRecord& ship = ship_at(space, {7000000, 0, 0});
    // The ship is out of range on even steps and in range on odd ones, so it enters a hundred
    // times and is announced on the first entry alone.
    for (int i = 0; i < 200; ++i) {
        ship.position.x = i % 2 ? 7000000 : 20000000;  // leaving and coming back
        step();
    }
    EXPECT_EQ(said(), std::vector<std::string>{"APPROACHING PLANET EARTH"});
    EXPECT_EQ(crew_messages_posted[0].speaker, 4);
    // The mark that the announcement was made sits on the instance, not on the ship.
    EXPECT_EQ(test_statics[0].spare, 1);
}

TEST_F(Approach, GatewaysAndBounds) {
    StaticInstance& gate = instance(STATIC_JUMP_POINT);
    Region* beyond[1] = {other};
    gate.links = beyond;
    gate.link_count = 1;
    CraftRecord& ship = ship_at(space, {50000, 0, 0});
    // The approach check moves the ship through the gateway at once, with no sequence, so the
    // sound has to be off before the first jump.
    sound_effects_on = 0;  // a jump starts a music piece: there is no music library here
    approach_update();
    EXPECT_EQ(ship.region, space);  // neither selected nor on the order path
    ship.selected = &test_nodes[0];
    approach_update();
    EXPECT_EQ(ship.region, other);
    EXPECT_TRUE(in_list(other, &ship));
    // On autopilot with the next order step at the gateway.
    OrderSlot& slot = order_slots[CRAFT_SC1 - 1];
    CraftRecord& sc = fly(CRAFT_SC1, space, {50000, 0, 0});
    sc.control_bits = 1;
    commanded_craft = &sc;
    slot.kinds[0] = STEP_POINT;
    slot.codes[0] = ORDER_CODE_PROCEED;
    // The step's point is 20000 units from the gateway, not on it, and still counts as an order to
    // go through.
    slot.points[0] = {0, 0, 20000};
    approach_update();
    EXPECT_EQ(sc.region, other);

    // Out of the region's bounds: into null space.
    commanded_craft = &ship;
    ship.selected = nullptr;
    // The bound itself is inside; one unit more, tried below, drops the ship into null space.
    ship.position = {805306368, 0, 0};
    approach_update();
    EXPECT_EQ(ship.region, other);
    ship.position = {805306369, 0, 0};
    approach_update();
    EXPECT_EQ(ship.region, null_space);
}

TEST_F(Approach, AboveTheSurfaceCeilingClimbsOut) {
    ship_at(space, {90000000, 0, 0});
    // Again the limit itself is allowed: 8910000 starts nothing and 8910001 starts the climb-out.
    CraftRecord& ic = fly(1, surface, {0, 0, 8910000});
    commanded_craft = &ic;
    approach_update();
    EXPECT_EQ(auto_sequence, SEQUENCE_NONE);
    ic.position.z = 8910001;
    approach_update();
    EXPECT_EQ(auto_sequence, SEQUENCE_CLIMB_OUT);
    EXPECT_EQ(ic.region, space);
}

TEST_F(Approach, WormholeTurbulence) {
    instance(STATIC_WORMHOLE);
    CraftRecord& ship = ship_at(space, {150000, 0, 0});
    approach_update();
    // The disturbance grows as the ship gets nearer: (20000000 - 150000) / 50000 = 397.
    EXPECT_EQ(yaw_disturbance, (20000000 - 150000) / 50000);
    EXPECT_EQ(said(), std::vector<std::string>{"WORMHOLE TURBULENCE IMMINENT"});
    // The formula would still give 395 here, but the ship is out of the turbulence's reach, so the
    // result is 0.
    ship.position.x = 250000;
    approach_update();
    EXPECT_EQ(yaw_disturbance, 0);
    // Brings the disturbance back first, so that the 0 found far away is a reset and not the value
    // left from 250000.
    ship.position.x = 150000;
    approach_update();
    ship.position.x = 40000000;
    approach_update();
    EXPECT_EQ(yaw_disturbance, 0);
}

TEST_F(Approach, DayAndNightFollowTheCraftsPlanet) {
    StaticInstance& planet = instance(STATIC_PLANET);
    planet.value = 1440;
    CraftRecord& ship = ship_at(space);
    ship.static_at = &planet;
    // Set to -1 before each call, a level the cases below never expect, so that a call that writes
    // nothing can be told from one that writes a level.
    daynight_level = -1;
    palette_daynight();
    EXPECT_EQ(daynight_level, -1);  // in space the palette is left alone
    CraftRecord& ic = fly(1, surface, {0, 0, 1000});
    ic.static_at = &planet;
    commanded_craft = &ic;
    struct Case {
        int32_t minute, level;
    } cases[] = {{0, 1}, {360, 20}, {720, 63}, {1100, 7}, {1440 + 360, 20}};
    for (const Case& c : cases) {
        world_minutes = c.minute;
        daynight_level = -1;
        palette_daynight();
        EXPECT_EQ(daynight_level, c.level) << c.minute;
    }
    EXPECT_EQ(daynight_inputs().day_length, 1440);
}

TEST_F(Approach, SequenceEndings) {
    CraftRecord& ship = ship_at(space);
    // A sequence whose view object went ends on the next step.
    auto_sequence = SEQUENCE_DEPARTURE;
    // 5500 ms is 55 steps. Without a view object the sequence ends after one step instead of
    // counting down.
    auto_sequence_countdown = 5500;
    view_object = nullptr;
    auto_sequence_update();
    EXPECT_EQ(auto_sequence, SEQUENCE_NONE);

    // The departure: 55 steps, then the throttle.
    auto_sequence = SEQUENCE_DEPARTURE;
    auto_sequence_countdown = 5500;
    view_object = &ship;
    for (int i = 0; i < 54; ++i) auto_sequence_update();
    EXPECT_EQ(auto_sequence, SEQUENCE_DEPARTURE);
    EXPECT_EQ(view_side, 2);
    auto_sequence_update();
    EXPECT_EQ(auto_sequence, SEQUENCE_NONE);
    EXPECT_EQ(ship.throttle, 125);
    EXPECT_EQ(view_kind, VIEW_BRIDGE);
    EXPECT_EQ(camera_external, 0);

    // An escape pod's destruction sequence keeps it a pod.
    CraftRecord& ic = fly(1, space, {1000, 0, 0});
    ic.active = 2;
    commanded_craft = &ic;
    destruction_camera_start();
    EXPECT_EQ(camera_distance, 1000);  // half of the external camera's 2000
    // Integer division: 1000 / 16 = 62.
    EXPECT_EQ(camera_distance_step, 1000 / 16);
    for (int i = 0; i < 80; ++i) auto_sequence_update();
    EXPECT_EQ(auto_sequence, SEQUENCE_NONE);
    EXPECT_EQ(ic.active, 2);
    EXPECT_EQ(commanded_craft, &ship);

    // The loss of the capital ship.
    command_return_to_ship();
    EXPECT_EQ(ship.active, 3);
    // The second call must not restart the sequence. The countdown is still the full 12000 ms,
    // which is the 120 steps run below.
    command_return_to_ship();  // once only
    EXPECT_EQ(auto_sequence_countdown, 12000);
    for (int i = 0; i < 120; ++i) auto_sequence_update();
    EXPECT_EQ(auto_sequence, SEQUENCE_NONE);
    EXPECT_EQ(ship.active, 0);
}

}  // namespace
