// Mission files: objects, placements, movement, scenario tables, messages
// and the files the loader refuses.
#include "world/missions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/fixed.h"
#include "tests/support/temp_dir.h"
#include "tests/world/mission_fixture.h"
#include "world/manoeuvre.h"
#include "world/spawn.h"
#include "world/steering.h"

namespace {

using databuild::MissionObjectSpec;
using databuild::MissionSpec;
using databuild::ScriptAsm;

// Mission specs are built in memory, turned into bytes by the mission writer and read back through
// the region, scenario and message loaders, after which the tests compare objects, tables and
// messages with what went in. One spec with six scripted objects serves the loading and placement
// tests, and a nearly empty one carries the scenario tables. The library must be opened before a
// loader runs, because opening it supplies the mission file and sets up the regions that the
// loaders fill. Damaged or absent files are loaded in a child process, since the loaders end the
// program on them.
MissionObjectSpec object(int16_t id, const std::vector<uint8_t>& script) {
    MissionObjectSpec o;
    o.id = id;
    o.type_index = 7;
    o.script = script;
    return o;
}

// The six objects go into region 0 and region 1 keeps an empty object section. The tests find the
// objects by the ids 2048 to 2053. B and C name 2048 in their scripts, so their expected positions
// are worked out from A's, and a change to A's placement moves the expectations for both.
MissionSpec two_region_mission() {
    MissionSpec m;
    m.regions.resize(2);
    // The orbit has no delay, object 1 as its centre, a radius of 100 units of 31, then a speed
    // and two tilts. The two start blocks give different orders, which lets the placement test see
    // which of them ran.
    MissionObjectSpec a = object(2048, ScriptAsm()
                                           .place_orbit(0, 1, 100, 77, 5, 6)
                                           .triggers()
                                           .block_start()
                                           .search_and_destroy()
                                           .block_start()
                                           .flee()
                                           .end_list()
                                           .build());
    // Texts 1 and 3 stay empty on purpose: an empty text has to come back as a null pointer
    // without shifting the texts behind it.
    a.texts[0] = "RAIDER.3DC";
    a.texts[2] = "ALPHA";
    a.texts[4] = "FIFTH";
    // crew_percent ends up as a share of shield_max and second_percent as a share of hull_max. The
    // values differ so that a swap of the two would show.
    a.crew_percent = 50;
    a.second_percent = 25;
    a.conditions[0] = 10, a.conditions[1] = 20, a.conditions[2] = 30, a.conditions[3] = 40;
    a.cloak_capable = 1;
    a.race = 3;
    a.role = 2;
    // B carries one movement item of several kinds in a row. The placement test steps through them
    // with script_next_move, so adding or reordering an item here changes what each of those calls
    // is expected to start.
    MissionObjectSpec b = object(2049, ScriptAsm()
                                           .place_waypoint(0, 2048, 10, 1)
                                           .move_fly_to(2048)
                                           .move_fly_to_fast(2048)
                                           .move_return(2048)
                                           .move_flee(3)
                                           .move_orbit(2048, 2, 30, 7, 8)
                                           .move_end()
                                           .build());
    MissionObjectSpec c = object(2050, ScriptAsm().place_formation(0, 2048, 2, 0).build());
    MissionObjectSpec d = object(2051, ScriptAsm().place_random(0).move_end().build());
    MissionObjectSpec e = object(2052, ScriptAsm().place_with_player(0).build());
    // The delay of 50 keeps F from arriving at once. Its start block holds the same item as A's
    // first block, so orders other than 10 on F show that the block has not run.
    MissionObjectSpec f = object(2053, ScriptAsm()
                                           .place_waypoint(50, 1, 0, -1)
                                           .move_end()
                                           .triggers()
                                           .block_start()
                                           .search_and_destroy()
                                           .end_list()
                                           .build());
    m.regions[0] = {a, b, c, d, e, f};
    return m;
}

class Missions : public MissionWorld {
   protected:
    // Objects that are not dynamic are passed over, as they have no id to compare. The first match
    // wins, and null means that the region holds no such object.
    DynObject* find(Region* r, int16_t id) {
        for (WorldObject* o = r->objects; o; o = o->next)
            if (DynObject* d = as_dynamic(o); d && d->id == id) return d;
        return nullptr;
    }
    // Counts every kind of object on the region's list, not just the dynamic ones, so a stray
    // duplicate of any kind changes the result.
    int count(Region* r) {
        int n = 0;
        for (WorldObject* o = r->objects; o; o = o->next) ++n;
        return n;
    }
};

// Loading is keyed by id: a record whose id is already in the region is skipped, which is why the
// repeated load leaves six objects. mission_record_skipped answers 1 for 2050, which is present,
// and 0 for 2100, which is not.
TEST_F(Missions, ObjectsAreReadOncePerRegion) {
    open(two_region_mission());
    region_load(earth, 1);
    region_load(nulspace, 1);
    EXPECT_EQ(count(earth), 6);
    EXPECT_EQ(count(nulspace), 0);
    mission_load_region(earth);  // a second load finds the ids present
    EXPECT_EQ(count(earth), 6);
    EXPECT_EQ(mission_record_skipped(earth, 2050), 1);
    EXPECT_EQ(mission_record_skipped(earth, 2100), 0);

    DynObject* a = find(earth, 2048);
    ASSERT_NE(a, nullptr);
    EXPECT_STREQ(a->texts[0], "RAIDER.3DC");
    EXPECT_EQ(a->texts[1], nullptr);
    EXPECT_STREQ(a->texts[2], "ALPHA");
    EXPECT_EQ(a->texts[3], nullptr);
    EXPECT_STREQ(a->texts[4], "FIFTH");
    EXPECT_EQ(a->shields, fix_muldiv(a->shield_max, 50, 100));
    EXPECT_EQ(a->hull, fix_muldiv(a->hull_max, 25, 100));
    EXPECT_EQ(a->system_condition[0], 10);
    EXPECT_EQ(a->system_condition[3], 40);
    EXPECT_EQ(a->cloak_capable, 1);
    // The level of 64 comes with cloak_capable and is not in the spec. B, which leaves that field
    // alone, stays at 0.
    EXPECT_EQ(a->cloak_level, 64);
    EXPECT_EQ(find(earth, 2049)->cloak_level, 0);
    EXPECT_EQ(a->race, 3);
    EXPECT_EQ(a->role, 2);
    EXPECT_EQ(a->second_id, 0);
    EXPECT_TRUE(a->flags & OBJ_WAITING);
    EXPECT_FALSE(a->flags & 0x10u);
    // The end marker lies one byte past script_length, so the buffer is a byte longer than the
    // length says. Code that copies a script by its length has to append the marker itself.
    EXPECT_EQ(a->script[a->script_length], 0x9F);
    EXPECT_EQ(a->script_length, 30);
}

TEST_F(Missions, PlacementsMovementAndStart) {
    open(two_region_mission());
    // Loading the region already places the objects and starts their scripts, so the positions and
    // orders below are read without running a single step.
    region_load(earth, 1);
    DynObject* a = find(earth, 2048);
    DynObject* b = find(earth, 2049);
    DynObject* c = find(earth, 2050);
    DynObject* d = find(earth, 2051);
    DynObject* e = find(earth, 2052);
    DynObject* f = find(earth, 2053);
    WorldObject* station = earth->statics[0].node;

    // Orbit about the starbase at 100 x 31; the first start block ran.
    EXPECT_EQ(a->position.x, 0);
    EXPECT_EQ(a->position.y, 3100);
    EXPECT_EQ(a->orbit_object, station);
    EXPECT_EQ(a->orbit_radius, 3100);
    EXPECT_EQ(a->speed_setting, 77);
    EXPECT_EQ(a->tilt[0], 5);
    EXPECT_EQ(a->tilt[1], 6);
    EXPECT_EQ(a->steering, 7);
    EXPECT_EQ(a->manoeuvre, 7);
    EXPECT_EQ(a->destination.y, 3100);
    EXPECT_EQ(a->orders, 10);  // from the first start block, not ESCAPE from the second
    // A has no movement item, so its movement position still stands at the first byte of the
    // script. The second position is separate and points at the head of the trigger list.
    EXPECT_EQ(a->script_pos[0], a->script);
    EXPECT_EQ(*a->script_pos[1], 0x14);

    // A way point 10 x 31 + A's radius from A toward the starbase, then
    // the first movement item at once: fly to A.
    EXPECT_EQ(b->position.x, 0);
    // With the raider's radius of 100 this is 3100 - (310 + 100) = 2690. The tolerance of 1 allows
    // for rounding in the direction from A to the starbase.
    EXPECT_NEAR(b->position.y, 3100 - (310 + a->radius), 1);
    EXPECT_EQ(b->steering, 1);
    EXPECT_EQ(b->orders, 5);
    EXPECT_EQ(b->manoeuvre, 13);
    EXPECT_EQ(b->target, a);
    EXPECT_EQ(b->escorted, a);
    EXPECT_EQ(b->cruise_speed, b->type->vcrs);
    // B's first item was started by the load, so this call moves on to the second. The two fly-to
    // items differ in cruise speed: the type's vcrs for the plain one, vmax for the fast one.
    script_next_move(b);
    EXPECT_EQ(b->cruise_speed, b->type->vmax);
    script_next_move(b);
    EXPECT_EQ(b->orders, 4);
    EXPECT_EQ(b->manoeuvre, 2);
    EXPECT_EQ(b->return_target, a);
    script_next_move(b);
    EXPECT_EQ(b->destination_region, 3);
    EXPECT_EQ(b->orders, ORDERS_ESCAPE);
    EXPECT_EQ(b->manoeuvre, MANOEUVRE_COLLIDE);
    EXPECT_EQ(b->steering, STEER_FOLLOW);
    script_next_move(b);
    EXPECT_EQ(b->orbit_object, a);
    // The orbit radius uses the same unit as the placements: 2 x 31 = 62.
    EXPECT_EQ(b->orbit_radius, 62);
    EXPECT_EQ(b->speed_setting, 30);
    EXPECT_EQ(b->orders, 13);
    EXPECT_NEAR(b->position.y, 3100 - (310 + a->radius), 1);  // no new placement
    script_next_move(b);
    EXPECT_EQ(b->script_pos[0], nullptr);  // 0x06 ends the program
    // Asking for the next item of a finished program is allowed and leaves it finished.
    script_next_move(b);
    EXPECT_EQ(b->script_pos[0], nullptr);

    // Formation beside A at 2 x 31 + A's radius along A's second axis.
    EXPECT_NEAR(c->position.y, 3100 + 62 + a->radius, 1);
    EXPECT_EQ(c->leader, a);
    EXPECT_EQ(c->home, a);
    EXPECT_EQ(c->orders, 6);
    EXPECT_EQ(c->manoeuvre, 10);
    EXPECT_EQ(c->cruise_speed, c->type->vmax);

    // Random: near the static plus the offset; with the player: the same
    // in the object's own region while there is no commanded craft.
    // The point lies 10 to 50 radii from a static, plus 1 to 48 x 65536.
    auto near_a_static = [&](const DynObject* o) {
        for (int32_t i = 0; i < earth->static_count; ++i) {
            const StaticInstance& s = earth->statics[i];
            // A static without a node is measured from its table position and counts with radius
            // 0.
            const Vec3 at = s.node ? s.node->position : s.position;
            const double radius = s.node ? s.node->radius : 0;
            const double dx = double(o->position.x) - at.x, dy = double(o->position.y) - at.y,
                         dz = double(o->position.z) - at.z;
            const double distance = std::sqrt(dx * dx + dy * dy + dz * dz);
            // The 50 radii may point against the offset or along it, so they widen the band at
            // both ends; the 2 covers rounding. For radius 0 the band runs from 65534 to 3145729.
            // Any static may match, because the test cannot know which one was drawn.
            if (distance >= 65536 - 50 * radius - 2 && distance <= 3145727 + 50 * radius + 2)
                return true;
        }
        return false;
    };
    EXPECT_TRUE(near_a_static(d));
    EXPECT_EQ(d->steering, 1);
    EXPECT_EQ(d->target, nullptr);
    EXPECT_TRUE(near_a_static(e));
    EXPECT_EQ(e->region, earth);

    // Waiting to arrive: hidden, its start block not run.
    EXPECT_EQ(f->arrival_timer, 50);
    EXPECT_EQ(f->destruction, DESTRUCTION_GONE);
    EXPECT_NE(f->orders, 10);
    EXPECT_EQ(f->manoeuvre, 11);  // no B: way following
}

TEST_F(Missions, ScenarioTablesAndMessages) {
    MissionSpec m = empty_mission();
    databuild::MissionAgSpec g;
    g.period = 30;
    g.value2 = 2;
    // 40000 does not fit a signed 16-bit number and would come back as -25536 if it were read as
    // one.
    g.chance = 40000;
    g.race_code = 17;
    g.role_code = 21;
    g.value7 = 7;
    g.bytes[2] = 9;
    // Region 1 gets two equal generators and region 0 an empty list. The checks read the second
    // entry, which comes out right only if the first was read at its full length.
    m.wing_generators = {{1, {g, g}}, {0, {}}};
    // The first number of a group becomes the event's user value, and each pair is a time and a
    // value. A positive value gives an event of kind 5 carrying it as data: (100, 10) becomes {5,
    // 100, 10, 5}. The values 0 and -2 give kind 4 with data 0.
    m.timed_events = {{5, {{100, 10}, {200, 0}}}, {6, {{150, -2}}}};
    databuild::MissionMessageSpec msg;
    msg.region_index = 1;
    // The value needs more than 16 bits, so a short read would lose its upper part and give 5.
    msg.events[0] = 0x10005;
    msg.delays[2] = 9;
    msg.lines = {"FIRST", "", "THIRD"};
    m.messages = {msg, {}};
    open(m);
    // Earth starts with one generator so that the empty list in the file has something to replace:
    // the count must drop to 0, not stay at 1.
    earth->ag_count = 1;
    earth->ag_entries = new AgEntry[1]{};
    acm_messages_load();
    acm_scenario_load();
    ASSERT_EQ(nulspace->ag_count, 2);
    EXPECT_EQ(nulspace->ag_entries[1].period, 30);
    EXPECT_EQ(nulspace->ag_entries[1].chance, 40000);
    EXPECT_EQ(nulspace->ag_entries[1].race_code, 17);
    EXPECT_EQ(nulspace->ag_entries[1].value7, 7);
    EXPECT_EQ(nulspace->ag_entries[1].bytes[2], 9);
    EXPECT_EQ(nulspace->ag_entries[1].region, 1);
    EXPECT_EQ(earth->ag_count, 0);
    std::vector<std::tuple<int32_t, int32_t, uint32_t, int16_t>> events;
    for (const Event* e = event_queue; e; e = e->next)
        events.emplace_back(e->kind, e->time, e->data, e->user_value);
    // The queue is ordered by time and not by file order, so the event at 150 from the second
    // group stands between the two of the first.
    EXPECT_EQ(events, (std::vector<std::tuple<int32_t, int32_t, uint32_t, int16_t>>{
                          {5, 100, 10, 5}, {4, 150, 0, 6}, {4, 200, 0, 5}}));
    ASSERT_EQ(scenario_message_count, 2);
    EXPECT_EQ(scenario_current, scenario_messages);
    EXPECT_EQ(scenario_messages[0].region_index, 1);
    EXPECT_EQ(scenario_messages[0].events[0], 0x10005);
    EXPECT_EQ(scenario_messages[0].delays[2], 9);
    ASSERT_EQ(scenario_messages[0].line_count, 3);
    EXPECT_STREQ(scenario_messages[0].lines[0], "FIRST");
    // An empty line still counts towards line_count but is held as a null pointer, so a reader of
    // the lines must test each one.
    EXPECT_EQ(scenario_messages[0].lines[1], nullptr);
    EXPECT_STREQ(scenario_messages[0].lines[2], "THIRD");
    EXPECT_EQ(scenario_messages[1].line_count, 0);
}

TEST_F(Missions, BadAndMissingFilesEndTheProgram) {
    const std::vector<uint8_t> good = databuild::mission_build(two_region_mission());
    auto with = [&](const std::vector<uint8_t>& bytes) {
        // The bytes go in as they are, because open() builds its file from a spec and could not
        // carry the damage.
        std::vector<databuild::LibraryEntry> entries = sample_world_entries();
        entries.push_back({"ZARN0100.MIS", bytes});
        return entries;
    };
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        int load;  // 0 objects, 1 scenario tables, 2 messages
        const char* message;
    };
    std::vector<uint8_t> cut = good;
    cut.resize(60);
    std::vector<uint8_t> negative_text = good;
    // The first object's model text length, after its count and id.
    negative_text[le_s32(good.data() + 12) + 4] = 0xFF;
    negative_text[le_s32(good.data() + 12) + 5] = 0xFF;
    std::vector<uint8_t> far_section = good;
    put_le32(far_section.data() + 12, 1u << 30);
    MissionSpec bad_ag = empty_mission();
    // The number of sample regions is the first index past the last region, so this tests the
    // exact limit.
    bad_ag.wing_generators = {{static_cast<int16_t>(databuild::sample_regions().size()), {}}};
    MissionSpec bad_pairs = empty_mission();
    bad_pairs.timed_events = {{1, {{1, 1}}}};
    std::vector<uint8_t> pairs = databuild::mission_build(bad_pairs);
    // The net cut is 10 bytes. Adding 4 back keeps half of the 8 bytes of the pair, so the pair
    // starts but cannot be read to its end.
    pairs.resize(pairs.size() - 4 - 2 - 8 + 4);  // cut inside the pair, messages gone
    MissionSpec lines = empty_mission();
    lines.messages = {{}};
    std::vector<uint8_t> many_lines = databuild::mission_build(lines);
    // The single message has no lines, so its line count is the last four bytes of the file. A
    // count of 1000 then promises lines with nothing behind it.
    put_le32(many_lines.data() + many_lines.size() - 4, 1000);
    const Case cases[] = {
        {"a header too short", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0, "header"},
        {"objects cut short", cut, 0, "Bad data in ZARN0100.MIS"},
        {"a negative text length", negative_text, 0, "string length"},
        {"a section past the end", far_section, 0, "object section offset"},
        {"a wing generator of no region", databuild::mission_build(bad_ag), 1,
         "wing-generator region"},
        {"timed events cut short", pairs, 1, "Bad data in ZARN0100.MIS"},
        {"more lines than the file holds", many_lines, 2, "message line count"},
    };
    for (const Case& c : cases) {
        // EXPECT_EXIT runs the block in a child process and matches the text against its standard
        // error, hence the redirection. Whatever the block loads is gone again before the next
        // case.
        EXPECT_EXIT(
            {
                stdout_to_stderr();
                open_entries(with(c.bytes));
                if (c.load == 0) region_load(earth, 1);
                if (c.load == 1) acm_scenario_load();
                if (c.load == 2) acm_messages_load();
            },
            ::testing::ExitedWithCode(1), c.message)
            << c.what;
    }
    EXPECT_EXIT(
        {
            stdout_to_stderr();
            open_entries(sample_world_entries());
            region_load(earth, 1);
        },
        ::testing::ExitedWithCode(1), "Failed to open Mission ZARN0100.MIS\n");
    // The same absent file gives another message here, because the message loader reports it in
    // its own words.
    EXPECT_EXIT(
        {
            stdout_to_stderr();
            open_entries(sample_world_entries());
            acm_messages_load();
        },
        ::testing::ExitedWithCode(1), "Failed to open ACM Scenario ZARN0100.MIS\n");
}

}  // namespace
