// The capital ship's probes: launching and reprogramming, the reports of a
// watching probe, region coverage and the reset from the launchers.
#include "player/probe_slot.h"

#include <gtest/gtest.h>

#include <cstring>

#include "core/fixed.h"
#include "flight/crew_message_record.h"
#include "player/craft_table.h"
#include "player/idx_tables.h"
#include "player/player_record.h"
#include "tests/player/idx_fixture.h"
#include "tests/player/sample_world.h"
#include "tests/world/world_files.h"
#include "tools/databuild/model_writer.h"
#include "tools/databuild/sintab.h"
#include "tools/databuild/world_writer.h"
#include "world/dynobject.h"
#include "world/objtypes.h"
#include "world/region.h"

namespace {

// Puts the capital ship in region 0 as the commanded craft with ten loaded launchers, so a test
// only has to set the power and a launcher number before it calls probe_launch. The ship lives in
// the global craft table, so SetUp fills its fields in place and TearDown has to undo them.
class Probes : public ::testing::Test {
   protected:
    static void SetUpTestSuite() { sintab_set(databuild::sintab_values().data()); }
    void SetUp() override {
        install_sample_idx_tables();
        files = new WorldFiles(sample_world_with_models());
        class_load("objclass.dat");
        ASSERT_TRUE(objects_load());
        ASSERT_TRUE(connect_load());
        craft_table_setup();
        gamer = player_construct();
        player_new_game(gamer, 0);
        region = &region_table[0];
        ship = &craft_table[CRAFT_CAPITAL_SHIP];
        // Probes leave from the capital ship's first tube.
        ship->flags |= OBJ_DYNAMIC;
        ship->type = ship->type2 = &object_types[databuild::SAMPLE_CAPITAL_SHIP];
        ship->region = region;
        ship->active = 1;
        ship->nid_page = 2;
        ship->reactor_online = 1;
        ship->selected = nullptr;
        commanded_craft = ship;
        kept_base = weapon_type_base;
        // With the base at 0, kind 258 launches an object of type 2, which LaunchThenReprogram
        // checks. The base is a global, so the old value is kept and TearDown puts it back.
        weapon_type_base = 0;
        // Kind 258 is the second entry of the weapon list: type 2 here.
        for (int i = 0; i < 10; ++i) gamer->probe_launchers[i] = 258;
        // The reset copies the kinds from the launchers into the slots, so it has to follow the
        // loop that fills the launchers. It also needs commanded_craft, without which it changes
        // nothing.
        probe_slots_reset();
        crew_messages_posted.clear();
        std::memset(report_text, 0, sizeof report_text);
    }
    void TearDown() override {
        weapon_type_base = kept_base;
        // Cleared by hand because the craft table outlives the test: a fired slot would still
        // point at this test's probe, and the reset in the next SetUp leaves fired slots alone.
        for (ProbeSlot& s : ship->probes) probe_slot_clear(&s);
        ship->selected = nullptr;
        ship->region = nullptr;
        ship->type = ship->type2 = nullptr;
        commanded_craft = nullptr;
        craft_table_free_pods();
        player_delete(gamer);
        gamer = nullptr;
        delete files;
        idx_tables_free();
        crew_messages_posted.clear();
    }
    // Hands over the posted texts and empties the list, so a second call returns only what was
    // posted in between. Checks of voice, duration or speaker must come before it, since they read
    // the same list.
    std::vector<std::string> texts() {
        std::vector<std::string> t;
        for (const PostedCrewMessage& m : crew_messages_posted) t.push_back(m.text);
        crew_messages_posted.clear();
        return t;
    }
    DynObject* probe(int n) { return as_dynamic(ship->probes[n].probe); }

