// The bridge system commands on the small craft world: shields, cloak,
// engines and reactor, thrust and jump profiles, the hardpoint and the
// launch tubes, the number keys, the prompts, the tow service and the
// pilots' casualties.
#include "flight/bridge_commands.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/keyboard.h"
#include "core/random.h"
#include "flight/contacts.h"
#include "platform/platform.h"
#include "platform/testsupport.h"
#include "player/carried_craft.h"
#include "player/craft_ops.h"
#include "player/crew_member.h"
#include "player/player_stock.h"
#include "tests/flight/bridge_world.h"
#include "tools/databuild/world_writer.h"
#include "world/anomalies.h"
#include "world/events.h"
#include "world/loadout.h"
#include "world/object_names.h"
#include "world/objtypes.h"
#include "world/weapons.h"

namespace {

using Bridge = BridgeWorld;

TEST_F(Bridge, ShieldCommands) {
    struct Case {
        int16_t cap, setting;
        int32_t command, value;
        int16_t expected;
        std::vector<std::string> said;
    } cases[] = {
        {1000, 900, SHIELD_UP, 0, 1000, {"SHIELDS STRENGTH MODIFIED"}},
        {1000, 900, SHIELD_DOWN, 0, 650, {"SHIELDS STRENGTH MODIFIED"}},
        {3, 2, SHIELD_UP, 0, 2, {}},  // the quarter step is 0
        {3, 2, SHIELD_DOWN, 0, 2, {}},
        {1000, 0, SHIELD_UP, 0, 250, {"RAISING SHIELDS"}},
        {1000, 100, SHIELD_DOWN, 0, 0, {"SHIELDS LOWERED"}},
        {1000, 100, SHIELD_OFF, 0, 0, {"SHIELDS LOWERED"}},
        {1000, 100, SHIELD_FULL, 0, 1000, {"SHIELDS STRENGTH MODIFIED"}},
        {1000, 0, SHIELD_PERCENT, 75, 750, {"RAISING SHIELDS"}},
        {1000, 100, 9, 0, 100, {}},
    };
    for (const Case& c : cases) {
        ship().shield_max = c.cap;
        ship().shield_setting = c.setting;
        crew_messages_posted.clear();
        shield_set(c.command, c.value);
        EXPECT_EQ(ship().shield_setting, c.expected) << c.cap << " " << c.command;
        EXPECT_EQ(said(), c.said) << c.cap << " " << c.command;
    }
    // Raising the shields lets the tractor beam go.
    DynObject* held = object(space, 1, {5000, 0, 0});
    ship().tractor_target = held;
    held->tractor_holder = &ship();
    ship().shield_setting = 0;
    crew_messages_posted.clear();
    shield_set(SHIELD_UP, 0);
    EXPECT_EQ(ship().tractor_target, nullptr);
    EXPECT_EQ(held->tractor_holder, nullptr);
    EXPECT_EQ(said(), (std::vector<std::string>{"TRACTOR BEAM DISENGAGED", "RAISING SHIELDS"}));
    // Dropping them queues the two radio voices, once.
    ship().shields = 10;
    shields_drop(&ship());
    shields_drop(&ship());
    EXPECT_EQ(voices(), (std::vector<std::string>{"SBV15.WAV", "SBV29.WAV"}));
    EXPECT_EQ(ship().shields, 0);
    EXPECT_EQ(ship().shield_setting, 0);
}

TEST_F(Bridge, Cloak) {
    ship().cloak_level = CLOAK_FULL;
    cloak_deactivate();
    EXPECT_EQ(ship().cloak_level, -63);
    p->power_allocation[13] = 10;
    ship().cloak_fuel = 100;
    ship().cloak_level = -20;
    cloak_activate();
    EXPECT_EQ(ship().cloak_level, 20);
    ship().cloak_level = 0;
    cloak_activate();
    EXPECT_EQ(ship().cloak_level, 1);
    EXPECT_EQ(said(),
              (std::vector<std::string>{"CLOAKING SYSTEM DEACTIVATED", "CLOAKING SYSTEM ACTIVATED",
                                        "CLOAKING SYSTEM ACTIVATED"}));
    // No iridium and no fuel left.
    ship().cloak_level = 0;
    ship().cloak_fuel = 0;
    player_add_items(p, 58, -player_stock(p, 58));
    crew_messages_posted.clear();
    cloak_activate();
    EXPECT_EQ(ship().cloak_level, 0);
    EXPECT_EQ(said(),
              std::vector<std::string>{"IRIDIUM STORES DEPLETED. CLOAKING SYSTEM INOPERABLE"});
    // No power.
    ship().reactor_online = 0;
    crew_messages_posted.clear();
    cloak_activate();
    EXPECT_EQ(said(), std::vector<std::string>{"INSUFFICIENT POWER TO CLOAK"});
}

TEST_F(Bridge, EnginesAndReactor) {
    CraftRecord& s = ship();
    // The engines need the reactor online and fuel.
    s.reactor_online = 0;
    engines_start(&s);
    EXPECT_EQ(s.drive_running, 0);
    s.reactor_online = 1;
    s.fuel = 0;
    player_add_items(p, 71, -player_stock(p, 71));
    engines_start(&s);
    EXPECT_EQ(s.drive_running, 0);
    player_add_items(p, 71, 1);  // a stock of reactor fuel will do
    const uint32_t before = game_rand_state();
    engines_start(&s);
    EXPECT_EQ(s.drive_running, 1);
    EXPECT_NE(game_rand_state(), before);  // the picture's interference was drawn
    // The reactor's shutdown takes the systems with it.
    s.throttle = 300;
    s.jammer = 1;
    s.shields = s.shield_setting = 100;
    s.cloak_level = CLOAK_FULL;
    reactor_shutdown();
    EXPECT_EQ(s.reactor_online, 0);
    EXPECT_EQ(s.drive_running, 0);
    EXPECT_EQ(s.throttle, 0);
    EXPECT_EQ(s.jammer, 0);
    EXPECT_EQ(s.shields, 0);
    EXPECT_EQ(s.cloak_level, -63);
    s.active = 0;
    reactor_start();  // not operational
    EXPECT_EQ(s.reactor_online, 0);
    s.active = 1;
    reactor_start();
    EXPECT_EQ(s.reactor_online, 1);
}

TEST_F(Bridge, ThrustProfiles) {
    CraftRecord& s = ship();
    s.throttle = 300;
    s.drive_running = 1;
    thrust_profile_set(9);
    EXPECT_EQ(s.throttle, 0);
    s.drive_running = 0;
    thrust_profile_set(4);
    EXPECT_EQ(s.throttle, 525);
    EXPECT_EQ(s.drive_running, 1);
    thrust_profile_set(10);  // outside the table: nothing
    EXPECT_EQ(s.throttle, 525);
    EXPECT_EQ(said(),
              (std::vector<std::string>{"DISENGAGING THRUST PROFILE", "ENGAGING THRUST PROFILE"}));
}

TEST_F(Bridge, JumpProfiles) {
    CraftRecord& s = ship();
    jump_engage(0);  // no target
    EXPECT_EQ(s.anomaly, nullptr);
    s.selected = object(space, 1, {1000, 0, 0});  // near: no jump needed
    jump_engage(0);
    EXPECT_EQ(s.anomaly, nullptr);
    EXPECT_EQ(said(), (std::vector<std::string>{"UNABLE TO COMPUTE JUMP PROFILE",
                                                "UNABLE TO COMPUTE JUMP PROFILE"}));
    for (int profile : {0, 8}) {
        s.anomaly = nullptr;
        s.selected = object(space, 1, {400000000, 0, 0});
        s.pods[0].slot = 2;
        crew_messages_posted.clear();
        jump_engage(profile);
        ASSERT_NE(s.anomaly, nullptr);
        EXPECT_EQ(s.anomaly->duration, (11 - profile) * 5000);
        EXPECT_EQ(s.pods[0].slot, WEAPON_POD_NO_SLOT);
        EXPECT_EQ(contact_count, -1);
        EXPECT_EQ(said(), (std::vector<std::string>{
                              "CONFIGURING JUMP PROFILE", "JUMP PARAMETERS COMPUTED",
                              "INPUTTING NAVIGATION CO-ORDINATES", "ENGAGING HYPERDRIVE PROFILE"}));
    }
    // Under way, another jump does nothing.
    crew_messages_posted.clear();
    jump_engage(3);
    EXPECT_TRUE(said().empty());
}

TEST_F(Bridge, NumberKeys) {
    CraftRecord& s = ship();
    // The Radar Mask: key 2 (n 1) toggles the waypoint bit and reselects.
    s.cvd_page = 7;
    const uint16_t filter = s.target_filter;
    s.selected = &s;  // listed nowhere: the new choice drops it
    number_key_command(1);
    EXPECT_EQ(s.target_filter, filter ^ 0x0008);
    EXPECT_EQ(s.selected, nullptr);
    number_key_command(2);
    EXPECT_EQ(s.target_filter, filter ^ 0x0008 ^ 0x0050);
    // The Weapons page: no weapon behind the number loads nothing, and the
    // saved page comes back.
    for (int16_t& m : p->weapon_mounts) m = EMPTY_WEAPON_SLOT;
    for (int16_t& m : p->missile_launchers) m = EMPTY_WEAPON_SLOT;
    s.cvd_page = 2;
    s.display_focus = 2;
    s.cvd_saved_page = 5;
    s.saved_focus = 1;
    s.weapon_rows = 4;
    s.pods[0].slot = 3;
    for (int t = 1; t <= 8; ++t) s.pods[t].slot = WEAPON_POD_NO_SLOT;
    number_key_command(1);
    EXPECT_EQ(s.pods[0].slot, 3);
    EXPECT_EQ(s.cvd_page, 5);
    EXPECT_EQ(s.display_focus, 1);
    // With two kinds in the mounts, key 2 names the second group's slot.
    p->weapon_mounts[0] = 275;
    p->weapon_mounts[4] = 276;
    s.cvd_page = 2;
    s.display_focus = 2;
    number_key_command(1);
    EXPECT_EQ(s.pods[0].slot, 4);
    // Elsewhere the number is a thrust profile.
    number_key_command(3);
    EXPECT_EQ(s.throttle, 300);
}

TEST_F(Bridge, HardpointLaunches) {
    CraftRecord& s = ship();
    s.selected = object(space, 1, {50000, 0, 0});
    // An empty hardpoint: nothing at all.
    EXPECT_EQ(weapon_launch(4, 0), 0);
    EXPECT_TRUE(said().empty());
    // A loaded mount without power for the weapons says why.
    s.pods[0].slot = 0;
    s.pods[0].state = 2;
    p->weapon_mounts[0] = 257;
    s.reactor_online = 0;
    weapon_launch(4, 0);
    EXPECT_EQ(said(), (std::vector<std::string>{"INSUFFICIENT POWER FOR LAUNCH",
                                                "WEAPON SYSTEMS NEED 5 UNITS"}));
    // During a jump nothing is fired.
    s.reactor_online = 1;
    Anomaly a{};
    s.anomaly = &a;
    crew_messages_posted.clear();
    weapon_launch(4, 0);
    EXPECT_TRUE(said().empty());
    s.anomaly = nullptr;
}

// A launch puts the new object right behind its launcher in the list.
WorldObject* launched_by(WorldObject* launcher) {
    return launcher->next;
}

TEST_F(Bridge, TheHardpointLaunchesMissilesAndMines) {
    CraftRecord& s = ship();
    DynObject* target = object(space, 1, {50000, 0, 0});
    s.selected = target;
    p->power_allocation[7] = 5;
    for (int32_t lock : {2, 1}) {
        SCOPED_TRACE(lock);
        s.pods[0].slot = 0;  // weapon mount 0, with the sample missile
        s.pods[0].state = uint8_t(lock);
        p->weapon_mounts[0] = 275;
        p->weapon_mounts[3] = 275;  // the reload's next slot of the kind
        crew_messages_posted.clear();
        const int32_t launched = missiles_launched;
        weapon_launch(4, 0);
        DynObject* m = as_dynamic(launched_by(&s));
        ASSERT_NE(m, target);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->type_index, weapon_slot_of_class(275));
        EXPECT_EQ(m->type->weapon_kind, 3);                  // a missile
        EXPECT_EQ(m->target, lock == 2 ? target : nullptr);  // guided only when locked
        EXPECT_EQ(missiles_launched, launched + 1);
        EXPECT_EQ(said().front(), "MISSILE LAUNCHED");
        EXPECT_EQ(s.pods[0].slot, p->weapon_mounts[0] == 275 ? 0 : 3);  // reloaded
    }
    // A mine from launcher slot 20.
    s.pods[0].slot = 20;
    p->missile_launchers[0] = 261;
    crew_messages_posted.clear();
    weapon_launch(8, 0);
    EXPECT_EQ(as_dynamic(launched_by(&s))->type_index, weapon_slot_of_class(261));
    EXPECT_EQ(said().front(), "Mine Launched");
}

