// The save game: primitives, a world written, reset, read and written
// again, the pending slot, and bad files.
#include "player/save_game.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/debuglog.h"
#include "core/fixed.h"
#include "core/random.h"
#include "platform/files.h"
#include "player/craft_table.h"
#include "player/player_files.h"
#include "player/player_record.h"
#include "player/setup_file.h"
#include "scene/view.h"
#include "tests/player/idx_fixture.h"
#include "tests/player/sample_world.h"
#include "tests/world/world_files.h"
#include "tools/databuild/model_writer.h"
#include "tools/databuild/sintab.h"
#include "tools/databuild/world_writer.h"
#include "world/anomalies.h"
#include "world/dynobject.h"
#include "world/missions.h"
#include "world/objtypes.h"
#include "world/region.h"
#include "world/restart.h"
#include "world/routes.h"
#include "world/transfer.h"

namespace {

using namespace databuild;
using Bytes = std::vector<uint8_t>;

// Copies a literal into a new[] buffer, so that a text hung on an object can be released with
// delete[], like those from save_get_text.
char* text(const char* t) {
    char* p = new char[std::strlen(t) + 1];
    std::strcpy(p, t);
    return p;
}

TEST(SaveStream, Primitives) {
    SaveStream s;
    save_put_text(s, nullptr);
    save_put_text(s, "");
    save_put_text(s, "AB");
    save_put_region(s, nullptr);
    save_put_object(s, nullptr);
    // A null and an empty text each take one zero byte; "AB" takes four: the length, two letters
    // and a closing zero. The null region and the null object share the last six bytes.
    EXPECT_EQ(s.bytes, (Bytes{0, 0, 2, 'A', 'B', 0, 0, 0, 0, 0, 0, 0}));
    // Both come back as null, so the file does not tell an empty text from a missing one. Reading
    // starts at the front of the stream although writing has just reached its end.
    EXPECT_EQ(save_get_text(s), nullptr);
    EXPECT_EQ(save_get_text(s), nullptr);
    char* ab = save_get_text(s);
    EXPECT_STREQ(ab, "AB");
    delete[] ab;
    Matrix34 m;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c) m.m[r][c] = r * 100 - c;
    SaveStream t;
    save_put_matrix(t, m);
    ASSERT_EQ(t.bytes.size(), 48u);
    const Matrix34 back = save_get_matrix(t);
    EXPECT_EQ(std::memcmp(&back, &m, sizeof m), 0);
}

TEST(SaveStream, HexDumpLines) {
    SaveStream s;
    // Byte i is 7 * i + 37, so the first is 25 in hexadecimal. The dump starts at position 1 and
    // leaves it out: 2C comes first, sixteen bytes fill the line up to 95, and the last three go
    // on a second line.
    for (int i = 0; i < 20; ++i) s.bytes.push_back(static_cast<uint8_t>(i * 7 + 'A' - 28));
    s.bytes[17] = 20;   // below 21: '.'
    s.bytes[18] = 127;  // from 127: '.'
    s.bytes[19] = 21;   // shown as it is
    FILE* f = std::tmpfile();
    save_hex_dump(f, s, 1);
    std::rewind(f);
    char buf[512] = {};
    const size_t n = std::fread(buf, 1, sizeof buf - 1, f);
    std::fclose(f);
    EXPECT_EQ(std::string(buf, n),
              " 2C 33 3A 41 48 4F 56 5D 64 6B 72 79 80 87 8E 95  ,3:AHOV]dkry....\n"
              " 14 7F 15                                         ..\x15\n");
}

