// A small universe for the commanded-craft tests: the sample types and
// classes, a space region EARTHZ with a surface region below it, a second
// space region, the game-mode-21 home XC1Z and null space; a new career behind the
// craft table; and helpers that put craft into the world and read what the
// crew said and which voices were queued.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/fixed.h"
#include "flight/cockpit_panel.h"
#include "flight/contacts.h"
#include "flight/crew_message_record.h"
#include "flight/crew_messages.h"
#include "flight/self_destruct.h"
#include "flight/tacscope_region.h"
#include "gfx2d/palette.h"
#include "gfx2d/texture.h"
#include "player/craft_table.h"
#include "player/player_record.h"
#include "player/setup_file.h"
#include "scene/clouds.h"
#include "scene/view.h"
#include "shell/handover.h"
#include "sound/sound.h"
#include "sound/voice_queue.h"
#include "tests/player/idx_fixture.h"
#include "tests/player/new_game_fixture.h"
#include "tests/support/flat_ground.h"
#include "tests/world/script_hook_record.h"
#include "tests/world/world_files.h"
#include "tools/databuild/model_writer.h"
#include "tools/databuild/sintab.h"
#include "world/approach.h"
#include "world/objclass.h"
#include "world/orders.h"
#include "world/placement.h"
#include "world/restart.h"

// Builds a scratch library with five linked regions and runs each test in the world loaded from
// it. craft_world_entries makes the library entries; SetUp loads classes, object types and regions
// from them, starts a career and sets up the craft table. Tests then fill the region lists with
// fly, ship_at and object, call the code under test, and read the results through said, voices and
// in_list. Nearly all of this state is global, so TearDown has to undo what a test or a helper
// changed.
inline std::vector<databuild::LibraryEntry> craft_world_entries() {
    using namespace databuild;
    std::vector<LibraryEntry> entries;
    // The sample's own region table is left out, because a table with this universe's regions goes
    // in under the same name below.
    for (LibraryEntry& e : sample_world_entries())
        if (e.name != "connect.dat") entries.push_back(e);
    auto space = [](const char* name, const char* display, int16_t first) {
        RegionSpec r;
        r.name = name;
        r.display_name = display;
        r.third_name = "SOL";
        r.fourth_name = "ALPHA";
        r.first_static = first;
        return r;
    };
    RegionSpec surface = space("EARTHSZ", "EARTH SURFACE", 20);
    // The parent is an index into the list given to connect_build, so 0 means EARTHZ.
    surface.parent_flag = 1;
    surface.parent = 0;
    surface.sky_file = "EARTHSKY";
    surface.fifth_name = "EARTHCLD";
    surface.palette_name = "EARTHPAL";
    // The order of this list is the order of region_table, from which SetUp takes its region
    // pointers by index; a region added in the middle would shift them.
    entries.push_back(
        {"connect.dat",
         connect_build({space("EARTHZ", "EARTH", 1), surface, space("OTHERZ", "OTHER", 40),
                        space("XC1Z", "XC ONE", 60), space("NULSPACE", "NULL SPACE", 80)})});
    GroupSpec empty;
    for (const char* m : {"OTHERZ.3DC", "XC1Z.3DC"}) entries.push_back({m, model_build(empty)});
    // Every type's model, with the size its radius comes from.
    for (const TypeSpec& t : sample_types()) {
        // The search covers models added earlier in this loop too, so types that share a model
        // name get a single entry.
        bool there = false;
        for (const LibraryEntry& e : entries) there |= e.name == t.model_name;
        if (there) continue;
        GroupSpec g;
        g.size_value = 64000;  // radius 2000
        entries.push_back({t.model_name, model_build(g)});
    }
    // A mission without objects for the five regions.
    entries.push_back(empty_mission_entry(5));
    return entries;
}

class CraftWorld : public NewGameTest {
   protected:
    static void SetUpTestSuite() { sintab_set(databuild::sintab_values().data()); }
    void SetUp() override {
        script_hooks_record();
        files = new WorldFiles(craft_world_entries());
        class_load("objclass.dat");
        ASSERT_TRUE(objects_load());
        ASSERT_TRUE(connect_load());
        install_sample_idx_tables();
        start_new_game(7);
        // The career must exist before gamer points to it, and both come before the craft table is
        // set up.
        gamer = p;
        p->game_mode = 0;
        player_set_text(p->ship_model, "MK2");
        craft_table_setup();
        space = &region_table[0];
        surface = &region_table[1];
        other = &region_table[2];
        home21 = &region_table[3];
        null_space = &region_table[4];
        // Just the two space regions are loaded here; the others stay as connect_load left them.
        region_load(space, 0);
        region_load(other, 0);
        // Tests tell the ship's two looks apart by the addresses of these fixture members, so
        // TearDown has to drop the pointers before the fixture dies.
        ship_group_normal = &normal_group;
        ship_group_bay = &bay_group;
        state_current = state_previous = 0;
        sound_effects_on = 1;
        p->power_allocation[14] = 5;  // launch control at full power
    }
    void TearDown() override {
        // Undoes statics() while the library is still there. The test array is part of the
        // fixture, so the region table must not keep pointing to it; without a call to statics()
        // nothing was saved and nothing is put back.
        if (space->statics == test_statics) {
            space->statics = saved_statics;
            space->static_count = saved_count;
        }
        commanded_craft = nullptr;
        // The craft table outlives the test, and its records may still point to the fixture's
        // groups or to a test's anomaly.
        for (CraftRecord& c : craft_table) {
            c.group = nullptr;
            c.anomaly = nullptr;
        }
        ship_group_normal = ship_group_bay = nullptr;
        delete files;
        gamer = nullptr;
        NewGameTest::TearDown();
        crew_messages_posted.clear();
        pilot_chatter_recorded.clear();
        script_hooks_record();
        voice_queue_free();
        sound_effects_on = 0;
        auto_sequence = auto_sequence_countdown = approach_message_timer = 0;
        yaw_disturbance = 0;
        setup_options[SETUP_COMMAND_FLAG] = 0;
        scope_region = nullptr;
        view_object = nullptr;
        view_kind = camera_external = view_side = 0;
        no_ground();
        state_current = state_previous = 0;
        orders_clear_all();
        evacuation_automatic = 0;
    }

