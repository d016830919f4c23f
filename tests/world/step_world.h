// A small region in memory for the region-step, manoeuvre and damage tests:
// a model group (projectiles need one), a few types, objects made on the
// list, the recorders of the neighbouring services cleared, and the debug
// log captured in a temporary file.
#pragma once
#include <cstdio>
#include <cstring>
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
#include "pte/pte_game.h"
#include "tests/support/flat_ground.h"
#include "tests/world/script_hook_record.h"
#include "tools/databuild/sintab.h"
#include "world/approach.h"
#include "world/collision.h"
#include "world/dynobject.h"
#include "world/model_group.h"
#include "world/objtypes.h"
#include "world/pursuit.h"
#include "world/region.h"
#include "world/region_step.h"
#include "world/restart.h"
#include "world/targeting.h"

inline void step_recorders_clear() {
    crew_messages_posted.clear();
    pilot_chatter_recorded.clear();
    for (ProbeSlot& s : craft_table[CRAFT_CAPITAL_SHIP].probes) probe_slot_clear(&s);
    script_hooks_record();
    pursuit_steps_run = 0;
    collide_region_observer = nullptr;
    ai_retarget_observer = nullptr;
    turrets_fire_observer = nullptr;
    script_next_move_observer = nullptr;
    no_ground();
    ground_normal = {0, 0, 0x40000000};
    report_text[0] = 0;
}

// The texts a watching probe reported (speaker 0, no voice, 500 ms).
inline std::vector<std::string> probe_reports() {
    std::vector<std::string> texts;
    for (const PostedCrewMessage& m : crew_messages_posted)
        if (m.speaker == 0 && m.voice_a.empty() && m.duration == 500 && m.kind == 0)
            texts.push_back(m.text);
    return texts;
}

struct StepWorld {
    ObjectType ship{}, laser{};
    ModelGroup group{};
    Region region{};
    FILE* log = nullptr;

    StepWorld() {
        sintab_set(databuild::sintab_values().data());
        game_srand(1);
        step_recorders_clear();
        region.group = &group;
        ship.flags = 0x20;
        ship.vmax = 1000;
        ship.acc = 100;
        ship.rates[0] = ship.rates[1] = ship.rates[2] = 60;
        ship.type_class = 22;
        laser.flags = 0x800;
        laser.vmax = 1000;
        laser.lifetime = 2000;
    }
    ~StepWorld() {
        if (watching) craft_table[CRAFT_CAPITAL_SHIP].active = kept_active;
        region_free_contents(&region);
        for (CraftRecord& c : craft_table) {
            c.next = nullptr;
            c.region = nullptr;
        }
        commanded_craft = nullptr;
        auto_sequence = 0;
        ship_group_normal = ship_group_bay = nullptr;
        step_recorders_clear();
        log_close();
    }
    // A probe of the capital ship in flight in the region, so that the
    // region's reports reach the crew messages (see probe_reports).
    void watch_region() {
        CraftRecord& ship = craft_table[CRAFT_CAPITAL_SHIP];
        if (!watching) kept_active = ship.active;
        watching = true;
        ship.active = 1;
        ship.probes[0].probe = add();
        ship.probes[0].state = PROBE_NAVSCAN;
        ship.probes[0].silenced = 0;
    }
    bool watching = false;
    uint8_t kept_active = 0;
    DynObject* add(ObjectType* type = nullptr, const char* name = nullptr) {
        DynObject* d = dynamic_alloc();
        init(d, type ? type : &ship, name);
        region_add_object(&region, d, nullptr);
        return d;
    }
    static void init(DynObject* d, ObjectType* type, const char* name) {
        d->flags = OBJ_DYNAMIC | OBJ_INSTANCE_MASK;  // as dynamic_init makes them
        d->type = d->type2 = type;
        d->destruction = DESTRUCTION_INTACT;
        d->craft_index = -1;
        d->person_place = -1;
        d->contact_index = -1;
        matrix_identity(d->orientation);
        for (uint8_t& s : d->system_condition) s = 100;
        d->condition = 100;
        d->hull = d->hull_max = 1000;
        d->identification = IDENTIFIED;
        if (name) {
            d->texts[2] = new char[std::strlen(name) + 1];
            std::strcpy(d->texts[2], name);
        }
    }
    // A craft record set up as a fresh object of the ship type, on the list.
    CraftRecord* add_craft(int index) {
        CraftRecord* c = &craft_table[index];
        dynamic_free_parts(c);
        c->tractor_holder = c->tractor_target = c->target = nullptr;
        init(c, &ship, nullptr);
        c->lifetime = 0;  // a record vanished by an earlier test would be purged
        c->craft_index = static_cast<int16_t>(index);
        region_add_object(&region, c, nullptr);
        return c;
    }
    Projectile* add_projectile(WorldObject* launcher) {
        Projectile* p = projectile_alloc();
        p->flags = OBJ_PROJECTILE | OBJ_INSTANCE_MASK;
        p->type = &laser;
        p->launcher = launcher;
        p->destruction = DESTRUCTION_INTACT;
        matrix_identity(p->orientation);
        region_add_projectile(&region, p);
        return p;
    }
    void log_open() {
        log = std::tmpfile();
        log_file = log;
        log_level = 1;
    }
    void log_close() {
        if (!log) return;
        log_file = nullptr;
        log_level = 0;
        std::fclose(log);
        log = nullptr;
    }
    std::string log_text() {
        std::fflush(log);
        std::rewind(log);
        std::string s;
        char buf[512];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, log)) > 0) s.append(buf, n);
        std::fseek(log, 0, SEEK_END);
        return s;
    }
};