// Builds a world of two regions whose objects point at one another, at the craft table, at an
// anomaly and at a route, so that a save has to carry many kinds of reference. The craft live in
// the global table and keep their addresses when the world is reset; the other objects do not, so
// tests look them up again through ship->next and ic->next after a read.
class SaveGame : public ::testing::Test {
   protected:
    static void SetUpTestSuite() { sintab_set(databuild::sintab_values().data()); }
    void SetUp() override {
        // With the sample missions, which the restarts read.
        std::vector<databuild::LibraryEntry> entries = sample_world_with_models();
        databuild::SampleData missions;
        databuild::add_sample_missions(missions);
        for (databuild::LibraryEntry& e : missions.libraries[3]) entries.push_back(std::move(e));
        files = new WorldFiles(entries);
        class_load("objclass.dat");
        ASSERT_TRUE(objects_load());
        ASSERT_TRUE(connect_load());
        ASSERT_GE(region_count, 2);
        craft_table_setup();
        std::memset(setup_options, 0, sizeof setup_options);
        // -1 means that no slot waits to be written; save_game_load sets it. With the options
        // zeroed the player slot is 0.
        save_pending_slot = -1;
        build_world();
    }
    void TearDown() override {
        if (log_file) std::fclose(log_file);
        log_file = nullptr;
        empty_world();
        craft_table_free_pods();
        save_pending_slot = -1;
        delete files;
    }
    // No world and no references into one.
    void empty_world() {
        // The globals and the craft table are cleared before world_reset, since they outlive the
        // objects it discards and would be left pointing at them.
        view_object = nullptr;
        commanded_craft = nullptr;
        region_left_for_nulspace = nullptr;
        for (CraftRecord& c : craft_table) {
            c.selected = nullptr;
            for (ProbeSlot& p : c.probes) probe_slot_clear(&p);
            for (WorldObject*& d : c.drones) d = nullptr;
            if (c.pods)
                for (int i = 0; i < craft_pod_count(&c); ++i) c.pods[i].object = nullptr;
        }
        world_reset();
        route_free_all();
    }
    // The player's game saved in slot 0, and the three files it wrote: the
    // command file, the crew log and the save game.
    struct Saved {
        std::string cmd, cml, sav;
    };
    Saved save_slot0() {
        // save_game_write makes no file until a load has been tried, so a load attempt has to come
        // first even where no file exists yet. The write also leaves commanded_craft null.
        player_save(gamer, 0);
        save_game_write();
        return {files->dir.read("PLAYER0.CMD"), files->dir.read("PLAYER0.CML"),
                files->dir.read("save/player0.sav")};
    }
    DynObject* make(Region* r, int type) {
        DynObject* o = dynamic_alloc();
        dynamic_init(o, r, type, nullptr);
        // Adding goes to the end of the region's list, which gives earth the order ship, raider,
        // cargo that the round trip checks.
        region_add_object(r, o, nullptr);
        return o;
    }
    void build_world() {
        earth = region_load(&region_table[0], 0);
        null_region = region_load(&region_table[1], 0);
        ship = &craft_table[CRAFT_CAPITAL_SHIP];
        dynamic_init(ship, earth, SAMPLE_CAPITAL_SHIP, nullptr);
        region_add_object(earth, ship, nullptr);
        ic = &craft_table[CRAFT_IC1];
        dynamic_init(ic, null_region, SAMPLE_INTERCEPTOR, nullptr);
        region_add_object(null_region, ic, nullptr);
        raider = make(earth, SAMPLE_RAIDER);
        cargo = make(earth, SAMPLE_CARGO);
        far = make(null_region, SAMPLE_ZODIAC);
        raider->target = ship;
        raider->leader = far;  // across regions
        raider->position = {1000, -2000, 3000};
        raider->texts[1] = text("BANDIT ONE");
        raider->script_length = 6;
        raider->script = new uint8_t[6]{1, 2, 3, 4, 5, 6};
        // One position lies inside the script, one is left null and one is just past the last
        // byte. The end position is legal and has to come back as script + 6, not as null.
        raider->script_pos[0] = raider->script + 2;
        raider->script_pos[2] = raider->script + 6;
        raider->cargo_count = 2;
        raider->cargo = new CargoEntry[2]{{26, 3}, {9, 1}};
        raider->region_list_count = 2;
        raider->region_list = new int16_t[2]{1, 0};
        raider->identification = 0x1234;
        raider->second_region = null_region;
        // With raider->leader the other way round, each region refers into the other, so neither
        // order of reading the regions has the target at hand for both.
        far->target = raider;
        ship->selected = raider;
        ship->probes[3].probe = cargo;
        ship->probes[3].state = 2;
        ship->drones[0] = far;
        ASSERT_NE(ship->pods, nullptr);
        // The interceptor has a single pod, so an index of 2 also shows that the capital ship's
        // further pods are saved.
        ship->pods[2].object = raider;
        ship->pods[2].seek_phase1 = 77;
        ic->selected = ship;
        // Two anomalies (without discs) and a route.
        Anomaly* a = new Anomaly{};
        Anomaly* b = new Anomaly{};
        a->duration = 5;
        b->state = 3;
        a->next = b;
        earth->anomalies = a;
        // The raider holds the second anomaly of the chain, so its place in the list has to be
        // saved as well as its contents.
        raider->anomaly = b;
        Route* r = new Route{};
        r->references = 1;
        r->from = 0;
        r->to = 1;
        r->hops[0] = {1, 0, 1};
        route_list = r;
        raider->route = r;
        view_object = raider;
        view_kind = -3;  // sign kept through its 16 bits
        // Wider than 16 bits: cut like view_kind it would come back as 0x2345.
        camera_yaw = 0x12345;
        commanded_craft = ship;
        player_race = 4;
        region_left_for_nulspace = earth;
    }
    Bytes image() {
        SaveStream s;
        save_game_build(s);
        return s.bytes;
    }
    // The read adds objects to the regions, so the old ones are removed first. From here on
    // raider, cargo and far must not be used; ship and ic stay valid as entries of the craft
    // table.
    void read_into_reset_world(const Bytes& b) {
        world_reset();
        route_free_all();
        view_object = nullptr;
        SaveStream s;
        s.bytes = b;
        ASSERT_EQ(save_game_read(s), 1);
    }
    WorldFiles* files = nullptr;
    Region* earth = nullptr;
    Region* null_region = nullptr;
    CraftRecord* ship = nullptr;
    CraftRecord* ic = nullptr;
    DynObject *raider = nullptr, *cargo = nullptr, *far = nullptr;
};

