// Mission files: the objects of each region, wing generators, timed events
// and scenario messages.
#pragma once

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
