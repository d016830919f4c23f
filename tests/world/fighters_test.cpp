// Carriers launching fighters, fighters breaking off and handing over their
// wing, objects fleeing, and the script's break-off by launcher id.
#include "world/fighters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "core/fixed.h"
#include "flight/crew_message_record.h"
#include "player/craft_table.h"
#include "player/crew_member.h"
#include "player/player_record.h"
#include "player/probe_slot.h"
#include "tests/player/idx_fixture.h"
#include "tests/player/new_game_fixture.h"
#include "tests/player/sample_world.h"
#include "tests/world/step_world.h"
#include "tests/world/world_files.h"
#include "tools/databuild/model_writer.h"
#include "tools/databuild/sintab.h"
#include "world/dynobject.h"
#include "world/events.h"
#include "world/manoeuvre.h"
#include "world/objclass.h"
#include "world/objtypes.h"
#include "world/region.h"
#include "world/steering.h"
#include "world/weapons.h"

namespace {

// The two classes sort the bay types: a launch call names a class, and a bay whose type has the
// other class is passed over. SetUp writes them into the sample types, so the tests rest on these
// numbers and not on the loaded data.
constexpr int16_t FIGHTER_CLASS = 22;
constexpr int16_t BOMBER_CLASS = 24;

// Sets up a new game, the sample object types and two empty regions for a test. The placed objects
// hang in a region's list, which TearDown walks to free them, while `made` merely remembers their
// addresses. That memory lets launches() find the craft a launch call added: it reports what is in
// `space` and not yet in `made`.
class Fighters : public NewGameTest {
   protected:
    // The tests' types 0 (a fighter), 1 (a heavier fighter) and 2 (a carrier
    // with two bays) among the sample types.
    static constexpr int type_of[3] = {databuild::SAMPLE_RAIDER, databuild::SAMPLE_ZODIAC,
                                       databuild::SAMPLE_CARRIER};
    // The order matters. The tables and files come first because the loaders read them, and the
    // class numbers are written after objects_load so that loading cannot overwrite them.
    void SetUp() override {
        sintab_set(databuild::sintab_values().data());
        install_sample_idx_tables();
        start_new_game(21);
        gamer = p;
        craft_table_setup();
        files = std::make_unique<WorldFiles>(sample_world_with_models());
        class_load("objclass.dat");
        ASSERT_TRUE(objects_load());
        object_types[type_of[0]].type_class = FIGHTER_CLASS;
        object_types[type_of[1]].type_class = BOMBER_CLASS;
        object_types[type_of[2]].type_class = 26;
        region_init(&space);
        space.name = "SPACEZ";
        crew_messages_posted.clear();
        // This is the clock the refit timers are compared with: at minute 100 a timer of 100 has
        // run out and one of 101 has not.
        world_minutes = 100;
    }
    // Objects are freed while their types and files still exist. The craft table is global and
    // outlives the test, so what the tests changed in it is put back before the base fixture ends
    // the game.
    void TearDown() override {
        free_list(&space);
        free_list(&other);
        files.reset();
        world_minutes = 0;
        // These records may still name objects freed above. Left in place, the pointers would
        // dangle into the next test.
        for (int i = 0; i < CRAFT_COUNT; ++i)
            craft_table[i].selected = craft_table[i].target = nullptr;
        craft_table[CRAFT_CAPITAL_SHIP].active = 0;
        craft_table[CRAFT_CAPITAL_SHIP].probes[0] = {};
        craft_table_free_pods();
        NewGameTest::TearDown();
        gamer = nullptr;
    }
    // Pops the head until the list is empty, moving the head on before the delete because `next`
    // lives in the object being freed. A craft record is unlinked but not deleted: it is an
    // element of craft_table, not a heap object.
    static void free_list(Region* r) {
        while (WorldObject* o = r->objects) {
            r->objects = o->next;
            if (craft_record_of(o)) continue;
            dynamic_delete(static_cast<DynObject*>(o));
        }
    }
    // Builds an intact, identified object and puts it in a region. `type` is an index into
    // type_of, not an object type number, so 2 gives the sample carrier; a null region means
    // `space`.
    DynObject* object(const char* name, int type = 0, Region* r = nullptr) {
        DynObject* o = dynamic_alloc();
        o->flags = OBJ_DYNAMIC;
        o->destruction = DESTRUCTION_INTACT;
        // An index of -1 says that no craft slot belongs to this object.
        o->craft_index = -1;
        o->condition = 100;
        o->type_index = static_cast<uint16_t>(type_of[type]);
        o->type = o->type2 = &object_types[type_of[type]];
        // The object gets its own heap copy of the name, with one byte more for the terminator, so
        // it does not hold on to the caller's text.
        o->texts[2] = new char[std::strlen(name) + 1];
        std::strcpy(o->texts[2], name);
        o->identification = IDENTIFIED;
        region_add_object(r ? r : &space, o, nullptr);
        made.push_back(o);
        return o;
    }
    // A carrier with bays of the given fighter types, launching enabled.
    DynObject* carrier(std::initializer_list<int> bay_types) {
        DynObject* c = object("CARRIER", 2);
        c->fighters_enabled = 1;
        // 15 is enough to launch and 14 is not, as the damaged carrier test shows, so these
        // carriers sit exactly on the limit.
        c->system_condition[2] = 15;
        c->fighter_count = static_cast<int16_t>(bay_types.size());
        // The empty braces zero the slots, so a bay starts with no launched object and in the
        // ready state.
        c->fighters = new FighterSlot[bay_types.size()]{};
        int i = 0;
        // Bay types go through type_of as well: {1, 0, 0} gives a bay of class 24 followed by two
        // of class 22.
        for (int t : bay_types) c->fighters[i++].fighter_type = static_cast<int16_t>(type_of[t]);
        made.push_back(c);
        return c;
    }
    // The objects launched since the last call, in the order of the list.
    std::vector<DynObject*> launches() {
        std::vector<DynObject*> out;
        for (WorldObject* o = space.objects; o; o = o->next) {
            DynObject* d = as_dynamic(o);
            // Player craft can be in the region without having been launched by a carrier, so they
            // are left out. What is found joins `made`, and a second call with no launch in
            // between returns nothing.
            if (d && !craft_record_of(d) && std::find(made.begin(), made.end(), d) == made.end()) {
                out.push_back(d);
                made.push_back(d);
            }
        }
        return out;
    }
    // Borrowed pointers, used for comparing addresses. Deleting through them would free the
    // objects a second time, since TearDown frees them through the region lists.
    std::vector<DynObject*> made;
    std::unique_ptr<WorldFiles> files;
    Region space{}, other{};
};

// Each condition is broken alone: first the system at 14 with launching enabled, then the system
// at 15 with launching disabled. Either one must be enough to stop a launch, so a single look at
// the list at the end covers both.
TEST_F(Fighters, DamagedCarrierLaunchesNothing) {
    DynObject* c = carrier({0, 0});
    DynObject* a = object("ATTACKER");
    c->system_condition[2] = 14;
    for (int i = 0; i < 5; ++i) launch_fighters(c, a, FIGHTER_CLASS);
    c->system_condition[2] = 15;
    c->fighters_enabled = 0;
    launch_fighters(c, a, FIGHTER_CLASS);
    EXPECT_TRUE(launches().empty());
}

TEST_F(Fighters, OneLaunchAtANewAttackerAndItsClassOnly) {
    DynObject* c = carrier({1, 0, 0});
    DynObject* a = object("ATTACKER");
    // The search passes slot 0, whose type is of class 24, and takes slot 1. As nothing from this
    // carrier is after the attacker yet, one fighter goes out, with STRIKE orders.
    launch_fighters(c, a, FIGHTER_CLASS);
    const std::vector<DynObject*> one = launches();
    ASSERT_EQ(one.size(), 1u);
    DynObject* f = one[0];
    EXPECT_EQ(f->type_index, type_of[0]);
    EXPECT_EQ(f->launcher, c);
    EXPECT_EQ(c->fighters[0].state, FIGHTER_READY);  // slot 0 is of the other class
    EXPECT_EQ(c->fighters[1].state, FIGHTER_LAUNCHED);
    EXPECT_EQ(c->fighters[1].launched, f);
    EXPECT_EQ(f->orders, ORDERS_STRIKE);
    // The attacker is stored as `escorted` as well as `target`. The same field serves for an
    // object to protect and for one to pursue; the orders tell which is meant.
    EXPECT_EQ(f->escorted, a);
    EXPECT_EQ(f->target, a);
    // One fighter after it: up to two more, with ESCORT orders.
    DynObject* c2 = carrier({0, 0, 0, 0});
    // The fighter from the first carrier is already after the same attacker, yet this carrier
    // starts afresh with one launch and then sends two. Pursuers are therefore counted among a
    // carrier's own bays, not over the region.
    launch_fighters(c2, a, FIGHTER_CLASS);
    // The result is dropped on purpose: the call moves the first fighter into `made`, so the next
    // reading holds just the second call's launches.
    launches();
    launch_fighters(c2, a, FIGHTER_CLASS);
    const std::vector<DynObject*> two = launches();
    ASSERT_EQ(two.size(), 2u);
    for (const DynObject* l : two) EXPECT_EQ(l->orders, ORDERS_ESCORT);
    // Two after it: nothing more.
    launch_fighters(c2, a, FIGHTER_CLASS);
    // Three of the four bays are used by now (1 + 2), so it is the limit on pursuers that stops
    // this launch and not a lack of ready fighters.
    EXPECT_TRUE(launches().empty());
}

// A fighter that is out but has nothing in `escorted` counts as idle. It is given the attacker
// before a ready bay is considered, which is why bay 1 of the first carrier stays closed.
TEST_F(Fighters, IdleFighterIsSentInsteadOfALaunch) {
    DynObject* c = carrier({0, 0});
    DynObject* idle = object("IDLE");
    c->fighters[0].state = FIGHTER_LAUNCHED;
    c->fighters[0].launched = idle;
    // A launched slot whose fighter is gone neither counts nor is sent.
    DynObject* c2 = carrier({0, 0});
    // The launched pointer of this slot stays null from the zeroed array. Code that walks the
    // launched slots has to test for that before it looks at the fighter.
    c2->fighters[0].state = FIGHTER_LAUNCHED;
    DynObject* a = object("ATTACKER");
    launch_fighters(c, a, FIGHTER_CLASS);
    EXPECT_EQ(idle->escorted, a);
    EXPECT_TRUE(launches().empty());
    launch_fighters(c2, a, FIGHTER_CLASS);
    const std::vector<DynObject*> sent = launches();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(c2->fighters[1].launched, sent[0]);
    // STRIKE proves that the empty slot was not counted: with one pursuer counted, the new fighter
    // would have had ESCORT orders.
    EXPECT_EQ(sent[0]->orders, ORDERS_STRIKE);
}

TEST_F(Fighters, RefitsEndOnlyForACallWithAnAttacker) {
    DynObject* c = carrier({0, 0});
    for (int i = 0; i < 2; ++i) {
        c->fighters[i].state = FIGHTER_REFITTING;
        c->fighters[i].timer = 100 + i;  // the first ends now, the second later
    }
    // Without an attacker the timers are not looked at, so the first bay stays in refit although
    // its time is up, and there is nothing to launch.
    launch_fighters(c, nullptr, FIGHTER_CLASS);
    EXPECT_EQ(c->fighters[0].state, FIGHTER_REFITTING);
    EXPECT_TRUE(launches().empty());
    DynObject* a = object("ATTACKER");
    // Slot 0 (timer 100, clock 100) ends its refit and is launched within this same call. Slot 1
    // (timer 101) keeps both its state and its timer.
    launch_fighters(c, a, FIGHTER_CLASS);
    EXPECT_EQ(c->fighters[0].state, FIGHTER_LAUNCHED);
    EXPECT_EQ(c->fighters[1].state, FIGHTER_REFITTING);
    EXPECT_EQ(c->fighters[1].timer, 101);
    // Without an attacker at most one, with SAD orders.
    launches();
    // Three ready bays make the limit visible: one fighter leaves and two could have followed.
    // With nobody to pursue, its `escorted` stays null.
    DynObject* c2 = carrier({0, 0, 0});
    launch_fighters(c2, nullptr, FIGHTER_CLASS);
    const std::vector<DynObject*> sad = launches();
    ASSERT_EQ(sad.size(), 1u);
    EXPECT_EQ(sad[0]->orders, ORDERS_SAD);
    EXPECT_EQ(sad[0]->escorted, nullptr);
}

TEST_F(Fighters, LaunchReportWithAndWithoutAttacker) {
    DynObject* a = object("RAIDER");
    // A probe watching the carriers' region hears the reports.
    CraftRecord& ship = craft_table[CRAFT_CAPITAL_SHIP];
    ship.active = 1;
    // The reports reach the player through a probe in the carriers' region. Without this slot
    // there would be no listener and the expected list would be empty.
    ship.probes[0].probe = object("PROBE");
    ship.probes[0].state = PROBE_NAVSCAN;
    crew_messages_posted.clear();
    // A new carrier for each call keeps the bays ready. The first two calls differ in the
    // attacker, whose name is added after "at" when there is one; the third asks a class 24 bay
    // for class 22.
    launch_fighters(carrier({0}), a, FIGHTER_CLASS);
    launch_fighters(carrier({0}), nullptr, FIGHTER_CLASS);
    launch_fighters(carrier({1}), nullptr, FIGHTER_CLASS);  // nothing made: no report
    EXPECT_EQ(probe_reports(), (std::vector<std::string>{"CARRIER launching ships at RAIDER",
                                                         "CARRIER launching ships"}));
}

// The carrier takes the place of the old opponent in `escorted`, `target` and `return_target`. Its
// bay is found by comparing the launched pointers, here in slot 1, and goes to RETURNING; a fixed
// slot would fail this test.
TEST_F(Fighters, BreakingOffFliesHomeAndHandsOverTheWing) {
    DynObject* c = carrier({0, 0});
    DynObject* lead = object("LEAD");
    DynObject* wing = object("WING");
    DynObject* escorted = object("ESCORTED");
    lead->launcher = c;
    lead->escorted = escorted;
    lead->target = escorted;
    wing->leader = lead;
    c->fighters[1].state = FIGHTER_LAUNCHED;
    c->fighters[1].launched = lead;
    break_off_attack(lead);
    EXPECT_EQ(lead->orders, ORDERS_RTB);
    EXPECT_EQ(lead->manoeuvre, MANOEUVRE_COLLIDE);
    EXPECT_EQ(lead->escorted, c);
    EXPECT_EQ(lead->target, c);
    EXPECT_EQ(lead->return_target, c);
    // The wing is handed over after the turn home, so it takes the new
    // orders with it.
    EXPECT_EQ(wing->escorted, c);
    EXPECT_EQ(wing->orders, ORDERS_RTB);
    // The only follower becomes the new leader, so it has nobody above it. It flies home because
    // it copied orders that had already been changed.
    EXPECT_EQ(wing->leader, nullptr);
    EXPECT_EQ(c->fighters[1].state, FIGHTER_RETURNING);

    // A carrier with no fighters left: home, but no hand-over.
    DynObject* empty = object("EMPTY");
    DynObject* lone = object("LONE");
    DynObject* follower = object("FOLLOWER");
    lone->launcher = empty;
    follower->leader = lone;
    // The orders home are given before the fighter count matters, so `lone` turns back. The
    // follower keeps its leader, which shows that the return ends before the hand-over.
    break_off_attack(lone);
    EXPECT_EQ(lone->orders, ORDERS_RTB);
    EXPECT_EQ(lone->target, empty);
    EXPECT_EQ(follower->leader, lone);
}

TEST_F(Fighters, PilotsEngagedWithTheFighterComment) {
    DynObject* c = carrier({0});
    DynObject* f = object("FIGHTER");
    f->launcher = c;
    c->fighters[0].state = FIGHTER_LAUNCHED;
    c->fighters[0].launched = f;
    // The second interceptor goes with duty 303, as the first goes with 302 in the fleeing test. A
    // pilot on another duty would leave this craft without a voice.
    CraftRecord* ic = &craft_table[CRAFT_IC1 + 1];
    ic->flags |= OBJ_DYNAMIC;
    ic->active = 1;
    // A fighter going home is commented on by a craft that has it as `target`; in the fleeing test
    // below the link is `selected`. The two fields are not interchangeable here.
    ic->target = f;
    CrewMember* pilot = crew_member(gamer, 10);
    pilot->duty = 303;
    pilot->health = 80;
    pilot->log_only = 0;
    pilot_chatter_recorded.clear();
    break_off_attack(f);
    ASSERT_EQ(pilot_chatter_recorded.size(), 1u);
    EXPECT_EQ(pilot_chatter_recorded[0].craft, ic);
    EXPECT_EQ(pilot_chatter_recorded[0].clip, 49);
    EXPECT_EQ(pilot_chatter_recorded[0].lines,
              (std::vector<std::string>{"TARGET IS BREAKING OFF ATTACK", "HEY, COME BACK HERE",
                                        "HE S BUGGING OUT", "HAD ENOUGH ALREADY?"}));
    EXPECT_EQ(c->fighters[0].state, FIGHTER_RETURNING);
    ic->active = 0;
}

// A craft record gets its orders and then leaves the routine: its bay stays LAUNCHED, where an
// ordinary fighter's would go to RETURNING.
TEST_F(Fighters, PlayerCraftBreakOffStopsAtTheOrders) {
    DynObject* c = carrier({0});
    CraftRecord* ic = &craft_table[CRAFT_IC1];
    ic->flags |= OBJ_DYNAMIC;
    region_add_object(&space, ic, nullptr);
    ic->launcher = c;
    c->fighters[0].state = FIGHTER_LAUNCHED;
    c->fighters[0].launched = ic;
    break_off_attack(ic);
    EXPECT_EQ(ic->orders, ORDERS_RTB);
    EXPECT_EQ(c->fighters[0].state, FIGHTER_LAUNCHED);
    // The record outlives both the region and the carrier, so it is unlinked and its pointers to
    // them are cleared by hand. TearDown resets `target` but not the launcher, `escorted` or
    // `return_target`.
    region_remove_object(&space, ic, 0);
    ic->launcher = nullptr;
    ic->target = ic->escorted = ic->return_target = nullptr;
}

// With no launcher there is no home to fly to, so breaking off turns into fleeing with ESCAPE
// orders. A null target is a valid outcome that later code must expect: it means no gateway was
// found.
TEST_F(Fighters, WithoutLauncherItFleesAndPilotsComment) {
    DynObject* o = object("RUNNER");
    CraftRecord* ic = &craft_table[CRAFT_IC1];
    ic->flags |= OBJ_DYNAMIC;
    ic->active = 1;
    ic->selected = o;
    CrewMember* pilot = crew_member(gamer, 9);
    pilot->duty = 302;
    pilot->health = 80;
    pilot->log_only = 0;
    pilot_chatter_recorded.clear();
    break_off_attack(o);
    EXPECT_EQ(o->orders, ORDERS_ESCAPE);
    EXPECT_EQ(o->manoeuvre, MANOEUVRE_COLLIDE);
    EXPECT_EQ(o->steering, STEER_FOLLOW);
    EXPECT_EQ(o->target, nullptr);  // a region without gateways
    EXPECT_EQ(o->escorted, nullptr);
    ASSERT_EQ(pilot_chatter_recorded.size(), 1u);
    EXPECT_EQ(pilot_chatter_recorded[0].craft, ic);
    EXPECT_EQ(pilot_chatter_recorded[0].lines,
              std::vector<std::string>{"CONTROL, TARGET IS FLEEING, PURSUE?"});
    EXPECT_EQ(pilot_chatter_recorded[0].clip, 69);
    ic->active = 0;
}

TEST_F(Fighters, FleeingOnASurfaceHalts) {
    space.surface = 1;
    DynObject* o = object("TOWER");
    int anchor = 0;
    // The address of a local is enough, as what counts is that the link is set. On a surface such
    // an object halts and gets SAD orders in place of the LEAVE it was asked for.
    o->static_link = &anchor;
    flee_region(o, ORDERS_LEAVE);
    EXPECT_EQ(o->orders, ORDERS_SAD);
    EXPECT_EQ(o->manoeuvre, MANOEUVRE_HALT);
    o->static_link = nullptr;
    // Same surface, no link: the requested orders are now taken over. The surface flag alone
    // therefore does not hold an object back.
    flee_region(o, ORDERS_LEAVE);
    EXPECT_EQ(o->orders, ORDERS_LEAVE);
    EXPECT_EQ(o->manoeuvre, MANOEUVRE_COLLIDE);
}

TEST_F(Fighters, LeadershipByClassAndCondition) {
    DynObject* o = object("LEADER");
    DynObject* boss = object("BOSS");
    DynObject* home = object("HOME");
    o->escorted = boss;
    o->home = home;
    o->target = boss;
    o->orders = ORDERS_ESCORT;
    struct Follower {
        int type;
        int16_t condition;
    } followers[] = {{0, 50}, {1, 60}, {1, 40}, {0, 10}, {1, 40}};
    // The pointers keep the order of creation, so f[4] is the later of the two class 24 followers
    // at condition 40.
    std::vector<DynObject*> f;
    for (const Follower& x : followers) {
        f.push_back(object("F", x.type));
        f.back()->leader = o;
        f.back()->condition = x.condition;
    }
    // This one escorts the leader but has no `leader` set. It checks that the hand-over also
    // redirects objects tied to the old leader through `escorted`.
    DynObject* escort_of_o = object("ESCORT");
    escort_of_o->escorted = o;
    leadership_pass(o);
    // Class 24 at 40 beats the class 24 at 60; the later equal one wins; the
    // class 22 at 10 is of a lower class.
    DynObject* b = f[4];
    EXPECT_EQ(b->leader, nullptr);
    EXPECT_EQ(b->escorted, boss);
    EXPECT_EQ(b->home, home);
    EXPECT_EQ(b->target, boss);
    EXPECT_EQ(b->orders, ORDERS_ESCORT);
    // The loop stops before f[4], the new leader itself, whose own `leader` must be null.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(f[size_t(i)]->leader, b) << i;
    EXPECT_EQ(escort_of_o->escorted, b);
}

// B follows the leader and is also what the leader escorts and obeys. Copying those fields
// unchanged would make B escort and follow itself, so a pointer to the new leader has to become
// null on the way.
TEST_F(Fighters, NewLeaderNeverLeadsItself) {
    DynObject* o = object("LEADER");
    DynObject* b = object("B");
    b->leader = o;
    o->escorted = b;
    o->leader = b;
    leadership_pass(o);
    EXPECT_EQ(b->escorted, nullptr);
    EXPECT_EQ(b->leader, nullptr);
}

TEST_F(Fighters, BreakOffByIdCoversEveryRegion) {
    // The global table is swapped for a local one and must be restored before the test returns, or
    // it would point into a dead stack frame.
    Region* saved_table = region_table;
    const int16_t saved_count_r = region_count;
    Region table[3]{};
    for (Region& r : table) region_init(&r);
    region_table = table;
    region_count = 3;
    DynObject* c = object("CARRIER", 2, &table[0]);
    DynObject* a = object("A", 0, &table[0]);
    DynObject* b = object("B", 0, &table[2]);
    DynObject* other_id = object("C", 0, &table[2]);
    // Matching objects sit in the first and the last region, with an empty one between them. A
    // search that stopped at the first match or at an empty region would miss B.
    a->launcher_id = b->launcher_id = 7;
    other_id->launcher_id = 8;
    a->launcher = b->launcher = other_id->launcher = c;
    break_off_by_id(7);  // region 1 is not loaded and has no objects
    EXPECT_EQ(a->orders, ORDERS_RTB);
    EXPECT_EQ(b->orders, ORDERS_RTB);
    EXPECT_NE(other_id->orders, ORDERS_RTB);
    // TearDown knows just `space` and `other`, so the objects in the local table are freed here
    // while the table still exists.
    free_list(&table[0]);
    free_list(&table[2]);
    region_table = saved_table;
    region_count = saved_count_r;
}

TEST_F(Fighters, TaskForceReport) {
    DynObject* c = object("HAMMER");
    // One call posts two messages: a fixed announcement, then the line built from the object's
    // name.
    ruzori_report_task_force(c);
    ASSERT_EQ(crew_messages_posted.size(), 2u);
    EXPECT_EQ(crew_messages_posted[0].text, "INCOMING RUZORI INTELLIGENCE REPORT...");
    EXPECT_EQ(crew_messages_posted[1].text, "HAMMER LAUNCHED TASK FORCE");
    EXPECT_EQ(crew_messages_posted[1].speaker, 3);
    EXPECT_EQ(crew_messages_posted[1].duration, 1000);
}

}  // namespace