TEST_F(SaveGame, HeaderAndTheWorldRoundTrips) {
    const Bytes first = image();
    // The literal is split because a hexadecimal escape takes in as many digits as follow: \x06199
    // would be read as one number. The 6 is the length of the version text after it.
    const char header[] =
        "ZARN Save Game File, format 199z.7\n\x1A\x06"
        "199z.7";
    ASSERT_GT(first.size(), sizeof header);
    // sizeof header is 44 with the literal's own zero, so positions 0 to 42 are compared here, and
    // position 43 is checked separately as the zero that closes the version text.
    EXPECT_EQ(std::string(first.begin(), first.begin() + sizeof header - 1), header);
    EXPECT_EQ(first[sizeof header - 1], 0);

    read_into_reset_world(first);
    // Objects back in the same regions and order.
    ASSERT_EQ(earth->objects, static_cast<WorldObject*>(ship));
    DynObject* r2 = as_dynamic(ship->next);
    ASSERT_NE(r2, nullptr);
    DynObject* c2 = as_dynamic(r2->next);
    ASSERT_NE(c2, nullptr);
    EXPECT_EQ(c2->next, nullptr);
    ASSERT_EQ(null_region->objects, static_cast<WorldObject*>(ic));
    DynObject* f2 = as_dynamic(ic->next);
    ASSERT_NE(f2, nullptr);
    EXPECT_EQ(r2->type_index, SAMPLE_RAIDER);
    EXPECT_EQ(r2->target, ship);
    EXPECT_EQ(r2->leader, f2);
    EXPECT_EQ(f2->target, r2);
    EXPECT_EQ(ship->selected, r2);
    EXPECT_EQ(ship->probes[3].probe, c2);
    EXPECT_EQ(ship->drones[0], f2);
    EXPECT_EQ(ship->pods[2].object, r2);
    EXPECT_EQ(ship->pods[2].seek_phase1, 77);
    EXPECT_EQ(ic->selected, ship);
    EXPECT_EQ(view_object, r2);
    EXPECT_EQ(view_kind, -3);
    EXPECT_EQ(camera_yaw, 0x12345);
    EXPECT_EQ(commanded_craft, ship);
    EXPECT_EQ(player_race, 4);
    EXPECT_EQ(region_left_for_nulspace, earth);
    EXPECT_STREQ(r2->texts[1], "BANDIT ONE");
    ASSERT_EQ(r2->script_length, 6);
    EXPECT_EQ(r2->script_pos[0], r2->script + 2);
    EXPECT_EQ(r2->script_pos[1], nullptr);
    EXPECT_EQ(r2->script_pos[2], r2->script + 6);
    ASSERT_EQ(r2->cargo_count, 2);
    EXPECT_EQ(r2->cargo[1].item, 9);
    ASSERT_EQ(r2->region_list_count, 2);
    EXPECT_EQ(r2->region_list[0], 1);
    EXPECT_EQ(r2->identification, 0x1234);
    EXPECT_EQ(r2->second_region, null_region);
    ASSERT_NE(earth->anomalies, nullptr);
    EXPECT_EQ(r2->anomaly, earth->anomalies->next);
    EXPECT_EQ(r2->anomaly->state, 3);
    ASSERT_NE(route_list, nullptr);
    EXPECT_EQ(r2->route, route_list);
    EXPECT_EQ(route_list->hops[0].to_region, 1);
    // Written again: the same bytes.
    EXPECT_EQ(image(), first);
}

