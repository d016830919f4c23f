// The region table from connect.dat and stations.dat, loading regions with
// their scenery, the object lists and the world reset.
#include "world/region.h"

#include <gtest/gtest.h>

#include "core/debuglog.h"
#include "tests/support/temp_dir.h"
#include "tests/world/world_files.h"
#include "tools/databuild/mission_writer.h"
#include "tools/databuild/model_writer.h"
#include "tools/databuild/world_writer.h"
#include "world/dynobject.h"
#include "world/events.h"
#include "world/model_group.h"
#include "world/objtypes.h"

namespace {

using namespace databuild;

// Derives each value from the number, so a mix-up between statics shows: number 10 gives x =
// 10000, value 100 and flag 10. A second name is built by adding -2 to the first.
StaticSpec static_of(int16_t number, int16_t kind, const char* name,
                     std::vector<int16_t> links = {}) {
    StaticSpec s;
    s.number = number;
    s.kind = kind;
    s.name = name;
    s.second_name = std::string(name) + "-2";
    s.links = std::move(links);
    s.position = {number * 1000, -number, 7};
    s.value = number * 10;
    s.flag = static_cast<uint8_t>(number);
    return s;
}

// Three regions with the table indices 0, 1 and 2 in the order returned. Links and parents refer
// to these indices, so reordering the regions changes what the tests below expect.
std::vector<RegionSpec> test_regions() {
    RegionSpec alpha;
    alpha.name = "ALPHAZ";
    alpha.display_name = "ALPHA";
    alpha.third_name = "THIRD";
    alpha.fourth_name = "FOURTH";
    // Numbers start here and run on without a gap, so a static's slot is its number less this one:
    // 12 goes to slot 2.
    alpha.first_static = 10;
    // Stored by number, not by file order; the station leads to region 2,
    // which comes later in the file.
    alpha.statics = {static_of(11, 2, "STATION", {2}), static_of(10, 1, "PLANET", {1, 2}),
                     static_of(12, 3, "GATE", {1})};
    RegionSpec beta;
    beta.name = "BETAZ";
    beta.first_static = 20;
    RegionSpec surface;
    surface.name = "SURFACEZ";
    // The parent index counts only with this flag set. The first region leaves the flag unset and
    // ends up with a null parent.
    surface.parent_flag = 1;
    surface.parent = 0;
    surface.sky_file = "SKY";
    surface.fifth_name = "CLOUDS";
    surface.palette_name = "SURF.PAL";
    return {alpha, beta, surface};
}

// The bytes are freed on return, so the parsed tables must not keep pointers into them. The tests
// read names and links after that point.
void parse_connect(const std::vector<RegionSpec>& regions) {
    std::vector<uint8_t> bytes = connect_build(regions);
    connect_parse(bytes.data(), bytes.size(), "connect.dat");
}

// Fixture for tests that parse tables from memory without any files. The tables are global, so
// they are freed after each test.
class Connect : public ::testing::Test {
   protected:
    void TearDown() override { world_tables_free(); }
};

TEST_F(Connect, RegionsAndTheirStatics) {
    parse_connect(test_regions());
    ASSERT_EQ(region_count, 3);
    Region& alpha = region_table[0];
    EXPECT_EQ(alpha.index, 0);
    EXPECT_STREQ(alpha.name, "ALPHAZ");
    EXPECT_STREQ(alpha.fourth_name, "FOURTH");
    EXPECT_EQ(alpha.parent, nullptr);
    EXPECT_EQ(alpha.sky_file, nullptr);
    ASSERT_EQ(alpha.static_count, 3);
    const StaticInstance& planet = alpha.statics[0];
    EXPECT_STREQ(planet.name, "PLANET");
    EXPECT_STREQ(planet.second_name, "PLANET-2");
    EXPECT_EQ(planet.number, 10);
    EXPECT_EQ(planet.kind, 1);
    EXPECT_EQ(planet.position.x, 10000);
    EXPECT_EQ(planet.value, 100);
    EXPECT_EQ(planet.flag, 10);
    ASSERT_EQ(planet.link_count, 2);
    // Links are stored as pointers into the table, not as indices. This one leads to a region that
    // comes later in the file, so its address must be known before that region has been read.
    EXPECT_EQ(planet.links[1], &region_table[2]);
    EXPECT_STREQ(alpha.statics[1].name, "STATION");
    const StaticInstance& gate = alpha.statics[2];
    // The builder was given value 120 and flag 12 for this static, so the zeros come from its kind
    // and not from empty input.
    EXPECT_EQ(gate.value, 0);  // only planets and stations carry these
    EXPECT_EQ(gate.flag, 0);
    Region& surface = region_table[2];
    EXPECT_EQ(surface.parent, &alpha);
    EXPECT_STREQ(surface.palette_name, "SURF.PAL");
    EXPECT_STREQ(surface.fifth_name, "CLOUDS");
    EXPECT_EQ(surface.surface, 1 | 2);  // its parent flag and the station's mark
    // The planet and the gate both link to this region, yet it is not marked. Of the kinds used
    // here, a link from the station alone makes a surface.
    EXPECT_EQ(region_table[1].surface, 0);
    // Names are interned: one copy of each text.
    EXPECT_EQ(surface.sky_file, name_intern(nullptr, "SKY"));

    // Names are matched without regard to upper and lower case, and an unknown name gives null
    // instead of ending the program.
    EXPECT_EQ(region_find("alphaz"), &alpha);
    EXPECT_EQ(region_find("BetaZ"), &region_table[1]);
    EXPECT_EQ(region_find("GAMMAZ"), nullptr);
    WorldObject o{};
    // An object outside any region gets an empty string and not a null pointer, so callers can
    // print the result directly.
    EXPECT_STREQ(region_name(&o), "");
    o.region = &region_table[1];
    EXPECT_STREQ(region_name(&o), "BETAZ");
}

// Each case starts from the good regions and spoils one field, so the expected message can be
// traced to that field. The numbers lie just outside the limits: 9 and 13 around 10 to 12, and
// link 3 in a table of three.
TEST_F(Connect, DamagedFilesEndTheProgram) {
    // Builds a file from a fresh copy of the test regions after one change, so the cases do not
    // affect each other.
    auto with = [](auto change) {
        std::vector<RegionSpec> regions = test_regions();
        change(regions);
        return connect_build(regions);
    };
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* message;
    } cases[] = {
        {"static number below the first", with([](auto& r) { r[0].statics[0].number = 9; }),
         "static number outside"},
        {"static number past the count", with([](auto& r) { r[0].statics[0].number = 13; }),
         "static number outside"},
        {"link to a region that does not exist", with([](auto& r) { r[0].statics[1].links = {3}; }),
         "outside the table"},
        {"parent that does not exist", with([](auto& r) { r[2].parent = -1; }),
         "parent region outside"},
        {"name too long for the name buffer",
         with([](auto& r) { r[1].display_name = std::string(300, 'N'); }), "255 characters"},
    };
    for (const auto& c : cases) {
        // The parser ends the process, so it runs in a child and the parent carries on with its
        // tables unharmed. Such a check reads only the error stream, so standard output is
        // redirected there first.
        EXPECT_EXIT(
            {
                stdout_to_stderr();
                connect_parse(c.bytes.data(), c.bytes.size(), "connect.dat");
            },
            ::testing::ExitedWithCode(1), std::string("Bad data in connect.dat: .*") + c.message)
            << c.what;
    }
    std::vector<uint8_t> whole = connect_build(test_regions());
    // The cuts fall near the start, a little later, and just before the last byte. Even one
    // missing byte must be reported and not read past.
    for (size_t cut : {size_t(1), size_t(10), whole.size() - 1}) {
        EXPECT_EXIT(
            {
                stdout_to_stderr();
                connect_parse(whole.data(), cut, "connect.dat");
            },
            ::testing::ExitedWithCode(1), "Bad data in connect.dat: ")
            << cut;
    }
}

