/*
 * Tests a component from set-up through damage to repair. Damage lowers the integrity and records
 * needed parts; scheduling takes those parts from stock and plans a target and a number of
 * minutes; ticks then raise the integrity to the target. The fixture adds small types with known
 * weights and times to the SYSTEMS table, so the expected numbers can be worked out by hand. Tests
 * of the component functions use a loose record from make(), while those that involve stock or
 * engineers use the player's records, which are found by slot number.
 */
#include "player/component.h"

#include <gtest/gtest.h>

#include <cstring>

#include "core/random.h"
#include "player/crew_member.h"
#include "player/player_record.h"
#include "player/setup_file.h"
#include "tests/player/idx_fixture.h"
#include "tests/player/new_game_fixture.h"

namespace {

// Types of the test SYSTEMS table.
enum {
    T_UNIT_ONLY = 60,   // the unit and nothing else
    T_PARTS = 61,       // unit 150, a heavy part 86 (weight 5), a light part 10
    T_NOT_REPLACEABLE,  // unit 999, one light part
    T_TOO_MANY,         // claims 40 entries
    // The units of these two types stand for upgrade groups: the stock kind that is used depends
    // on the group's level.
    T_GROUP_991,
    T_GROUP_992,
};

class Components : public NewGameTest {
   protected:
    void SetUp() override {
        install_sample_idx_tables(IDX_SYSTEMS);
        std::vector<uint8_t> systems = databuild::idx_systems();
        // The 10 is the repair time the later tests reckon with: 60 missing points take 60 x 10 x
        // 60 / 100 = 360 minutes.
        put_system(systems, T_UNIT_ONLY, {150}, 10);
        put_system(systems, T_PARTS, {150, 86, 10}, 10);
        put_system(systems, T_NOT_REPLACEABLE, {999, 10}, 10);
        put_system(systems, T_TOO_MANY, {150, 10, 11, 12}, 10, 40);
        put_system(systems, T_GROUP_991, {991, 10}, 10);
        put_system(systems, T_GROUP_992, {992, 10}, 10);
        idx_table_install(IDX_SYSTEMS, systems.data(), systems.size());
        start_new_game(7);
        // Slot 20 of the ship; the scheduling tests change it here and pass 20 to
        // system_schedule_repair.
        c = &p->components[20];
    }
    // component_init sets the integrity to 100, so the wanted value goes in afterwards and the
    // status is worked out again.
    ComponentStatus make(int16_t type, int8_t integrity) {
        ComponentStatus k;
        component_init(&k, 20, type);
        k.integrity = integrity;
        component_update_status(&k);
        return k;
    }
    ComponentStatus* c = nullptr;
};

TEST_F(Components, InitialState) {
    ComponentStatus k;
    // The pattern makes a field that component_init leaves unset differ from its expected value.
    std::memset(&k, 0x55, sizeof k);
    component_init(&k, 200, 90);
    EXPECT_EQ(k.slot, 200);
    EXPECT_EQ(k.type, 90);
    EXPECT_EQ(k.status, COMPONENT_OPERATIONAL);
    EXPECT_EQ(k.integrity, 100);
    EXPECT_EQ(k.location_id, -1);
    EXPECT_EQ(k.location, nullptr);
    EXPECT_EQ(k.power_link, nullptr);
    EXPECT_EQ(k.minutes_left, 0);
    EXPECT_EQ(k.reserved, 0);
    for (uint8_t n : k.parts_needed) EXPECT_EQ(n, 0);
}

TEST_F(Components, StatusAndColourBands) {
    // The rows sit on both sides of each limit: up to 14 is destroyed, 15 to 89 damaged, and from
    // 90 on operational.
    struct Case {
        int8_t integrity;
        int16_t status;
        int16_t colour;
        bool destroyed, needs_repair;
    } cases[] = {{0, 3, 10, true, true},   {14, 3, 10, true, true},   {15, 2, 11, false, true},
                 {89, 2, 11, false, true}, {90, 1, 12, false, false}, {100, 1, 12, false, false}};
    for (const Case& t : cases) {
        SCOPED_TRACE(int(t.integrity));
        ComponentStatus k = make(T_UNIT_ONLY, t.integrity);
        EXPECT_EQ(k.status, t.status);
        EXPECT_EQ(component_colour(&k), t.colour);
        EXPECT_EQ(component_is_destroyed(&k), t.destroyed);
        EXPECT_EQ(component_needs_repair(&k), t.needs_repair);
        EXPECT_EQ(component_is_intact(&k), !t.needs_repair);
    }
    // The schedule states win over the integrity.
    ComponentStatus k = make(T_UNIT_ONLY, 5);
    // The status is written directly and not worked out again, so the integrity of 5 would give
    // colour 10 in each row if it were used.
    const struct {
        int16_t status;
        int16_t colour;
        const char* schedule;
        const char* name;
    } scheduled[] = {{4, 14, "SCHEDULED", "UNDER REPAIR"},
                     {5, 5, "SUSPENDED", "SUSPENDED"},
                     {0, 5, "NOT SCHEDULED", "NOT SCHEDULED"},
                     {3, 10, "NOT SCHEDULED", "DESTROYED"}};
    for (const auto& s : scheduled) {
        k.status = s.status;
        EXPECT_EQ(component_colour(&k), s.colour);
        EXPECT_STREQ(component_schedule_name(&k), s.schedule);
        EXPECT_STREQ(component_status_name(&k), s.name);
    }
}

TEST_F(Components, OutputFollowsIntegrityAndPower) {
    ComponentStatus k = make(T_UNIT_ONLY, 80);
    EXPECT_EQ(component_output(&k), 80);
    int16_t allocation = 3;
    component_set_power_link(&k, &allocation);
    // With a power link the output is integrity times allocation, 80 x 3. The link is a pointer,
    // so the later changes of the variable count without linking again.
    EXPECT_EQ(component_output(&k), 240);
    allocation = 0;
    EXPECT_EQ(component_output(&k), 0);
    allocation = 3;
    // 14 is in the destroyed band, where even full power gives no output.
    k.integrity = 14;
    EXPECT_EQ(component_output(&k), 0);
}

TEST_F(Components, DamageNeverRaisesIntegrityNorGoesBelowZero) {
    // The last row starts below the valid range and would overflow a plain 32-bit subtraction:
    // -128 - INT32_MAX is less than an int32_t can hold. A negative amount is no repair.
    struct Case {
        int8_t before;
        int32_t amount;
        int8_t after;
    } cases[] = {{40, 120, 0},  {40, 40, 0},  {40, 39, 1}, {40, 0, 40},
                 {40, -20, 40}, {90, 200, 0}, {0, 5, 0},   {-128, INT32_MAX, 0}};
    for (const Case& t : cases) {
        SCOPED_TRACE(t.amount);
        ComponentStatus k = make(T_UNIT_ONLY, t.before);
        component_damage(&k, t.amount);
        EXPECT_EQ(k.integrity, t.after);
        EXPECT_GE(k.integrity, 0);
        EXPECT_LE(k.integrity, 100);
    }
}

TEST_F(Components, DamageDuringARepairLowersThePlan) {
    ComponentStatus k = make(T_UNIT_ONLY, 60);
    k.status = COMPONENT_UNDER_REPAIR;
    // The hit of 10 moves the whole plan down with the integrity: target 100 to 90, start 50 to
    // 40. The run base would go from 8 to -2 and is held at 0.
    k.repair_target = 100;
    k.plan_start = 50;
    k.run_base = 8;
    component_damage(&k, 10);
    EXPECT_EQ(k.integrity, 50);
    EXPECT_EQ(k.status, COMPONENT_UNDER_REPAIR);
    EXPECT_EQ(k.repair_target, 90);
    EXPECT_EQ(k.plan_start, 40);
    EXPECT_EQ(k.run_base, 0);
}

TEST_F(Components, DamageAddsPartNeeds) {
    // Only the unit: D is 0, nothing is needed, not even the unit.
    ComponentStatus only = make(T_UNIT_ONLY, 100);
    component_damage(&only, 80);
    for (uint8_t n : only.parts_needed) EXPECT_EQ(n, 0);

    // W = 6; a damage of 50 needs (6 x 50 + 140) / 150 = 2 units and the unit.
    ComponentStatus k = make(T_PARTS, 100);
    component_damage(&k, 50);
    // How the two units are shared between the parts is left open, so the test adds them up.
    EXPECT_EQ(k.parts_needed[1] + k.parts_needed[2], 2);
    EXPECT_EQ(k.parts_needed[0], 1);
    for (int i = 3; i < 20; ++i) EXPECT_EQ(k.parts_needed[i], 0);

    // A scratch on an undamaged part list still needs one unit.
    ComponentStatus light = make(T_PARTS, 100);
    // By the same formula (6 x 1 + 140) / 150 is 0 in whole numbers, yet one unit is expected.
    component_damage(&light, 1);
    EXPECT_EQ(light.parts_needed[1] + light.parts_needed[2], 1);

    // Needs never pass a part's weight; once all is needed, nothing changes.
    for (int i = 0; i < 6; ++i) {
        // Full integrity again gives each hit its full effect: (6 x 100 + 140) / 150 = 4 units a
        // time, far more over six hits than the total weight of 6.
        k.integrity = 100;
        component_damage(&k, 100);
    }
    EXPECT_EQ(k.parts_needed[1], 5);
    EXPECT_EQ(k.parts_needed[2], 1);

    // A unit that cannot be replaced is never marked as needed.
    ComponentStatus fixed = make(T_NOT_REPLACEABLE, 100);
    component_damage(&fixed, 90);
    EXPECT_EQ(fixed.parts_needed[1], 1);
    EXPECT_EQ(fixed.parts_needed[0], 0);

    // A part count beyond the record's 20 entries is bounded.
    ComponentStatus many = make(T_TOO_MANY, 100);
    component_damage(&many, 100);
    EXPECT_LE(many.parts_needed[1] + many.parts_needed[2] + many.parts_needed[3], 3);
}

TEST_F(Components, PlanningMethodsWithTheSampleNumbers) {
    // From 40, a full repair gains 60 points in 360 minutes and a replacement takes half as long.
    // With 2 parts taken and 2 missing, half of the gain is planned: target 70 in 180 minutes.
    // With nothing taken there is no plan.
    struct Case {
        int16_t method;
        int32_t taken, missing;
        int16_t minutes;
        int8_t target;
    } cases[] = {{REPAIR_FROM_PARTS, 3, 0, 360, 100},
                 {REPAIR_REPLACE_UNIT, 1, 0, 180, 100},
                 {REPAIR_FROM_PARTS, 2, 2, 180, 70},
                 {REPAIR_FROM_PARTS, 0, 5, 0, 0}};
    for (const Case& t : cases) {
        SCOPED_TRACE(t.minutes);
        ComponentStatus k = make(T_UNIT_ONLY, 40);
        k.repair_method = t.method;
        component_plan_repair(&k, t.taken, t.missing);
        EXPECT_EQ(k.minutes_left, t.minutes);
        EXPECT_EQ(k.repair_target, t.target);
        // The run fields are checked just for rows that produce a plan.
        if (t.taken) {
            EXPECT_EQ(k.run_minutes, t.minutes);
            EXPECT_EQ(k.plan_start, 40);
            EXPECT_EQ(k.run_base, 40);
        }
    }
}

TEST_F(Components, RepairTicksRaiseIntegrityToTheTarget) {
    ComponentStatus k = make(T_UNIT_ONLY, 40);
    EXPECT_EQ(component_repair_tick(&k), 1);  // nothing to do changes nothing
    EXPECT_EQ(k.integrity, 40);
    EXPECT_EQ(k.status, COMPONENT_DAMAGED);

    k.repair_method = REPAIR_FROM_PARTS;
    k.repair_target = 100;
    k.plan_start = 40;
    k.status = COMPONENT_UNDER_REPAIR;
    // 60 points in 4 minutes make 15 a tick, and the percentage counts from plan_start: 55 is 15 x
    // 100 / 60 = 25.
    component_add_repair_time(&k, 4);
    const int8_t expected[] = {55, 70, 85};
    for (int8_t e : expected) {
        EXPECT_EQ(component_repair_tick(&k), 0);
        EXPECT_EQ(k.integrity, e);
        EXPECT_EQ(component_repair_percent(&k), (e - 40) * 100 / 60);
    }
    // The tick that reaches the target answers 1 and clears the plan. The percentage must then be
    // 0, although the span it would divide by is gone.
    EXPECT_EQ(component_repair_tick(&k), 1);
    EXPECT_EQ(k.integrity, 100);
    EXPECT_EQ(k.status, COMPONENT_OPERATIONAL);
    EXPECT_EQ(k.repair_target, 0);
    EXPECT_EQ(k.repair_method, REPAIR_NONE);
    EXPECT_EQ(k.run_minutes, 0);
    EXPECT_EQ(component_repair_percent(&k), 0);
}

TEST_F(Components, SlotsMapToTheirRecords) {
    // The slots hold 53 ship components, then 4 x 16 for interceptors, 4 x 12 for shuttles and 4 x
    // 14 for ATVs. The rows test the first and last slot of each range and the numbers outside.
    struct Case {
        int32_t slot;
        ComponentStatus* record;
    } cases[] = {{0, &p->components[0]},
                 {52, &p->components[52]},
                 {53, &p->interceptors[0].components[0]},
                 {116, &p->interceptors[3].components[15]},
                 {117, &p->shuttles[0].components[0]},
                 {164, &p->shuttles[3].components[11]},
                 {165, &p->atvs[0].components[0]},
                 {220, &p->atvs[3].components[13]},
                 {221, nullptr},
                 {296, nullptr},
                 {-1, nullptr}};
    for (const Case& t : cases) EXPECT_EQ(component_of_slot(p, t.slot), t.record) << t.slot;
    for (int32_t s = 0; s < COMPONENT_SLOT_COUNT; ++s) {
        ASSERT_EQ(component_of_slot(p, s)->slot, s);
        // Types repeat for each craft of a kind: slot 130 is the second component of shuttle 1, so
        // its type is 69 + 13 % 12 = 70.
        const int16_t type = s < 53    ? s
                             : s < 117 ? 53 + (s - 53) % 16
                             : s < 165 ? 69 + (s - 117) % 12
                                       : 81 + (s - 165) % 14;
        ASSERT_EQ(component_of_slot(p, s)->type, type) << s;
    }
}

TEST_F(Components, RepairFromPartsTakesWhatTheStockHas) {
    c->type = T_PARTS;
    c->integrity = 40;
    c->status = COMPONENT_DAMAGED;
    c->repair_method = REPAIR_FROM_PARTS;
    c->parts_needed[0] = 1;
    c->parts_needed[1] = 3;
    c->parts_needed[2] = 1;
    // Of three heavy parts one is in stock, and the light part is there: 2 taken, 2 missing. Half
    // of the 60 missing points can be repaired, hence the target of 70.
    p->stock[86] = 1;
    p->stock[10] = 5;
    EXPECT_EQ(system_schedule_repair(p, 20), COMPONENT_NOT_SCHEDULED);
    EXPECT_EQ(p->stock[86], 0);
    EXPECT_EQ(p->stock[10], 4);
    EXPECT_EQ(c->parts_needed[1], 2);
    EXPECT_EQ(c->parts_needed[2], 0);
    EXPECT_EQ(c->parts_needed[0], 1);  // still missing parts: the unit stays needed
    EXPECT_EQ(c->repair_target, 70);
    EXPECT_EQ(c->minutes_left, 180);  // ENGINEERING intact, chief on station: no overhead

    // Without the Chief Engineer and with ENGINEERING at 90 it takes longer.
    p->roster[1]->duty = DUTY_NONE;
    p->components[31].integrity = 90;
    p->stock[86] = 5;
    c->status = COMPONENT_SUSPENDED;
    EXPECT_EQ(system_schedule_repair(p, 20), COMPONENT_SUSPENDED);
    EXPECT_EQ(c->parts_needed[0], 0);
    // The new plan is added to the 180 minutes still left: 180 more for the other 30 points, plus
    // an overhead of 15 to 35 for the two shortfalls.
    EXPECT_GE(c->minutes_left, 180 + 180 + 10 + 5);
    EXPECT_LE(c->minutes_left, 180 + 180 + 10 + 25);
}

TEST_F(Components, ReplacingAGroupUnitPaysWithTheGroupsOwnKind) {
    c->type = T_GROUP_992;
    c->integrity = 40;
    c->repair_method = REPAIR_REPLACE_UNIT;
    c->parts_needed[0] = 1;
    c->parts_needed[1] = 1;
    // At level 1 group 992 is paid with kind 245. A whole new unit makes the single parts
    // unnecessary, so their needs are cleared as well.
    p->upgrade_levels[2] = 1;
    p->stock[245] = 3;
    system_schedule_repair(p, 20);
    EXPECT_EQ(p->stock[245], 2);
    EXPECT_EQ(c->parts_needed[0], 0);
    EXPECT_EQ(c->parts_needed[1], 0);
    EXPECT_EQ(c->repair_target, 100);
    EXPECT_EQ(c->minutes_left, 180);
}

TEST_F(Components, RefitSwapsUnitsAndBoundsTheLevel) {
    c->type = T_GROUP_991;
    c->integrity = 95;
    c->repair_method = REPAIR_REFIT;
    p->stock[232] = 0;
    p->stock[138] = 2;
    // refit_choice is a global that system_schedule_repair reads for a refit. Level 2 of this
    // group is kind 138.
    refit_choice = 2;
    system_schedule_repair(p, 20);
    EXPECT_EQ(p->stock[232], 1);  // the intact level-0 unit goes back to stock
    EXPECT_EQ(p->stock[138], 1);
    EXPECT_EQ(p->upgrade_levels[1], 2);
    EXPECT_EQ(c->integrity, 50);
    EXPECT_EQ(c->minutes_left, 150);  // (100 - 50) x 10 x 60 / 100, halved

    refit_choice = 5;  // group 991 has levels 0..4 only
    // The minutes are kept to show that a refused level leaves the running plan alone.
    const int16_t minutes = c->minutes_left;
    system_schedule_repair(p, 20);
    EXPECT_EQ(p->upgrade_levels[1], 2);
    EXPECT_EQ(c->minutes_left, minutes);
    // The global would otherwise carry its value into the next test.
    refit_choice = 0;
}

TEST_F(Components, EngineersOnARepair) {
    ComponentStatus* k = &p->components[40];
    k->minutes_left = 100;
    EXPECT_EQ(crew_count_available_engineers(p), 20);
    EXPECT_EQ(repair_completion_time(p, 40), 0);
    p->clock = 5000;
    // The number is a change, not a total. Two engineers share the 100 minutes, so the end is 5000
    // + 50.
    system_change_engineers(p, 40, 2);
    EXPECT_EQ(crew_count_on_duty(p, 40), 2);
    EXPECT_EQ(p->roster[17]->duty, 40);  // taken in place order
    EXPECT_EQ(p->roster[18]->duty, 40);
    EXPECT_EQ(k->status, COMPONENT_UNDER_REPAIR);
    EXPECT_EQ(k->engineers_since, 5000);
    EXPECT_EQ(repair_completion_time(p, 40), 5050);
    EXPECT_EQ(crew_count_available_engineers(p), 18);

    p->clock = 5010;
    // Taking away more than are assigned empties the repair and suspends it; the time of the
    // change is noted again.
    system_change_engineers(p, 40, -5);  // fewer than there are
    EXPECT_EQ(crew_count_on_duty(p, 40), 0);
    EXPECT_EQ(k->status, COMPONENT_SUSPENDED);
    EXPECT_EQ(k->engineers_since, 5010);

    // Deck duties are not components.
    system_change_engineers(p, 297, 1);
    EXPECT_EQ(crew_count_on_duty(p, 297), 1);
    EXPECT_EQ(p->roster[17]->duty, 297);
}

}  // namespace