// The capital-ship flag is file data: set on another record in the file,
// it is kept as it is, and the record's pods are read as many as its place
// in the table gave it (one), so the rest of the file still fits.
TEST_F(SaveGame, ACraftFlaggedAsTheCapitalShipKeepsItsOnePod) {
    ASSERT_EQ(craft_pod_count(ic), 1);
    ic->pods[0].seek_phase1 = 55;
    Bytes flagged = image();
    const std::string all(flagged.begin(), flagged.end());
    // The tag, the section text with its length and zero, the index.
    const std::string mark("C\x10\n==== CRAFT ====", 18);
    size_t record = std::string::npos;
    // The index is two bytes with the low one first. Other craft records carry the same mark, so
    // the search goes through the matches and keeps the one with the interceptor's index.
    for (size_t at = all.find(mark); at != std::string::npos; at = all.find(mark, at + 1))
        if (flagged[at + 19] == CRAFT_IC1 && flagged[at + 20] == 0) record = at + 21;
    ASSERT_NE(record, std::string::npos);
    ASSERT_EQ(flagged[record + 1074], 0);  // the capital-ship flag
    flagged[record + 1074] = 1;
    read_into_reset_world(flagged);
    EXPECT_EQ(ic->is_capital_ship, 1);
    EXPECT_EQ(ic->pods[0].seek_phase1, 55);
    EXPECT_EQ(ship->pods[2].seek_phase1, 77);
    EXPECT_EQ(commanded_craft, ship);
    // The flag changed in the file survives a further save, and with it the count of one pod: with
    // as many pods as the capital ship has, the image would be longer.
    EXPECT_EQ(image(), flagged);
}

TEST_F(SaveGame, NoScriptWritesOnlyItsLength) {
    // The cargo pod has no script: its record holds the int16 0 and then
    // the ids straight away; a script of one byte adds 1 + 12 bytes.
    const size_t without = image().size();
    cargo->script_length = 1;
    cargo->script = new uint8_t[1]{9};
    EXPECT_EQ(image().size(), without + 1 + 12);
}

TEST_F(SaveGame, ReferencesIntoAnInactiveRegionComeBackNull) {
    // Null space is taken off the active list: its objects are still saved
    // and read back, but no reference finds them.
    active_regions = earth;
    earth->next_active = nullptr;
    null_region->group = nullptr;
    null_region->loaded = 0;
    read_into_reset_world(image());
    DynObject* r2 = as_dynamic(ship->next);
    ASSERT_NE(r2, nullptr);
    // The target lies in earth and is found. The leader and the drone are the same object in null
    // space, so both come back null even though that object has been read.
    EXPECT_EQ(r2->target, ship);
    EXPECT_EQ(r2->leader, nullptr);
    EXPECT_EQ(ship->drones[0], nullptr);
    EXPECT_EQ(null_region->objects, static_cast<WorldObject*>(ic));
    EXPECT_EQ(null_region->group, nullptr);
    EXPECT_EQ(active_regions, earth);
    EXPECT_EQ(earth->next_active, nullptr);
}