TEST_F(Connect, StationTable) {
    // Stations name their region by index, and the index is checked against the region table, so
    // the regions have to be parsed first.
    parse_connect(test_regions());
    std::vector<uint8_t> two = stations_build({{7, 0}, {-3, 2}});
    stations_parse(two.data(), two.size(), "stations.dat");
    ASSERT_EQ(station_count, 2);
    EXPECT_EQ(station_table[0].object_id, 7);
    EXPECT_EQ(station_table[1].object_id, -3);
    EXPECT_EQ(station_table[1].region_index, 2);
    stations_parse(nullptr, 0, "stations.dat");  // an empty body
    EXPECT_EQ(station_count, 0);
    // An empty file is valid. It replaces the two stations from before with a count of 0, but the
    // table pointer itself must not be null.
    ASSERT_NE(station_table, nullptr);
    // Three regions have the indices 0 to 2, so 3 is the first one outside.
    std::vector<uint8_t> bad = stations_build({{1, 3}});
    EXPECT_EXIT(
        {
            stdout_to_stderr();
            stations_parse(bad.data(), bad.size(), "stations.dat");
        },
        ::testing::ExitedWithCode(1), "Bad data in stations.dat: station in a region outside");
    std::vector<uint8_t> cut = stations_build({{1, 0}, {2, 0}});
    EXPECT_EXIT(
        {
            stdout_to_stderr();
            stations_parse(cut.data(), cut.size() - 1, "stations.dat");
        },
        ::testing::ExitedWithCode(1), "Bad data in stations.dat: station entries cut short");
}

