// The commanded craft's object, the starting object, the way home and the
// mining drones.
#include "world/transit.h"

#include "tests/world/craft_world.h"
#include "world/launch_dock.h"
#include "world/manoeuvre.h"
#include "world/objtypes.h"

namespace {

// Fixture for the tests below, on top of the regions, craft records and message log that
// CraftWorld supplies. Each test sets up objects and records by hand, calls one transit or drone
// function, and reads the outcome from the records, the region lists and the posted messages. The
// craft table and the type tables are shared state, so tests that alter them put back or clear
// what they touched.
class Transit : public CraftWorld {
   protected:
    // A starting object at P circling an object at Q, behind an object of
    // another class.
    DynObject* start_at(const Vec3& p, const Vec3& q) {
        // The raider goes in first, so a search that took the first object without looking at its
        // class would return the wrong one.
        object(space, databuild::SAMPLE_RAIDER, {5, 5, 5});
        DynObject* planet = object(space, databuild::SAMPLE_CARGO, q);
        DynObject* s = object(space, databuild::SAMPLE_STATION, p);
        // Cleared so that a later IDENTIFIED can only come from the placement itself.
        s->identification = 0;
        // The orbited object fixes which way is outward: the direction from Q to P.
        s->orbit_object = planet;
        return s;
    }
    // The default tolerance of 8 units absorbs fixed-point rounding in positions. Direction
    // vectors are scaled to 1 << 30, so their callers pass a wider one.
    static void expect_near(const Vec3& a, const Vec3& b, int32_t tolerance = 8) {
        EXPECT_NEAR(a.x, b.x, tolerance);
        EXPECT_NEAR(a.y, b.y, tolerance);
        EXPECT_NEAR(a.z, b.z, tolerance);
    }
};

// The same region is searched three ways by changing the type table instead of the objects. With
// the cargo type outside the two classes the station wins; once cargo becomes class 24, the
// earlier cargo object is found first.
TEST_F(Transit, StartingObjectIsTheFirstOfClass24Or26) {
    DynObject* plain = object(space, databuild::SAMPLE_RAIDER, {0, 0, 0});
    DynObject* a = object(space, databuild::SAMPLE_CARGO, {0, 0, 0});
    DynObject* b = object(space, databuild::SAMPLE_STATION, {0, 0, 0});
    EXPECT_EQ(transit_starting_object(space), b);  // class 26
    object_types[databuild::SAMPLE_CARGO].type_class = 24;
    EXPECT_EQ(transit_starting_object(space), a);
    object_types[databuild::SAMPLE_CARGO].type_class = 20;
    // The search stays within the region it is given: the station in space does not count for the
    // other region, and null is the answer.
    EXPECT_EQ(transit_starting_object(other), nullptr);
    (void)plain;
}

// Each case gives P, Q, the outward offset d1 and the sideways offset d2. For P at 7000000 on x
// and Q at the origin, the ship must end at (8000000, 1000000, 0). With P straight above Q only
// the outward million applies, giving z 4000000.
TEST_F(Transit, PlacedOutwardAndToTheSide) {
    CraftRecord& ship = ship_at(space);
    struct Case {
        Vec3 p, q, d1, d2;
    } cases[] = {
        {{7000000, 0, 0}, {0, 0, 0}, {1000000, 0, 0}, {0, 1000000, 0}},
        {{0, 0, 3000000}, {0, 0, 0}, {0, 0, 1000000}, {0, 0, 0}},  // straight above: no side
    };
    for (const Case& c : cases) {
        DynObject* s = start_at(c.p, c.q);
        // A velocity other than zero, so the check for zero below shows that placement stops the
        // ship.
        ship.velocity = {5, 5, 5};
        transit_place_at_start(&ship, space);
        const Vec3 at{c.p.x + c.d1.x + c.d2.x, c.p.y + c.d1.y + c.d2.y, c.p.z + c.d1.z + c.d2.z};
        expect_near(ship.position, at);
        Vec3 nose;
        mat_get_column(nose, ship.orientation, 0);
        // The nose points along the whole offset, away from the starting object. In the first case
        // that is halfway between x and y.
        const Vec3 facing = vec3_unit30(Vec3{c.d1.x + c.d2.x, c.d1.y + c.d2.y, c.d1.z + c.d2.z});
        // 1 << 20 is about a thousandth of the unit length 1 << 30.
        expect_near(nose, facing, 1 << 20);
        EXPECT_EQ(s->identification, IDENTIFIED);
        EXPECT_EQ(ship.velocity.x, 0);
        EXPECT_EQ(ship.speed_setting, 125000);
        ASSERT_FALSE(script_hooks_recorded.empty());
        EXPECT_EQ(script_hooks_recorded.back().object, s);
        EXPECT_EQ(script_hooks_recorded.back().hook, "start");
        // Empties the region before the next case, or the search would find this case's station
        // again. Taking the head each time stays valid while the list shrinks. Craft records
        // belong to craft_table and are only unlinked; the other objects are deleted.
        while (WorldObject* o = space->objects) {
            region_remove_object(space, o, 0);
            if (!craft_record_of(o)) dynamic_delete(static_cast<DynObject*>(o));
        }
    }
}

// The call ends the process, so googletest runs it in a child and matches the exit code and the
// text written to stderr.
TEST_F(Transit, NoStartingObjectEndsTheProgram) {
    EXPECT_EXIT(transit_place_at_start(&craft_table[0], other), ::testing::ExitedWithCode(1),
                "Error finding starting object in OTHERZ\n");
}

// Which form is built depends on the record passed in: record 0 becomes the command craft with id
// 4098, record 3 an interceptor with id 4099.
TEST_F(Transit, TheTwoForms) {
    start_at({7000000, 0, 0}, {0, 0, 0});
    commanded_craft = &craft_table[0];
    CraftRecord* ship = transit_create_commanded_object(&craft_table[0], space);
    EXPECT_EQ(ship->second_id, 4098);
    EXPECT_STREQ(ship->texts[0], "SBASTMK2.3DC");
    EXPECT_STREQ(ship->texts[1], "FO.CAF");
    EXPECT_STREQ(ship->texts[2], "COMMAND CRAFT");
    EXPECT_EQ(ship->active, 1);
    // The mask picks bits 11 and 12; only bit 12 may be set.
    EXPECT_EQ(ship->target_filter & 0x1800, 0x1000);
    EXPECT_EQ(ship->tacscan_mode, 0);
    EXPECT_EQ(ship->identification, IDENTIFIED);
    EXPECT_EQ(ship->craft_index, 0);
    EXPECT_EQ(ship->pods[8].slot, WEAPON_POD_NO_SLOT);
    EXPECT_TRUE(in_list(space, ship));
    EXPECT_EQ(station_kind(ship), 4);
    // Again, as a restart does: the old texts go first (no leak).
    region_remove_object(space, ship, 0);
    transit_create_commanded_object(&craft_table[0], space);

    // An interceptor record takes the interceptor form with its fuel.
    p->interceptors[2].reactor_power = 30;
    region_remove_object(space, ship, 0);
    commanded_craft = &craft_table[3];
    CraftRecord* ic = transit_create_commanded_object(&craft_table[3], space);
    EXPECT_EQ(ic->second_id, 4099);
    EXPECT_STREQ(ic->texts[2], "IC");
    EXPECT_EQ(ic->fuel, 30000000);
    EXPECT_EQ(ic->craft_index, 3);
    EXPECT_EQ(ic->speed_setting, 100000);
}

// The game mode selects the home region: mode 0 leads to EARTHZ and mode 21 to XC1Z. Each case
// tows twice, first from another region and then from home.
TEST_F(Transit, TowHomeByGameMode) {
    struct Case {
        int16_t mode;
        Region* home;
        const char* name;
    } cases[] = {{0, space, "EARTHZ"}, {21, home21, "XC1Z"}};
    for (const Case& c : cases) {
        p->game_mode = c.mode;
        CraftRecord& ship = ship_at(other, {5, 6, 7});
        transit_tow_to_headquarters();
        EXPECT_EQ(ship.region, c.home) << c.mode;
        EXPECT_TRUE(in_list(c.home, &ship));
        EXPECT_FALSE(in_list(other, &ship));
        // The ship started at x 5, so 100 shows that it was moved and not merely relinked.
        EXPECT_EQ(ship.position.x, 100);
        EXPECT_EQ(player_get_text(p->docked_place), "RUZORIHQ");
        EXPECT_EQ(player_get_text(p->start_region), c.name);
        EXPECT_EQ(state_current, 1);
        EXPECT_EQ(state_previous, 20);
        // Already home: not moved.
        ship.position = {5, 6, 7};
        // Reset so that the 1 below must come from the second call: the state changes even when
        // the ship stays put.
        state_current = 0;
        transit_tow_to_headquarters();
        EXPECT_EQ(ship.position.x, 5);
        EXPECT_EQ(state_current, 1);
        // Unlinks the ship so the next case can place the same record in the other region.
        region_remove_object(c.home, &ship, 0);
    }
}

// Spreads craft over three regions with the command craft lost, then expects one call to bring
// everything back: records 1 to 12 inactive and unlinked, escaped craft marked deployed, and the
// command craft whole and docked.
TEST_F(Transit, RecoveryAtHeadquarters) {
    CraftRecord& ship = ship_at(other);
    ship.active = 0;
    ship.destruction = 40;
    fly(1, other, {1000, 0, 0}).active = 2;  // an escape pod
    fly(CRAFT_SC1 + 1, other, {2000, 0, 0});
    fly(CRAFT_ATV1, surface, {0, 0, 1000});
    p->interceptors[0].state = CRAFT_ESCAPED;
    p->shuttles[1].state = CRAFT_ESCAPED;
    region_load(surface, 0);
    WorldObject* drone = object(other, databuild::SAMPLE_DRONE, {0, 0, 0});
    // The drone is reachable from the region list and from this slot. Both must let go of it, or
    // the slot would point to an object no longer in the region.
    ship.drones[2] = drone;
    // Command starts on a craft that is itself recovered, so it has to pass to record 0.
    commanded_craft = &craft_table[1];
    transit_recover_at_headquarters();
    for (int n = 1; n <= 12; ++n) {
        EXPECT_EQ(craft_table[n].active, 0) << n;
        for (Region* r : {space, surface, other}) EXPECT_FALSE(in_list(r, &craft_table[n])) << n;
    }
    EXPECT_EQ(p->interceptors[0].state, CRAFT_DEPLOYED);
    EXPECT_EQ(p->shuttles[1].state, CRAFT_DEPLOYED);
    EXPECT_FALSE(in_list(other, drone));
    EXPECT_EQ(ship.drones[2], nullptr);
    EXPECT_EQ(commanded_craft, &ship);
    EXPECT_EQ(ship.active, 1);
    EXPECT_EQ(ship.destruction, DESTRUCTION_INTACT);
    EXPECT_EQ(ship.region, space);
    EXPECT_EQ(player_get_text(p->docked_place), "RUZORIHQ");
}

TEST_F(Transit, TwentyLaunchAndRecoveryCycles) {
    CraftRecord& ship = ship_at(space);
    for (int i = 0; i < 20; ++i) {
        // State and bays are set afresh each round, so what the previous recovery left in them
        // cannot decide the next launch.
        p->interceptors[0].state = CRAFT_DEPLOYED;
        std::memset(p->interceptor_bays, BAY_EMPTY, sizeof p->interceptor_bays);
        ASSERT_NE(craft_launch(&craft_table[1], &ship), 0) << i;
        ASSERT_NE(craft_table[1].guns, nullptr);  // the launch gave it its gun array
        ASSERT_EQ(craft_recover(&craft_table[1]), 1) << i;
    }
    EXPECT_FALSE(in_list(space, &craft_table[1]));
}

// Walks through the refusals before the one success, since the success empties the shuttle.
// Messages count from one: shuttle entry 1 is SC-2 and drone entry 3 is MINING DRONE 4. A drone
// still being readied gives no message at all.
TEST_F(Transit, DroneMessagesByState) {
    CraftRecord& sc = fly(CRAFT_SC1 + 1, surface, {0, 0, 1000});
    region_load(surface, 0);
    struct Case {
        uint8_t carried;
        int16_t state;
        const char* text;
    } cases[] = {
        {99, CRAFT_READY, "MINING DRONE NOT ASSIGNED TO SC-2"},
        {7, CRAFT_READY, "MINING DRONE NOT ASSIGNED TO SC-2"},
        {3, CRAFT_DESTROYED, "MINING DRONE 4 IS DESTROYED"},
        {3, CRAFT_DEPLOYED, "MINING DRONE 4 IS ALREADY DEPLOYED"},
        {2, CRAFT_OFFLINE, "MINING DRONE 3 IS OFFLINE"},
        {2, CRAFT_READYING, nullptr},
        {1, CRAFT_READY, "MINING DRONE 2 DEPLOYED FROM SC-2"},
    };
    for (const Case& c : cases) {
        crew_messages_posted.clear();
        p->shuttles[1].carried_drone = c.carried;
        // Carried numbers 7 and 99 name no drone, and the guard keeps the test from writing past
        // the four entries.
        if (c.carried < 4) p->drones[c.carried].state = c.state;
        drone_deploy(&sc);
        if (c.text)
            EXPECT_EQ(said(), std::vector<std::string>{c.text}) << c.text;
        else
            EXPECT_TRUE(said().empty());
    }
    // The last case deployed drone entry 1, and its object is recorded under the same number in
    // the command craft's slots, not the shuttle's.
    WorldObject* d = craft_table[0].drones[1];
    ASSERT_NE(d, nullptr);
    const DynObject* drone = as_dynamic(d);
    EXPECT_EQ(drone->manoeuvre, MANOEUVRE_FALL_ACCELERATE);
    EXPECT_EQ(drone->orders, ORDERS_HOLD);
    EXPECT_EQ(p->drones[1].state, CRAFT_DEPLOYED);
    EXPECT_EQ(p->shuttles[1].carried_drone, NO_CARRIED_CRAFT);
    EXPECT_EQ(crew_messages_posted.back().speaker, 0);
    // A creation that fails keeps the drone aboard.
    crew_messages_posted.clear();
    p->shuttles[1].carried_drone = 0;
    p->drones[0].state = CRAFT_READY;
    // No type has the drone's model any more: nothing can be made.
    char* model = type_names[databuild::SAMPLE_DRONE].model_name;
    char none[] = "NODRONE.3DC";
    type_names[databuild::SAMPLE_DRONE].model_name = none;
    drone_deploy(&sc);
    // The name goes back before the checks, so later lookups find the drone type again.
    type_names[databuild::SAMPLE_DRONE].model_name = model;
    // A failed creation is announced with the same words as a deployed drone, so only the READY
    // state tells the two apart.
    EXPECT_EQ(said(), std::vector<std::string>{"MINING DRONE 1 IS ALREADY DEPLOYED"});
    EXPECT_EQ(p->drones[0].state, CRAFT_READY);
    // Other craft are ignored without a word.
    crew_messages_posted.clear();
    // The command craft, an interceptor and an ATV: neither drone call acts for anything but a
    // shuttle.
    for (int n : {0, 1, int(CRAFT_ATV1)}) {
        drone_deploy(&craft_table[n]);
        drone_retrieve(&craft_table[n]);
    }
    EXPECT_TRUE(said().empty());
    craft_table[0].drones[1] = nullptr;
}

// Number decides, not distance: drone entry 1 lies 90000000 away and is still taken before entry
// 3, which is close by. Entry 0 has the lowest number but is in another region, so it is passed
// over.
TEST_F(Transit, RetrievalTakesTheLowerNumberedDroneOfTheRegion) {
    CraftRecord& sc = fly(CRAFT_SC1, surface, {0, 0, 1000});
    region_load(surface, 0);
    WorldObject** drones = craft_table[0].drones;
    WorldObject* elsewhere = object(other, databuild::SAMPLE_DRONE, {0, 0, 0});
    WorldObject* far = object(surface, databuild::SAMPLE_DRONE, {90000000, 0, 0});
    WorldObject* near = object(surface, databuild::SAMPLE_DRONE, {0, 0, 900});
    drones[0] = elsewhere;
    drones[1] = far;
    drones[3] = near;
    for (int d : {0, 1, 3}) p->drones[d].state = CRAFT_DEPLOYED;
    p->shuttles[0].carried_drone = NO_CARRIED_CRAFT;
    // A full hold leaves the drone where it is.
    p->shuttles[0].cargo[50] = 30000;
    drone_retrieve(&sc);
    EXPECT_EQ(said(), std::vector<std::string>{"SC-1 HAS NO ROOM FOR MINING DRONE 2"});
    EXPECT_EQ(drones[1], far);
    EXPECT_EQ(p->drones[1].state, CRAFT_DEPLOYED);
    p->shuttles[0].cargo[50] = 0;
    crew_messages_posted.clear();
    drone_retrieve(&sc);
    EXPECT_EQ(said(), std::vector<std::string>{"SC-1 RETRIEVED MINING DRONE 2"});
    EXPECT_EQ(drones[1], nullptr);
    // The object is marked gone and can still be read here, although its slot is already empty.
    EXPECT_EQ(far->destruction, DESTRUCTION_GONE);
    EXPECT_EQ(p->shuttles[0].carried_drone, 1);
    crew_messages_posted.clear();
    drone_retrieve(&sc);
    EXPECT_EQ(said(), std::vector<std::string>{"SC-1 ALREADY HAS A DRONE ON BOARD"});
    crew_messages_posted.clear();
    p->shuttles[0].carried_drone = NO_CARRIED_CRAFT;
    // Drone entry 3 is still in the region, but a drone that is not marked deployed is no
    // candidate, so none is left to find.
    p->drones[3].state = CRAFT_OFFLINE;
    drone_retrieve(&sc);
    EXPECT_EQ(said(), std::vector<std::string>{"NO MINING DRONES FOUND IN THE VICINITY"});
    for (int d = 0; d < 4; ++d) drones[d] = nullptr;
}

}  // namespace
