// The places aboard (rooms, corridors, bays, the carried craft, the planet
// surface): a tree of two-way links along which the crew walks, with the
// components installed and the persons standing in each.
#pragma once
#include <cstdint>
#include <cstdio>

#include "core/list.h"

class CrewMember;
struct ComponentStatus;

enum LocationFlags : int16_t {
    LOC_RADIATION = 0x01,
    LOC_RECOVERY = 0x02,
    LOC_AIR = 0x04,
    LOC_REST = 0x08,
    LOC_MEDICAL = 0x10,
    LOC_FOOD = 0x20,
    LOC_EQUIPMENT = 0x40,
    LOC_REEQUIP = 0x80,
};

class Location {
   public:
    Location();  // empty: id -1, system -1, no name and no ties
    Location(int16_t id, int16_t capacity, int16_t flags, const char* name, int16_t system,
             int16_t* condition_word, ComponentStatus* life_support);
    virtual ~Location();
    Location(const Location&) = delete;
    Location& operator=(const Location&) = delete;

    // The flags at the moment of asking: the own flags plus air and what the
    // class adds.
    virtual int16_t current_flags() const;
    // 1 use one unit, 2 put one back; a plain location does nothing.
    virtual void action(int16_t code) { (void)code; }

    // Stores the values, empties the three lists and copies the name.
    void init(int16_t id, int16_t capacity, int16_t flags, const char* name, int16_t system,
              int16_t* condition_word, ComponentStatus* life_support);

    int16_t flags = 0;
    List<Location> neighbours{1};
    List<ComponentStatus> components{1};
    List<CrewMember> persons{1};
    char* name = nullptr;
    int16_t id = -1;
    int16_t capacity = 0;
    int16_t room_system = -1;
    int16_t* condition_word = nullptr;
    ComponentStatus* life_support = nullptr;
};

// GALLEY and MEDIBAY: food while the stock lasts.
class SupplyLocation : public Location {
   public:
    SupplyLocation(int16_t id, int16_t capacity, int16_t flags, const char* name, int16_t system,
                   int16_t* condition_word, ComponentStatus* life_support, int16_t* stock,
                   int16_t* room);
    int16_t current_flags() const override;
    void action(int16_t code) override;
    int16_t* stock;
    int16_t* room;
};

// TROOP DEPLOYMENT BAY: the marines' equipment.
class DeployBayLocation : public Location {
   public:
    DeployBayLocation(int16_t id, int16_t capacity, int16_t flags, const char* name, int16_t system,
                      int16_t* condition_word, ComponentStatus* life_support, int16_t* stock,
                      int16_t* room);
    int16_t current_flags() const override;
    void action(int16_t code) override;
    int16_t* stock;
    int16_t* room;
};

// Heap-made locations (the list of the record owns them).
Location* location_construct();
Location* location_construct_with(int16_t id, int16_t capacity, int16_t flags, const char* name,
                                  int16_t system, int16_t* condition_word,
                                  ComponentStatus* life_support);
Location* supply_location_construct(int16_t id, int16_t capacity, int16_t flags, const char* name,
                                    int16_t system, int16_t* condition_word,
                                    ComponentStatus* life_support, int16_t* stock, int16_t* room);
Location* deploy_bay_location_construct(int16_t id, int16_t capacity, int16_t flags,
                                        const char* name, int16_t system, int16_t* condition_word,
                                        ComponentStatus* life_support, int16_t* stock,
                                        int16_t* room);
inline void location_init(Location* loc, int16_t id, int16_t capacity, int16_t flags,
                          const char* name, int16_t system, int16_t* condition_word,
                          ComponentStatus* life_support) {
    loc->init(id, capacity, flags, name, system, condition_word, life_support);
}

void location_link(Location* a, Location* b);  // one direction
void location_unlink(Location* a, Location* b);
void location_attach_component(Location* loc, ComponentStatus* comp);
void location_detach_component(Location* loc, ComponentStatus* comp);
void location_add_person(Location* loc, CrewMember* member);
void location_remove_person(Location* loc, CrewMember* member);

int16_t location_flags(const Location* loc);
void location_action(Location* loc, int16_t code);
int16_t location_ship_condition(const Location* loc);  // 0 when not tied
int32_t location_condition(const Location* loc);
Location* location_best_neighbour(const Location* loc);
inline bool location_has_radiation(const Location* l) {
    return location_flags(l) & LOC_RADIATION;
}
inline bool location_has_recovery(const Location* l) {
    return location_flags(l) & LOC_RECOVERY;
}
inline bool location_has_air(const Location* l) {
    return location_flags(l) & LOC_AIR;
}
inline bool location_has_rest(const Location* l) {
    return location_flags(l) & LOC_REST;
}
inline bool location_has_medical(const Location* l) {
    return location_flags(l) & LOC_MEDICAL;
}
inline bool location_has_food(const Location* l) {
    return location_flags(l) & LOC_FOOD;
}
inline bool location_has_equipment(const Location* l) {
    return location_flags(l) & LOC_EQUIPMENT;
}
inline bool location_has_reequip(const Location* l) {
    return location_flags(l) & LOC_REEQUIP;
}

// Searches over the graph, from L, never walking straight back to the
// location of id `from`; the one-argument forms start with from = L's own id.
// Each location is searched through at most once, so a bad link table that
// closes a cycle cannot make them loop; on a tree that changes nothing.
Location* location_next_hop(Location* loc, int32_t target_id);
Location* location_find(Location* loc, int32_t id);
Location* location_find_flags(Location* loc, int32_t mask);
Location* location_find_component(Location* loc, int32_t slot);
Location* location_find_person(Location* loc, int32_t roster_index);
Location* location_next_hop_from(Location* loc, int32_t target_id, int32_t from);
Location* location_find_from(Location* loc, int32_t id, int32_t from);
Location* location_find_flags_from(Location* loc, int32_t mask, int32_t from);
Location* location_find_component_from(Location* loc, int32_t slot, int32_t from);
Location* location_find_person_from(Location* loc, int32_t roster_index, int32_t from);

void location_injure_all(Location* loc, int16_t amount);
void location_kill_all(Location* loc, int32_t from);
void location_set_duty_all(Location* loc, int16_t code);
void location_clear_flags(Location* loc, int16_t bits);
void location_set_flags(Location* loc, int16_t bits);
int32_t location_repair_component(Location* loc, int32_t slot);

// The location's record in the player's list file: name and NUL, then id,
// capacity, own flags and system as 16-bit words.
bool location_write(const Location* loc, FILE* stream);
// Reads the record (at most 62 name characters are kept); false at the end
// of the stream.
bool location_read(Location* loc, FILE* stream);
// 9998, own id, neighbour id for each neighbour in order.
bool location_write_links(const Location* loc, FILE* stream);