// A world on disk: the test regions, their scenery and two object types
// (an ordinary one and a station of class 26).
std::vector<LibraryEntry> world_entries(bool miss_a_static = false) {
    GroupSpec alpha;
    alpha.size_value = 64000;
    const int16_t normal[3] = {0, 0, 0};
    // The numbers passed last to node_instance below are what ties scenery to statics: a node with
    // number 10 belongs to the static numbered 10.
    alpha.nodes.push_back(node_model_face(0x1000, {0, 0, 0}, 320, 15, normal, {}));
    alpha.nodes.push_back(node_instance(0x200, {5, 5, 5}, 3200, 0, 10));
    // Left out on request, so that static 11 has no node and loading the region must fail.
    if (!miss_a_static) alpha.nodes.push_back(node_instance(0, {6, 6, 6}, 3200, 0, 11));
    alpha.nodes.push_back(node_instance(0, {7, 7, 7}, 3200, 0, 12));
    // The extra node differs from the planet's by exactly 2048. The loading test checks that the
    // planet keeps the node at 5 and is not bound to this one at 8.
    alpha.nodes.push_back(node_instance(0, {8, 8, 8}, 3200, 0, 2048 + 10));  // beyond the limit
    GroupSpec planet;
    planet.size_value = 3200;
    alpha.children.push_back({"PLANET", {planet}});
    GroupSpec empty;
    TypeSpec ship;
    ship.model_name = "SHIP.3DC";
    ship.record.type_class = 22;
    TypeSpec station;
    station.model_name = "STATION.3DC";
    station.record.type_class = 26;
    // Added to the world clock when a dead station is purged: at minute 1000 the rebuild is due at
    // 1090.
    station.record.rebuild_delay = 90;
    // The order matters to one test: the unreadable scenery test removes the entry at index 4,
    // which is BETAZ.3DC.
    return {{"connect.dat", connect_build(test_regions())},
            {"stations.dat", stations_build({{1, 0}})},
            {"objects.dat", objects_build({ship, station}, 0, 0)},
            {"ALPHAZ.3DC", model_build(alpha)},
            {"BETAZ.3DC", model_build(empty)},
            {"NULL.3DC", model_build(empty)},
            // A mission without objects, for the loads with mission.
            empty_mission_entry(test_regions().size())};
}

// Fixture with the test world on disk. The files are a member, so they exist before SetUp reads
// them, and the stations are loaded after the regions they refer to.
class Regions : public ::testing::Test {
   protected:
    void SetUp() override {
        ASSERT_TRUE(connect_load());
        ASSERT_TRUE(stations_load());
        ASSERT_TRUE(objects_load());
        alpha = &region_table[0];
        beta = &region_table[1];
    }
    // The log level, the event queue and the clock are globals that tests here change, so each
    // test must hand them on in their starting state.
    void TearDown() override {
        log_level = 0;
        event_free_all(&event_queue);
        world_minutes = 0;
    }
    // Makes an intact object that is not on any list yet. Type 0 is the ordinary ship and type 1
    // is the station. The index of -1 keeps it from being taken for a craft.
    WorldObject* object(uint16_t type = 0) {
        DynObject* o = dynamic_alloc();
        o->flags = 0xFFFF8080u;
        o->destruction = DESTRUCTION_INTACT;
        o->type_index = type;
        o->craft_index = -1;
        return o;
    }
    // Projectiles come from their own allocator and go on a list of their own, so they cannot be
    // stood in for by the helper above.
    WorldObject* projectile() {
        Projectile* p = projectile_alloc();
        p->flags = 0xFFFF8800u;
        p->destruction = DESTRUCTION_INTACT;
        return p;
    }
    WorldFiles files{world_entries()};
    Region* alpha = nullptr;
    Region* beta = nullptr;
};

