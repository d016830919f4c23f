// The bridge world with a contact list to fill: the capital ship commanded in
// EARTHZ with the full sensor filter, and relation tables made for the tests
// (race 1 with itself friendly; to role 0, role 1 a friend and role 6 an
// enemy, both ways), restored afterwards.
#pragma once
#include <cstring>
#include <vector>

#include "flight/contact_list.h"
#include "flight/contacts.h"
#include "flight/menu.h"
#include "scene/visible_nodes.h"
#include "tests/flight/bridge_world.h"
#include "tools/databuild/world_writer.h"
#include "world/alliance.h"
#include "world/object_names.h"

constexpr uint8_t ROLE_FRIEND = 1, ROLE_ENEMY = 6;

class ContactsWorld : public BridgeWorld {
   protected:
    void SetUp() override {
        BridgeWorld::SetUp();
        std::memcpy(saved_races, race_relations, sizeof saved_races);
        std::memcpy(saved_roles, role_relations, sizeof saved_roles);
        std::memset(race_relations, 100, sizeof race_relations);
        std::memset(role_relations, 0, sizeof role_relations);
        race_relations[1][1] = 200;
        role_relations[0][ROLE_FRIEND] = role_relations[ROLE_FRIEND][0] = 1;
        role_relations[0][ROLE_ENEMY] = role_relations[ROLE_ENEMY][0] = 5;
        storage.assign(CONTACT_CAPACITY, ContactEntry{});
        contact_list = storage.data();
        contact_count = -1;
        contact_region = nullptr;
        CraftRecord& s = ship();
        s.race = 1;
        s.role = 0;
        s.target_filter = 0x63F9;
        s.selected = nullptr;
        s.tractor_target = nullptr;
    }
    void TearDown() override {
        menu_close_all();
        visible_nodes_clear();
        std::memcpy(race_relations, saved_races, sizeof saved_races);
        std::memcpy(role_relations, saved_roles, sizeof saved_roles);
        contact_list = nullptr;
        contact_count = -1;
        contact_region = nullptr;
        scope_object = nullptr;
        BridgeWorld::TearDown();
    }
    // A dynamic object of the sample type in the region, of race 1 and the role.
    DynObject* thing(Region* region, int type, uint8_t role, const Vec3& at = {50000, 0, 0},
                     const char* name = nullptr) {
        DynObject* o = object(region, type, at, name);
        o->race = 1;
        o->role = role;
        o->flags |= OBJ_INSTANCE_MASK;
        mat_set_column(o->orientation, 3, at.x, at.y, at.z);
        return o;
    }
    DynObject* enemy(Region* region, const Vec3& at = {50000, 0, 0}, const char* name = nullptr) {
        return thing(region, databuild::SAMPLE_ZODIAC, ROLE_ENEMY, at, name);
    }

    std::vector<ContactEntry> storage;
    uint8_t saved_races[RACE_COUNT][RACE_COUNT];
    uint8_t saved_roles[ROLE_COUNT][ROLE_COUNT];
};