TEST_F(Bridge, ALaunchThatMakesNothingKeepsTheWeapon) {
    // The sample interceptor has no launch tube.
    CraftRecord& ic = fly(1, space, {9000, 0, 0});
    commanded_craft = &ic;
    ic.drive_running = 1;
    ic.selected = object(space, 1, {50000, 0, 0});
    ic.pods[0].slot = 0;
    ic.pods[0].state = 2;
    p->interceptors[0].weapons[0] = 257;
    WorldObject* before = launched_by(&ic);
    weapon_launch(4, 0);
    EXPECT_EQ(launched_by(&ic), before);
    EXPECT_EQ(p->interceptors[0].weapons[0], 257);
    EXPECT_EQ(ic.pods[0].slot, 0);
    EXPECT_TRUE(said().empty());
}

TEST_F(Bridge, TheGunsTakeTheirEnergy) {
    CraftRecord& s = ship();
    s.selected = object(space, 1, {50000, 0, 0});
    p->power_allocation[7] = 5;
    s.gun_power = 4;
    s.second_reserve = 20000;
    s.gun_charge = 0;
    const int32_t launched = missiles_launched;
    weapon_launch(1, 0);
    // One shot from each of the type's two guns, 3000 a level.
    EXPECT_EQ(missiles_launched, launched + 2);
    EXPECT_EQ(s.second_reserve, 20000 - 12000);
    // Not enough left: nothing.
    s.gun_charge = 0;
    weapon_launch(1, 0);
    EXPECT_EQ(missiles_launched, launched + 2);
    // With item 340 the energy is not taken.
    s.second_reserve = 20000;
    s.gun_charge = 0;
    player_add_items(p, 340, 1);
    weapon_launch(1, 0);
    EXPECT_EQ(missiles_launched, launched + 4);
    EXPECT_EQ(s.second_reserve, 20000);
}

