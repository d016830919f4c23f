// The queue of timed events, sorted by game time (minutes). The flight
// loop hands the game time to event_fire_due each time a game minute has
// passed; every event due by then fires, including those queued while it
// fires. The queue owns its nodes; an event's object is a reference.
//
// The save game's event section (event_save, event_load), little-endian:
//   count (int32), then per event kind (int32), time (int32) and by kind
//     0 Rebuild     region index (int16), object id (int16; the second id
//                   when the id is 0)
//     1, 2          nothing
//     3 AG          region index (int16), entry position (int32)
//     4 one-off     user value (int16)
//     5 Cyclic      period (int32), user value (int16)
//     6 RST detect  region index (int16), object id (int16), data (int32)
// Rebuild and RST-detect events without an object are not written.
#pragma once
#include <cstdint>

struct AgEntry;
struct SaveStream;

enum EventKind : int32_t {
    EVENT_REBUILD = 0,
    EVENT_REGION_UPDATE = 1,
    EVENT_REACH = 2,
    EVENT_AG = 3,
    EVENT_ONE_OFF = 4,
    EVENT_CYCLIC = 5,
    EVENT_RST_DETECT = 6,
};

struct Event {
    Event* next;
    int32_t kind;
    int32_t time;    // game minutes
    uint32_t spare;  // numbers the nodes in the order they were made
    uint32_t data;
    int16_t user_value;
    void* object;  // a dynamic object or an AgEntry
};

extern Event* event_queue;
// The game clock in minutes, and the milliseconds left of the current
// minute.
extern int32_t world_minutes;
extern int32_t minute_ms_left;

// "Rebuild", "Region Update", "Reach", "AG", "one-off", "Cyclic",
// "RST detect", or "Unknown".
const char* event_kind_name(int32_t kind);
// now + minutes, held at the ends of the 32-bit range.
int32_t event_time_after(int32_t now, int32_t minutes);

// A new node goes in front of the first node due at the same time or later.
void event_add(int32_t kind, void* object, int32_t time, Event** queue, uint32_t data,
               int16_t user_value);
// A wing generator's next try (kind 3).
void event_add_ag(AgEntry* entry, int32_t time, Event** queue);
// A user event, one-off (period 0 or less) or Cyclic with the period.
void event_add_user(int32_t time, int32_t period, int16_t user_value, Event** queue);
// Fires and frees every event due by now, in queue order; world_minutes is
// brought up to each event's time as it fires. An event queued while firing
// for a time before world_minutes waits for the next call.
void event_fire_due(Event** queue, int32_t now);
// 1 when an event with this user value is queued.
int32_t event_user_queued(const Event* queue, int16_t user_value);
void event_free_all(Event** queue);
void event_remove_object(Event** queue, const void* object);
// 1 when an event of this kind for this object is queued.
int32_t event_queued_for(const Event* queue, int32_t kind, const void* object);

// The save game's event section of event_queue. The regions' dynamic
// objects and wing generators must be in place before a load.
void event_save(SaveStream& stream);
void event_load(SaveStream& stream);
