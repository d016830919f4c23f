// Arrival acts driven by the region step on the sample world, with its two
// regions joined by the jump-point pair and the debug log open at level 2: a
// computer-run ship with JUMP orders goes through the jump point to its
// target's region, and a shuttle with a one-step programme drops its cargo
// and turns home. Two runs from the same seed give the same log and trace.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "tests/world/step_world.h"
#include "tests/world/world_files.h"
#include "world/manoeuvre.h"
#include "world/objclass.h"
#include "world/orders.h"

namespace {

using namespace databuild;

struct RunResult {
    std::string log;
    std::vector<std::string> trace;
    std::string ship_region;
    Vec3 ship_at{};
    uint8_t ship_orders = 0, ship_manoeuvre = 0;
    Vec3 arrival{};
    bool container = false;
    int16_t container_count = 0;
    uint8_t shuttle_orders = 0;
};

RunResult run(uint32_t seed) {
    RunResult out;
    StepWorld scratch;
    std::vector<LibraryEntry> entries = sample_world_entries();
    add_type_models(entries, sample_types());
    WorldFiles files(entries);
    class_load("objclass.dat");
    EXPECT_TRUE(objects_load());
    EXPECT_TRUE(connect_load());
    Region* earth = region_load(region_find("EARTHZ"), 0);
    Region* kestrel = region_load(region_find("KESTRELZ"), 0);
    auto player = std::make_unique<PLAYER>();
    gamer = player.get();
    orders_clear_all();

    auto make = [&](Region* r, int type, Vec3 at, const char* name) {
        DynObject* o = dynamic_alloc();
        dynamic_init(o, r, type, nullptr);
        matrix_identity(o->orientation);
        o->position = at;
        delete[] o->texts[2];
        o->texts[2] = new char[std::strlen(name) + 1];
        std::strcpy(o->texts[2], name);
        region_add_object(r, o, nullptr);
        return o;
    };
    // The jump point out of EARTHZ stands at (4000000, 0, 0); the ship waits
    // just inside its reach, its target beyond it.
    const WorldObject* gate = earth->statics[1].node;
    DynObject* goal = make(kestrel, SAMPLE_CARGO, {0, 500000, 0}, "BEACON");
    DynObject* ship = make(earth, SAMPLE_SHUTTLE, {gate->position.x - 1200, 0, 0}, "COURIER");
    ship->target = goal;
    ship->orders = ORDERS_JUMP;
    ship->manoeuvre = MANOEUVRE_COLLIDE;

    // The shuttle SC-1 beside the capital ship, with one waypoint, "Deliver
    // Cargo", where it stands.
    CraftRecord* home = &craft_table[CRAFT_CAPITAL_SHIP];
    dynamic_init(home, earth, SAMPLE_CAPITAL_SHIP, nullptr);
    region_add_object(earth, home, nullptr);
    home->position = {0, 0, 0};
    home->control_bits = 3;
    CraftRecord* sc = &craft_table[CRAFT_SC1];
    dynamic_init(sc, earth, SAMPLE_SHUTTLE, nullptr);
    sc->craft_index = CRAFT_SC1;
    region_add_object(earth, sc, nullptr);
    matrix_identity(sc->orientation);
    sc->position = {200000, 0, 0};
    sc->control_bits = 3;
    sc->drive_running = 1;
    sc->active = 1;
    sc->orders = ORDERS_FLYTO;
    sc->manoeuvre = MANOEUVRE_WAYFOLLOW;
    order_slots[4].kinds[0] = STEP_POINT;
    order_slots[4].codes[0] = 212;
    order_slots[4].points[0] = sc->position;
    gamer->shuttles[0].cargo[7] = 12;

    game_srand(seed);
    scratch.log_open();
    log_level = 2;
    for (int step = 0; step < 5; ++step) {
        region_update_objects(100, earth);
        region_update_objects(100, kestrel);
        std::ostringstream line;
        for (Region* r : {earth, kestrel})
            for (WorldObject* o = r->objects; o; o = o->next) {
                const DynObject* d = as_dynamic(o);
                line << o->position.x << ',' << o->position.y << ',' << o->position.z << ':'
                     << int(d->orders) << '/' << int(d->manoeuvre) << ' ';
            }
        out.trace.push_back(line.str());
        if (step == 0) out.arrival = ship->position;
    }
    out.log = scratch.log_text();
    out.ship_region = ship->region ? ship->region->name : "";
    out.ship_at = ship->position;
    out.ship_orders = ship->orders;
    out.ship_manoeuvre = ship->manoeuvre;
    for (WorldObject* o = earth->objects; o; o = o->next) {
        const DynObject* c = as_dynamic(o);
        if (c && c->launcher == sc && c->cargo_count == 1) {
            out.container = c->manoeuvre == MANOEUVRE_FALL_ACCELERATE && c->orders == ORDERS_HOLD;
            out.container_count = c->cargo[0].count;
        }
    }
    out.shuttle_orders = sc->orders;
    scratch.log_close();
    orders_clear_all();
    gamer = nullptr;
    return out;
}

TEST(ArrivalRun, JumpAndDeliveryOnTheSampleWorld) {
    const RunResult a = run(77);
    EXPECT_EQ(a.ship_region, "KESTRELZ");
    EXPECT_EQ(a.ship_orders, ORDERS_NONE);
    EXPECT_EQ(a.ship_manoeuvre, MANOEUVRE_HALT);
    EXPECT_NE(a.log.find("COURIER left EARTHZ\n"), std::string::npos) << a.log;
    EXPECT_NE(a.log.find("COURIER arrived at KESTRELZ\n"), std::string::npos) << a.log;
    // Beside the paired jump point at (-2000000, 0, 0), radius 1000, and a
    // million units out.
    EXPECT_EQ(a.arrival.x, -2000000 + 1000 + 1000000);
    EXPECT_EQ(a.arrival.y, 0);
    EXPECT_TRUE(a.container);
    EXPECT_EQ(a.container_count, 12);
    EXPECT_EQ(a.shuttle_orders, ORDERS_RTB);

    const RunResult b = run(77);
    EXPECT_EQ(a.log, b.log);
    EXPECT_EQ(a.trace, b.trace);
}

}  // namespace