    WorldFiles* files = nullptr;
    Region* region = nullptr;
    CraftRecord* ship = nullptr;
    uint16_t kept_base = 0;
};

using Texts = std::vector<std::string>;

TEST_F(Probes, LaunchThenReprogram) {
    gamer->power_allocation[5] = 3;
    gamer->clock = 12345;
    ship->nid_item = 4;
    probe_launch();
    ASSERT_NE(probe(4), nullptr);
    EXPECT_EQ(probe(4)->region, region);
    EXPECT_EQ(probe(4)->type_index, 2);
    const ProbeSlot& s = ship->probes[4];
    EXPECT_EQ(s.state, PROBE_NAVSCAN);
    EXPECT_EQ(s.launcher, 4);
    EXPECT_EQ(s.launch_time, 12345);
    EXPECT_EQ(s.silenced, 0);
    // A launch moves the launcher to 10; a launch refused for lack of power leaves it at 6, as
    // LauncherNumberWrapsAndPowerIsChecked shows.
    EXPECT_EQ(gamer->probe_launcher_state[4], 10);
    // No selected object: the probe halts.
    EXPECT_EQ(probe(4)->target, nullptr);
    EXPECT_EQ(probe(4)->orders, 29);
    EXPECT_EQ(probe(4)->manoeuvre, 23);
    ASSERT_EQ(crew_messages_posted.size(), 1u);
    EXPECT_EQ(crew_messages_posted[0].voice_a, "SBV82JNO.WAV");
    EXPECT_EQ(crew_messages_posted[0].duration, 500);
    EXPECT_EQ(texts(), Texts{"PROBE HAS BEEN LAUNCHED"});

    // Selecting an object reprograms once; the same object again does not.
    DynObject* o = probe(4);
    WorldObject* target = ship;  // any object
    ship->selected = target;
    // The same call on a slot that is already flying makes no second object: it gives the existing
    // probe the selection as target and escorted object, and swaps the halt orders 29 and 23 for
    // 12 and 2.
    probe_launch();
    EXPECT_EQ(probe(4), o);
    EXPECT_EQ(o->target, target);
    EXPECT_EQ(o->escorted, target);
    EXPECT_EQ(o->orders, 12);
    EXPECT_EQ(o->manoeuvre, 2);
    EXPECT_EQ(texts(), Texts{"PROBE HAS BEEN REPROGRAMMED"});
    probe_launch();
    EXPECT_TRUE(texts().empty());
}

TEST_F(Probes, LaunchWithASelectedObjectPostsBoth) {
    gamer->power_allocation[5] = 3;
    ship->selected = ship;
    ship->nid_item = 0;
    probe_launch();
    ASSERT_NE(probe(0), nullptr);
    EXPECT_EQ(probe(0)->target, ship);
    EXPECT_EQ(crew_messages_posted[1].voice_a, "SBV82LNO.WAV");
    EXPECT_EQ(texts(), (Texts{"PROBE HAS BEEN LAUNCHED", "PROBE HAS BEEN REPROGRAMMED"}));
}

TEST_F(Probes, LauncherNumberWrapsAndPowerIsChecked) {
    struct Case {
        uint8_t number;
        int slot;
    } cases[] = {{12, 0}, {0xFF, 9}};  // 12 and -1
    // 12 goes to slot 0, where a remainder by ten would give 2, and 0xFF read as a signed byte is
    // -1 and goes to the last slot, 9. The corrected number is written back to nid_item.
    for (const Case& c : cases) {
        gamer->power_allocation[5] = 3;
        ship->nid_item = c.number;
        probe_launch();
        EXPECT_EQ(ship->nid_item, c.slot);
        EXPECT_NE(probe(c.slot), nullptr) << int(c.number);
    }
    texts();
    // The power check fails: both messages, nothing else.
    ship->reactor_online = 0;
    ship->nid_item = 5;
    const int32_t objects = region->object_count;
    probe_launch();
    EXPECT_EQ(probe(5), nullptr);
    EXPECT_EQ(ship->probes[5].state, PROBE_READY);
    EXPECT_EQ(gamer->probe_launcher_state[5], 6);
    EXPECT_EQ(region->object_count, objects);
    ASSERT_EQ(crew_messages_posted.size(), 2u);
    EXPECT_EQ(crew_messages_posted[0].kind, 4);
    EXPECT_EQ(crew_messages_posted[0].duration, 1000);
    EXPECT_EQ(texts(), (Texts{"INSUFFICIENT POWER FOR LAUNCH", "COMMUNICATIONS NEEDS MORE POWER"}));
    // Not the probe launchers, or not the capital ship in command: nothing.
    ship->reactor_online = 1;
    ship->nid_page = 1;
    probe_launch();
    ship->nid_page = 2;
    commanded_craft = &craft_table[1];
    probe_launch();
    EXPECT_EQ(probe(5), nullptr);
    EXPECT_TRUE(texts().empty());
    // An empty launcher launches nothing.
    commanded_craft = ship;
    // 9999 marks an empty launcher. The entry changes with no probe_slots_reset after it, so the
    // launch has to look at the launcher entry itself.
    gamer->probe_launchers[5] = 9999;
    probe_launch();
    EXPECT_EQ(probe(5), nullptr);
}

TEST_F(Probes, CoverageAndReports) {
    // The watchers are locals, so the slots must let go of them before the test returns; the loop
    // at the end does this, as TearDown would come too late.
    DynObject watchers[4] = {};
    Region other{};
    const struct {
        int32_t kind, state, silenced;
        Region* where;
    } slots[4] = {{196, PROBE_NAVSCAN, 0, region},
                  {198, PROBE_ORBSCAN, 0, region},
                  {198, PROBE_NAVSCAN, 0, region},
                  {196, PROBE_NAVSCAN, 1, region}};
    for (int i = 0; i < 4; ++i) {
        watchers[i].region = slots[i].where;
        ship->probes[i].probe = &watchers[i];
        ship->probes[i].kind = slots[i].kind;
        ship->probes[i].state = slots[i].state;
        ship->probes[i].silenced = slots[i].silenced;
    }
    ship->probes[4].kind = 197;  // ready, not flying
    region->scratch = 0;
    // Slot 2 accounts for 50 of the 200: once its state is PROBE_NONE and the count is made anew,
    // 150 is left.
    EXPECT_EQ(probe_region_coverage(region), 200);
    EXPECT_EQ(region->scratch, 200);
    // Cached until the region clears it.
    ship->probes[2].state = PROBE_NONE;
    EXPECT_EQ(probe_region_coverage(region), 200);
    // A scratch of 0 means not counted yet. Without this line the call would return the stored 200
    // again.
    region->scratch = 0;
    EXPECT_EQ(probe_region_coverage(region), 150);
    EXPECT_EQ(probe_region_coverage(&other), 0);

    std::snprintf(report_text, REPORT_TEXT_SIZE, "%s destroyed", "RAIDER");
    // The report takes its words from the shared report_text, so the text must be written there
    // first.
    probe_region_report(1, region);
    ASSERT_EQ(crew_messages_posted.size(), 1u);  // one message however many watch
    EXPECT_EQ(crew_messages_posted[0].speaker, 0);
    EXPECT_EQ(crew_messages_posted[0].voice_a, "");
    EXPECT_EQ(crew_messages_posted[0].duration, 500);
    EXPECT_EQ(texts(), Texts{"RAIDER destroyed"});
    probe_region_report(2, region);  // the slot is unchanged: it reports again
    EXPECT_EQ(texts().size(), 1u);
    probe_region_report(1, &other);
    EXPECT_TRUE(texts().empty());

    // The capital ship out of the world: no reports, no coverage.
    ship->active = 0;
    // Without clearing it the stored 150 would come back and hide the effect of the inactive ship.
    region->scratch = 0;
    EXPECT_EQ(probe_region_coverage(region), 0);
    probe_region_report(1, region);
    EXPECT_TRUE(texts().empty());
    for (ProbeSlot& s : ship->probes) probe_slot_clear(&s);
}

TEST_F(Probes, ResetKeepsFiredLaunchersAndRangeClasses) {
    gamer->power_allocation[5] = 3;
    ship->nid_item = 1;
    probe_launch();
    WorldObject* flying = ship->probes[1].probe;
    ASSERT_NE(flying, nullptr);
    gamer->probe_launchers[1] = 196;
    gamer->probe_launchers[2] = 9999;
    gamer->probe_launchers[3] = 197;
    // Slot 1 has a probe out, so it keeps kind 258 although its launcher now holds 196. Slot 2
    // takes over the 9999 but gets PROBE_NONE, and slot 3 takes 197 and becomes ready.
    probe_slots_reset();
    EXPECT_EQ(ship->probes[1].probe, flying);
    EXPECT_EQ(ship->probes[1].state, PROBE_NAVSCAN);
    EXPECT_EQ(ship->probes[1].kind, 258);
    EXPECT_EQ(ship->probes[2].state, PROBE_NONE);
    EXPECT_EQ(ship->probes[2].kind, 9999);
    EXPECT_EQ(ship->probes[2].launcher, 2);
    EXPECT_EQ(ship->probes[3].state, PROBE_READY);
    EXPECT_EQ(ship->probes[3].kind, 197);
    EXPECT_EQ(ship->probes[3].probe, nullptr);

    const struct {
        int32_t kind, range;
    } ranges[] = {{196, 8}, {197, 6}, {198, 4}, {9999, 0}, {258, 0}};
    // Only the kind is set, the rest of the slot being zero. The class falls by 2 with each step
    // from 196 to 198, and the other two kinds, the empty 9999 and the 258 used for the launches,
    // give 0.
    for (const auto& r : ranges) {
        ProbeSlot s{};
        s.kind = r.kind;
        EXPECT_EQ(probe_range_class(&s), r.range) << r.kind;
    }
    // Without a commanded craft nothing is reset.
    commanded_craft = nullptr;
    // A value the launcher does not hold: a reset that ran would put 197 back.
    ship->probes[3].kind = 1;
    probe_slots_reset();
    EXPECT_EQ(ship->probes[3].kind, 1);
}

}  // namespace