TEST_F(Bridge, LockedTubesFireAndTheEmptyStoresAreReportedOnce) {
    CraftRecord& s = ship();
    s.weapons_armed = 1;
    p->power_allocation[7] = 5;
    for (int16_t& m : p->weapon_mounts) m = ITEM_NONE;
    // A locked tube with an assigned object fires at it and is emptied.
    DynObject* target = object(space, 1, {50000, 0, 0});
    p->weapon_mounts[3] = 275;
    s.pods[2].slot = 3;
    s.pods[2].state = 2;
    s.pods[2].object = target;
    s.pods[3].slot = 3;  // not locked: stays
    s.pods[3].state = 1;
    s.pods[3].object = target;
    pod_launch_update();
    EXPECT_EQ(as_dynamic(launched_by(&s))->target, target);
    EXPECT_EQ(s.pods[2].slot, WEAPON_POD_NO_SLOT);
    EXPECT_EQ(s.pods[2].object, nullptr);
    EXPECT_EQ(s.pods[3].slot, 3);
    pod_launch_update();
    EXPECT_EQ(said(), (std::vector<std::string>{"MISSILE LAUNCHED", "MISSILE PODS ARE EMPTY"}));
    // A tube whose launch makes nothing (a type without tube mounts) is
    // emptied all the same, with its failure.
    ObjectType& type = *s.type;
    const int16_t tubes = type.tube_count;
    type.tube_count = 0;
    p->weapon_mounts[4] = 275;
    s.pods[5].slot = 4;
    s.pods[5].state = 2;
    s.pods[5].object = target;
    crew_messages_posted.clear();
    pod_launch_update();
    type.tube_count = tubes;
    EXPECT_EQ(said().front(), "FAILURE IN FATAL SYSTEM");
    EXPECT_EQ(s.pods[5].slot, WEAPON_POD_NO_SLOT);
    EXPECT_EQ(s.pods[5].object, nullptr);
    p->weapon_mounts[4] = ITEM_NONE;
    pod_launch_update();
    crew_messages_posted.clear();
    EXPECT_EQ(voices(), std::vector<std::string>{"SBV28.WAV"});
    // A loaded slot clears the report; emptied again, it comes once more.
    p->weapon_mounts[1] = 257;
    pod_launch_update();
    p->weapon_mounts[1] = ITEM_NONE;
    pod_launch_update();
    EXPECT_EQ(said(), std::vector<std::string>{"MISSILE PODS ARE EMPTY"});
}

