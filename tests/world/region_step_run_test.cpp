// The region step end to end on the sample world: the commanded capital ship
// flown by hand, a hostile under AI, a guided missile, a shot in flight and a
// tractor pair, stepped 200 times with the debug log open. Two runs from the
// same seed give the same log and the same trace.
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

namespace {

using namespace databuild;

std::vector<LibraryEntry> world_with_models() {
    std::vector<LibraryEntry> e = sample_world_entries();
    add_type_models(e, sample_types());
    return e;
}

struct RunResult {
    std::string log;
    std::vector<std::string> trace;
    Vec3 ship_start{}, ship_end{};
    bool ship_intact = false, ship_listed = false;
};

RunResult run_battle(uint32_t seed) {
    RunResult out;
    StepWorld scratch;  // recorders, the sine table and the log file
    WorldFiles files(world_with_models());
    class_load("objclass.dat");
    EXPECT_TRUE(objects_load());
    EXPECT_TRUE(connect_load());
    Region* r = region_load(&region_table[0], 0);
    auto player = std::make_unique<PLAYER>();
    gamer = player.get();
    for (ComponentStatus& c : gamer->components) c.integrity = 100;

    CraftRecord* ship = &craft_table[CRAFT_CAPITAL_SHIP];
    dynamic_init(ship, r, SAMPLE_CAPITAL_SHIP, nullptr);
    region_add_object(r, ship, nullptr);
    // The record outlives a run: start it afresh.
    matrix_identity(ship->orientation);
    ship->position = {0, 0, 0};
    ship->speed = 0;
    ship->is_capital_ship = 1;
    ship->drive_running = 1;
    ship->control_bits = 0;  // hand-flown
    ship->demanded_speed = 200000;
    commanded_craft = ship;

    auto make = [&](int type, WorldObject* launcher, Vec3 at, const char* name) {
        DynObject* o = dynamic_alloc();
        dynamic_init(o, r, type, launcher);
        matrix_identity(o->orientation);
        o->position = at;
        delete[] o->texts[2];
        o->texts[2] = new char[std::strlen(name) + 1];
        std::strcpy(o->texts[2], name);
        region_add_object(r, o, nullptr);
        return o;
    };
    DynObject* raider = make(SAMPLE_RAIDER, nullptr, {400000, 60000, 0}, "RAIDER");
    raider->target = ship;
    raider->orders = ORDERS_SAD;
    raider->manoeuvre = MANOEUVRE_ACCELERATE;
    raider->velocity = {-200000, 0, 0};
    DynObject* missile = make(SAMPLE_MISSILE, raider, {300000, 0, 0}, "MISSILE");
    missile->demanded_speed = 100000;
    missile->target = ship;
    DynObject* tug = make(SAMPLE_ZODIAC, nullptr, {0, 900000, 0}, "TUG");
    tug->hold = 1;
    DynObject* pod = make(SAMPLE_CARGO, nullptr, {0, 900000, 0}, "POD");
    pod->position = dynamic_tow_point(tug);
    pod->position.x += 20000;
    pod->manoeuvre = MANOEUVRE_DRIFT;
    tug->tractor_target = pod;
    Projectile* shot = projectile_alloc();
    dynamic_init_base(shot, r, SAMPLE_LASER, raider);
    shot->lifetime = 100;
    region_add_projectile(r, shot);

    game_srand(seed);
    scratch.log_open();
    out.ship_start = ship->position;
    for (int step = 0; step < 200; ++step) {
        if (step == 100) tug->tractor_target = nullptr;
        region_update_objects(100, r);
        std::ostringstream line;
        for (WorldObject* o = r->objects; o; o = o->next) {
            const DynObject* d = as_dynamic(o);
            line << o->position.x << ',' << o->position.y << ',' << o->position.z << ':'
                 << int(o->destruction) << '/' << int(d->orders) << '/' << int(d->manoeuvre) << '/'
                 << int(d->steering) << ' ';
        }
        out.trace.push_back(line.str());
    }
    out.log = scratch.log_text();
    out.ship_end = ship->position;
    out.ship_intact = ship->destruction == DESTRUCTION_INTACT;
    for (WorldObject* o = r->objects; o; o = o->next) out.ship_listed |= o == ship;
    scratch.log_close();
    commanded_craft = nullptr;
    gamer = nullptr;
    return out;
}

TEST(RegionStepRun, TwoHundredStepsOfTheSampleWorld) {
    const RunResult a = run_battle(4321);
    // The capital ship flew along its nose and is still there.
    EXPECT_GT(a.ship_end.x, a.ship_start.x + 10000);
    EXPECT_EQ(a.ship_end.y, a.ship_start.y);
    EXPECT_EQ(a.ship_end.z, a.ship_start.z);
    EXPECT_TRUE(a.ship_intact);
    EXPECT_TRUE(a.ship_listed);
    // The Part's lines, in step order.
    const size_t missed = a.log.find("RAIDER missed target\n");
    const size_t locked = a.log.find("TUG tractor lock on \n");
    const size_t lost = a.log.find("POD lost tractor lock\n");
    ASSERT_NE(missed, std::string::npos) << a.log;
    ASSERT_NE(locked, std::string::npos) << a.log;
    ASSERT_NE(lost, std::string::npos) << a.log;
    EXPECT_LT(missed, locked);
    EXPECT_LT(locked, lost);

    const RunResult b = run_battle(4321);
    EXPECT_EQ(a.log, b.log);
    EXPECT_EQ(a.trace, b.trace);
}

}  // namespace