    // Craft n flying in the region at the point, initialised from the class
    // of its kind and linked into the region's list.
    CraftRecord& fly(int n, Region* region, const Vec3& at) {
        static const char* classes[] = {"STARBASTIONMK2", "INTERCEPTOR", "SHUTTLE1", "ATV",
                                        "STARBASTIONMK2"};
        CraftRecord& c = craft_table[n];
        // Craft 0 is the capital ship, 1 to 4 are interceptors, 5 to 8 shuttles and 9 to 12 ATVs;
        // higher numbers take the capital ship's class again. Craft 6, for example, gives kind 2
        // and so SHUTTLE1.
        const int kind = n == 0 ? 0 : n <= 4 ? 1 : n <= 8 ? 2 : n <= 12 ? 3 : 4;
        // Lets go of parts the record still holds before dynamic_init fills it anew, as the same
        // record can be flown more than once.
        dynamic_free_parts(&c);
        // The class name has to be among the loaded classes, because the result is used at once.
        dynamic_init(&c, region, class_find_by_name(classes[kind])->id, nullptr);
        c.craft_index = static_cast<int16_t>(n);
        // Only the craft record is made active. The career's own state for the craft is untouched,
        // so a test that needs it deployed sets that itself.
        c.active = 1;
        c.destruction = DESTRUCTION_INTACT;
        region_add_object(region, &c, nullptr);
        // The facing point lies 1000 units along +x, so each craft starts with its nose that way.
        object_place_facing(&c, at, Vec3{at.x + 1000, at.y, at.z});
        return c;
    }
    CraftRecord& ship_at(Region* region, const Vec3& at = {0, 0, 0}) {
        CraftRecord& s = fly(0, region, at);
        commanded_craft = &s;
        return s;
    }
    // A plain dynamic object of the sample type, named, in the region's list.
    DynObject* object(Region* region, int type, const Vec3& at, const char* name = nullptr) {
        DynObject* o = dynamic_alloc();
        dynamic_init(o, region, type, nullptr);
        o->destruction = DESTRUCTION_INTACT;
        // Unlike fly, this sets the position alone and leaves the orientation as dynamic_init made
        // it.
        o->position = at;
        if (name) {
            o->texts[2] = new char[std::strlen(name) + 1];
            std::strcpy(o->texts[2], name);
        }
        region_add_object(region, o, nullptr);
        return o;
    }
    // Replaces EARTHZ's statics by n test instances with their nodes.
    StaticInstance* statics(int n) {
        // Call this at most once in a test, with n no more than 8, the size of the arrays; a
        // second call would save the test array as if it were the original.
        saved_statics = space->statics;
        saved_count = space->static_count;
        space->statics = test_statics;
        space->static_count = static_cast<int16_t>(n);
        for (int i = 0; i < n; ++i) {
            test_statics[i] = StaticInstance{};
            // Numbers run on from the region's first static: EARTHZ starts at 1, so three
            // instances get 1, 2 and 3, well below the surface region's 20.
            test_statics[i].number = static_cast<int16_t>(space->first_static + i);
            test_nodes[i] = WorldObject{};
            test_nodes[i].flags = 0x8000;
            test_nodes[i].type_index = static_cast<uint16_t>(test_statics[i].number);
            test_nodes[i].region = space;
            test_nodes[i].destruction = DESTRUCTION_INTACT;
            test_statics[i].node = &test_nodes[i];
        }
        return test_statics;
    }
    static std::vector<std::string> said() {
        std::vector<std::string> texts;
        for (const PostedCrewMessage& m : crew_messages_posted) texts.push_back(m.text);
        return texts;
    }
    static std::vector<std::string> voices() {
        std::vector<std::string> v;
        // Read from the head of the queue, so expected lists name the voice at the front first.
        for (VoiceEntry* e = voice_queue; e; e = e->next) v.push_back(e->text);
        return v;
    }
    static bool in_list(const Region* r, const WorldObject* o) {
        for (WorldObject* k = r->objects; k; k = k->next)
            if (k == o) return true;
        return false;
    }

    // Owned by the fixture and deleted in TearDown; the region pointers below refer to entries of
    // region_table and own nothing.
    WorldFiles* files = nullptr;
    Region* space = nullptr;
    Region* surface = nullptr;
    Region* other = nullptr;
    Region* home21 = nullptr;
    Region* null_space = nullptr;
    ModelGroup normal_group{}, bay_group{};
    StaticInstance test_statics[8]{};
    WorldObject test_nodes[8]{};
    StaticInstance* saved_statics = nullptr;
    int16_t saved_count = 0;
};