TEST_F(Bridge, Prompts) {
    prompt(1);
    prompt_answer(17);  // no answer
    EXPECT_EQ(pending_prompt, 1);
    prompt_answer(49);
    EXPECT_EQ(pending_prompt, 0);
    EXPECT_EQ(crew_queue_shown(0)->ms, -1);
    EXPECT_EQ(flight_exit, 0);
    crew_message_flush();

    prompt(7);
    prompt_answer(30);
    EXPECT_EQ(evacuation_automatic, 1);
    EXPECT_EQ(self_destruct_ms, 11000);
    EXPECT_EQ(p->ship_condition, CONDITION_EVACUATE);
    crew_message_flush();
    self_destruct_ms = 0;  // the countdown would hold the message line

    prompt(8);
    prompt_answer(49);
    EXPECT_EQ(pending_prompt, 0);
    crew_message_flush();

    // Kind 6: N lets the tractor beam go before the station is entered.
    DynObject* held = object(space, 1, {5000, 0, 0});
    ship().tractor_target = held;
    prompt(6);
    prompt_answer(49);
    EXPECT_EQ(pending_prompt, 0);
    EXPECT_EQ(ship().tractor_target, nullptr);
    crew_message_flush();

    // A prompt still opening takes no answer.
    crew_message_post(0, "Q?", nullptr, nullptr, 0, 15, 1);
    pending_prompt = 1;
    prompt_answer(21);
    EXPECT_EQ(flight_exit, 0);
}

