// The status of one repairable ship or craft component: integrity, the status
// that follows from it, the spare parts a repair needs and the repair plan.
// The record lies raw inside the PLAYER image and the carried-craft records.
#pragma once
#include <cstdint>

#include "core/record_image.h"

class Location;
struct PLAYER;

enum ComponentStatusCode : int16_t {
    COMPONENT_NOT_SCHEDULED = 0,
    COMPONENT_OPERATIONAL = 1,
    COMPONENT_DAMAGED = 2,
    COMPONENT_DESTROYED = 3,
    COMPONENT_UNDER_REPAIR = 4,
    COMPONENT_SUSPENDED = 5,
};

enum RepairMethod : int16_t {
    REPAIR_NONE = 0,
    REPAIR_FROM_PARTS = 1,
    REPAIR_REPLACE_UNIT = 2,
    REPAIR_REFIT = 3,
};

constexpr int COMPONENT_SLOT_COUNT = 221;  // slots 0..220
constexpr int SHIP_COMPONENT_COUNT = 53;
constexpr int COMPONENT_PARTS_MAX = 20;

struct ComponentStatus {
    int32_t engineers_since;                    // game minute the engineer count last changed
    int16_t status;                             // ComponentStatusCode
    int8_t integrity;                           // percent 0..100
    int8_t plan_start;                          // integrity when the repair was planned
    int8_t repair_target;                       // integrity the repair ends at, 0 none
    int8_t run_base;                            // integrity at the start of this run
    int16_t minutes_left;                       // engineer-minutes still to work
    int16_t run_minutes;                        // engineer-minutes of this run
    int16_t repair_method;                      // RepairMethod
    int16_t slot;                               // 0..220
    int16_t type;                               // SYSTEMS.IDX record
    Location* location;                         // the room that holds it (pointer slot)
    int16_t location_id;                        // -1 none
    int16_t* power_link;                        // a PLAYER power allocation word (pointer slot)
    uint8_t parts_needed[COMPONENT_PARTS_MAX];  // units still needed per part-list entry
    uint8_t reserved;
};

constexpr uint32_t COMPONENT_IMAGE_SIZE = 51;
extern const ImageRecord component_layout;

// The five palette indices of the status colours.
extern const int16_t component_colours[5];
// Names of the component states 0..5 (the first entries of the craft state names).
const char* component_status_name(const ComponentStatus* comp);
const char* component_schedule_name(const ComponentStatus* comp);

// The new level chosen for a refit; the caller sets it before it schedules a
// method-3 repair.
extern uint8_t refit_choice;

void component_init(ComponentStatus* comp, int16_t slot, int16_t type);

inline int8_t component_integrity(const ComponentStatus* c) {
    return c->integrity;
}
inline void component_set_integrity(ComponentStatus* c, int8_t v) {
    c->integrity = v;
}
inline int16_t component_status(const ComponentStatus* c) {
    return c->status;
}
inline void component_set_status(ComponentStatus* c, int16_t s) {
    c->status = s;
}
inline int16_t component_repair_method(const ComponentStatus* c) {
    return c->repair_method;
}
inline int16_t component_type(const ComponentStatus* c) {
    return c->type;
}
inline int16_t component_minutes_left(const ComponentStatus* c) {
    return c->minutes_left;
}
inline void component_set_engineers_since(ComponentStatus* c, int32_t minute) {
    c->engineers_since = minute;
}
// The game minute the repair commenced (the engineers' stamp), 0 when none.
inline int32_t component_repair_start(const ComponentStatus* c) {
    return c->engineers_since;
}
inline void component_set_repair_method(ComponentStatus* c, int16_t method) {
    c->repair_method = method;
}
void component_set_location(ComponentStatus* comp, Location* location);
void component_clear_location(ComponentStatus* comp);
inline void component_set_power_link(ComponentStatus* c, int16_t* word) {
    c->power_link = word;
}

inline bool component_is_destroyed(const ComponentStatus* c) {
    return c->integrity < 15;
}
inline bool component_needs_repair(const ComponentStatus* c) {
    return c->integrity < 90;
}
inline bool component_is_intact(const ComponentStatus* c) {
    return c->integrity >= 90;
}

int16_t component_output(const ComponentStatus* comp);
void component_update_status(ComponentStatus* comp);
int16_t component_colour(const ComponentStatus* comp);
int16_t component_repair_percent(const ComponentStatus* comp);

// Damage lowers the integrity (never below 0) and adds spare-part needs.
void component_damage(ComponentStatus* comp, int32_t amount);
void component_plan_repair(ComponentStatus* comp, int32_t taken, int32_t missing);
void component_add_repair_time(ComponentStatus* comp, int32_t minutes);
// One engineer-minute of work; 1 when the repair is finished (or there was none).
int32_t component_repair_tick(ComponentStatus* comp);
// Forgets the booked repair: target, plan start, run base, minutes and method.
void component_end_repair(ComponentStatus* comp);

// The record of a component slot 0..220; null for any other number.
ComponentStatus* component_of_slot(PLAYER* player, int32_t slot);

int16_t system_schedule_repair(PLAYER* player, int32_t slot);
int32_t crew_count_available_engineers(PLAYER* player);
int32_t crew_count_on_duty(PLAYER* player, int32_t code);
void system_set_engineers(PLAYER* player, int32_t slot, int32_t n);
void system_change_engineers(PLAYER* player, int32_t slot, int32_t delta);
int32_t repair_completion_time(PLAYER* player, int32_t slot);

// The ITEMS.IDX kind that upgrade group (990..993) fits at a level; -1 when
// the level is beyond the group's table.
int32_t upgrade_unit_kind(int32_t group, int32_t level);
