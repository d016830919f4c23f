// The script interpreter: item lengths, selectors, execution and actions.
#include "world/script.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "flight/contacts.h"
#include "player/craft_table.h"
#include "player/player_record.h"
#include "player/probe_slot.h"
#include "tests/world/mission_fixture.h"
#include "world/alliance.h"
#include "world/manoeuvre.h"
#include "world/object_names.h"
#include "world/steering.h"

namespace {

using databuild::ScriptAsm;

class Script : public MissionWorld {
   protected:
    void SetUp() override {
        open(empty_mission());
        region_load(earth, 0);
    }
    // Runs the actions as the object's first block.
    void run(DynObject* self, const std::function<void(ScriptAsm&)>& actions) {
        // The script is 0x13, one start block with the actions, then the end of the list.
        // script_pos[1] points at the first block after 0x13, so the actions run directly, without
        // a hook choosing the block.
        ScriptAsm a;
        a.triggers().block_start();
        actions(a);
        a.end_list();
        set_script(self, a.build());
        script_execute(self, self->script_pos[1]);
    }
};

TEST_F(Script, EveryItemIsSteppedOverByItsLength) {
    // Emitters written from the operand lists; the walk must land on each
    // start the assembler recorded.
    const std::vector<std::function<void(ScriptAsm&)>> items = {
        [](ScriptAsm& a) { a.place_waypoint(0, 1, 2, 3); },
        [](ScriptAsm& a) { a.place_orbit(0, 1, 2, 3, 4, 5); },
        [](ScriptAsm& a) { a.place_random(0); },
        [](ScriptAsm& a) { a.place_formation(0, 1, 2, 3); },
        [](ScriptAsm& a) { a.place_with_player(0); },
        // Any other kind is one byte, and the walk goes on in its operands:
        // here the delay and kind bytes are 0x3C items of one byte.
        [](ScriptAsm& a) { a.place_kind(0x3C3C3C3C, 0x3C); },
        [](ScriptAsm& a) { a.move_end(); },
        [](ScriptAsm& a) { a.move_orbit(1, 2, 3, 4, 5); },
        [](ScriptAsm& a) { a.move_fly_to(1); },
        [](ScriptAsm& a) { a.move_fly_to_fast(1); },
        [](ScriptAsm& a) { a.move_return(1); },
        [](ScriptAsm& a) { a.move_flee(1); },
        [](ScriptAsm& a) { a.triggers(); },
        [](ScriptAsm& a) { a.block_start(); },
        [](ScriptAsm& a) { a.block_user_event(1); },
        [](ScriptAsm& a) { a.block_attacked(1); },
        [](ScriptAsm& a) { a.block_damage(40); },
        [](ScriptAsm& a) { a.block_recovered(1); },
        [](ScriptAsm& a) { a.block_docked(1); },
        [](ScriptAsm& a) { a.block_destroyed(1); },
        [](ScriptAsm& a) { a.block_disabled(1); },
        [](ScriptAsm& a) { a.block_detect(1); },
        [](ScriptAsm& a) { a.block_detect(1, true); },
        [](ScriptAsm& a) { a.block_search(1, 2, {}, {}, {}, {}); },
        [](ScriptAsm& a) {
            // All four lists are filled here, so the item's length has to add up every one of
            // them.
            a.block_search(1, 2, {3}, {4, 5}, {6}, {7, 8}, true);
        },
        [](ScriptAsm& a) { a.block_sighted(1); },
        [](ScriptAsm& a) { a.block_destroyed_seen(1); },
        [](ScriptAsm& a) { a.block_quiet(1); },
        [](ScriptAsm& a) {
            // Written as raw bytes, with the first and the last opcode standing for the range.
            a.bytes({0x22, 0, 0, 0, 0});
        },  // 0x22 to 0x27: five bytes
        [](ScriptAsm& a) {
            a.bytes({0x27, 0, 0, 0, 0});
        },
        [](ScriptAsm& a) { a.escort(1, 1); },
        [](ScriptAsm& a) { a.give_cargo(1, {}); },
        [](ScriptAsm& a) {
            // Items with a count are tried with several numbers of entries, none included, since
            // their length follows from the count.
            a.give_cargo(1, {{1, 2}, {3, 4}});
        },
        [](ScriptAsm& a) {
            a.take_cargo(1, {{1, 2}, {3, 4}, {5, 6}});
        },
        [](ScriptAsm& a) {
            a.transfer_cargo(1, 2, {{1, 2}});
        },
        [](ScriptAsm& a) { a.move_all_cargo(1, 2); },
        [](ScriptAsm& a) { a.empty_cargo(1); },
        [](ScriptAsm& a) { a.set_relation(1, 2, 3); },
        [](ScriptAsm& a) { a.appear_now(1); },
        [](ScriptAsm& a) { a.set_ag_enabled(1); },
        [](ScriptAsm& a) { a.remove_from_play(1); },
        [](ScriptAsm& a) { a.say("HELLO"); },
        [](ScriptAsm& a) { a.say(""); },
        [](ScriptAsm& a) { a.set_lifetime(1, 2, 3); },
        [](ScriptAsm& a) { a.attack(1); },
        [](ScriptAsm& a) { a.flee(); },
        [](ScriptAsm& a) { a.set_regions(1, {}); },
        [](ScriptAsm& a) {
            a.set_regions(1, {2, 3, 4});
        },
        [](ScriptAsm& a) { a.set_byte587(1, 2); },
        [](ScriptAsm& a) { a.reprimand(); },
        [](ScriptAsm& a) { a.score_add(1); },
        [](ScriptAsm& a) { a.score_sub(1); },
        [](ScriptAsm& a) { a.court_martial(1); },
        [](ScriptAsm& a) { a.search_and_destroy(); },
        [](ScriptAsm& a) { a.home_and_target(1); },
        [](ScriptAsm& a) { a.sos(1, 2); },
        [](ScriptAsm& a) { a.hold(1, 2); },
        [](ScriptAsm& a) { a.cloak_switch(1, 2); },
        [](ScriptAsm& a) { a.cloak_level(1, 2); },
        [](ScriptAsm& a) { a.weapons_switch(1, 2); },
        [](ScriptAsm& a) { a.fighters_switch(1, 2); },
        [](ScriptAsm& a) { a.break_off(); },
        [](ScriptAsm& a) { a.signal(1, 2); },
        [](ScriptAsm& a) { a.flag586_set(1); },
        [](ScriptAsm& a) { a.flag586_clear(1); },
        [](ScriptAsm& a) { a.rebuild(1); },
        [](ScriptAsm& a) { a.auto_gen(1, 2, 3, 4, 5, 6); },
        [](ScriptAsm& a) { a.end_messages(1); },
        [](ScriptAsm& a) { a.hurry_message(); },
        [](ScriptAsm& a) { a.set_role(1); },
        [](ScriptAsm& a) { a.medal(1, 2); },
        [](ScriptAsm& a) { a.rearm_detect(1); },
        [](ScriptAsm& a) { a.wing(1, 2, 3, 4, 5); },
        [](ScriptAsm& a) { a.intruder(1); },
        [](ScriptAsm& a) { a.prisoner(1); },
        [](ScriptAsm& a) { a.guest(1, "ANNA"); },
        [](ScriptAsm& a) { a.interceptor_reset(); },
        [](ScriptAsm& a) { a.interceptor_mission(1); },
        [](ScriptAsm& a) { a.break_off_launched(1); },
        [](ScriptAsm& a) { a.pass_plain(0x0B, 4); },
        [](ScriptAsm& a) { a.pass_plain(0x0E, 3); },
        [](ScriptAsm& a) { a.pass_plain(0x43, 3); },
        [](ScriptAsm& a) { a.pass_plain(0x44, 6); },
        [](ScriptAsm& a) { a.pass_plain(0x47, 6); },
        [](ScriptAsm& a) { a.pass_plain(0x48, 5); },
        [](ScriptAsm& a) { a.pass_plain(0x49, 1); },
        [](ScriptAsm& a) { a.pass_plain(0x4B, 1); },
        [](ScriptAsm& a) { a.pass_plain(0x55, 4); },
        [](ScriptAsm& a) { a.pass_counted(0x35, 0); },
        [](ScriptAsm& a) { a.pass_counted(0x35, 2); },
        [](ScriptAsm& a) { a.pass_counted(0x39, 5); },
        [](ScriptAsm& a) { a.pass_counted(0x40, 3); },
        [](ScriptAsm& a) { a.pass_counted(0x41, 2); },
        [](ScriptAsm& a) { a.pass_counted(0x42, 1); },
        [](ScriptAsm& a) { a.pass_counted(0x45, 4); },
        [](ScriptAsm& a) { a.pass_counted(0x46, 3); },
    };
    // Everything goes into one script, one item after the other, so a wrong length for one item
    // throws the walk off the starts that follow.
    ScriptAsm a;
    std::vector<size_t> starts;
    for (const auto& emit : items) {
        const size_t start = a.here();
        emit(a);
        starts.push_back(start);
        // Only the place_kind case has 6 bytes with 0x3C as the last. The walk takes its opcode as
        // one byte and then meets five operand bytes, each a one-byte item, so offsets 1 to 5
        // within it are expected as starts too.
        if (a.here() - start == 6 && a.build()[start + 5] == 0x3C)
            for (size_t k = 1; k < 6; ++k) starts.push_back(start + k);
    }
    starts.push_back(a.here());  // the end marker
    DynObject* o = scripted(earth, 3000, a.build());
    std::vector<size_t> walked;
    // The loop ends on null, which script_next_item returns when it can't step on. The last stop
    // must therefore be the end marker 0x9F.
    for (const uint8_t* it = o->script; it; it = script_next_item(o, it))
        walked.push_back(static_cast<size_t>(it - o->script));
    EXPECT_EQ(walked, starts);
    EXPECT_EQ(o->script[walked.back()], 0x9F);
}

TEST_F(Script, AnUnlistedOpcodeOrAnItemPastTheEndEndsTheWalk) {
    for (uint8_t op : {0x00, 0x53, 0x67, 0x9F, 0xFF}) {
        // Offset 0 is a valid one-byte item, so the first step lands on the unlisted opcode. From
        // there no length is known, and the 0x3C behind it is out of reach.
        DynObject* o = scripted(earth, 3000, {0x3C, op, 0x3C});
        EXPECT_EQ(script_next_item(o, o->script), o->script + 1) << int(op);
        EXPECT_EQ(script_next_item(o, o->script + 1), nullptr) << int(op);
    }
    // An item whose operands run past the script, and a count that does.
    DynObject* cut = scripted(earth, 3001, {0x3C, 0x56, 1, 0});
    // The item at the start is complete. Null comes back because the next one, 0x56, has only two
    // bytes behind it: a listed item is handed out only if it fits whole.
    EXPECT_EQ(script_next_item(cut, cut->script), nullptr);
    // In 0x2B an object number is followed by a count. It says 50 entries here, and not one byte
    // is left for them.
    DynObject* counted = scripted(earth, 3002, {0x3C, 0x2B, 0, 0, 50, 0});
    EXPECT_EQ(script_next_item(counted, counted->script), nullptr);
    // The count is signed, so 0xFFFF is -1. Used as it stands it would make the length too small
    // and send the walk into the item's own operands; a length of 0 marks the item as unusable
    // instead.
    DynObject* negative = scripted(earth, 3003, {0x3C, 0x2B, 0, 0, 0xFF, 0xFF, 0x3C});
    EXPECT_EQ(script_next_item(negative, negative->script + 1), nullptr);
    // The second argument is the number of bytes left from the item on, 6 of the script's 7.
    EXPECT_EQ(script_item_length(negative->script + 1, 6), 0u);
}

TEST_F(Script, TheTriggerListStartsAfterTheFirst13UnlessItEnds) {
    ScriptAsm with;
    // place_random and move_end fill the first 9 bytes, so 0x13 is at 9 and the start block at 10.
    with.place_random(0).move_end().triggers().block_start().flee().end_list();
    DynObject* a = scripted(earth, 3000, with.build());
    ASSERT_NE(a->script_pos[1], nullptr);
    EXPECT_EQ(*a->script_pos[1], 0x14);
    EXPECT_EQ(a->script_pos[1] - a->script, 10);
    ScriptAsm empty;
    empty.place_random(0).triggers().end_list();
    // A 0x13 with the end right behind it gives the same null as a script without any 0x13, so an
    // empty list needs no case of its own.
    EXPECT_EQ(scripted(earth, 3001, empty.build())->script_pos[1], nullptr);
    ScriptAsm none;
    none.place_random(0).move_end();
    EXPECT_EQ(scripted(earth, 3002, none.build())->script_pos[1], nullptr);
}

TEST_F(Script, SelectorsMatchAndResolve) {
    // Creation order matters: self becomes the first dynamic object of the region, the one SEL_ANY
    // resolves to.
    DynObject* self = scripted(earth, 2048, {});
    DynObject* other = scripted(earth, 2050, {});
    DynObject* second = scripted(earth, 0, {});
    // second has id 0 and is found by its second_id instead.
    second->second_id = 0x2000;
    DynObject* low = scripted(earth, 5, {});
    self->launcher = other;
    self->leader = second;
    self->target = low;
    other->disabled = 1;
    second->script_flag581 = 1;
    WorldObject* station = earth->statics[0].node;
    ASSERT_NE(station, nullptr);
    // SEL_DETECTED reads this global, not a field of self.
    detect_found = low;
    struct Row {
        int16_t selector;
        WorldObject* candidate;
        int32_t matches;
        WorldObject* resolves;
    } rows[] = {
        {SEL_SELF, self, 1, self},
        {SEL_SELF, other, 0, self},
        {SEL_ANY, low, 1, self},  // the first dynamic object of the region
        {SEL_LAUNCHER, other, 1, other},
        {SEL_LAUNCHER, self, 0, other},
        {SEL_LEADER, second, 1, second},
        {SEL_TARGET, low, 1, low},
        {SEL_DETECTED, low, 1, low},
        {SEL_DISABLED, other, 1, other},
        {SEL_DISABLED, self, 0, other},
        {SEL_SOS, second, 1, second},
        {SEL_SOS, other, 0, second},
        {5, low, 1, nullptr},  // below 2048 resolves a static instance: none numbered 5
        {1, low, 0, station},  // static 1 is the starbase's node
        {2047, low, 0, nullptr},
        {2048, self, 1, self},
        {2050, other, 1, other},
        {2050, self, 0, other},
        {0x0FFF, self, 0, nullptr},
        {0x2000, second, 1, second},
        {0x1002, second, 0, nullptr},
        {0x2000, self, 0, second},
        {-1, self, 0, nullptr},
        {-2048, self, 0, nullptr},
    };
    // Matching and resolving are separate questions. low carries id 5 and matches 5, but a number
    // below 2048 resolves through the statics, where none is 5. With 1 it is the other way round:
    // the station is found, and low doesn't match.
    for (const Row& r : rows) {
        EXPECT_EQ(script_selector_matches(self, r.candidate, r.selector), r.matches) << r.selector;
        EXPECT_EQ(script_resolve_object(self, r.selector), r.resolves) << r.selector;
    }
    EXPECT_EQ(script_resolve_dynamic(self, 1), nullptr);  // a static's node is not dynamic
    EXPECT_EQ(script_resolve_dynamic(self, 2050), other);
    // The reverse of resolving. A static gives its number, counted from 1, so statics[0] is 1; a
    // dynamic object gives its id, or its second_id where the id is 0; null gives -1.
    EXPECT_EQ(script_object_number(earth, station), 1);
    EXPECT_EQ(script_object_number(earth, other), 2050);
    EXPECT_EQ(script_object_number(earth, second), 0x2000);
    EXPECT_EQ(script_object_number(earth, nullptr), -1);
}

TEST_F(Script, ExecutionPassesOverSilentItemsAndStopsAtTheFirstOtherItem) {
    DynObject* self = scripted(earth, 2048, {});
    // Any start value but 10 would do. The change to 10 shows that the run got past all the silent
    // items as far as search_and_destroy.
    self->orders = 3;
    run(self, [](ScriptAsm& a) {
        a.pass_plain(0x0E, 3).pass_counted(0x35, 1).pass_counted(0x39, 2);
        // The lengths must be those of the walk test above, or the run would take operand bytes
        // for items.
        for (uint8_t op = 0x40; op <= 0x49; ++op) {
            if (op == 0x40 || op == 0x41 || op == 0x42 || op == 0x45 || op == 0x46)
                a.pass_counted(op, 1);
            else
                a.pass_plain(op, op == 0x43 ? 3 : op == 0x48 ? 5 : op == 0x49 ? 1 : 6);
        }
        a.pass_plain(0x4B, 1).pass_plain(0x55, 4).score_add(0).search_and_destroy();
        a.move_fly_to(2048);  // not executable: the run ends here
        a.flee();
    });
    EXPECT_EQ(self->orders, 10);  // a flee would have left ESCAPE
}

TEST_F(Script, ActionsChangeTheirFields) {
    // The test owns the record and gamer only points to it, so gamer is cleared before the test
    // ends.
    auto owned = std::make_unique<PLAYER>();
    PLAYER* player = owned.get();
    gamer = player;
    DynObject* self = scripted(earth, 2048, {});
    DynObject* b = scripted(earth, 2049, {});
    self->arrival_timer = 0;
    // Above 0 means still waiting to arrive. appear_now cuts the 500 to 1, not 0, so b is still
    // waiting when remove_from_play reaches it in the second run.
    b->arrival_timer = 500;
    // race_relations outlives the test and set_relation writes to it, so the entry is put back at
    // the end.
    uint8_t saved_relation = race_relations[2][3];

    run(self, [](ScriptAsm& a) {
        // Pairs are a count, then an item. b gets 5 of item 100 and 7 of item 101, and taking 9 of
        // 101 leaves 0, not -2. After that, 2 of item 100 move on to self, which leaves b with 3.
        a.escort(2049, 1).give_cargo(2049, {{5, 100}, {7, 101}}).take_cargo(2049, {{9, 101}});
        a.transfer_cargo(2049, 2048, {{2, 100}}).set_relation(2, 3, 77).set_ag_enabled(0);
        a.appear_now(2049).set_lifetime(2049, 999, 0).set_byte587(1, 2048).hold(1, 2049);
        // The switches take the value first and the object second. The level isn't stored as
        // given: 1 becomes 64.
        a.cloak_switch(2, 2049).cloak_level(1, 2049).weapons_switch(3, 2049);
        a.fighters_switch(4, 2049).flag586_set(2049).score_add(300).score_sub(50);
        // The order is part of the test: medal 2 comes before the court martial and is granted,
        // medal 1 comes after it and is refused. That leaves a single crew message.
        a.set_regions(2049, {1, 0}).set_role(9).medal(2, 3).court_martial(1).medal(1, 1);
    });
    // escort sets the orders and points target, leader, home and escorted at the same object.
    EXPECT_EQ(self->orders, 6);
    EXPECT_EQ(self->target, b);
    EXPECT_EQ(self->leader, b);
    EXPECT_EQ(self->home, b);
    EXPECT_EQ(self->escorted, b);
    ASSERT_EQ(b->cargo_count, 2);
    EXPECT_EQ(b->cargo[0].item, 100);
    EXPECT_EQ(b->cargo[0].count, 3);
    EXPECT_EQ(b->cargo[1].item, 101);
    EXPECT_EQ(b->cargo[1].count, 0);  // 7 - 9 stops at 0
    ASSERT_EQ(self->cargo_count, 1);
    EXPECT_EQ(self->cargo[0].count, 2);
    EXPECT_EQ(race_relations[2][3], 77);
    // set_relation also sets the contact count to -1, which the next test uses to tell an accepted
    // call from a refused one.
    EXPECT_EQ(contact_count, -1);
    EXPECT_EQ(ag_enabled, 0);
    EXPECT_EQ(b->arrival_timer, 1);
    EXPECT_EQ(b->lifetime, 1000);
    EXPECT_EQ(b->pod_mount_count, 0);
    EXPECT_EQ(self->invulnerable, 1);
    EXPECT_EQ(b->hold, 1);
    EXPECT_EQ(b->cloak_on, 2);
    EXPECT_EQ(b->cloak_level, 64);
    EXPECT_EQ(b->weapons_enabled, 3);
    EXPECT_EQ(b->fighters_enabled, 4);
    EXPECT_EQ(b->script_flag586, 1);
    EXPECT_EQ(player->experience, 250);
    ASSERT_EQ(b->region_list_count, 2);
    EXPECT_EQ(b->region_list[0], 1);
    EXPECT_EQ(player_role, 9);
    EXPECT_EQ(player->medals[2], 3);
    EXPECT_EQ(player->career_status, CAREER_COURT_MARSHALLED);
    EXPECT_EQ(player->medals[1], 0);  // no medal for a court-marshalled player
    ASSERT_EQ(crew_messages_posted.size(), 1u);
    EXPECT_EQ(crew_messages_posted[0].text, "YOU HAVE BEEN GRANTED THE EYE OF ANDROMEDA");

    // A probe of the capital ship watching EARTHZ hears the region's reports.
    CraftRecord& ship = craft_table[CRAFT_CAPITAL_SHIP];
    // craft_table is global, so the flag is saved here and restored once the probe slot has been
    // cleared.
    const uint8_t ship_active = ship.active;
    ship.active = 1;
    ship.probes[0].probe = scripted(earth, 2051, {});
    ship.probes[0].state = PROBE_NAVSCAN;
    ship.probes[0].silenced = 0;
    run(self, [](ScriptAsm& a) {
        // The order counts: self's cargo moves to b before empty_cargo clears b, b vanishes before
        // rebuild makes it intact, and home_and_target comes after attack and so has the last word
        // on self's target.
        a.court_martial(0).move_all_cargo(2048, 2049).flag586_clear(2049).remove_from_play(2049);
        a.sos(1, 2049).attack(2049).home_and_target(2048).rebuild(2049).end_messages(4);
        a.say("ALL CLEAR").empty_cargo(2049);
    });
    EXPECT_EQ(player->career_status, CAREER_ACTIVE);
    EXPECT_EQ(self->cargo_count, 0);
    EXPECT_EQ(b->cargo_count, 0);
    EXPECT_EQ(b->script_flag586, 0);
    // Still waiting (timer 1), 33 made it vanish; 59 made it intact again.
    EXPECT_EQ(b->lifetime, -1);
    EXPECT_EQ(b->destruction, DESTRUCTION_INTACT);
    EXPECT_EQ(b->script_flag581, 1);
    EXPECT_EQ(self->orders, 0);
    // Left over from the escort in the first run; nothing in this run changes it.
    EXPECT_EQ(self->escorted, b);
    EXPECT_EQ(self->home, self);
    EXPECT_EQ(self->target, self);
    // end_messages(4) writes its role to every craft record as well as to player_role.
    for (const CraftRecord& c : craft_table) EXPECT_EQ(c.role, 4);
    EXPECT_EQ(player_role, 4);
    // The medal notice of the first run is still at index 0, so the new messages start at 1.
    ASSERT_EQ(crew_messages_posted.size(), 3u);
    // The probe's report (speaker 0, 500 ms), then the spoken line.
    EXPECT_EQ(crew_messages_posted[1].text,
              std::string(object_display_name(b)) + " is emitting an SOS signal");
    EXPECT_EQ(crew_messages_posted[1].speaker, 0);
    EXPECT_EQ(crew_messages_posted[1].duration, 500);
    EXPECT_EQ(crew_messages_posted[2].text, "ALL CLEAR");
    EXPECT_EQ(crew_messages_posted[2].speaker, -20);
    EXPECT_EQ(crew_messages_posted[2].duration, 1000);
    // The slot points to an object of this test, so it must be emptied before the table passes to
    // other tests.
    probe_slot_clear(&ship.probes[0]);
    ship.active = ship_active;

    // Breaking off without a launcher flees; a fighter launched from b with
    // launcher id 7 returns to b.
    DynObject* fighter = scripted(earth, 2050, {});
    fighter->launcher = b;
    // break_off_launched selects by this id, so it has to equal the operand below. The fighter
    // turns back although self is the one running the script.
    fighter->launcher_id = 7;
    // Put back to a value other than ESCAPE, so that the effect of break_off shows. self has no
    // launcher.
    self->orders = ORDERS_STRIKE;
    const int32_t objects_before = earth->object_count;
    open_pte_log();
    run(self, [](ScriptAsm& a) {
        a.break_off().break_off_launched(7);
        // Region 0 and class 7 are both in range, so auto_gen goes through to the terrain engine.
        // move_flee runs inside a block, unlike move_fly_to, which ends the run: its operand 12
        // turns up in destination_region.
        a.auto_gen(0, 7, 1, 2, 3, 4).wing(3, 4, 7, 2, 2049).move_flee(12);
    });
    EXPECT_EQ(self->orders, ORDERS_ESCAPE);
    EXPECT_EQ(self->manoeuvre, MANOEUVRE_COLLIDE);
    EXPECT_EQ(self->destination_region, 12);
    EXPECT_EQ(fighter->orders, ORDERS_RTB);
    EXPECT_EQ(fighter->target, b);
    EXPECT_EQ(fighter->return_target, b);
    // The call reached the terrain engine, which has no configuration here.
    EXPECT_EQ(pte_log_text(), "$AG$: pteAutoGenObj(): invalid object\n");
    // No commanded craft: no wing.
    EXPECT_EQ(earth->object_count, objects_before);
    self->orders = ORDERS_STRIKE;
    run(self, [](ScriptAsm& a) { a.flee(); });
    EXPECT_EQ(self->orders, ORDERS_ESCAPE);

    race_relations[2][3] = saved_relation;
    gamer = nullptr;
}

TEST_F(Script, IndicesOutOfRangeAreRefused) {
    auto owned = std::make_unique<PLAYER>();
    PLAYER* player = owned.get();
    gamer = player;
    DynObject* self = scripted(earth, 2048, {});
    // An accepted set_relation would turn this into -1, so a 5 at the end proves that all three
    // calls were refused.
    contact_count = 5;
    open_pte_log();
    run(self, [](ScriptAsm& a) {
        // The three cover a first index too high, a second index below 0, and a first index far
        // beyond the table.
        a.set_relation(14, 0, 1).set_relation(0, -1, 1).set_relation(200, 3, 1);
        a.medal(8, 1).medal(255, 1);
        // The count itself is the first index past the end. -1 tests the lower side, which a
        // comparison with the count alone would let through.
        a.auto_gen(static_cast<int16_t>(region_count), 0, 0, 0, 0, 0).auto_gen(-1, 0, 0, 0, 0, 0);
        a.auto_gen(0, static_cast<int16_t>(class_count), 0, 0, 0, 0);
        a.auto_gen(0, -1, 0, 0, 0, 0);
        a.set_lifetime(3000, 1, 0).give_cargo(1, {{1, 1}});  // nothing resolves
    });
    // The other branch of 33: an object not waiting is hidden for good.
    self->arrival_timer = 0;
    // In the test above the object was waiting and got a lifetime of -1. With a timer of 0 the
    // lifetime isn't used: the timer goes to its highest value and the destruction state to GONE.
    run(self, [](ScriptAsm& a) { a.remove_from_play(2048); });
    EXPECT_EQ(self->arrival_timer, 0x7FFFFFFF);
    EXPECT_EQ(self->destruction, DESTRUCTION_GONE);
    EXPECT_EQ(contact_count, 5);
    for (int16_t m : player->medals) EXPECT_EQ(m, 0);
    // The engine logs a line when a call gets through, as in the test above, so an empty log means
    // that all four auto_gen calls were stopped before it.
    EXPECT_EQ(pte_log_text(), "");
    EXPECT_TRUE(crew_messages_posted.empty());
    // A mission race of 200 reads as no relation.
    EXPECT_EQ(race_relation(200, 1), 100);
    gamer = nullptr;
}

TEST_F(Script, Signal56QueuesOrSignalsOnceAndNeverLoopsOnItself) {
    ScriptAsm a;
    // Block 7 signals itself at once and counts its runs in the score; a
    // second block signals 8, which signals 7 again.
    a.triggers().block_user_event(7).score_add(1).signal(7, 0).signal(8, 0);
    // While the block for 7 is running, a further signal of 7 is passed over, whether it comes
    // from the block itself or by way of 8. Otherwise the two blocks would signal each other
    // without end.
    a.block_user_event(8).score_add(100).signal(7, 0).signal(9, 30).signal(9, 30).end_list();
    auto owned = std::make_unique<PLAYER>();
    PLAYER* player = owned.get();
    gamer = player;
    scripted(earth, 2048, a.build());
    world_minutes = 1000;
    script_signal_user_event(7);
    // One run of each block, 1 + 100. A second run of the first would give 102, of the second 201.
    EXPECT_EQ(player->experience, 101);
    ASSERT_NE(event_queue, nullptr);
    EXPECT_EQ(event_queue->kind, EVENT_ONE_OFF);
    // A delay above 0 queues an event instead of signalling at once: 1000 + 30.
    EXPECT_EQ(event_queue->time, 1030);
    EXPECT_EQ(event_queue->user_value, 9);
    EXPECT_EQ(event_queue->next, nullptr);  // the second 56 for 9 saw it queued
    gamer = nullptr;
}

}  // namespace
