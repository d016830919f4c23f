// Launching and recovering carried craft, the flight deck's clearance and
// the docking request.
#include "world/launch_dock.h"

#include <algorithm>
#include <cstring>

#include "computers/interface.h"
#include "core/debuglog.h"
#include "flight/flight_loop.h"
#include "player/crew_classes.h"
#include "player/crew_member.h"
#include "tests/world/craft_world.h"
#include "world/alliance.h"
#include "world/command.h"
#include "world/manoeuvre.h"

namespace {

// Adds stations and cleanup to the shared craft world. A test places the ship first and then calls
// station(), which measures from the ship and makes the result its selection; docking_request then
// acts on what the commanded craft has selected. The outcome is read from the posted messages, the
// craft's fields and the screen state.
class LaunchDock : public CraftWorld {
   protected:
    void TearDown() override {
        // One test opens the log, and an open log switches off the docking range check. Left open,
        // it would make later range tests pass wrongly.
        log_file = nullptr;
        screen_param_text[0] = 0;
        CraftWorld::TearDown();
    }
    // A station named as given, its radius r, at the gap from the ship.
    DynObject* station(const char* name, int32_t gap, uint8_t race = 0) {
        CraftRecord& ship = craft_table[CRAFT_CAPITAL_SHIP];
        DynObject* s = object(space, databuild::SAMPLE_STATION, {0, 0, 0}, name);
        s->race = race;
        // Both radii are added, so `gap` is the free distance between the hulls and not between
        // the centres. The position given to object() above is replaced here.
        s->position = {ship.position.x + ship.radius + s->radius + gap, ship.position.y,
                       ship.position.z};
        ship.selected = s;
        return s;
    }
};

TEST_F(LaunchDock, StationKinds) {
    CraftRecord& ship = ship_at(space);
    StaticInstance* s = statics(1);
    s[0].kind = STATIC_PLANET;
    s[0].name = "EARTH";
    struct Case {
        const char* name;
        // The index is set for kind 2 alone and stays -1 for the rest. Names match without regard
        // to case, and a space matters: RUZORIHQ is kind 1 while RUZORI HQ is entry 0 of kind 2.
        int32_t kind, index;
    } cases[] = {{"COMMAND CRAFT", 4, -1}, {"RUZORIHQ", 1, -1},   {"ruzorihq", 1, -1},
                 {"GAMMULA", 3, -1},       {"LAUNCH PAD", 6, -1}, {"STARPATH", 2, 1},
                 {"RUZORI HQ", 2, 0},      {"majoriss", 2, 47},   {"NOWHERE", 0, -1}};
    for (const Case& c : cases) {
        // Reset in each round, or the index of the previous station would show through for a kind
        // that leaves it untouched.
        station_index = -1;
        DynObject* o = object(space, databuild::SAMPLE_STATION, {0, 0, 0}, c.name);
        EXPECT_EQ(station_kind(o), c.kind) << c.name;
        EXPECT_EQ(station_index, c.index) << c.name;
    }
    // These are told by what they are and not by name: the ship gives the same kind as COMMAND
    // CRAFT, a surface node gives 5, and null is accepted as kind 0.
    EXPECT_EQ(station_kind(&ship), 4);
    EXPECT_EQ(station_kind(&test_nodes[0]), 5);
    EXPECT_EQ(station_kind(nullptr), 0);
}

TEST_F(LaunchDock, RefusedLaunches) {
    CraftRecord& ship = ship_at(space);
    // The pointer is a mere non-null value borrowed from another object. It must not be followed,
    // and the launch refuses before it would need to.
    struct Anomaly* busy = reinterpret_cast<struct Anomaly*>(&normal_group);
    ship.anomaly = busy;
    // A deployed craft is otherwise accepted, as the tests below rely on, so the anomaly is the
    // sole reason for this silent refusal.
    p->interceptors[0].state = CRAFT_DEPLOYED;
    EXPECT_EQ(craft_launch(&craft_table[1], &ship), 0);
    EXPECT_TRUE(said().empty());
    ship.anomaly = nullptr;
    p->interceptors[0].state = CRAFT_READYING;
    EXPECT_EQ(craft_launch(&craft_table[1], &ship), 0);
    p->shuttles[1].state = CRAFT_DESTROYED;
    // Shuttles are counted from CRAFT_SC1, so entry 1 is announced as SC-2, just as interceptor
    // entry 0 is craft 1 and announced as IC-1.
    EXPECT_EQ(craft_launch(&craft_table[CRAFT_SC1 + 1], &ship), 0);
    EXPECT_EQ(said(),
              (std::vector<std::string>{"IC-1 NOT READY TO LAUNCH", "SC-2 NOT READY TO LAUNCH"}));
    EXPECT_EQ(crew_messages_posted[0].speaker, 5);
    EXPECT_EQ(craft_table[1].active, 0);
}

TEST_F(LaunchDock, LaunchedFieldsAndTheSkillFormula) {
    CraftRecord& ship = ship_at(surface, {0, 0, 500000});
    // The launched craft takes over the ship's selection. The ship selects itself here to give
    // that copy a known value.
    ship.selected = &ship;
    ship.scan_lock = 1;  // the ship keeps its target through the new contact lists
    Pilot* pilot = dynamic_cast<Pilot*>(crew_member(p, 9));
    Pilot* copilot = dynamic_cast<Pilot*>(crew_member(p, 10));
    ASSERT_TRUE(pilot && copilot);
    // 301 takes the crew out of the seats first. Then 302 and 306 fill the pilot's and copilot's
    // places of the first interceptor, so nobody else can supply the health or experience.
    for (int place = 9; place <= 16; ++place) crew_assign_duty(p, place, 301);
    crew_assign_duty(p, 9, 302);
    crew_assign_duty(p, 10, 306);
    pilot->health = 77;
    copilot->health = 66;
    struct Case {
        uint8_t exp_pilot, exp_copilot, skill;
        // Experience of both and the pilot's skill raise the result: 1 with nothing, 2 at 40 and
        // 40, 4 at 100, 50 and 10, and 5 near the top of the byte range.
        int8_t expected;
    } cases[] = {{0, 0, 0, 1}, {40, 40, 0, 2}, {100, 50, 10, 4}, {255, 255, 250, 5}};
    for (const Case& c : cases) {
        pilot->experience = c.exp_pilot;
        copilot->experience = c.exp_copilot;
        pilot->skill_1 = c.skill;
        p->interceptors[0].state = CRAFT_DEPLOYED;  // not launched again on the record side
        // The record holds power in whole units and the craft holds fuel in millionths: 60 becomes
        // 60000000. Docking divides again, as the grant test shows with 42.
        p->interceptors[0].reactor_power = 60;
        craft_table[1].active = 0;
        ASSERT_NE(craft_launch(&craft_table[1], &ship), 0);
        CraftRecord& ic = craft_table[1];
        EXPECT_EQ(ic.skill, c.expected) << int(c.exp_pilot);
        EXPECT_EQ(ic.second_id, 4099);
        EXPECT_EQ(ic.id, 0);
        EXPECT_EQ(ic.shield_setting, ic.shield_max);
        EXPECT_EQ(ic.active, 1);
        EXPECT_EQ(ic.fuel, 60000000);
        EXPECT_EQ(ic.pilot_life, 77);
        EXPECT_EQ(ic.copilot_life, 66);
        EXPECT_EQ(ic.selected, &ship);
        EXPECT_EQ(ic.selected, &ship);
        // On a surface the move into the region marks the word's surface bit.
        EXPECT_EQ(craft_launch_byte(ic) & 0x1C, 0x08);
        EXPECT_EQ(ic.lift, 0);
        EXPECT_EQ(ic.region, surface);
        // The craft must leave the region's list before the next round launches it again, or the
        // same record would be linked twice.
        region_remove_object(surface, &ic, 0);
    }
    // Nobody in the seats: no health and the lowest skill.
    crew_assign_duty(p, 9, 301);
    crew_assign_duty(p, 10, 301);
    craft_table[1].active = 0;
    ASSERT_NE(craft_launch(&craft_table[1], &ship), 0);
    EXPECT_EQ(craft_table[1].pilot_life, 0);
    EXPECT_EQ(craft_table[1].skill, 1);
}

// Slot 0 belongs to craft 1. When the first step lies in the launch region the craft flies to it;
// when it lies in another region, the craft has to go through the entry object first.
TEST_F(LaunchDock, OrderSlotGivesTheLaunchedCraftItsOrders) {
    CraftRecord& ship = ship_at(space);
    WorldObject entry{};
    struct Case {
        Region* step_region;
        uint8_t orders;
    } cases[] = {{space, ORDERS_FLYTO}, {other, ORDERS_ENTER_ATMOSPHERE}};
    for (const Case& c : cases) {
        // A step left from the previous round would be picked up by this launch.
        orders_clear_all();
        OrderSlot& s = order_slots[0];
        s.kinds[0] = STEP_POINT;
        s.codes[0] = ORDER_CODE_PROCEED;
        s.regions[0] = c.step_region;
        s.entry_object = &entry;
        p->interceptors[0].state = CRAFT_DEPLOYED;
        craft_table[1].active = 0;
        ASSERT_NE(craft_launch(&craft_table[1], &ship), 0);
        EXPECT_EQ(craft_table[1].orders, c.orders);
        EXPECT_EQ(craft_table[1].manoeuvre, MANOEUVRE_WAYFOLLOW);
        // The mask picks bits 2 to 4 of the launch byte. In space bit 4 is set, while the surface
        // launch above gives bit 3.
        EXPECT_EQ(craft_launch_byte(craft_table[1]) & 0x1C, 0x10);
        if (c.orders == ORDERS_ENTER_ATMOSPHERE) {
            // The destination is kept in second_region while the target is the way in, so the
            // craft still knows where it is bound after it passes the entry.
            EXPECT_EQ(craft_table[1].second_region, other);
            EXPECT_EQ(craft_table[1].target, &entry);
        }
        region_remove_object(space, &craft_table[1], 0);
    }
}

TEST_F(LaunchDock, ClearanceHoldAddsUpTheDelays) {
    ship_at(space);
    CraftRecord& ic = fly(1, space, {100000, 0, 0});
    commanded_craft = &ic;
    p->power_allocation[14] = 4;
    p->components[34].integrity = 40;
    clearance_request(1);
    // Two delays are added: 30000 for power 4, as the next test shows alone, and 1800000 for the
    // damaged platform. The craft stays active while it waits.
    EXPECT_EQ(ic.hold_timer, 1830000);
    EXPECT_EQ(said(),
              (std::vector<std::string>{"LAUNCH CONTROL ON STANDBY POWER",
                                        "LAUNCH PLATFORM DAMAGED", "INTERCEPTOR 1 HOLD PATTERN"}));
    EXPECT_EQ(ic.active, 1);
}

TEST_F(LaunchDock, HoldCountsDownAndRepeatsOrWaits) {
    ship_at(space);
    CraftRecord& ic = fly(1, space, {100000, 0, 0});
    p->power_allocation[14] = 4;
    // Runs twice, first with the interceptor under command and then with the ship, since the end
    // of a hold depends on who is commanded at that moment.
    for (int commanded = 1; commanded >= 0; --commanded) {
        commanded_craft = &ic;
        clearance_request(1);
        ASSERT_EQ(ic.hold_timer, 30000);
        commanded_craft = commanded ? &ic : &craft_table[0];
        crew_messages_posted.clear();
        // An update takes off 100, so 299 of them bring 30000 down to 100 and the next one ends
        // the hold.
        for (int i = 0; i < 299; ++i) interceptor_hold_update();
        EXPECT_EQ(ic.hold_timer, 100);
        interceptor_hold_update();
        if (commanded) {
            EXPECT_EQ(ic.hold_timer, 30000);  // asked again at once: a new hold
            EXPECT_EQ(said().back(), "INTERCEPTOR 1 HOLD PATTERN");
        } else {
            // The timer stops at 1 and not at 0, so the hold stays pending while the player is
            // elsewhere, with no new request and no message.
            EXPECT_EQ(ic.hold_timer, 1);
            for (int i = 0; i < 10; ++i) interceptor_hold_update();
            EXPECT_EQ(ic.hold_timer, 1);
            EXPECT_TRUE(said().empty());
        }
    }
}

TEST_F(LaunchDock, GrantTakesTheInterceptorAboard) {
    CraftRecord& ship = ship_at(space);
    p->interceptors[0].state = CRAFT_DEPLOYED;
    CraftRecord& ic = fly(1, space, {100000, 0, 0});
    ic.fuel = 42000000;
    commanded_craft = &ic;
    // The fill works because a bay is one byte. A bay holds the number of its interceptor, so the
    // check at the end looks for 0.
    std::memset(p->interceptor_bays, BAY_EMPTY, sizeof p->interceptor_bays);  // it is out
    ship.cloak_level = CLOAK_FULL;
    clearance_request(1);
    EXPECT_EQ(ship.cloak_level, -63);  // the cloak is off
    // The bay opened for it, and closed again when command came back.
    EXPECT_EQ(ship.group, &normal_group);
    // The shields come down with it.
    EXPECT_EQ(voices(), (std::vector<std::string>{"SBV14.WAV", "SBV15.WAV", "SBV29.WAV"}));
    EXPECT_EQ(said().front(), "CLOAKING SYSTEM DEACTIVATED");
    EXPECT_EQ(said()[1], "INTERCEPTOR 1 CLEARANCE GRANTED");
    EXPECT_EQ(ic.active, 0);
    EXPECT_FALSE(in_list(space, &ic));
    EXPECT_EQ(commanded_craft, &ship);
    EXPECT_EQ(p->interceptors[0].state, CRAFT_READYING);
    // 42000000 of fuel comes back as 42, the reverse of the launch. The interceptor is READYING
    // and cannot be launched again at once.
    EXPECT_EQ(p->interceptors[0].reactor_power, 42);
    bool in_bay = false;
    for (uint8_t b : p->interceptor_bays) in_bay |= b == 0;
    EXPECT_TRUE(in_bay);
    ASSERT_FALSE(script_hooks_recorded.empty());
    EXPECT_EQ(script_hooks_recorded.back().hook, "docked");
}

TEST_F(LaunchDock, NoFreeBayLeavesTheInterceptorFlying) {
    ship_at(space);
    p->interceptors[0].state = CRAFT_DEPLOYED;
    CraftRecord& ic = fly(1, space, {100000, 0, 0});
    commanded_craft = &ic;
    // Filling the bays with 3 leaves none empty. Recovery must then change nothing: the craft
    // stays in the region, under command, and no "docked" hook runs.
    std::memset(p->interceptor_bays, 3, sizeof p->interceptor_bays);
    clearance_request(1);
    EXPECT_EQ(ic.active, 1);
    EXPECT_TRUE(in_list(space, &ic));
    EXPECT_EQ(p->interceptors[0].state, CRAFT_DEPLOYED);
    EXPECT_EQ(commanded_craft, &ic);
    EXPECT_EQ(craft_recover(&ic), 0);
    EXPECT_TRUE(script_hooks_recorded.empty());
}

TEST_F(LaunchDock, ShuttleDockingAtTheShipGoesStraightToTheGrant) {
    CraftRecord& ship = ship_at(space);
    craft_button(0);
    CraftRecord& sc = craft_table[CRAFT_SC1];
    ASSERT_EQ(sc.active, 1);
    commanded_craft = &sc;
    // The request goes by the selection, so choosing the ship itself is what makes this a return
    // aboard.
    sc.selected = &ship;
    // Without power for launch control the bay's refusal is said instead,
    // and the shuttle flies on.
    p->power_allocation[14] = 0;
    crew_messages_posted.clear();
    docking_request();
    EXPECT_EQ(said(), std::vector<std::string>{"LAUNCH CONTROL NEEDS POWER"});
    EXPECT_EQ(crew_messages_posted[0].speaker, 5);
    EXPECT_EQ(sc.active, 1);
    EXPECT_EQ(commanded_craft, &sc);
    // Power 5 gives the grant at once, where 4 would cause a hold and 0 is refused.
    p->power_allocation[14] = 5;
    crew_messages_posted.clear();
    docking_request();
    EXPECT_EQ(said(), std::vector<std::string>{"SHUTTLE 1 CLEARANCE GRANTED"});
    EXPECT_EQ(sc.active, 0);
    // A shuttle is READY straight after docking, unlike an interceptor, which has to be readied
    // first.
    EXPECT_EQ(p->shuttles[0].state, CRAFT_READY);
    EXPECT_EQ(commanded_craft, &ship);
    // The hooks are counted over both attempts, so one entry shows that the refused request did
    // not run it.
    int docked = 0;
    for (const RecordedScriptHook& c : script_hooks_recorded) docked += c.hook == "docked";
    EXPECT_EQ(docked, 1);
}

TEST_F(LaunchDock, HeadquartersInAndOutOfRange) {
    CraftRecord& ship = ship_at(space);
    station("RUZORIHQ", 310001);
    docking_request();
    EXPECT_EQ(said(), std::vector<std::string>{"WE ARE TOO FAR AWAY"});
    EXPECT_EQ(state_current, 0);
    crew_messages_posted.clear();
    // 310000 is the last distance in range and 310001 the first outside it. The second station
    // becomes the selection, so the first one no longer matters.
    station("RUZORIHQ", 310000);
    // 7 is a value that docking must overwrite: the saved game has to return with the ship, number
    // 0, in command.
    p->commanded_craft = 7;
    docking_request();
    EXPECT_EQ(said(), std::vector<std::string>{"CLEAR FOR AUTOMATIC DOCKING"});
    EXPECT_EQ(player_get_text(p->docked_place), "RUZORIHQ");
    EXPECT_EQ(p->commanded_craft, 0);
    EXPECT_EQ(state_current, 1);
    EXPECT_EQ(state_previous, 20);
    // With the debug log open the range is not asked.
    state_current = 0;
    log_file = stderr;
    station("RUZORIHQ", 99999999);
    docking_request();
    EXPECT_EQ(state_current, 1);
    (void)ship;
}

TEST_F(LaunchDock, ListedStationLaunchPadAndGammula) {
    CraftRecord& ship = ship_at(space);
    station("STARPATH", 0);
    docking_request();
    // The kind of station picks the screen: 5 for a listed one, 4 for the launch pad, 1 for
    // headquarters. The listed one also passes its name along, since its screen serves more than
    // one place.
    EXPECT_EQ(state_current, 5);
    EXPECT_STREQ(screen_param_text, "STARPATH");
    EXPECT_EQ(player_get_text(p->docked_place), "STARPATH");
    station("LAUNCH PAD", 0);
    docking_request();
    EXPECT_EQ(state_current, 4);
    EXPECT_EQ(state_previous, 20);
    crew_messages_posted.clear();
    station("GAMMULA", 0);
    docking_request();
    EXPECT_EQ(said(), (std::vector<std::string>{"IF YOU WISH TO SURRENDER YOUR SHIP",
                                                "WE WILL ADVISE OUR PENAL FACILITY",
                                                "TO EXPECT YOU AND YOUR CREW!"}));
    EXPECT_EQ(crew_messages_posted[0].speaker, -2);
    crew_messages_posted.clear();
    CraftRecord& ic = fly(1, space, ship.position);
    // The same station answers a small craft differently. The interceptor needs its own selection,
    // because the request reads that of the commanded craft.
    ic.selected = ship.selected;
    commanded_craft = &ic;
    docking_request();
    EXPECT_EQ(said(), (std::vector<std::string>{"WE HAVE NO INTEREST IN YOUR",
                                                "INSIGNIFICANT LITTLE CRAFT!"}));
    crew_messages_posted.clear();
    commanded_craft = &ship;
    ship.selected = nullptr;
    docking_request();
    EXPECT_EQ(said(),
              (std::vector<std::string>{"NO COMMS CHANNELS OPEN", "FIRST SELECT A TARGET"}));
    crew_messages_posted.clear();
    // Selecting an own craft turns the request round: the ship does not dock, and the interceptor
    // is told to come home.
    ship.selected = &ic;
    docking_request();
    EXPECT_EQ(ic.orders, ORDERS_RTB);  // ordered home
    station("NOWHERE", 0);
    docking_request();
    EXPECT_EQ(said(), std::vector<std::string>{"WE CANNOT DOCK WITH THAT"});
}

TEST_F(LaunchDock, DeliveryQuestionAndEnteringTheStation) {
    CraftRecord& ship = ship_at(space);
    DynObject* held = object(space, databuild::SAMPLE_RAIDER, {0, 0, 0});
    held->race = RACE_GAMMULAN;
    ship.tractor_target = held;
    station("RUZORIHQ", 0, 1);
    docking_request();
    EXPECT_EQ(said().back(), "DELIVER TRACTORED SHIP (Y/N)?");
    EXPECT_EQ(crew_messages_posted.back().kind, 6);
    EXPECT_EQ(crew_messages_posted.back().voice_b, "BAT22.WAV");
    // While the question is open nothing has been delivered, and docking_enter_station finishes
    // the job. Code that changes the screen earlier would skip the answer.
    EXPECT_EQ(state_current, 0);  // the screens wait for the answer
    const int32_t experience = p->experience;
    docking_enter_station();
    EXPECT_EQ(p->experience, experience + 35);  // a delivered Gammulan fighter scores
    EXPECT_EQ(held->destruction, DESTRUCTION_GONE);
    EXPECT_EQ(state_current, 1);
    // A destroyed object raises no question.
    DynObject* wreck = object(space, databuild::SAMPLE_RAIDER, {0, 0, 0});
    // 5 is not intact, so the prompt returns 0 and docking would go on without asking.
    wreck->destruction = 5;
    ship.tractor_target = wreck;
    EXPECT_EQ(tractor_delivery_prompt(), 0);
}

TEST_F(LaunchDock, TractorRecovery) {
    ship_at(space);
    CraftRecord& sc = craft_table[CRAFT_SC1];
    craft_button(0);
    ASSERT_EQ(sc.active, 1);
    // The hold is set directly, without a tractor beam, and recovery takes the craft from this
    // pointer.
    craft_table[0].tractor_target = &sc;
    craft_recover_tractored();
    EXPECT_EQ(sc.active, 0);
    EXPECT_TRUE(said().empty());
    craft_recover_tractored();  // nothing is held any more ... or it is aboard
    EXPECT_EQ(said(), std::vector<std::string>{"RECOVERY FAILED"});
    // The ship's record is global and would carry the pointer into the next test.
    craft_table[0].tractor_target = nullptr;
}

}  // namespace