TEST_F(Regions, LoadingBindsStaticsOnceAndLocksTheScenery) {
    EXPECT_EQ(region_load(alpha, 1), alpha);
    ASSERT_NE(alpha->group, nullptr);
    EXPECT_EQ(alpha->loaded, 1);
    EXPECT_TRUE(alpha->group->flags & GROUP_LOCKED);
    EXPECT_TRUE(alpha->group->flags & GROUP_CACHED);
    EXPECT_STREQ(alpha->group->name, "ALPHAZ.3DC");
    // Binding goes by number. Each static must find the node that carries its number, and the node
    // must know its region.
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(alpha->statics[i].node, nullptr);
        EXPECT_EQ(alpha->statics[i].node->type_index, alpha->statics[i].number);
        EXPECT_EQ(alpha->statics[i].node->region, alpha);
    }
    EXPECT_EQ(alpha->statics[0].node->position.x, 5);
    // This node refers to a group of its own, the first child of the region's scenery. The node
    // belongs to the static, while the shape comes from the child.
    EXPECT_EQ(alpha->statics[0].node->group, alpha->group->children[0]);
    // Loading again must hand back the same region and not link it a second time. The list checks
    // below would show a repeat, since the first region must be followed directly by the second.
    EXPECT_EQ(region_load(alpha, 1), alpha);
    region_load(beta, 0);
    region_load(&region_table[2], 0);  // a surface region: NULL.3DC
    EXPECT_STREQ(region_table[2].group->name, "NULL.3DC");
    EXPECT_EQ(active_regions, alpha);
    EXPECT_EQ(alpha->next_active, beta);
    EXPECT_EQ(beta->next_active, &region_table[2]);
    EXPECT_EQ(region_table[2].next_active, nullptr);
    // The cache never flushes a region's scenery until the world is reset.
    EXPECT_EQ(group_flush_one(), 0);
    world_reset();
    EXPECT_EQ(active_regions, nullptr);
    EXPECT_EQ(alpha->loaded, 0);
    EXPECT_EQ(alpha->group, nullptr);
    EXPECT_EQ(group_cache_head, nullptr);
}

// A null region and a missing scenery file both end the program, each with a message of its own.
// Each load runs in a child process, so the tables here survive.
TEST_F(Regions, FatalLoads) {
    EXPECT_EXIT(
        {
            stdout_to_stderr();
            region_load(nullptr, 0);
        },
        ::testing::ExitedWithCode(1), "NULL region in region_load\n");
    Region* gamma = &region_table[1];
    // Renaming the region in the table makes the load look for a file that the test world does not
    // contain.
    gamma->name = name_intern(nullptr, "GAMMAZ");
    EXPECT_EXIT(
        {
            stdout_to_stderr();
            region_load(gamma, 0);
        },
        ::testing::ExitedWithCode(1), "Failed to open group GAMMAZ.3DC\n");
}

TEST(RegionsUnreadableScenery, EndsTheProgramNamingTheFile) {
    std::vector<LibraryEntry> entries = world_entries();
    // The file exists but does not hold a model, so the message differs from the one for a missing
    // file. The good entry is erased next, which leaves one file of that name.
    entries.push_back({"BETAZ.3DC", {'N', 'O', 'T', ' ', 'A', ' ', 'M', 'O', 'D', 'E', 'L'}});
    entries.erase(entries.begin() + 4);  // the good BETAZ.3DC
    WorldFiles files(entries);
    ASSERT_TRUE(connect_load());
    EXPECT_EXIT(
        {
            stdout_to_stderr();
            region_load(&region_table[1], 0);
        },
        ::testing::ExitedWithCode(1), "Open of BETAZ.3DC failed:\n");
}

TEST(RegionsMissingStatic, EndsTheProgramNamingTheRegionAndTheStatic) {
    // Built without the node for static 11. The two other statics can be bound, so the message has
    // to name this one, along with its region.
    WorldFiles files(world_entries(true));
    ASSERT_TRUE(connect_load());
    EXPECT_EXIT(
        {
            stdout_to_stderr();
            region_load(&region_table[0], 0);
        },
        ::testing::ExitedWithCode(1), "region ALPHAZ has missing static: STATION\n");
}

