// The sample world with a mission file of the test's making, and scripted
// objects made directly in its regions. Everything the scripts and the
// mission loaders leave behind (events, messages, recorded calls) is
// cleared after the test.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/debuglog.h"
#include "core/fixed.h"
#include "flight/crew_message_record.h"
#include "pte/pte_log.h"
#include "tests/world/world_files.h"
#include "tools/databuild/mission_writer.h"
#include "tools/databuild/model_writer.h"
#include "tools/databuild/sintab.h"
#include "world/dynobject.h"
#include "world/events.h"
#include "world/missions.h"
#include "world/objclass.h"
#include "world/objtypes.h"
#include "world/region.h"
#include "world/restart.h"
#include "world/script.h"
#include "world/script_hooks.h"

class MissionWorld : public ::testing::Test {
   public:
    // The sample world's library with the mission file as ZARN0100.MIS.
    void open(const databuild::MissionSpec& mission) {
        std::vector<databuild::LibraryEntry> entries = sample_world_entries();
        entries.push_back({"ZARN0100.MIS", databuild::mission_build(mission)});
        // The raiders of the scripts: radius 100.
        databuild::GroupSpec raider;
        raider.size_value = 3200;
        entries.push_back({"RAIDER.3DC", databuild::model_build(raider)});
        open_entries(entries);
    }
    void open_entries(const std::vector<databuild::LibraryEntry>& entries) {
        sintab_set(databuild::sintab_values().data());
        files = std::make_unique<WorldFiles>(entries);
        ASSERT_TRUE(connect_load());
        ASSERT_TRUE(stations_load());
        ASSERT_TRUE(objects_load());
        class_load("objclass.dat");
        earth = &region_table[0];
        nulspace = &region_table[1];
    }
    // A mission with an empty object section for each sample region.
    static databuild::MissionSpec empty_mission() {
        databuild::MissionSpec m;
        m.regions.resize(2);
        return m;
    }
    void TearDown() override {
        log_level = 0;
        log_file = nullptr;
        files.reset();
        event_free_all(&event_queue);
        acm_messages_free();
        world_minutes = 0;
        detect_owner = nullptr;
        detect_found = nullptr;
        script_block_observer = nullptr;
        crew_messages_posted.clear();
        if (pte_log) std::fclose(pte_log);
        pte_log = nullptr;
        ag_enabled = 1;
        player_role = 0;
    }

    // The terrain engine's log into a scratch stream, and what it holds.
    void open_pte_log() { pte_log = std::tmpfile(); }
    std::string pte_log_text() {
        std::string text;
        if (!pte_log) return text;
        std::fflush(pte_log);
        std::rewind(pte_log);
        for (int c; (c = std::fgetc(pte_log)) != EOF;) text += char(c);
        return text;
    }

    // A raider in the region with the id and the script (the end marker is
    // appended), its trigger list found as the mission start finds it.
    DynObject* scripted(Region* region, int16_t id, const std::vector<uint8_t>& script,
                        int16_t type = 7) {
        DynObject* o = dynamic_alloc();
        dynamic_init(o, region, type, nullptr);
        o->id = id;
        o->destruction = DESTRUCTION_INTACT;
        set_script(o, script);
        region_add_object(region, o, nullptr);
        return o;
    }
    static void set_script(DynObject* o, const std::vector<uint8_t>& script) {
        delete[] o->script;
        o->script = new uint8_t[script.size() + 1];
        if (!script.empty()) std::memcpy(o->script, script.data(), script.size());
        o->script[script.size()] = 0x9F;
        o->script_length = static_cast<int16_t>(script.size());
        o->script_pos[1] = script_trigger_list_head(o);
    }

    std::unique_ptr<WorldFiles> files;
    Region* earth = nullptr;
    Region* nulspace = nullptr;
};
