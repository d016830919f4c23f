// Mission files: the objects of each region, wing generators, timed events
// and scenario messages.
#pragma once
#include <cstdint>

struct Region;
struct WorldObject;

void mission_load_region(Region* region);
void mission_object_start(Region* region, WorldObject* object);
// Frees the scenario message table and clears the message driver.
void acm_messages_free();
// Steps the object's movement program.
void script_next_move(WorldObject* object);
// The scenario's message section (called first by restart), then its wing
// generators and timed events.
void acm_messages_load();
void acm_scenario_load();

struct ScenarioMessage {
    int32_t region_index;
    int32_t events[3];  // user events; the low 16 bits are used
    int32_t delays[3];  // game minutes
    int32_t line_count;
    char** lines;  // owned; a line may be null
};

extern ScenarioMessage* scenario_messages;
extern int32_t scenario_message_count;
// The message driver: the current message (null when none), the time of its
// next stage (game minutes) and its stage 0 to 3.
extern ScenarioMessage* scenario_current;
extern int32_t scenario_next_time;
extern int32_t scenario_stage;
// Steps the scenario's timed messages.
void scenario_message_update();
