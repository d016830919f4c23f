// The trigger hooks: which blocks run, with which self, and detection.
#include "world/script_hooks.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/world/mission_fixture.h"
#include "world/alliance.h"
#include "world/forget.h"
#include "world/object_names.h"

namespace {

using databuild::ScriptAsm;

// The tests compare whole vectors of these, so a missing run, an extra one and a wrong order all
// fail.
struct Ran {
    int16_t owner;
    int32_t offset;
    int16_t self;
    bool operator==(const Ran&) const = default;
};
std::vector<Ran> ran;

class Hooks : public MissionWorld {
   protected:
    void SetUp() override {
        open(empty_mission());
        region_load(earth, 0);
        region_load(nulspace, 0);
        ran.clear();
        // Installed after the loads, so the list holds just what the test itself triggers.
        script_block_observer = [](const WorldObject* owner, int32_t offset,
                                   const WorldObject* self) {
            ran.push_back({as_dynamic(owner)->id, offset, as_dynamic(self)->id});
        };
    }
};

TEST_F(Hooks, FirstOrEveryBlockAndWhoIsSelf) {
    // Offsets: 0x13 at 0, then the blocks.
    ScriptAsm a;
    a.triggers();
    // here() is read before the block is emitted, so each of these numbers is the offset at which
    // that block starts, the one the observer reports.
    const int32_t start1 = static_cast<int32_t>(a.here());
    // The first start block ends the search, so the second never shows up in the record.
    // User-event blocks behave differently: both of those for 5 run.
    a.block_start().flee();
    a.block_start().flee();
    const int32_t user1 = static_cast<int32_t>(a.here());
    a.block_user_event(5);
    const int32_t user2 = static_cast<int32_t>(a.here());
    a.block_user_event(5);
    // Matching is (event object, watcher) as (self, candidate): an id in
    // the watcher's block tests the watcher's own id (2048), so 2049
    // (the event object's id) never matches here.
    a.block_attacked(2049);
    const int32_t attacked = static_cast<int32_t>(a.here());
    a.block_attacked(2048);
    a.block_attacked(SEL_ANY);
    const int32_t dock1 = static_cast<int32_t>(a.here());
    a.block_docked(1);
    a.block_docked(2);
    const int32_t recovered = static_cast<int32_t>(a.here());
    a.block_recovered(3);
    a.block_destroyed(2049);
    const int32_t destroyed1 = static_cast<int32_t>(a.here());
    a.block_destroyed(2048);
    const int32_t destroyed2 = static_cast<int32_t>(a.here());
    // In this block self is the destroyed object, so rebuild(SEL_SELF) makes x intact again and
    // not its owner w.
    a.block_destroyed(SEL_ANY).rebuild(SEL_SELF);
    a.block_destroyed_seen(2049);
    const int32_t seen = static_cast<int32_t>(a.here());
    // This block and the next both match, yet only this one runs, with w as self. Of the destroyed
    // blocks above, every match runs, with x as self.
    a.block_destroyed_seen(2048);
    a.block_destroyed_seen(SEL_ANY);
    const int32_t disabled = static_cast<int32_t>(a.here());
    a.block_disabled(2048);
    const int32_t sighted = static_cast<int32_t>(a.here());
    a.block_sighted(SEL_ANY);
    a.end_list();
    DynObject* w = scripted(earth, 2048, a.build());
    DynObject* x =
        scripted(earth, 2049, ScriptAsm().triggers().block_user_event(5).end_list().build());
    DynObject* far =
        scripted(nulspace, 2050, ScriptAsm().triggers().block_user_event(5).end_list().build());

    script_on_start(w);
    EXPECT_EQ(ran, (std::vector<Ran>{{2048, start1, 2048}}));
    ran.clear();
    // The signal reaches the objects of both regions, region by region, and runs every block for 5
    // in each of them.
    script_signal_user_event(5);
    EXPECT_EQ(ran,
              (std::vector<Ran>{
                  {2048, user1, 2048}, {2048, user2, 2048}, {2049, 1, 2049}, {2050, 1, 2050}}));
    (void)far;
    ran.clear();
    // Set beforehand on the event object, to show that the hook clears it.
    x->script_flag586 = 1;
    script_on_attacked_by(x);
    EXPECT_EQ(x->script_flag586, 0);
    EXPECT_EQ(ran, (std::vector<Ran>{{2048, attacked, 2048}}));  // the first that matches only
    ran.clear();
    script_on_docked(w, 2);  // the first docking block says 1: nothing
    script_on_docked(w, -1);
    EXPECT_TRUE(ran.empty());
    script_on_docked(w, 1);
    script_on_recovered(w, 3);
    EXPECT_EQ(ran, (std::vector<Ran>{{2048, dock1, 2048}, {2048, recovered, 2048}}));
    ran.clear();
    // The destroyed x: w's every kind-26 block that matches x runs with x
    // as self, so 0x1000 in it names x.
    w->escorted = x;
    // Any value but intact would do; it lets the rebuild in the destroyed block be seen to act on
    // x.
    x->destruction = 3;
    script_on_destroyed(x);
    // The hook also drops w's pointer to the lost object, so w doesn't go on escorting it.
    EXPECT_EQ(w->escorted, nullptr);
    EXPECT_EQ(ran, (std::vector<Ran>{{2048, destroyed1, 2049}, {2048, destroyed2, 2049}}));
    EXPECT_EQ(x->destruction, DESTRUCTION_INTACT);
    EXPECT_NE(w->destruction, 3);
    ran.clear();
    w->escorted = x;
    script_on_destroyed_seen(x);
    EXPECT_EQ(w->escorted, nullptr);
    EXPECT_EQ(ran, (std::vector<Ran>{{2048, seen, 2048}}));
    ran.clear();
    script_on_disabled(x);
    script_on_sighted(x);
    // self differs between the two: a disabled block runs as its owner w, a sighted block as the
    // object sighted, x.
    EXPECT_EQ(ran, (std::vector<Ran>{{2048, disabled, 2048}, {2048, sighted, 2049}}));
}

TEST_F(Hooks, DamageBandsFireOneBlock) {
    ScriptAsm a;
    // The order 60, 40, 59 matters: 59 lies in the first band as well, but 40 comes before it and
    // ends the search.
    a.triggers().block_damage(60).block_damage(40).block_damage(59).end_list();
    DynObject* w = scripted(earth, 2048, a.build());
    DynObject* v =
        scripted(earth, 2049, ScriptAsm().triggers().block_damage(50).end_list().build());
    (void)v;
    // v's threshold of 50 is in this band too and doesn't run, so the limit of one block holds
    // over all objects, not for each.
    script_on_damage_band(w, 60, 40);
    ASSERT_EQ(ran.size(), 1u);
    EXPECT_EQ(ran[0].offset, 7);  // threshold 40: 40 <= 40 < 60; 60 does not fire
    ran.clear();
    // None of w's thresholds is at least 45 and below 55, but v's 50 is. The damage is w's, yet
    // the block that runs belongs to v and has v as self.
    script_on_damage_band(w, 55, 45);
    EXPECT_EQ(ran, (std::vector<Ran>{{2049, 1, 2049}}));
    ran.clear();
    script_on_damage_band(w, 30, 10);
    EXPECT_TRUE(ran.empty());
}

TEST_F(Hooks, QuietRegionsFireAtEveryPass) {
    // w stands in one region and watches the other, index 1. Firing doesn't use the block up, so
    // two passes give two runs.
    DynObject* w = scripted(earth, 2048, ScriptAsm().triggers().block_quiet(1).end_list().build());
    w->race = 1;
    script_run_quiet_region_items();
    script_run_quiet_region_items();
    EXPECT_EQ(ran.size(), 2u);
    DynObject* enemy = scripted(nulspace, 2049, {});
    enemy->race = 1;
    ran.clear();
    script_run_quiet_region_items();
    // The relations come from the game's own table, so the test asks in both directions instead of
    // assuming how race 1 stands to itself.
    const bool hostile = alliance_is_hostile(w, enemy) || alliance_is_hostile(enemy, w);
    EXPECT_EQ(ran.size(), hostile ? 0u : 1u);
    // A region index past the table never counts as quiet.
    set_script(w, ScriptAsm().triggers().block_quiet(9).block_quiet(-1).end_list().build());
    ran.clear();
    script_run_quiet_region_items();
    EXPECT_TRUE(ran.empty());
}

TEST_F(Hooks, BadBlockLengthsEndTheList) {
    // L = -1 would start the next block on itself; L = 1 inside the header.
    DynObject* w = scripted(earth, 2048, {});
    // The length counts from the byte after the kind, so the next block is at start + 1 + L. The
    // raw block has 5 bytes: L = 4 reaches the next one, 2 lands on its own value, 30000 far past
    // the script. The raw block itself still runs, hence one run and not none.
    for (int16_t length : {-1, 0, 1, 2, 30000}) {
        ScriptAsm a;
        a.triggers().block_raw(0x15, length, {5, 0}).block_user_event(5).end_list();
        set_script(w, a.build());
        ran.clear();
        script_signal_user_event(5);
        EXPECT_EQ(ran.size(), 1u) << length;
    }
    // A length that reaches the next block walks on.
    set_script(
        w,
        ScriptAsm().triggers().block_raw(0x15, 4, {5, 0}).block_user_event(5).end_list().build());
    ran.clear();
    script_signal_user_event(5);
    EXPECT_EQ(ran.size(), 2u);
}

TEST_F(Hooks, DetectionFiresOnceUntilReArmed) {
    ScriptAsm a;
    a.triggers();
    const int32_t search = static_cast<int32_t>(a.here());
    // Both masks are 0, so only the id list can match.
    a.block_search(0, 0, {2050}, {}, {}, {}).rearm_detect(5);
    const int32_t simple = static_cast<int32_t>(a.here());
    a.block_detect(2051).search_and_destroy();
    a.end_list();
    DynObject* w = scripted(earth, 2048, a.build());
    DynObject* other = scripted(earth, 2049, {});
    DynObject* wanted = scripted(earth, 2050, {});
    DynObject* seen = scripted(earth, 2051, {});
    // Empty slots don't end the sweep: 1 and 2 hold nothing and the object in 3 is still found.
    w->nearest[0] = other;
    w->nearest[3] = seen;
    script_detect(w);  // the search finds nothing, the simple block fires
    EXPECT_EQ(ran, (std::vector<Ran>{{2048, simple, 2048}}));
    // The state is kept in the script itself: firing overwrites the block's kind byte, and later
    // sweeps pass over a fired kind.
    EXPECT_EQ(w->script[simple], TRIGGER_DETECT_FIRED);
    EXPECT_EQ(w->orders, 10);
    ran.clear();
    w->nearest[5] = wanted;
    world_minutes = 100;
    script_detect(w);
    EXPECT_EQ(ran, (std::vector<Ran>{{2048, search, 2048}}));
    EXPECT_EQ(w->script[search], TRIGGER_SEARCH_FIRED);
    // Both are set only while a detection block runs.
    EXPECT_EQ(detect_owner, nullptr);
    EXPECT_EQ(detect_found, nullptr);
    ASSERT_NE(event_queue, nullptr);
    EXPECT_EQ(event_queue->kind, EVENT_RST_DETECT);
    EXPECT_EQ(event_queue->time, 105);
    EXPECT_EQ(event_queue->object, w);
    // The event carries the block's offset, which tells the re-arming which kind byte to restore.
    EXPECT_EQ(event_queue->data, static_cast<uint32_t>(search));
    ran.clear();
    script_detect(w);
    EXPECT_TRUE(ran.empty());
    // Re-arms the search block alone. The simple block has no rearm_detect, so its kind stays
    // fired.
    event_fire_due(&event_queue, 105);
    EXPECT_EQ(w->script[search], TRIGGER_SEARCH);
    EXPECT_EQ(w->script[simple], TRIGGER_DETECT_FIRED);
    // The offset is checked before the byte is written: neither one inside a block nor one past
    // the script changes anything.
    script_rst_toggle(w, simple + 1);  // not a block's kind byte
    script_rst_toggle(w, 5000);
    EXPECT_EQ(w->script[simple], TRIGGER_DETECT_FIRED);
    script_rst_toggle(w, simple);
    EXPECT_EQ(w->script[simple], TRIGGER_DETECT);
}

TEST_F(Hooks, SearchMatchesByMaskClassAndCargo) {
    DynObject* w = scripted(earth, 2048, {});
    DynObject* x = scripted(earth, 2049, {});
    x->race = 3;
    x->role = 4;
    const int16_t cls = x->cls ? x->cls->class_value : 0;
    // A mask of 0 is left out of the test, two set masks must both pass, and a class list narrows
    // what the masks let through. An item list can match even with both masks 0.
    struct Case {
        uint32_t race_mask, role_mask;
        std::vector<int16_t> unread, classes, items;
        bool cargo;
        bool fires;
    } cases[] = {
        {0, 0, {}, {}, {}, false, false},       // both masks 0: nothing passes
        {1u << 3, 0, {}, {}, {}, false, true},  // race bit
        {1u << 2, 0, {}, {}, {}, false, false},
        {0, 1u << 4, {}, {}, {}, false, true},  // role bit
        {1u << 3, 1u << 5, {}, {}, {}, false, false},
        {1u << 3, 0, {}, {static_cast<int16_t>(cls + 1)}, {}, false, false},
        {1u << 3, 0, {}, {static_cast<int16_t>(cls + 1), cls}, {}, false, true},
        {1u << 3, 0, {1}, {}, {}, false, false},  // b entries without a class match
        {0, 0, {}, {}, {77}, false, false},       // no cargo
        {0, 0, {}, {}, {76, 77}, true, true},     // holds item 77
        {0xFFFFFFFFu, 0, {}, {}, {}, false, true},
    };
    for (const Case& c : cases) {
        // Each case needs a fresh script, as a block that fired in the case before has a spent
        // kind byte.
        set_script(w, ScriptAsm()
                          .triggers()
                          .block_search(c.race_mask, c.role_mask, {}, c.unread, c.classes, c.items)
                          .end_list()
                          .build());
        // x owns its cargo as a new[] array, so the old one is freed before the case sets its own;
        // null with a count of 0 is the empty state.
        delete[] x->cargo;
        x->cargo = nullptr;
        x->cargo_count = 0;
        if (c.cargo) {
            x->cargo = new CargoEntry[1]{{77, 2}};
            x->cargo_count = 1;
        }
        w->nearest[2] = x;
        ran.clear();
        script_detect(w);
        EXPECT_EQ(ran.size(), c.fires ? 1u : 0u) << c.race_mask << " " << c.role_mask;
    }
    // A race of 32 or more has no bit to pass.
    x->race = 40;
    set_script(
        w, ScriptAsm().triggers().block_search(0xFFFFFFFFu, 0, {}, {}, {}, {}).end_list().build());
    ran.clear();
    script_detect(w);
    EXPECT_TRUE(ran.empty());
}

TEST_F(Hooks, ForgettingTheDetectingObjectMidBlock) {
    DynObject* w =
        scripted(earth, 2048,
                 ScriptAsm().triggers().block_detect(SEL_ANY).rearm_detect(3).end_list().build());
    w->nearest[0] = scripted(earth, 2049, {});
    // Takes the place of the fixture's observer. It is called before the block's actions, so the
    // object is already forgotten when rearm_detect runs.
    script_block_observer = [](const WorldObject* owner, int32_t, const WorldObject*) {
        EXPECT_EQ(detect_owner, owner);
        object_forget(const_cast<WorldObject*>(owner), 0);
        EXPECT_EQ(detect_owner, nullptr);
    };
    script_detect(w);
    EXPECT_EQ(event_queue, nullptr);  // 5F found no detecting object
}

TEST_F(Hooks, SearchLogAtLevelFour) {
    ScriptAsm a;
    a.triggers().block_search(0, 0, {2050, 7}, {}, {}, {}).end_list();
    DynObject* w = scripted(earth, 2048, a.build());
    DynObject* x = scripted(earth, 2049, {});
    DynObject* y = scripted(earth, 0, {});
    // With an id of 0 the object is logged under its second_id, 0x2001 being 8193.
    y->second_id = 0x2001;
    w->nearest[1] = x;
    w->nearest[4] = y;
    DynObject* z = scripted(earth, 2050, {});
    // Candidates are logged in slot order, here 1, 4, 6, and the star marks the one that matched.
    w->nearest[6] = z;
    log_file = std::tmpfile();
    log_level = 4;
    script_detect(w);
    std::fflush(log_file);
    std::rewind(log_file);
    std::string text;
    for (int c; (c = std::fgetc(log_file)) != EOF;) text += static_cast<char>(c);
    std::fclose(log_file);
    log_file = nullptr;
    const std::string nw = object_display_name(w), nx = object_display_name(x),
                      ny = object_display_name(y), nz = object_display_name(z);
    EXPECT_EQ(text, nw + " searching in:\n" + nx + "(2049) \n" + ny + "(8193) \n" + nz +
                        "(2050)*\nfor:\n2050 7 \n" + nw + " detected " + nz + "\n");
}

}  // namespace
