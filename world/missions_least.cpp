// Not yet: no mission file is read, so regions get no mission objects, the
// scenario has no wing generators, timed events or messages (the message
// table stays empty and the driver holds none, and nothing steps it), and
// there is no scenario message table to free; no movement program runs:
// script_next_move only keeps its call in script_moves_recorded and calls
// script_next_move_observer when one is set.
#include "world/missions_least.h"

#include "world/missions.h"

std::vector<WorldObject*> script_moves_recorded;
std::function<void(WorldObject*)> script_next_move_observer;

void mission_load_region(Region*) {}
void mission_object_start(Region*, WorldObject*) {}
void acm_messages_free() {}
void script_next_move(WorldObject* object) {
    script_moves_recorded.push_back(object);
    if (script_next_move_observer) script_next_move_observer(object);
}
void acm_messages_load() {}
void acm_scenario_load() {}

ScenarioMessage* scenario_messages = nullptr;
int32_t scenario_message_count = 0;
ScenarioMessage* scenario_current = nullptr;
int32_t scenario_next_time = 0;
int32_t scenario_stage = 0;

void scenario_message_update() {}