TEST_F(SaveGame, PendingSlot) {
    // Nothing is written before the first load attempt.
    save_game_write();
    EXPECT_FALSE(plat_file_exists("save\\player0.sav"));
    // The write drops the commanded craft even when it makes no file, so it is set again before
    // the next step.
    EXPECT_EQ(commanded_craft, nullptr);
    // A missing file: the load fails, the next write creates it.
    commanded_craft = ship;
    EXPECT_EQ(save_game_load(), 0);
    EXPECT_EQ(save_pending_slot, 0);
    save_game_write();
    EXPECT_TRUE(plat_file_exists("save\\player0.sav"));
    EXPECT_EQ(commanded_craft, nullptr);
    const std::string written = files->dir.read("save/player0.sav");
    // A second write without a load writes nothing.
    std::remove(files->dir.host("save/player0.sav").c_str());
    save_game_write();
    EXPECT_FALSE(plat_file_exists("save\\player0.sav"));
    files->dir.write("save/player0.sav", written);

    // Word 13 = 99: no slot; save\playerxc.sav stays as it is.
    files->dir.write("save/playerxc.sav", std::string("keep"));
    setup_options[SETUP_PLAYER_SLOT] = 99;
    EXPECT_EQ(save_game_load(), 0);
    EXPECT_EQ(save_pending_slot, -1);
    save_game_write();
    EXPECT_EQ(files->dir.read("save/playerxc.sav"), "keep");

    // Another version: 0, the world untouched, the file never rewritten.
    setup_options[SETUP_PLAYER_SLOT] = 0;
    std::string other = written;
    // Position 36 is the length byte and 37 to 42 the version text, so position 42 is its last
    // digit. The same version in the readable first line is left alone, which shows that the check
    // goes by this second copy.
    ASSERT_EQ(other.substr(36, 7), std::string("\x06") + "199z.7");
    other[42] = '8';
    files->dir.write("save/player0.sav", other);
    const int16_t objects = earth->object_count;
    EXPECT_EQ(save_game_load(), 0);
    EXPECT_EQ(earth->object_count, objects);
    EXPECT_EQ(earth->objects, static_cast<WorldObject*>(ship));
    save_game_write();
    EXPECT_EQ(files->dir.read("save/player0.sav"), other);

    // A read-only save loads; the game mode 21 player has its own file.
    files->dir.write("save/player0.sav", written);
    chmod(files->dir.host("save/player0.sav").c_str(), 0444);
    world_reset();
    route_free_all();
    view_object = nullptr;
    EXPECT_EQ(save_game_load(), 1);
    EXPECT_EQ(commanded_craft, ship);
    // Game mode 21 reads save\playerxc.sav, which is no save game here: it
    // is never written over.
    setup_options[SETUP_GAME_MODE] = 21;
    EXPECT_EQ(save_game_load(), 0);
    EXPECT_EQ(save_pending_slot, -1);
    // A file that is no save game leaves -1, while a missing one leaves its slot to be written: 10
    // for the mode 21 player, just as slot 0 was left for the missing file above.
    std::remove(files->dir.host("save/playerxc.sav").c_str());
    EXPECT_EQ(save_game_load(), 0);
    EXPECT_EQ(save_pending_slot, 10);
}

