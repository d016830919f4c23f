// The fresh restart on the sample missions, the XC start, the test-object
// start in NULSPACE, launching from a station with its departure sequence,
// and the restart's failures.
#include "world/restart.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/debuglog.h"
#include "core/fixed.h"
#include "core/random.h"
#include "flight/contacts.h"
#include "flight/crew_message_record.h"
#include "flight/flight_loop.h"
#include "player/craft_table.h"
#include "player/idx_tables.h"
#include "player/player_record.h"
#include "player/setup_file.h"
#include "scene/view.h"
#include "tests/player/idx_fixture.h"
#include "tests/world/sample_game.h"
#include "tests/world/world_files.h"
#include "tools/databuild/sintab.h"
#include "world/approach.h"
#include "world/dynobject.h"
#include "world/events.h"
#include "world/launch_dock.h"
#include "world/manoeuvre.h"
#include "world/model_group.h"
#include "world/object_names.h"
#include "world/region.h"
#include "world/spawn.h"
#include "world/steering.h"

namespace {

using namespace databuild;

// Runs the restart, the nulspace start and the station launch on a generated sample world and
// checks the global state they leave: the commanded craft, the region objects, the view, the clock
// and the log. The world files open when the fixture is constructed, so SetUp can load the tables
// from them and start a new player before a test adjusts that player and calls a start. Most
// results are read straight from globals, which TearDown puts back for the next test. Starts that
// end the program run as death tests in a child process, so their changes do not reach the test
// program.
class RestartTest : public ::testing::Test {
   protected:
    void SetUp() override {
        sintab_set(sintab_values().data());
        // The ASSERT lines inside sample_game_begin return only from that function. The wrapper
        // makes SetUp stop as well, before player_new_game works on a gamer that was not
        // constructed.
        ASSERT_NO_FATAL_FAILURE(sample_game_begin());
        game_srand(5);
        player_new_game(gamer, 0);
        for (CraftRecord& c : craft_table) c.fuel = 1000;
    }
    void TearDown() override {
        world_tables_free();
        sample_game_end();
    }
    // Logs at level 2 into a string while f runs.
    template <class F>
    std::string logged(F&& f) {
        char* text = nullptr;
        size_t size = 0;
        // The stream allocates the buffer itself and sets text and size only when it is flushed or
        // closed.
        log_file = open_memstream(&text, &size);
        log_level = 2;
        f();
        // Closing comes before the string is built, since text and size are final only from here
        // on. The buffer then belongs to the caller, hence the free below.
        std::fclose(log_file);
        log_file = nullptr;
        log_level = 0;
        std::string out(text, size);
        std::free(text);
        return out;
    }
    // The sample missions, the XC start's with its station.
    static std::vector<LibraryEntry> entries() {
        std::vector<LibraryEntry> e = sample_world_with_missions();
        // The stock entry is removed first, so that the name stands for one mission only, the one
        // with the station.
        std::erase_if(e, [](const LibraryEntry& x) { return x.name == mission_file_name(2, 0); });
        e.push_back({mission_file_name(2, 0), mission_build(sample_xc_mission())});
        return e;
    }
    // Constructed before SetUp and destroyed after TearDown, so the files are open for as long as
    // the world uses them. entries() is static and can therefore run while the fixture is still
    // being constructed.
    WorldFiles files{entries()};
};

// The station of the region's mission (type class 26), or null.
DynObject* mission_station(Region* r) {
    DynObject* found = nullptr;
    int count = 0;
    // The walk goes on after a match, so that a second station in the region is counted and fails
    // the test instead of being passed over.
    for (WorldObject* o = r->objects; o; o = o->next) {
        DynObject* d = as_dynamic(o);
        if (d && d->id == 2048) {
            found = d;
            ++count;
        }
    }
    EXPECT_LE(count, 1) << r->name;
    return found;
}

TEST_F(RestartTest, FreshRestartStartsBesideTheHeadquarters) {
    const std::string log = logged([] { restart(); });
    Region* earth = region_find("EARTHZ");
    DynObject* hq = mission_station(earth);
    ASSERT_NE(hq, nullptr);
    EXPECT_STREQ(object_display_name(hq), "RUZORIHQ");
    // Orbiting the planet's node at 193549 x 31.
    ASSERT_NE(earth->statics[0].node, nullptr);
    EXPECT_EQ(hq->orbit_object, earth->statics[0].node);
    EXPECT_EQ(hq->orbit_radius, 6000019);
    EXPECT_EQ(hq->position.x, 0);
    // 193549 x 31 = 6000019, and the whole radius lies on y, so the station starts straight above
    // the origin along that axis.
    EXPECT_EQ(hq->position.y, 6000019);
    EXPECT_EQ(hq->position.z, 0);
    EXPECT_EQ(hq->steering, STEER_FIXED_ORBIT);
    EXPECT_EQ(hq->orders, ORDERS_STARBASE);
    EXPECT_EQ(hq->manoeuvre, MANOEUVRE_ORBIT);
    // The patrol in formation beside it.
    DynObject* patrol = nullptr;
    for (WorldObject* o = earth->objects; o; o = o->next)
        if (DynObject* d = as_dynamic(o); d && d->id == 2049) patrol = d;
    ASSERT_NE(patrol, nullptr);
    EXPECT_EQ(patrol->leader, hq);
    // The differences are taken in double because their squares do not fit 32 bits: the 93000 of
    // the formation distance alone squares to 8649000000.
    const double dx = double(patrol->position.x) - hq->position.x,
                 dy = double(patrol->position.y) - hq->position.y,
                 dz = double(patrol->position.z) - hq->position.z;
    EXPECT_NEAR(std::sqrt(dx * dx + dy * dy + dz * dz), 3000 * 31 + hq->radius, 1000);
    // The capital ship commanded in EARTHZ, a million out and a million to
    // the side of the station.
    CraftRecord* c = commanded_craft;
    ASSERT_EQ(c, &craft_table[CRAFT_CAPITAL_SHIP]);
    EXPECT_EQ(c->region, earth);
    EXPECT_NEAR(c->position.x, -1000000, 400);
    // The million out is added to the station's own distance: 6000019 + 1000000 = 7000019. The
    // million to the side is the negative x above.
    EXPECT_NEAR(c->position.y, 7000019, 400);
    EXPECT_EQ(c->second_id, 4098);
    EXPECT_EQ(player_race, 1);
    EXPECT_EQ(player_role, 0);
    EXPECT_EQ(ag_enabled, 1);
    // The launch bit is still set when restart returns, unlike after restart_in_nulspace, which
    // clears it.
    EXPECT_TRUE(setup_options[SETUP_HANDOVER] & START_LAUNCH_FROM_STATION);
    EXPECT_FALSE(setup_options[SETUP_HANDOVER] & START_RESUME_SAVE);
    EXPECT_EQ(world_minutes, 136380);
    EXPECT_EQ(minute_ms_left, 30000);
    // EARTHZ first, then the other regions in table order, once each.
    size_t at = log.find("Loading group EARTHZ.3DC\n");
    ASSERT_NE(at, std::string::npos) << log;
    for (const char* next : {"Loading group NULSPACE.3DC\n", "Loading group XC1Z.3DC\n",
                             "Loading group KESTRELZ.3DC\n"}) {
        // Each search begins at the previous match, which proves the order. The search from found
        // + 1 then proves that the group is not loaded again later.
        const size_t found = log.find(next, at);
        ASSERT_NE(found, std::string::npos) << next << log;
        EXPECT_EQ(log.find(next, found + 1), std::string::npos) << next;
        at = found;
    }
    // The inner search gives the first EARTHZ.3DC, and starting one character into it keeps the
    // line that holds it from matching again.
    EXPECT_EQ(log.find("Loading group EARTHZ.3DC\n", log.find("EARTHZ.3DC") + 1),
              std::string::npos);

    // A second restart rebuilds the world with one station (the sanitizer
    // build shows that nothing of the first is left behind).
    restart();
    // The region and the station are looked up again, because the pointers from the first restart
    // belong to the world that has just been replaced.
    earth = region_find("EARTHZ");
    hq = mission_station(earth);
    ASSERT_NE(hq, nullptr);
    EXPECT_EQ(hq->position.y, 6000019);
    EXPECT_EQ(commanded_craft->region, earth);
    EXPECT_TRUE(ship_group_normal->flags & GROUP_LOCKED);
}

// On the sample data the capital ship starts between the planet's middle
// and outer radii: the first approach check announces the planet once, and
// the flight loop's next hundred steps of the checks say nothing more.
TEST_F(RestartTest, FreshStartAnnouncesThePlanetOnceThenStaysQuiet) {
    restart();
    CraftRecord* c = commanded_craft;
    ASSERT_EQ(c, &craft_table[CRAFT_CAPITAL_SHIP]);
    const double d =
        std::hypot(double(c->position.x), double(c->position.y), double(c->position.z));
    // One million to the side and 7000019 out give a distance of about 7071087 from the planet's
    // middle, well inside the tolerance.
    EXPECT_NEAR(d, 7070000, 10000);
    // Messages posted during the restart are dropped, so that the count below is that of
    // approach_update alone.
    crew_messages_posted.clear();
    approach_update();
    ASSERT_EQ(crew_messages_posted.size(), 1u);
    EXPECT_EQ(crew_messages_posted[0].speaker, 4);
    EXPECT_EQ(crew_messages_posted[0].text, "APPROACHING PLANET EARTH");
    // A hundred steps of 100 take 10000 off the timer, so a message timer of up to that length
    // runs out within the loop and the silence has to hold after it as well.
    for (int step = 0; step < 100; ++step) {
        interceptor_hold_update();
        if (approach_message_timer != 0) {
            approach_message_timer -= 100;  // one step
            if (approach_message_timer < 0) approach_message_timer = 0;
        }
        auto_sequence_update();
        // The approach check runs only while no automatic sequence is active, and after
        // auto_sequence_update, so a sequence that ends in this step already lets the check run.
        if (auto_sequence == SEQUENCE_NONE) approach_update();
    }
    EXPECT_EQ(crew_messages_posted.size(), 1u) << crew_messages_posted.back().text;
    EXPECT_EQ(c->region, region_find("EARTHZ"));
}

TEST_F(RestartTest, XcStartCommandsTheInterceptorBesideItsStation) {
    player_new_game(gamer, 33);
    // Scenario 2 and mission 0 name the mission file that entries() replaced. These fields are set
    // after player_new_game so that the new game's own values do not overwrite them.
    gamer->scenario = 2;
    gamer->mission = 0;
    gamer->command_craft_kind = 0;  // an interceptor
    player_set_text(gamer->docked_place, "");
    player_set_text(gamer->start_region, "XC1Z");
    restart();
    Region* xc = region_find("XC1Z");
    DynObject* station = mission_station(xc);
    ASSERT_NE(station, nullptr);
    EXPECT_EQ(station->orbit_object, xc->statics[0].node);
    EXPECT_EQ(mission_station(region_find("EARTHZ")), nullptr) << "the XC mission only";
    CraftRecord* c = commanded_craft;
    // The craft kind is not an index into craft_table: kind 0 gives CRAFT_IC1, while entry 0 is
    // the capital ship.
    ASSERT_EQ(c, &craft_table[CRAFT_IC1]);
    EXPECT_EQ(c->region, xc);
    EXPECT_EQ(c->second_id, 4099);
    EXPECT_STREQ(c->texts[2], "IC");
    EXPECT_NEAR(c->position.y, 7000019, 400);
}

// Without a mission file for the player the restart and the nulspace start
// end, naming the file.
TEST(RestartWithoutMission, EndsNamingTheFile) {
    struct Case {
        bool nulspace;
        const char* message;
    } cases[] = {{false, "Failed to open ACM Scenario ZARN0100.MIS\n"},
                 {true, "Failed to open Mission ZARN0100.MIS\n"}};
    for (const Case& k : cases) {
        // Everything is set up inside the child process, so neither case sees the tables or the
        // player of the other, and this test needs no fixture.
        EXPECT_EXIT(
            {
                dup2(2, 1);
                WorldFiles files{sample_world_entries()};
                sintab_set(sintab_values().data());
                class_load("objclass.dat");
                if (!objects_load() || !connect_load() || !stations_load()) std::exit(3);
                craft_table_setup();
                install_sample_idx_tables();
                gamer = player_construct();
                player_new_game(gamer, 0);
                if (k.nulspace)
                    restart_in_nulspace();
                else
                    restart();
            },
            ::testing::ExitedWithCode(1), k.message);
    }
}

TEST_F(RestartTest, NulspaceStartPutsTheCapitalShipAtTheOrigin) {
    // The 4 is set beside the two start bits to show that the start clears just those two: the
    // word is 4 again at the end.
    setup_options[SETUP_HANDOVER] = START_LAUNCH_FROM_STATION | START_RESUME_SAVE | 4;
    // A bit set beforehand shows that the start adds to the control bits and does not replace
    // them: 0x10 becomes 0x13.
    craft_table[0].control_bits = 0x10;
    const std::string log = logged([] { restart_in_nulspace(); });
    // A reverse search limited to position 0 can match only at the start, so this checks that the
    // log begins with the line.
    EXPECT_EQ(log.rfind("Entering restart() @ 'RUZORIHQ'\n", 0), 0u) << log;
    EXPECT_EQ(log.find("Reset planets"), std::string::npos) << "no log lines in the tail";
    EXPECT_NE(log.find("Leaving restart()\n"), std::string::npos);
    CraftRecord* c = commanded_craft;
    ASSERT_EQ(c, &craft_table[0]);
    Region* nul = region_find("NULSPACE");
    ASSERT_TRUE(nul->loaded);
    EXPECT_EQ(c->region, nul);
    EXPECT_EQ(nul->objects, c);
    EXPECT_EQ(c->position.x, 0);
    EXPECT_EQ(c->position.y, 0);
    EXPECT_EQ(c->position.z, 0);
    // The matrix holds fixed-point numbers in which 1 << 30 stands for 1.0. The first column is
    // checked, near 1 in its first row and exactly 0 in the others.
    EXPECT_NEAR(c->orientation.m[0][0] / double(1 << 30), 1.0, 1e-2) << "forward along +x";
    EXPECT_EQ(c->orientation.m[1][0], 0);
    EXPECT_EQ(c->orientation.m[2][0], 0);
    // The object.
    ASSERT_NE(ship_group_normal, nullptr);
    EXPECT_EQ(ship_group_normal, ship_group_bay);
    EXPECT_TRUE(ship_group_normal->flags & GROUP_LOCKED);
    EXPECT_EQ(c->group, ship_group_normal);
    // The shift divides the group's size by 32.
    EXPECT_EQ(c->radius, ship_group_normal->size >> 5);
    EXPECT_EQ(c->type_index, SAMPLE_CAPITAL_SHIP);
    EXPECT_EQ(c->id, 0);
    EXPECT_EQ(c->second_id, 4098);
    EXPECT_STREQ(c->texts[0], "SBASTMK2.3DC");
    EXPECT_STREQ(c->texts[1], "FO.CAF");
    EXPECT_STREQ(c->texts[2], "COMMAND CRAFT");
    EXPECT_EQ(c->race, 1);
    EXPECT_EQ(c->role, 0);
    EXPECT_EQ(c->identification, 0x7FFFFFFF);
    // Craft fields.
    EXPECT_EQ(c->craft_index, 0);
    EXPECT_EQ(c->active, 1);
    EXPECT_EQ(c->selected, nullptr);
    // The space bit of the flight-deck word is the launch byte's 16, set
    // again after the three bits were cleared.
    EXPECT_EQ(craft_launch_byte(*c) & (4 | 8), 0);
    // Moved up by eight bits, the launch byte's 16 is 0x1000 and its 8 is 0x800, so the two filter
    // checks agree with the byte checked above.
    EXPECT_TRUE(c->target_filter & 0x1000);
    EXPECT_FALSE(c->target_filter & 0x800);
    EXPECT_EQ(c->scan_lock, 0);
    EXPECT_EQ(c->drive_running, 1);
    EXPECT_EQ(c->reactor_online, 1);
    EXPECT_EQ(c->tacscan_mode, 0);
    EXPECT_EQ(c->speed_setting, 0);
    EXPECT_EQ(c->shields, 0);
    EXPECT_EQ(c->target, nullptr);
    EXPECT_EQ(c->control_bits, 0x10 | 1 | 2);
    // The count is asserted first because the loop below indexes the pods by it.
    ASSERT_EQ(craft_pod_count(c), 9);
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(c->pods[i].slot, 255);
        EXPECT_EQ(c->pods[i].state, 0);
        EXPECT_EQ(c->pods[i].object, nullptr);
    }
    EXPECT_EQ(contact_count, -1);
    // View, flags and clock.
    EXPECT_EQ(crew_view, 1);
    EXPECT_EQ(view_kind, VIEW_EXTERNAL) << "the external view follows the bridge";
    EXPECT_EQ(camera_external, 1);
    EXPECT_EQ(view_object, c);
    EXPECT_EQ(setup_options[SETUP_HANDOVER], 4);
    EXPECT_EQ(gamer->commanded_craft, 0);
    EXPECT_EQ(world_minutes, 136380);
    EXPECT_EQ(minute_ms_left, 30000);
}