TEST_F(Regions, ListsCountsAndIteration) {
    EXPECT_EQ(region_first_object(beta), nullptr);  // not even a group
    region_load(alpha, 0);
    region_load(beta, 0);
    // The group's counter already includes the scenery nodes. It goes up with each object and
    // projectile, while the region's own counter covers the objects alone.
    const int16_t scenery = alpha->group->object_count;
    WorldObject* a = object();
    WorldObject* b = object();
    WorldObject* c = object();
    region_add_object(alpha, a, nullptr);
    region_add_object(alpha, b, nullptr);
    // With no predecessor given an object goes to the tail, so a and b are in order before this
    // call. Naming a puts c between them: a, c, b.
    region_add_object(alpha, c, a);  // right behind a
    EXPECT_EQ(alpha->objects, a);
    EXPECT_EQ(a->next, c);
    EXPECT_EQ(c->next, b);
    EXPECT_EQ(b->region, alpha);
    EXPECT_EQ(alpha->object_count, 3);
    EXPECT_EQ(alpha->group->object_count, scenery + 3);
    WorldObject* stray = object();
    region_add_object(alpha, stray, stray);  // "after" not on the list: the tail
    EXPECT_EQ(b->next, stray);
    WorldObject* shot = projectile();
    region_add_projectile(alpha, shot);
    EXPECT_EQ(alpha->projectiles, shot);

    std::vector<WorldObject*> seen;
    // The calls pass no position, so the place in the walk is remembered between them. Starting a
    // second walk of the same region inside this loop would disturb the first.
    for (WorldObject* o = region_first_object(alpha); o; o = region_next_object(alpha))
        seen.push_back(o);
    // The scenery, four objects and one projectile, in that order. The checks below pin down where
    // the objects begin and that the shot comes last.
    ASSERT_EQ(seen.size(), size_t(scenery) + 5);
    EXPECT_EQ(seen[0], alpha->group->nodes);
    EXPECT_EQ(seen[size_t(scenery)], a);
    EXPECT_EQ(seen.back(), shot);
    EXPECT_EQ(region_next_object(alpha), nullptr);

    WorldObject* only = object();
    region_add_object(beta, only, nullptr);  // a group without nodes
    EXPECT_EQ(region_first_object(beta), only);
    EXPECT_EQ(region_next_object(beta), nullptr);

    // This object is on the other region's list. The call reports 0 and must leave the count at 4,
    // or the count would drift from the list.
    EXPECT_EQ(region_remove_object(alpha, only, 1), 0);
    EXPECT_EQ(alpha->object_count, 4);
    EXPECT_EQ(region_remove_object(alpha, c, 1), 1);
    EXPECT_EQ(a->next, b);
    EXPECT_EQ(c->next, nullptr);
    EXPECT_EQ(alpha->object_count, 3);
    EXPECT_EQ(alpha->group->object_count, scenery + 4);  // 3 objects and the projectile
    dynamic_delete(as_dynamic(c));
}

// An ordinary object and a projectile leave their lists once they are gone. A station of class 26
// stays and gets an event that will rebuild it.
TEST_F(Regions, PurgeRemovesTheDeadAndKeepsStationsForTheirRebuild) {
    region_load(alpha, 0);
    WorldObject* live = object(0);
    WorldObject* dead = object(0);
    WorldObject* station = object(1);
    region_add_object(alpha, live, nullptr);
    region_add_object(alpha, dead, nullptr);
    region_add_object(alpha, station, nullptr);
    WorldObject* spent = projectile();
    spent->destruction = DESTRUCTION_GONE;
    region_add_projectile(alpha, spent);
    const int16_t counter = alpha->group->object_count;
    dead->destruction = DESTRUCTION_GONE;
    station->destruction = DESTRUCTION_GONE;
    world_minutes = 1000;
    region_purge_dead(alpha);
    EXPECT_EQ(alpha->objects, live);
    EXPECT_EQ(live->next, station);
    EXPECT_EQ(alpha->object_count, 2);
    EXPECT_EQ(alpha->projectiles, nullptr);
    // Two fewer: the dead object and the spent shot. The station is still on its list and so still
    // counted.
    EXPECT_EQ(alpha->group->object_count, counter - 2);
    ASSERT_NE(event_queue, nullptr);
    EXPECT_EQ(event_queue->kind, EVENT_REBUILD);
    EXPECT_EQ(event_queue->object, station);
    EXPECT_EQ(event_queue->time, 1090);
    // The station remains on the list as dead, so each later purge meets it again. The single
    // event shows that it is queued once and not on each pass.
    region_purge_dead(alpha);  // still dead: no second Rebuild
    EXPECT_EQ(event_queue->next, nullptr);
}