// The pause: the keys waiting are dropped, then the game stands still until
// one more key comes through the handler.
TEST_F(Bridge, ThePauseWaitsForTheNextKey) {
    prompt(2);
    keyboard_open();
    key_queue_push(30);
    key_queue_push(31);
    ASSERT_TRUE(plat_script_load_text("500 key SPACE\n100000 end\n"));
    prompt_answer(57);
    EXPECT_EQ(pending_prompt, 0);
    EXPECT_EQ(crew_queue_shown(0)->ms, -1);
    EXPECT_EQ(key_queue_pop(), 0);  // both dropped, and the resuming key too
    EXPECT_EQ(craft_table[CRAFT_CAPITAL_SHIP].control_bits, 0);
    keyboard_close();
    plat_reset_for_tests();
}

TEST_F(Bridge, TowFee) {
    struct Case {
        int32_t credits, debt;
        int16_t delay;
        int32_t key;
        int32_t credits_after, debt_after;
        int16_t delay_after;
        int16_t violations;
    } cases[] = {
        {300000, 0, 4, 49, 50000, 0, 8, 1},          {100000, 7, 4, 49, 0, 150007, 8, 1},
        {100000, 0, 16384, 49, 0, 150000, 32767, 1}, {600000, 0, 4, 21, 100000, 0, 4, 0},
        {100000, 0, 4, 21, 0, 400000, 4, 1},
    };
    for (const Case& c : cases) {
        p->finances = c.credits;
        p->debt = c.debt;
        p->tow_factor = c.delay;
        p->violations = 0;
        prompt(3);
        prompt_answer(c.key);
        EXPECT_EQ(p->finances, c.credits_after) << c.credits;
        EXPECT_EQ(p->debt, c.debt_after) << c.credits;
        EXPECT_EQ(p->tow_factor, c.delay_after) << c.credits;
        EXPECT_EQ(p->violations, c.violations) << c.credits;
        EXPECT_EQ(pending_prompt, 0);
        crew_message_flush();
    }
}