TEST_F(RestartTest, NulspaceStartWithAnInterceptorResetsItsOnePod) {
    gamer->command_craft_kind = 0;
    restart_in_nulspace();
    ASSERT_EQ(commanded_craft, &craft_table[CRAFT_IC1]);
    EXPECT_EQ(commanded_craft->craft_index, CRAFT_IC1);
    ASSERT_EQ(craft_pod_count(commanded_craft), 1);
    EXPECT_EQ(commanded_craft->pods[0].slot, 255);
    EXPECT_EQ(gamer->commanded_craft, CRAFT_IC1);
    // The capital ship's entry stays inactive when another craft is commanded.
    EXPECT_EQ(craft_table[0].active, 0);
}

// A station orbiting the origin for the craft to start beside.
DynObject* station_at(Region* r, Vec3 at) {
    DynObject* s = instant_create_craft(r, SAMPLE_STATION, at, {0, 0, 0});
    return s;
}

TEST_F(RestartTest, LaunchFromStationStartsTheDepartureSequence) {
    struct Case {
        int index;
        int32_t view_kind;
        int32_t throttle;
    } cases[] = {{CRAFT_CAPITAL_SHIP, VIEW_BRIDGE, 125},
                 {CRAFT_IC1, VIEW_INTERCEPTOR, 100},
                 {CRAFT_SC1, VIEW_SHUTTLE, 100}};
    // Gives the launches a loaded NULSPACE region to work in.
    restart_in_nulspace();
    Region* nul = region_find("NULSPACE");
    // The station stands where the headquarters stands in EARTHZ, so the launch positions below
    // have the same numbers as in the fresh restart.
    DynObject* station = station_at(nul, {0, 6000019, 0});
    WorldObject planet{};  // the station orbits a planet at the origin
    station->orbit_object = &planet;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.index);
        CraftRecord* c = &craft_table[k.index];
        commanded_craft = c;
        c->region = nul;
        // This field and those after it get values that differ from the expected results, so that
        // each reset by the launch shows. They are set in every pass, since three different craft
        // take part.
        c->control_bits = 6;
        c->steer_to_target = 1;
        c->camera_seat = 1;
        c->target = station;
        c->throttle = 0;
        c->shield_max = 55;
        c->anomaly = reinterpret_cast<Anomaly*>(station);  // only cleared
        c->fuel = 5;
        // Written again for each craft, because the launch empties it.
        std::strcpy(gamer->docked_place, "RUZORIHQ");
        const std::string log = logged([] { launch_from_station(); });
        EXPECT_NE(log.find("Launch from station\n"), std::string::npos);
        EXPECT_EQ(gamer->docked_place[0], 0);
        // Beside the station, one million out and one million to the side.
        EXPECT_NEAR(c->position.x, -1000000, 400);
        EXPECT_NEAR(c->position.y, 7000019, 400);
        EXPECT_EQ(c->position.z, 0);
        EXPECT_EQ(station->identification, 0x7FFFFFFF);
        // The 2 and 4 set before the launch are gone and 1 is set, so here the old bits are not
        // kept.
        EXPECT_EQ(c->control_bits, 1);
        EXPECT_EQ(c->steer_to_target, 0);
        EXPECT_EQ(c->camera_seat, 0);
        EXPECT_EQ(c->target, nullptr);
        // The setting is a fifth of the maximum: 55 / 5 = 11.
        EXPECT_EQ(c->shield_setting, 11);
        EXPECT_EQ(c->anomaly, nullptr);
        // Only CRAFT_IC1 is refuelled; the capital ship and the shuttle keep the 5 they had.
        EXPECT_EQ(c->fuel, k.index == CRAFT_IC1 ? 100000000 : 5);
        EXPECT_EQ(view_side, 2);
        EXPECT_EQ(view_kind, VIEW_EXTERNAL);
        EXPECT_EQ(view_object, c);
        EXPECT_EQ(auto_sequence, SEQUENCE_DEPARTURE);
        EXPECT_EQ(auto_sequence_countdown, 5500);
        int steps = 0;
        camera_yaw = 77;
        // The limit of 100 steps keeps the test from hanging if the sequence does not end.
        while (auto_sequence && steps < 100) {
            auto_sequence_update();
            ++steps;
            // The camera settles in the step after the countdown falls below 5000.
            if (auto_sequence_countdown == 4900) {
                // The sixth step leaves 5500 - 600 = 4900 but began at 5000, which is not below
                // 5000, so the yaw is untouched. The seventh begins at 4900 and sets it to 0.
                EXPECT_EQ(camera_yaw, 77);
            }
            if (auto_sequence_countdown == 4800) {
                EXPECT_EQ(camera_yaw, 0);
            }
        }
        // 5500 at 100 a step makes 55 steps. The throttle and the craft's own view are checked
        // only after the last of them.
        EXPECT_EQ(steps, 55);
        EXPECT_EQ(c->throttle, k.throttle);
        EXPECT_EQ(view_kind, k.view_kind);
        EXPECT_EQ(camera_external, 0);
        EXPECT_EQ(view_object, nullptr);
        EXPECT_EQ(view_side, 0);
    }
    // The planet is a local variable while the station stays in the region until TearDown, so the
    // link is cut before the planet goes out of scope.
    station->orbit_object = nullptr;
}

