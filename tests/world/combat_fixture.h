// The sample world's types and classes loaded from a scratch library (each
// type with a small model of its own), the sample index tables and a new
// career with its roster and craft table, the debug log captured in a
// temporary file, and helpers that make objects in the space region.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/debuglog.h"
#include "core/fixed.h"
#include "core/random.h"
#include "flight/contacts.h"
#include "flight/crew_message_record.h"
#include "flight/tacscope_region.h"
#include "player/craft_table.h"
#include "player/player_record.h"
#include "player/probe_slot.h"
#include "player/setup_file.h"
#include "scene/view.h"
#include "tests/player/idx_fixture.h"
#include "tests/player/new_game_fixture.h"
#include "tests/world/script_hook_record.h"
#include "tests/world/step_world.h"
#include "tests/world/world_files.h"
#include "tools/databuild/model_writer.h"
#include "tools/databuild/sintab.h"
#include "tools/databuild/world_writer.h"
#include "world/alliance.h"
#include "world/anomalies.h"
#include "world/approach.h"
#include "world/dynobject.h"
#include "world/motion.h"
#include "world/region_step.h"
#include "world/weapons.h"

namespace combat_test {

using namespace databuild;

inline std::vector<LibraryEntry> world_entries(const std::vector<ClassSpec>& classes,
                                               const std::vector<TypeSpec>& types) {
    std::vector<LibraryEntry> e = sample_world_entries();
    for (LibraryEntry& x : e) {
        if (x.name == "objclass.dat") x.data = objclass_build(classes);
        if (x.name == "objects.dat") x.data = objects_build(types, SAMPLE_LASER, SAMPLE_BLAST);
    }
    int32_t size = 3200;
    for (const TypeSpec& t : types) {
        if (t.model_name == "STATION.3DC") continue;
        GroupSpec g;
        g.size_value = size;
        size += 3200;
        e.push_back({t.model_name, model_build(g)});
    }
    return e;
}

// Only raiders and the military are enemies (both ways), and only the
// given type classes engage each other (every pair when engage_all); the
// tables are put back afterwards.
class EnemyTables {
   public:
    explicit EnemyTables(bool engage_all) {
        std::memcpy(roles, role_relations, sizeof roles);
        std::memcpy(classes, class_engagement, sizeof classes);
        std::memset(role_relations, 0, sizeof role_relations);
        std::memset(class_engagement, engage_all ? 1 : 0, sizeof class_engagement);
        role_relations[ROLE_RAIDER][ROLE_MILITARY] = 5;
        role_relations[ROLE_MILITARY][ROLE_RAIDER] = 5;
    }
    ~EnemyTables() {
        std::memcpy(role_relations, roles, sizeof roles);
        std::memcpy(class_engagement, classes, sizeof classes);
    }
    EnemyTables(const EnemyTables&) = delete;
    EnemyTables& operator=(const EnemyTables&) = delete;

   private:
    uint8_t roles[ROLE_COUNT][ROLE_COUNT];
    uint8_t classes[TYPE_CLASS_COUNT][TYPE_CLASS_COUNT];
};

class Combat : public NewGameTest {
   protected:
    static void SetUpTestSuite() { sintab_set(sintab_values().data()); }
    Combat() {
        // The interceptor carries its crew's escape pod.
        types[SAMPLE_INTERCEPTOR].pods = {MountPoint{{0, 0, -320}, {0, 0, -640}}};
        classes[SAMPLE_INTERCEPTOR].variables.push_back({8, cv_list({cv_class(SAMPLE_POD + 1)})});
    }
    void SetUp() override {
        install_sample_idx_tables();
        start_new_game(21);
        gamer = p;
        craft_table_setup();
        files = new WorldFiles(world_entries(classes, types));
        class_load("objclass.dat");
        ASSERT_TRUE(objects_load());
        ASSERT_TRUE(connect_load());
        space = region_load(&region_table[0], 0);
        ASSERT_NE(space, nullptr);
        space->race = 3;
        // Every sample type is named as a type, not as a static.
        space->first_static = 1000;
        log_capture = std::tmpfile();
        log_file = log_capture;
        log_level = 1;
        game_srand(7);
    }
    void TearDown() override {
        log_file = nullptr;
        log_level = 0;
        if (log_capture) std::fclose(log_capture);
        commanded_craft = nullptr;
        player_missile = nullptr;
        missile_camera = 0;
        scope_region = nullptr;
        auto_sequence = 0;
        setup_options[SETUP_COLLISIONS] = 0;
        delete files;
        craft_table_free_pods();
        for (CraftRecord& c : craft_table) c = CraftRecord{};
        gamer = nullptr;
        script_hooks_recorded.clear();
        pilot_chatter_recorded.clear();
        crew_messages_posted.clear();
        NewGameTest::TearDown();
    }
    // A probe of the capital ship watching the space region, so that the
    // region's reports reach the crew messages (probe_reports). The probe
    // is no object of the region's list: nothing meets it.
    void watch_space() {
        probe_node.region = space;
        CraftRecord& ship = craft_table[CRAFT_CAPITAL_SHIP];
        ship.active = 1;
        ship.probes[0].probe = &probe_node;
        ship.probes[0].state = PROBE_NAVSCAN;
        ship.probes[0].silenced = 0;
        crew_messages_posted.clear();
    }
    // A new object of the type in the space region (at the end of its list).
    DynObject* make(int type, Vec3 at = {0, 0, 0}, WorldObject* launcher = nullptr) {
        DynObject* o = dynamic_alloc();
        dynamic_init(o, space, type, launcher);
        place(o, at);
        region_add_object(space, o, nullptr);
        return o;
    }
    // Craft record n made of the type and put into the space region.
    CraftRecord* craft(int n, int type, Vec3 at = {0, 0, 0}) {
        CraftRecord* c = &craft_table[n];
        WeaponPod* pods = c->pods;
        dynamic_init(c, space, type, nullptr);
        c->pods = pods;
        c->craft_index = static_cast<int16_t>(n);
        c->active = 1;
        matrix_identity(c->aiming);
        place(c, at);
        region_add_object(space, c, nullptr);
        return c;
    }
    static void place(Projectile* o, Vec3 at) {
        matrix_identity(o->orientation);
        mat_set_column(o->orientation, 3, at.x, at.y, at.z);
        o->position = at;
        motion_set_position(o, at);
    }
    std::string log_text() {
        std::fflush(log_capture);
        std::string s;
        std::rewind(log_capture);
        for (int c; (c = std::fgetc(log_capture)) != EOF;) s.push_back(static_cast<char>(c));
        return s;
    }
    static int count_list(const WorldObject* head) {
        int n = 0;
        for (; head; head = head->next) ++n;
        return n;
    }
    std::vector<ClassSpec> classes = sample_classes();
    std::vector<TypeSpec> types = sample_types();
    WorldFiles* files = nullptr;
    WorldObject probe_node{};
    Region* space = nullptr;
    std::FILE* log_capture = nullptr;
};

}  // namespace combat_test