TEST_F(Bridge, TowRequest) {
    p->tow_state = 0;
    p->tow_factor = 0;
    world_minutes = 1000;
    game_srand(1);
    const int32_t odd = game_rand() & 1;
    game_srand(1);
    tow_request();
    EXPECT_EQ(p->tow_factor, 1);
    EXPECT_EQ(p->tow_arrival_minute, 1001);
    EXPECT_EQ(p->tow_state, odd ? 2 : 1);
    crew_messages_posted.clear();
    tow_request();
    EXPECT_EQ(said().front(), odd ? "I JUST TOLD YOU... " : "IT'S ON ITS WAY!");
    // Not from another craft.
    commanded_craft = &craft_table[1];
    crew_messages_posted.clear();
    tow_request();
    EXPECT_TRUE(said().empty());
}

TEST_F(Bridge, PilotCasualties) {
    CraftRecord& ic = fly(1, space, {9000, 0, 0});
    commanded_craft = &ic;
    CrewMember* pilot = roster_member_at(9);
    CrewMember* copilot = roster_member_at(10);
    pilot->flags |= CREW_ACTIVE;
    copilot->flags |= CREW_ACTIVE;
    // Empty seats: nobody to be dead.
    pilot->duty = copilot->duty = -1;
    pilot->health = copilot->health = 0;
    pilot_casualty_check();
    EXPECT_TRUE(said().empty());
    pilot->duty = 302;
    copilot->duty = 306;
    // Life reports at 50 after a drop of 5.
    pilot->health = 50;
    copilot->health = 90;
    ic.pilot_life = 55;
    ic.copilot_life = 100;
    pilot_casualty_check();
    EXPECT_EQ(said(), std::vector<std::string>{"PILOT LIFE FACTOR NOW 50%"});
    EXPECT_EQ(ic.pilot_life, 50);
    pilot_casualty_check();
    EXPECT_EQ(said().size(), 1u);
    // The pilot dead in view 0: the co-pilot's seat.
    pilot->health = 0;
    view_kind = 0;
    crew_messages_posted.clear();
    pilot_casualty_check();
    EXPECT_EQ(said(), std::vector<std::string>{"PILOT IS DEAD"});
    // Both dead with the ship operational: command goes back to it.
    copilot->health = 0;
    craft_table[CRAFT_CAPITAL_SHIP].active = 1;
    crew_messages_posted.clear();
    pilot_casualty_check();
    EXPECT_EQ(said().back(), "PILOTS OF IC1 ARE DEAD");
}

// Every weapon a new game mounts, on the ship and in any interceptor
// loadout, and every probe launches a type of its own in the sample set.
TEST_F(Bridge, EveryMountedWeaponHasAType) {
    std::vector<int32_t> kinds(p->weapon_mounts, p->weapon_mounts + 20);
    for (const auto& loadout : interceptor_loadouts)
        kinds.insert(kinds.end(), loadout, loadout + 10);
    kinds.insert(kinds.end(), {196, 197, 198});  // the probes
    for (int32_t kind : kinds) {
        if (kind == ITEM_NONE) continue;
        const int32_t type = weapon_slot_of_class(kind);
        ASSERT_GE(type, databuild::SAMPLE_WEAPON_FIRST) << kind;
        ASSERT_LT(type, object_type_count) << kind;
        EXPECT_EQ(std::string(type_names[type].model_name), "W" + std::to_string(kind) + ".3DC");
    }
}

TEST_F(Bridge, AMovingObjectStandsForNoStaticInstance) {
    CraftRecord& ic = fly(1, space, {9000, 0, 0});
    ic.type_index = uint16_t(space->first_static);  // a number the statics use
    EXPECT_EQ(object_static_instance(&ic), nullptr);
    EXPECT_EQ(object_is_planet_or_station(&ic), 0);
    StaticInstance* s = statics(1);
    EXPECT_EQ(object_static_instance(s[0].node), &s[0]);
}

}  // namespace