namespace {

// The sample world's carrier holds raiders in its bays, and the raiders
// carry a refit time.
TEST(SampleCarrier, BaysHoldRaidersWithARefitTime) {
    sintab_set(databuild::sintab_values().data());
    WorldFiles files(sample_world_with_models());
    class_load("objclass.dat");
    ASSERT_TRUE(objects_load());
    // The regions must be loaded before region_table[0] is handed to dynamic_init below.
    ASSERT_TRUE(connect_load());
    DynObject* c = dynamic_alloc();
    // Here dynamic_init fills the bays from the type's data, where the fixture above writes them
    // by hand. This ties the sample files to what the other tests assume.
    dynamic_init(c, &region_table[0], databuild::SAMPLE_CARRIER, nullptr);
    ASSERT_EQ(c->fighter_count, 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(c->fighters[i].fighter_type, databuild::SAMPLE_RAIDER);
        // No fixture has overwritten type_class here, so the class 22 comes from the sample data
        // itself.
        EXPECT_EQ(object_types[c->fighters[i].fighter_type].type_class, FIGHTER_CLASS);
    }
    EXPECT_EQ(object_type_value(object_types[databuild::SAMPLE_RAIDER], 92, 4, true), 12000000);
    // No fixture cleans up after this test, so the carrier is freed by hand.
    dynamic_delete(c);
}

}  // namespace
