// Mission files: the objects of each region with their scripts, the wing
// generators, the timed user events and the scenario messages.
//
// "ZARN%02d%02d.MIS" (the PLAYER's scenario and mission) in the fourth
// library, little-endian; a string is a 16-bit length L, then L + 1 bytes
// (text and zero), or for L = 0 one spare byte and the string is null:
//   0   offset of the wing-generator section (int32)
//   4   offset of the timed-event section (int32)
//   8   offset of the message section (int32)
//   12 + 4 r  offset of region r's object section, 0 for none (int32)
//   object section: count (int16); per object id (int16), five strings,
//     crew and second percent (int8 each), four system conditions, cloak
//     byte, type (int16), race, role, spare (bytes), script length N
//     (int16) and N bytes of script
//   wing generators: records (int16); per record region index (int16),
//     entries M (int16), M x 19 bytes (period, value 2 (int32 each), chance,
//     race code, role code, value 7 (int16 each), three bytes)
//   timed events: records (int16); per record user value (int16), pairs n
//     (int16), n x (time, period) (int32 each)
//   messages: count (int32); per message region index, three user events,
//     three delays, line count (int32 each), then the lines as strings
// A file that does not hold what it claims ends the program, naming it.
#pragma once
#include <cstdint>
#include <functional>

struct Region;
struct WorldObject;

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
// The ACM scenario's state: 0 none, 1 waiting, 2 running, 3 resolved.
extern int32_t acm_scenario_state;
// The current scenario beside its state: the theatre region and the start,
// end and next times, and the deadline the running phase counts down to
// (game minutes). Nothing sets them yet, so the ACM page shows no scenario.
struct AcmScenario {
    int32_t region, start, end, next;
};
extern AcmScenario acm_scenario;
extern int32_t acm_deadline;

// The file name of the player's scenario and mission (999 becomes 1 and 0,
// also in the record).
const char* mission_file_name();

void mission_load_region(Region* region);
// 1 when the region already holds a dynamic object with this id (second id
// when the id is 0).
int32_t mission_record_skipped(Region* region, int16_t id);
void mission_object_start(Region* region, WorldObject* object);
// Steps the object's movement program.
void script_next_move(WorldObject* object);
// Called first by every script_next_move, for tests; empty normally.
extern std::function<void(WorldObject*)> script_next_move_observer;

void acm_scenario_load();
void acm_messages_load();
// Frees the scenario message table and clears the message driver.
void acm_messages_free();
void scenario_message_update();
// The sequence jumps to its last message, stage 3, next time 0 (it ends).
void scenario_messages_finish();
// In stage 2 the third stage comes at the next update.
void scenario_message_hurry();
// Appends a message to the player log file.
void player_log_append(char* const* lines, int32_t count);