// A wreck gains one per frame, from 0 to 126 over 126 frames, and the purge leaves it alone until
// the next frame brings it to 127.
TEST_F(Regions, WrecksCountUpAndThePurgeTakesThemAt127) {
    region_load(alpha, 0);
    WorldObject* wreck = object(0);
    region_add_object(alpha, wreck, nullptr);
    wreck->destruction = 0;
    WorldObject* planet_node = alpha->statics[0].node;
    // Starts at 120 and so reaches 127 after seven frames. It must then stand still, as counting
    // on through all 126 frames would give 246.
    planet_node->destruction = 120;
    for (int frame = 1; frame <= 126; ++frame) {
        region_advance_wrecks(alpha);
        region_purge_dead(alpha);
        ASSERT_EQ(alpha->objects, wreck) << frame;
    }
    EXPECT_EQ(planet_node->destruction, DESTRUCTION_GONE);  // a node stops at 127 too
    region_advance_wrecks(alpha);
    EXPECT_EQ(wreck->destruction, DESTRUCTION_GONE);
    region_purge_dead(alpha);
    EXPECT_EQ(alpha->objects, nullptr);
}

// With the log on, adding to a list that already holds 1023 objects is taken as a sign that it
// loops. The same addition without the log goes through.
TEST_F(Regions, WithTheLogOnALongListIsTakenForACycle) {
    region_load(alpha, 0);
    log_level = 1;
    for (int i = 0; i < 1023; ++i) region_add_object(alpha, object(), nullptr);
    EXPECT_EQ(alpha->object_count, 1023);
    EXPECT_EXIT(
        {
            stdout_to_stderr();
            region_add_object(alpha, object(), nullptr);
        },
        ::testing::ExitedWithCode(1), "Cyclic List detected\n");
    log_level = 0;
    // The failing call ran in a child process, so the list here still holds 1023 objects and this
    // one makes it 1024.
    region_add_object(alpha, object(), nullptr);  // without the log there is no bound
    EXPECT_EQ(alpha->object_count, 1024);
}

// Both list heads, the count and the link to the next active region must be cleared, or later code
// would walk into what the region used to hold.
TEST_F(Regions, FreeingARegionEmptiesItsLists) {
    region_load(alpha, 0);
    region_add_object(alpha, object(), nullptr);
    WorldObject* shot = projectile();
    region_add_projectile(alpha, shot);
    region_free_contents(alpha);
    EXPECT_EQ(alpha->objects, nullptr);
    EXPECT_EQ(alpha->projectiles, nullptr);
    EXPECT_EQ(alpha->object_count, 0);
    EXPECT_EQ(alpha->next_active, nullptr);
}

// Uses the sample world instead of the small one above, to show that its tables fit together: the
// station's region index must lead to EARTHZ.
TEST(SampleWorld, StartUpTablesLoadTogether) {
    WorldFiles files(sample_world_entries());
    class_load("objclass.dat");
    ASSERT_TRUE(objects_load());
    ASSERT_TRUE(connect_load());
    ASSERT_TRUE(stations_load());
    Region* home = region_find("EARTHZ");
    ASSERT_NE(home, nullptr);
    ASSERT_NE(region_find("NULSPACE"), nullptr);
    EXPECT_EQ(region_find("NULSPACE")->static_count, 0);
    EXPECT_EQ(station_count, 1);
    EXPECT_EQ(&region_table[station_table[0].region_index], home);
    region_load(home, 0);
    ASSERT_EQ(home->static_count, 2);  // the starbase and the jump point
    ASSERT_NE(home->statics[0].node, nullptr);
    // The static is bound to a node whose shape lives in another model file, so this also checks
    // that the nested group was loaded.
    EXPECT_STREQ(home->statics[0].node->group->name, "PLANET.3DC");
    // There is nothing to compare here. The load would end the program on failure, so getting past
    // it shows that a region without statics can be loaded.
    region_load(region_find("NULSPACE"), 0);
}

}  // namespace