TEST_F(SaveGame, FormatErrorsEndTheProgram) {
    const Bytes good = image();
    auto find = [&](const std::string& what) {
        const std::string all(good.begin(), good.end());
        const size_t at = all.find(what);
        EXPECT_NE(at, std::string::npos) << what;
        return at;
    };
    const size_t dyn = find(std::string("D\x0E\n==== DYN ====", 16));
    const size_t craft = find(std::string("C\x10\n==== CRAFT ====", 18));
    struct Case {
        const char* what;
        Bytes bytes;
    } cases[] = {{"tag X", good},
                 {"cut inside a record", Bytes(good.begin(), good.begin() + long(dyn) + 40)},
                 {"craft index 14", good},
                 {"type index past the table", good}};
    cases[0].bytes[dyn] = 'X';
    cases[2].bytes[craft + 18] = 14;
    cases[3].bytes[dyn + 16] = 0xE7;
    cases[3].bytes[dyn + 17] = 0x03;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The statement runs in a child process, so the exit ends only the child and the emptied
        // world does not reach the next case. If the read returned instead of exiting, the case
        // would fail.
        EXPECT_EXIT(
            {
                SaveStream s;
                s.bytes = c.bytes;
                world_reset();
                route_free_all();
                save_game_read(s);
            },
            ::testing::ExitedWithCode(1), "");
    }
    // The tag case: message and dump in the debug log.
    log_file = std::fopen("debug.txt", "w");
    // The child inherits the open log_file, so its message and dump land in the debug.txt that is
    // read below once this process has closed its own handle.
    EXPECT_EXIT(
        {
            SaveStream s;
            s.bytes = cases[0].bytes;
            save_game_read(s);
        },
        ::testing::ExitedWithCode(1), "");
    std::fclose(log_file);
    log_file = nullptr;
    const std::string log = files->dir.read("debug.txt");
    ASSERT_EQ(log.rfind(".SAV file Format Error\n", 0), 0u) << log;
    // 58 is the X put over the tag D. The dump line begins at the bad tag, and its sixteen bytes
    // are just the tag, the length 14 and the fourteen characters of the mark.
    EXPECT_NE(log.find(" 58 0E 0A 3D 3D 3D 3D 20 44 59 4E 20 3D 3D 3D 3D  X..==== DYN ====\n"),
              std::string::npos)
        << log;
}

TEST_F(SaveGame, ACareerAndItsWorldComeBackWhole) {
    install_sample_idx_tables();
    game_srand(8);
    gamer = player_construct();
    player_new_game(gamer, 0);
    ic->active = 1;                  // a launched interceptor
    EXPECT_EQ(save_game_load(), 0);  // no file yet: the write makes it
    commanded_craft = ship;
    const Saved first = save_slot0();
    ASSERT_FALSE(first.sav.empty());

    // The world and the player are both thrown away, so what is compared afterwards has to come
    // from the three files.
    world_reset();
    route_free_all();
    view_object = nullptr;
    player_delete(gamer);
    gamer = player_construct();
    // The two loads report success differently: 0 here, 1 from save_game_load.
    ASSERT_EQ(player_load_current(gamer), 0);
    ASSERT_EQ(save_game_load(), 1);
    EXPECT_EQ(commanded_craft, ship);
    EXPECT_EQ(ic->active, 1);
    const Saved again = save_slot0();
    EXPECT_EQ(again.cmd, first.cmd);
    EXPECT_EQ(again.cml, first.cml);
    EXPECT_EQ(again.sav, first.sav);
    player_delete(gamer);
    gamer = nullptr;
    idx_tables_free();
}

// A game started in NULSPACE is saved; the next run's restart resumes it
// from the save game, and saving again writes the same three files.
TEST_F(SaveGame, RestartResumesTheSavedGame) {
    empty_world();
    install_sample_idx_tables();
    game_srand(8);
    gamer = player_construct();
    player_new_game(gamer, 0);
    restart_in_nulspace();
    CraftRecord* const flying = commanded_craft;
    ASSERT_NE(flying, nullptr);
    // The three are given one odd place, so a restart that began a new game instead of resuming
    // would not end up there.
    flying->position = flying->moved = flying->step_start = {123456, -7890, 42};  // as flown
    EXPECT_EQ(save_game_load(), 0);  // no file yet: the write makes it
    const Saved first = save_slot0();
    ASSERT_FALSE(first.sav.empty());

    empty_world();
    player_delete(gamer);
    gamer = player_construct();
    ASSERT_EQ(player_load_current(gamer), 0);
    // The test does not call save_game_load here: restart has to find and read the save game
    // itself.
    restart();
    ASSERT_EQ(commanded_craft, flying);
    ASSERT_NE(flying->region, nullptr);
    EXPECT_STREQ(flying->region->name, "NULSPACE");
    EXPECT_EQ(flying->position.x, 123456);
    EXPECT_EQ(flying->position.y, -7890);
    EXPECT_EQ(flying->active, 1);
    const Saved again = save_slot0();
    EXPECT_EQ(again.cmd, first.cmd);
    EXPECT_EQ(again.cml, first.cml);
    EXPECT_EQ(again.sav, first.sav);
    player_delete(gamer);
    gamer = nullptr;
    idx_tables_free();
}

}  // namespace