TEST_F(RestartTest, FailuresEndTheProgram) {
    // The region messages go to standard output: it is joined to the error
    // stream here so the death test sees them.
    EXPECT_EXIT(
        {
            dup2(2, 1);
            std::strcpy(gamer->start_region, "NOWHERE");
            restart();
        },
        ::testing::ExitedWithCode(1), "NULL region in region_load\n");
    // The home region is loaded before the others; without a station (the
    // new player's mission has none in XC1Z) the start cannot be found.
    const std::string log_path = files.dir.path() + "/restart.txt";
    EXPECT_EXIT(
        {
            log_file = std::fopen(log_path.c_str(), "w");
            std::setvbuf(log_file, nullptr, _IONBF, 0);
            log_level = 2;
            player_set_text(gamer->start_region, "XC1Z");
            restart();
        },
        ::testing::ExitedWithCode(1), "Error finding starting object in XC1Z\n");
    std::string log;
    // If the file cannot be opened the log stays empty, and the first search below fails the test.
    if (FILE* f = std::fopen(log_path.c_str(), "r")) {
        char line[200];
        while (std::fgets(line, sizeof line, f)) log += line;
        std::fclose(f);
    }
    size_t at = 0;
    for (const char* line :
         {"Entering restart() @ 'RUZORIHQ'\n", "Freeing heap\n", "Initialise message queue\n",
          "Loading group SBASTMK2.3DC\n", "Invalid save game, resetting craft\n",
          "Initialise waypoints\n", "Loading start region\n", "Loading group XC1Z.3DC\n"}) {
        // Searching from the previous match checks the order of the steps; other lines may stand
        // between them.
        const size_t found = log.find(line, at);
        ASSERT_NE(found, std::string::npos) << line << log;
        at = found;
    }
    EXPECT_EQ(log.find("NULSPACE"), std::string::npos) << "the other regions come later";
    // Without NULSPACE.
    EXPECT_EXIT(
        {
            dup2(2, 1);
            region_count = 1;
            restart_in_nulspace();
        },
        ::testing::ExitedWithCode(1), "NULL region in region_load\n");
}

}  // namespace
