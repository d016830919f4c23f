// The acts on arrival (COLLIDE), waypoint following, landing a team, the
// beams, the shuttles' cargo containers and the item count of an object.
#include "world/arrival.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "core/debuglog.h"
#include "flight/crew_message_record.h"
#include "flight/tacscope_region.h"
#include "platform/byte_order.h"
#include "player/craft_table.h"
#include "player/crew_member.h"
#include "player/idx_tables.h"
#include "player/player_record.h"
#include "player/player_stock.h"
#include "scene/view.h"
#include "tests/player/idx_fixture.h"
#include "tests/player/new_game_fixture.h"
#include "tests/world/region_graph.h"
#include "tests/world/script_hook_record.h"
#include "tests/world/world_files.h"
#include "tools/databuild/model_writer.h"
#include "tools/databuild/world_writer.h"
#include "world/dynobject.h"
#include "world/events.h"
#include "world/manoeuvre.h"
#include "world/object_names.h"
#include "world/objtypes.h"
#include "world/orders.h"
#include "world/pursuit.h"
#include "world/region.h"
#include "world/region_step.h"
#include "world/routes.h"
#include "world/weapons.h"

namespace {

// Launches by model name never take type 0, so the craft's type comes first.
enum TestType { T_CRAFT, T_CARGO, T_MARINE, T_PERSON, T_FIGHTER, T_TYPE_COUNT };

// A type record read from an image, so that the fields are set by offset.
ObjectType type_with(int32_t arrival_distance, int32_t refit_time) {
    // Everything but the two fields stays zero. They are written in little-endian order at offsets
    // 48 and 92 because object_type_read takes its fields from fixed places in the image, so these
    // offsets must follow that layout.
    uint8_t image[OBJECT_TYPE_IMAGE_SIZE] = {};
    put_le32(image + 48, static_cast<uint32_t>(arrival_distance));
    put_le32(image + 92, static_cast<uint32_t>(refit_time));
    ObjectType t{};
    object_type_read(t, image);
    return t;
}

// Runs the manoeuvres on a new game, with the type tables swapped for five small test types and
// one region of its own. Objects come from object(), which allocates them, or craft(), which uses
// the global craft table; TearDown treats the two differently. Tests move step_position to say
// where the object stands for the current step, and read the results from the recorders of
// messages, chatter and script hooks.
class Arrival : public NewGameTest {
   protected:
    void SetUp() override {
        install_sample_idx_tables();
        start_new_game(21);
        gamer = p;
        craft_table_setup();
        // The type tables are globals owned elsewhere. The old pointers are kept here because
        // SetUp replaces them with arrays inside the fixture, which vanish with it.
        saved_types = object_types;
        saved_names = type_names;
        saved_count = object_type_count;
        for (int t = 0; t < T_TYPE_COUNT; ++t) types[t] = type_with(32 * 1000, 12000000);
        static const char* const models[T_TYPE_COUNT] = {"CRAFT.3DC", "CARGO.3DC", "MARINEA.3DC",
                                                         "PERSONA.3DC", "FIGHTER.3DC"};
        for (int t = 0; t < T_TYPE_COUNT; ++t)
            names[t] = {const_cast<char*>(models[t]), nullptr, 0};
        object_types = types;
        type_names = names;
        object_type_count = T_TYPE_COUNT;
        region_init(&space);
        space.name = "SPACEZ";
        crew_messages_posted.clear();
        pilot_chatter_recorded.clear();
        pursuit_steps_run = 0;
        script_hooks_record();
        orders_clear_all();
        step_position = {0, 0, 0};
        // Refit times are counted from this minute, so the tests add 10 to a refit's length.
        world_minutes = 10;
        // The new game's crew is sent off duty, so that the people aboard a craft are exactly
        // those a test puts there. Some places have no crew member, hence the null check.
        for (int place = 0; place < 237; ++place)
            if (CrewMember* m = crew_member(gamer, place)) m->duty = DUTY_NONE;
    }
    void TearDown() override {
        for (Region* r : {&space}) {
            // The head is moved on before the object is deleted, so the loop never reads a freed
            // node. Craft records are unlinked but not deleted, since they are elements of
            // craft_table.
            while (WorldObject* o = r->objects) {
                r->objects = o->next;
                if (!craft_record_of(o)) dynamic_delete(static_cast<DynObject*>(o));
            }
        }
        // The world's tables free the types: ours are not theirs.
        object_types = saved_types;
        type_names = saved_names;
        object_type_count = saved_count;
        files.reset();
        // The craft table outlives the test, while the objects its records point at have just been
        // deleted. Clearing the links keeps the next test from following them.
        for (int i = 0; i < CRAFT_COUNT; ++i) {
            CraftRecord& c = craft_table[i];
            c.target = c.escorted = c.return_target = c.tractor_target = c.gateway = nullptr;
            c.region = nullptr;
            c.next = nullptr;
            c.active = 0;
            c.orders = c.manoeuvre = 0;
            c.position = {};
        }
        craft_table_free_pods();
        orders_clear_all();
        world_minutes = 0;
        commanded_craft = nullptr;
        scope_region = nullptr;
        // A test may leave the log open for this function to close, as the pickup test does with
        // its temporary file.
        if (log_file) std::fclose(log_file);
        log_file = nullptr;
        NewGameTest::TearDown();
        // Cleared after the base class has finished, once its teardown is done with the player
        // record.
        gamer = nullptr;
    }
    // Makes a plain object that is neither a craft nor a person, which the two -1 values say, and
    // puts it into the given region or into space. TearDown deletes what is still in the list of
    // space.
    DynObject* object(int type = T_CRAFT, Region* r = nullptr) {
        DynObject* o = dynamic_alloc();
        o->flags = OBJ_DYNAMIC;
        o->destruction = DESTRUCTION_INTACT;
        o->craft_index = -1;
        o->person_place = -1;
        o->condition = 100;
        o->type_index = static_cast<uint16_t>(type);
        o->type = o->type2 = &types[type];
        o->identification = IDENTIFIED;
        region_add_object(r ? r : &space, o, nullptr);
        return o;
    }
    // Puts a record of the global craft table into a region. The same record must be taken out
    // with region_remove_object before it is added again, or it would be in the list twice; the
    // tests that loop over cases do so at the end of each round.
    CraftRecord* craft(int index, Region* r = nullptr) {
        CraftRecord* c = &craft_table[index];
        c->flags |= OBJ_DYNAMIC | OBJ_INSTANCE_MASK;  // as dynamic_init makes them
        c->destruction = DESTRUCTION_INTACT;
        c->type = c->type2 = &types[T_CRAFT];
        c->active = 1;
        region_add_object(r ? r : &space, c, nullptr);
        return c;
    }
    // The first item kind of the given weight.
    static int item_of_weight(int w) {
        for (int k = 0; k < 341; ++k)
            if (item_weight(item_record(k)) == w) return k;
        return -1;
    }
    // Allocates the object's cargo array and overwrites the old pointer without freeing it, so the
    // object must have no cargo yet. The count is one byte, which limits the list to 255 entries.
    void give_cargo(DynObject* o, std::vector<CargoEntry> entries) {
        o->cargo_count = static_cast<uint8_t>(entries.size());
        o->cargo = new CargoEntry[entries.size()];
        for (size_t i = 0; i < entries.size(); ++i) o->cargo[i] = entries[i];
    }
    std::vector<std::string> texts() const {
        std::vector<std::string> t;
        for (const auto& m : crew_messages_posted) t.push_back(m.text);
        return t;
    }
    // Slots are numbered from 0 by craft index less one: 0 is the first interceptor, 4 the first
    // shuttle and 12 the first shuttle's team. Steps must be filled from 0 without a gap, since
    // the list ends at the first empty one.
    void set_step(int slot, int i, uint8_t code, Vec3 point) {
        order_slots[slot].kinds[i] = STEP_POINT;
        order_slots[slot].codes[i] = code;
        order_slots[slot].points[i] = point;
    }
    // A pilot who can speak for interceptor n.
    void seat_pilot(int n) {
        CrewMember* m = crew_member(gamer, 9 + n);
        m->duty = static_cast<int16_t>(302 + n);
        m->health = 90;
        m->log_only = 0;
    }
    // A class for each test type (same id) and a model for each, so that
    // objects are launched of them as the game launches them.
    void load_launch_classes() {
        static const char* const class_names[T_TYPE_COUNT] = {"CRAFT", "CARGO", "MARINE", "PERSON",
                                                              "FIGHTER"};
        std::vector<databuild::ClassSpec> classes(T_TYPE_COUNT);
        std::vector<databuild::LibraryEntry> entries;
        for (int t = 0; t < T_TYPE_COUNT; ++t) {
            classes[size_t(t)].name = class_names[t];
            classes[size_t(t)].id = static_cast<int16_t>(t);
            databuild::GroupSpec g;
            g.size_value = 3200;
            entries.push_back({names[t].model_name, databuild::model_build(g)});
        }
        entries.push_back({"objclass.dat", databuild::objclass_build(classes)});
        // The files must be in place before class_load can find objclass.dat among them, and they
        // are held until TearDown releases them.
        files = std::make_unique<WorldFiles>(entries);
        class_load("objclass.dat");
    }
    // The objects the launcher put into the region since the last call, in
    // the order they were made.
    std::vector<DynObject*> launched_by(WorldObject* launcher) {
        std::vector<DynObject*> out;
        for (WorldObject* o = space.objects; o; o = o->next) {
            DynObject* d = as_dynamic(o);
            if (d && d->launcher == launcher &&
                std::find(seen.begin(), seen.end(), d) == seen.end())
                out.insert(out.begin(), d);  // each launch goes right behind the launcher
        }
        seen.insert(seen.end(), out.begin(), out.end());
        return out;
    }
    std::vector<DynObject*> seen;
    ObjectType types[T_TYPE_COUNT]{};
    TypeName names[T_TYPE_COUNT]{};
    ObjectType* saved_types = nullptr;
    TypeName* saved_names = nullptr;
    int32_t saved_count = 0;
    Region space{};
    std::unique_ptr<WorldFiles> files;
};

// ------------------------------------------------------------- COLLIDE

TEST_F(Arrival, CollideWithoutTargetFollowsWaypointsAndChasesOutOfReach) {
    DynObject* o = object();
    // With no target there is nothing to reach, so the object falls back to its waypoints.
    manoeuvre_collide(o, 100);
    EXPECT_EQ(o->manoeuvre, MANOEUVRE_WAYFOLLOW);
    DynObject* t = object();
    t->position = {5000, 0, 0};
    t->radius = 100;
    o->radius = 100;
    o->target = t;
    // At 5000 the target is well outside the reach of 981, so both the steering and the aim point
    // are put on it and one pursuit step runs.
    manoeuvre_collide(o, 100);
    EXPECT_EQ(steer_point.x, 5000);
    EXPECT_EQ(aim_point.x, 5000);
    ASSERT_EQ(pursuit_steps_run, 1);
    // Reach is 100 + 781 + 100: just inside it the object arrives (nothing
    // matches a plain object and plain target, so it still chases).
    t->position = {980, 0, 0};
    manoeuvre_collide(o, 100);
    EXPECT_EQ(pursuit_steps_run, 2);
}

TEST_F(Arrival, ShuttleGetsCargoOrTowsAndIsOrderedHome) {
    const int light = item_of_weight(1);
    ASSERT_GE(light, 0);
    // The order home plots a course to the capital ship in the same region.
    craft_table[CRAFT_CAPITAL_SHIP].region = &space;
    // A box with cargo is emptied into the shuttle and disappears; a box without any is taken in
    // tow. In both rounds the shuttle ends up with orders for home.
    for (bool with_cargo : {true, false}) {
        CraftRecord* sc = craft(CRAFT_SC1);
        DynObject* box = object(T_CARGO);
        if (with_cargo) give_cargo(box, {{static_cast<int16_t>(light), 3}});
        sc->target = box;
        sc->orders = ORDERS_GET_CARGO;
        manoeuvre_collide(sc, 100);
        if (with_cargo) {
            EXPECT_EQ(gamer->shuttles[0].cargo[light], 3);
            EXPECT_EQ(box->destruction, DESTRUCTION_GONE);
            EXPECT_EQ(sc->tractor_target, nullptr);
        } else {
            EXPECT_EQ(sc->tractor_target, box);
        }
        EXPECT_EQ(sc->orders, ORDERS_RTB);
        EXPECT_EQ(sc->target, &craft_table[CRAFT_CAPITAL_SHIP]);
        // The next round adds the same craft record again, so it has to leave the list first. The
        // tow is dropped too, so that the next round starts clean.
        region_remove_object(&space, sc, 0);
        sc->tractor_target = nullptr;
    }
    craft_table[CRAFT_CAPITAL_SHIP].region = nullptr;
}

TEST_F(Arrival, InterceptorPickupAndRecovery) {
    CraftRecord* ic = craft(CRAFT_IC1 + 1);
    DynObject* ship = object();
    ic->target = ship;
    // With active at 2 the record stands for an escape pod, and reaching the ship ends it as a
    // crew retrieval rather than a landing.
    ic->active = 2;  // the crew's escape pod
    log_file = std::tmpfile();
    log_level = 1;
    manoeuvre_collide(ic, 100);
    EXPECT_EQ(ic->active, 0);
    EXPECT_EQ(ic->destruction, DESTRUCTION_GONE);
    EXPECT_EQ(texts(), std::vector<std::string>{"CREW RETRIEVED FROM POD"});
    EXPECT_EQ(crew_messages_posted[0].speaker, 6);
    // The same stream was written to, and C requires a flush or a repositioning before it is read.
    // The rewind then takes it back to the start.
    std::fflush(log_file);
    std::rewind(log_file);
    std::string logged;
    char line[64];
    while (std::fgets(line, sizeof line, log_file)) logged += line;
    EXPECT_NE(logged.find("Retrieval 1\n"), std::string::npos);
    // The same record is made a whole craft again. Its state must be deployed and a bay empty for
    // it to be taken aboard.
    ic->active = 1;
    ic->destruction = DESTRUCTION_INTACT;
    gamer->interceptors[1].state = CRAFT_DEPLOYED;
    std::memset(gamer->interceptor_bays, BAY_EMPTY, sizeof gamer->interceptor_bays);  // all out
    gamer->power_allocation[14] = 5;  // launch control at full power
    manoeuvre_collide(ic, 100);
    // Taken aboard: out of the world, its record readying.
    EXPECT_EQ(ic->active, 0);
    for (WorldObject* k = space.objects; k; k = k->next) EXPECT_NE(k, ic);
    EXPECT_NE(gamer->interceptors[1].state, CRAFT_DEPLOYED);
}

TEST_F(Arrival, FighterDocksInItsCarrierForARefit) {
    DynObject* carrier = object();
    carrier->id = 44;
    carrier->fighter_count = 2;
    carrier->fighters = new FighterSlot[2]{};
    DynObject* f = object(T_FIGHTER);
    f->condition = 60;
    f->target = carrier;
    // The fighter is in the second of two slots, so the carrier must look for it by its pointer
    // and not take the first slot.
    carrier->fighters[1] = {2, T_FIGHTER, f, 0, 0};
    manoeuvre_collide(f, 100);
    // 12000000 x (120 - 60) / 1200000 = 600 minutes.
    EXPECT_EQ(carrier->fighters[1].timer, 610);
    EXPECT_EQ(carrier->fighters[1].state, 3);
    EXPECT_EQ(carrier->fighters[1].launched, nullptr);
    ASSERT_EQ(script_hooks_recorded.size(), 1u);
    EXPECT_EQ(script_hooks_recorded[0].hook, "docked");
    EXPECT_EQ(script_hooks_recorded[0].object, f);
    EXPECT_EQ(script_hooks_recorded[0].a, 44);
    EXPECT_EQ(f->destruction, DESTRUCTION_GONE);
    // A dynamic target that holds no slot for it: the chase goes on.
    DynObject* other = object();
    // It has reached the carrier, but neither slot names it, so docking is refused and it keeps
    // pursuing.
    other->target = carrier;
    manoeuvre_collide(other, 100);
    EXPECT_EQ(pursuit_steps_run, 1);
}

TEST_F(Arrival, JumpThroughACachedGatewayOrNot) {
    // Two regions, each with a single gateway that leads to the other.
    files = std::make_unique<WorldFiles>(region_graph({{{3, 1}}, {{3, 0}}}));
    ASSERT_TRUE(connect_load());
    for (int r = 0; r < 2; ++r) region_load(&region_table[r], 1);
    DynObject* o = object(T_CRAFT, &region_table[0]);
    DynObject* goal = object(T_CRAFT, &region_table[1]);
    o->target = goal;
    o->orders = ORDERS_JUMP;
    WorldObject* gate = region_table[0].statics[0].node;
    o->gateway = gate;
    o->route = route_find_or_build(&region_table[0], &region_table[1]);
    // The object and the step position are both put on the gateway, so the distance is 0 and the
    // manoeuvre takes its arrival branch at once.
    step_position = gate->position;
    o->position = gate->position;
    manoeuvre_collide(o, 100);
    EXPECT_EQ(o->region, &region_table[1]);
    EXPECT_EQ(o->route, nullptr);
    // The route was used by this object alone, so dropping it on arrival leaves the global list
    // empty.
    EXPECT_EQ(route_list, nullptr);
    EXPECT_EQ(o->gateway, nullptr);
    EXPECT_EQ(o->orders, ORDERS_NONE);
    EXPECT_EQ(o->manoeuvre, MANOEUVRE_HALT);
    // Orders JUMP at a target that stands for no static instance: the chase.
    DynObject* q = object(T_CRAFT, &region_table[1]);
    q->target = object(T_CARGO, &region_table[1]);
    // Turned into scenery for the call and made dynamic again at the end, before TearDown deletes
    // it as a dynamic object.
    q->target->flags = 0;  // a plain scenery object, not dynamic
    q->orders = ORDERS_JUMP;
    // The distance is 0 here as well, so the chase that follows is due to the kind of target and
    // not to its being out of reach.
    step_position = q->target->position;
    manoeuvre_collide(q, 100);
    EXPECT_EQ(q->region, &region_table[1]);
    EXPECT_EQ(pursuit_steps_run, 1);
    q->target->flags = OBJ_DYNAMIC;
}

TEST_F(Arrival, LeavingVanishesOrMovesOn) {
    files = std::make_unique<WorldFiles>(region_graph({{{3, 1}, {1, -1}}, {{3, 0}}}));
    ASSERT_TRUE(connect_load());
    for (int r = 0; r < 2; ++r) region_load(&region_table[r], 1);
    WorldObject* gate = region_table[0].statics[0].node;
    struct Case {
        int16_t destination;
        bool script;
    } cases[] = {{-1, false}, {1, false}, {1, true}, {9, false}};
    for (const Case& c : cases) {
        DynObject* o = object(T_CRAFT, &region_table[0]);
        o->target = gate;
        o->orders = ORDERS_LEAVE;
        o->destination_region = c.destination;
        uint8_t script[1] = {0};
        if (c.script) o->script_pos[0] = script;
        // Set anew in each round, because a move to region 1 leaves it at the gateway on the far
        // side.
        step_position = gate->position;
        script_moves_recorded.clear();
        // The departure flash shows while the scope shows the commanded
        // craft's region.
        CraftRecord& ship = craft_table[CRAFT_CAPITAL_SHIP];
        ship.region = &region_table[0];
        commanded_craft = &ship;
        // Without a scope region the flash is not shown, which the scripted case uses to check
        // that the count stays 0.
        scope_region = c.script ? nullptr : &region_table[0];
        flash_count = 0;
        manoeuvre_collide(o, 100);
        EXPECT_EQ(flash_count, c.script ? 0 : 7);  // the jump-point ramp
        if (c.destination != 1) {
            EXPECT_EQ(o->destruction, DESTRUCTION_GONE) << c.destination;
            continue;
        }
        EXPECT_EQ(o->region, &region_table[1]);
        const WorldObject* arrival_gate = region_table[1].statics[0].node;
        EXPECT_EQ(o->position.x, arrival_gate->position.x);
        EXPECT_EQ(step_position.x, arrival_gate->position.x);
        // The destination is used up by the move, so the object does not leave again for the same
        // region.
        EXPECT_EQ(o->destination_region, -1);
        // A scripted object gets FLYTO orders and its script is told of the move; one without a
        // script starts to search for targets.
        if (c.script) {
            EXPECT_EQ(o->orders, ORDERS_FLYTO);
            EXPECT_EQ(script_moves_recorded, std::vector<WorldObject*>{o});
        } else {
            EXPECT_EQ(o->orders, ORDERS_SAD);
            EXPECT_EQ(o->manoeuvre, MANOEUVRE_TARGET_SEARCH);
        }
        // The script byte is local to this round, so the pointer is cleared before it goes out of
        // scope.
        o->script_pos[0] = nullptr;
    }
}

// ------------------------------------------------------------- WAYFOLLOW

TEST_F(Arrival, TwoArrivedStepsThenHome) {
    // Home is its target already, so that the step's chase keeps COLLIDE.
    CraftRecord* ic = craft(CRAFT_IC1);
    ic->target = craft(CRAFT_CAPITAL_SHIP);
    seat_pilot(0);
    set_step(0, 0, ORDER_CODE_PROCEED, {0, 0, 0});
    set_step(0, 1, ORDER_CODE_PROCEED, {500, 0, 0});
    set_step(0, 2, ORDER_CODE_PROCEED, {50000, 0, 0});
    order_slots[0].current_step = -1;  // the player's cursor plays no part
    // The first two steps, at 0 and 500, are both within reach of the origin, so one call
    // completes them and then steers for the third. The last completed index is therefore 1.
    manoeuvre_wayfollow(ic, 100);
    EXPECT_EQ(order_slots[0].last_completed, 1);
    EXPECT_EQ(steer_point.x, 50000);
    EXPECT_EQ(ic->orders, 0);
    // Seven units off the third step's point, which counts as arrival. No step follows it, so the
    // craft is ordered home.
    step_position = {50000, 0, 7};
    manoeuvre_wayfollow(ic, 100);
    EXPECT_EQ(ic->orders, ORDERS_RTB);
    EXPECT_EQ(ic->manoeuvre, MANOEUVRE_COLLIDE);
    EXPECT_EQ(ic->escorted, &craft_table[CRAFT_CAPITAL_SHIP]);
    EXPECT_EQ(ic->return_target, &craft_table[CRAFT_CAPITAL_SHIP]);
    EXPECT_EQ(ic->return_point.x, 50000);
    EXPECT_EQ(ic->return_point.z, 4500000);
    ASSERT_EQ(pilot_chatter_recorded.size(), 1u);
    EXPECT_EQ(pilot_chatter_recorded[0].craft, ic);
    EXPECT_EQ(pilot_chatter_recorded[0].lines,
              std::vector<std::string>{"CONTROL, RETURNING TO BASE"});
    EXPECT_EQ(pilot_chatter_recorded[0].clip, 64);
    // One pursuit step for each call: the first toward the third waypoint, the second toward home.
    EXPECT_EQ(pursuit_steps_run, 2);
}

TEST_F(Arrival, WaitStepSpeaksOncePerMinuteAndHolds) {
    CraftRecord* ic = craft(CRAFT_IC1 + 2);
    set_step(2, 0, ORDER_CODE_WAIT, {0, 0, 0});
    set_step(2, 1, ORDER_CODE_PROCEED, {0, 0, 0});
    const int32_t m = 20;
    int said = 0;
    // At the last minute of the clock it speaks once and then holds.
    for (int32_t minute : {m, m, m + 1, m + 2, INT32_MAX, INT32_MAX}) {
        world_minutes = minute;
        manoeuvre_wayfollow(ic, 100);
        // A waiting step is never completed, so the step after it is not reached even though its
        // point is right here.
        EXPECT_EQ(order_slots[2].last_completed, -1);
        said += static_cast<int>(crew_messages_posted.size());
        if (!crew_messages_posted.empty()) {
            EXPECT_EQ(crew_messages_posted[0].text, "IC3 AWAITING ORDERS");
            EXPECT_TRUE(minute == m || minute == m + 2 || minute == INT32_MAX) << minute;
        }
        crew_messages_posted.clear();
    }
    EXPECT_EQ(said, 3);
}

TEST_F(Arrival, DeployTeamStepStopsTheConsumption) {
    // Home is its target already, so that the step's chase keeps COLLIDE.
    CraftRecord* sc = craft(CRAFT_SC1 + 1);
    sc->target = craft(CRAFT_CAPITAL_SHIP);
    sc->target->position = {1000000, 0, 0};  // not home yet
    crew_member(gamer, 100)->duty = 328;     // aboard SC-2
    set_step(5, 0, 213, {0, 0, 0});
    set_step(5, 1, ORDER_CODE_PROCEED, {0, 0, 0});
    // With someone aboard the step is not marked complete. It changes the manoeuvre and sets the
    // delay, and the steps behind it wait until the team has left and the craft follows its
    // waypoints again.
    manoeuvre_wayfollow(sc, 100);
    EXPECT_EQ(sc->manoeuvre, MANOEUVRE_DEPLOY_TEAM);
    EXPECT_EQ(sc->gun_charge, 500);
    EXPECT_EQ(order_slots[5].last_completed, -1);
    // Nobody aboard: the step only advances.
    crew_member(gamer, 100)->duty = DUTY_NONE;
    sc->manoeuvre = MANOEUVRE_WAYFOLLOW;
    // With the shuttle empty the same step is simply passed, which is how the list goes on after a
    // real deployment. The next step is reached as well, so the list ends.
    manoeuvre_wayfollow(sc, 100);
    EXPECT_EQ(sc->manoeuvre, MANOEUVRE_COLLIDE);  // the list ended: home
}

TEST_F(Arrival, FullSlotEndsAtItsEighthStep) {
    CraftRecord* ic = craft(CRAFT_IC1 + 3);
    // All the steps are used, so there is no empty one to mark the end and the search has to stop
    // at ORDER_STEPS.
    for (int i = 0; i < ORDER_STEPS; ++i) set_step(3, i, ORDER_CODE_PROCEED, {0, 0, 0});
    manoeuvre_wayfollow(ic, 100);
    // The last index recorded is that of the seventh step; reaching the eighth ends the list
    // without being recorded.
    EXPECT_EQ(order_slots[3].last_completed, 6);
    EXPECT_EQ(ic->orders, ORDERS_RTB);
}

TEST_F(Arrival, PersonObjectReadsNoShuttleRecord) {
    DynObject* person = object(T_PERSON);
    person->craft_index = 13;  // SC-1's team: order slot 12
    const int light = item_of_weight(1);
    gamer->shuttles[0].cargo[light] = 5;
    crew_member(gamer, 100)->duty = 327;
    // Steps 212 and 213 would drop a shuttle's cargo and its team. The shuttle has both here, but
    // a person merely passes the steps: index 1 is complete and the shuttle's cargo is still 5.
    set_step(12, 0, 212, {0, 0, 0});
    set_step(12, 1, 213, {0, 0, 0});
    set_step(12, 2, ORDER_CODE_PROCEED, {90000, 0, 0});
    manoeuvre_wayfollow(person, 100);
    EXPECT_EQ(order_slots[12].last_completed, 1);
    EXPECT_EQ(gamer->shuttles[0].cargo[light], 5);
    EXPECT_EQ(person->next, nullptr);  // nothing launched behind it
    EXPECT_NE(person->manoeuvre, MANOEUVRE_DEPLOY_TEAM);
}

// ------------------------------------------------------------- DEPLOY TEAM

TEST_F(Arrival, TeamLeavesOnePersonPerStep) {
    CraftRecord* sc = craft(CRAFT_SC1);
    int marine = -1, other = -1;
    // Places 77 to 116 are launched as marines and 37 to 76 as other persons. The first occupied
    // place of each range is taken, because the new game need not fill all of them.
    for (int place = 77; place <= 116 && marine < 0; ++place)
        if (crew_member(gamer, place)) marine = place;
    for (int place = 37; place < 77 && other < 0; ++place)
        if (crew_member(gamer, place)) other = place;
    ASSERT_GE(marine, 0);
    ASSERT_GE(other, 0);
    crew_member(gamer, other)->duty = 327;
    crew_member(gamer, marine)->duty = 336;  // aboard while hijacked counts too
    load_launch_classes();
    // gun_charge serves as the delay between two persons. A test sets it to 0 to stand for the
    // delay having run out; each launch sets it to 500 again.
    sc->gun_charge = 0;
    manoeuvre_deploy_team(sc, 100);
    std::vector<DynObject*> team = launched_by(sc);
    ASSERT_EQ(team.size(), 1u);
    EXPECT_EQ(sc->gun_charge, 500);
    manoeuvre_deploy_team(sc, 100);  // the delay runs
    EXPECT_TRUE(launched_by(sc).empty());
    sc->gun_charge = 0;
    manoeuvre_deploy_team(sc, 100);
    const std::vector<DynObject*> second = launched_by(sc);
    ASSERT_EQ(second.size(), 1u);
    team.push_back(second[0]);
    // They leave in the order of their places, so the person from the lower range comes first
    // whichever duty they hold.
    const int places[2] = {other, marine};
    for (int i = 0; i < 2; ++i) {
        DynObject* person = team[size_t(i)];
        EXPECT_EQ(person->type_index, i == 0 ? T_PERSON : T_MARINE);
        EXPECT_EQ(person->craft_index, 13);
        EXPECT_EQ(person->id, 0);
        EXPECT_EQ(person->second_id, person_slot_kind(places[i]));
        // The place ties the object to its crew member, whose duty changes as they leave. That
        // change is also what keeps the next call from launching the same person again.
        EXPECT_EQ(person->person_place, places[i]);
        EXPECT_EQ(person->manoeuvre, MANOEUVRE_LEVEL_OUT);
        EXPECT_EQ(craft_record_of(person), nullptr);
        EXPECT_EQ(crew_member(gamer, places[i])->duty, DUTY_PLANET);
    }
    sc->gun_charge = 0;
    manoeuvre_deploy_team(sc, 100);
    // Nobody is aboard any more, so the call launches nothing and hands the shuttle back to its
    // waypoints.
    EXPECT_TRUE(launched_by(sc).empty());
    EXPECT_EQ(sc->manoeuvre, MANOEUVRE_WAYFOLLOW);
}

TEST_F(Arrival, BeamsWaitForTheirFade) {
    DynObject* up = object();
    // Beaming up ends at a cloak level of 64, when the object is removed, and beaming down ends at
    // 0, when it starts on its waypoints. One level short of either, nothing happens.
    up->cloak_level = 63;
    manoeuvre_beam_up(up, 100);
    EXPECT_EQ(up->destruction, DESTRUCTION_INTACT);
    up->cloak_level = 64;
    manoeuvre_beam_up(up, 100);
    EXPECT_EQ(up->destruction, DESTRUCTION_GONE);
    DynObject* down = object();
    down->manoeuvre = MANOEUVRE_BEAM_DOWN;
    down->cloak_level = 1;
    manoeuvre_beam_down(down, 100);
    EXPECT_EQ(down->manoeuvre, MANOEUVRE_BEAM_DOWN);
    down->cloak_level = 0;
    manoeuvre_beam_down(down, 100);
    EXPECT_EQ(down->manoeuvre, MANOEUVRE_WAYFOLLOW);
}

// ------------------------------------------------------------- cargo

TEST_F(Arrival, ContainerLoadsUpToTheWeightLimit) {
    const int light = item_of_weight(1);
    // The items weigh 1 each and 1400 are aboard. A box of 99 makes 1499 and fits whole; a box of
    // 100 would make 1500, so 99 are taken and 1 stays behind in the box.
    for (int total : {1499, 1500}) {
        CraftRecord* sc = craft(CRAFT_SC1 + 2);
        std::memset(gamer->shuttles[2].cargo, 0, sizeof gamer->shuttles[2].cargo);
        gamer->shuttles[2].cargo[light] = 1400;
        DynObject* box = object(T_CARGO);
        give_cargo(box, {{static_cast<int16_t>(light), static_cast<int16_t>(total - 1400)}});
        crew_messages_posted.clear();
        shuttle_load_container(sc, box);
        if (total == 1499) {
            EXPECT_EQ(texts(), std::vector<std::string>{"SC3: CONTAINER LOADED"});
            EXPECT_EQ(gamer->shuttles[2].cargo[light], 1499);
            EXPECT_EQ(box->destruction, DESTRUCTION_GONE);
        } else {
            EXPECT_EQ(texts(), std::vector<std::string>{"SC3: STORES FULL"});
            EXPECT_EQ(gamer->shuttles[2].cargo[light], 1499);
            EXPECT_EQ(box->cargo[0].count, 1);
            EXPECT_EQ(box->destruction, DESTRUCTION_INTACT);
        }
        // Both rounds use the same shuttle record, which must leave the list before it is added
        // again.
        region_remove_object(&space, sc, 0);
    }
}

TEST_F(Arrival, DeliveredCargoFallsInAHoldingContainer) {
    CraftRecord* sc = craft(CRAFT_SC1 + 3);
    gamer->shuttles[3].cargo[5] = 7;
    // A negative count is put in the box like any other: what counts is that it is not zero.
    gamer->shuttles[3].cargo[300] = -2;
    load_launch_classes();
    shuttle_deploy_cargo(sc);
    const std::vector<DynObject*> boxes = launched_by(sc);
    ASSERT_EQ(boxes.size(), 1u);
    DynObject* box = boxes[0];
    EXPECT_EQ(box->type_index, T_CARGO);
    EXPECT_EQ(box->manoeuvre, MANOEUVRE_FALL_ACCELERATE);
    EXPECT_EQ(box->orders, ORDERS_HOLD);
    // One entry for each item with a count other than zero, in the order of the item numbers.
    ASSERT_EQ(box->cargo_count, 2);
    EXPECT_EQ(box->cargo[0].item, 5);
    EXPECT_EQ(box->cargo[0].count, 7);
    EXPECT_EQ(box->cargo[1].item, 300);
    EXPECT_EQ(box->cargo[1].count, -2);
    EXPECT_EQ(gamer->shuttles[3].cargo[5], 0);
    EXPECT_EQ(object_item_count(box, 5), 7);
    // Without a container type the cargo stays aboard.
    names[T_CARGO].model_name = const_cast<char*>("OTHER.3DC");
    gamer->shuttles[3].cargo[9] = 4;
    shuttle_deploy_cargo(sc);
    EXPECT_TRUE(launched_by(sc).empty());
    EXPECT_EQ(gamer->shuttles[3].cargo[9], 4);
}

TEST_F(Arrival, ScratchAttachesAtMost255EntriesAndSkipsBadItems) {
    DynObject* box = object(T_CARGO);
    cargo_scratch_clear();
    // Gives 256 items a count, one more than the cargo count's single byte can hold. Item 255 is
    // the one left out, so the last entry is item 254 with a count of 255.
    for (int k = 0; k < 256; ++k) cargo_scratch[k] = static_cast<int16_t>(k + 1);
    cargo_attach(box);
    ASSERT_EQ(box->cargo_count, 255);
    EXPECT_EQ(box->cargo[254].item, 254);
    EXPECT_EQ(box->cargo[254].count, 255);
    cargo_scratch_clear();
    // An empty scratch table replaces the long list with no array at all, not with an array of
    // length 0.
    cargo_attach(box);
    EXPECT_EQ(box->cargo_count, 0);
    EXPECT_EQ(box->cargo, nullptr);
    // Items from data outside the tables.
    give_cargo(box, {{-1, 5}, {400, 5}, {345, 2}, {3, 4}});
    cargo_collect(box);
    EXPECT_EQ(cargo_scratch[3], 4);
    EXPECT_EQ(cargo_scratch[345], 2);
    CraftRecord* sc = craft(CRAFT_SC1);
    crew_messages_posted.clear();
    shuttle_load_container(sc, box);
    EXPECT_EQ(gamer->shuttles[0].cargo[3], 4);
    // Item 3 has gone over to the shuttle, but the entry for 345 remains, so the box is not empty
    // and does not disappear.
    EXPECT_EQ(box->destruction, DESTRUCTION_INTACT);  // the crew places stay
    EXPECT_TRUE(crew_messages_posted.empty());
}

TEST_F(Arrival, ItemCountOfEachKindOfObject) {
    // Adds whatever is lacking, or takes away what is too much, so that the stock is 30 whatever
    // the new game started with.
    player_add_items(gamer, 12, 30 - player_stock(gamer, 12));
    gamer->shuttles[1].cargo[12] = 4;
    gamer->atvs[2].cargo[12] = 6;
    DynObject* box = object(T_CARGO);
    give_cargo(box, {{12, 9}});
    // The ship counts the player's stock, shuttles and ATVs their own records, and other objects
    // their cargo list. Interceptors and the spare record hold no items and give 0, as do item
    // numbers outside the tables.
    struct Case {
        WorldObject* object;
        int32_t item, count;
    } cases[] = {
        {&craft_table[CRAFT_CAPITAL_SHIP], 12, 30},
        {&craft_table[CRAFT_SC1 + 1], 12, 4},
        {&craft_table[CRAFT_ATV1 + 2], 12, 6},
        {&craft_table[CRAFT_IC1], 12, 0},
        {&craft_table[CRAFT_SPARE], 12, 0},
        {box, 12, 9},
        {box, 13, 0},
        {&craft_table[CRAFT_SC1 + 1], 341, 0},
        {&craft_table[CRAFT_SC1 + 1], -1, 0},
        {&craft_table[CRAFT_CAPITAL_SHIP], 999, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(object_item_count(c.object, c.item), c.count) << c.item;
}

}  // namespace
