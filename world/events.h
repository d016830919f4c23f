// The queue of timed events, sorted by game time.
#pragma once
#include <cstdint>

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
    int32_t time;  // game minutes
    uint32_t spare;
    uint32_t data;
    int16_t user_value;
    void* object;  // a dynamic object or an AgEntry
};

extern Event* event_queue;
// The game clock in minutes.
extern int32_t world_minutes;
// Milliseconds left in the current game minute.
extern int32_t minute_ms_left;

struct AgEntry;

// A new node goes in front of the first node due at the same time or later.
void event_add(int32_t kind, void* object, int32_t time, Event** queue, uint32_t data,
               int16_t user_value);
// Queues the wing generator's event (kind 3) at the time.
void event_add_ag(AgEntry* entry, int32_t time, Event** queue);
void event_free_all(Event** queue);
void event_remove_object(Event** queue, const void* object);
// 1 when an event of this kind for this object is queued.
int32_t event_queued_for(const Event* queue, int32_t kind, const void* object);

// The event section of the save game.
void event_save(SaveStream& s);
// Empties the queue and reads the section back.
void event_load(SaveStream& s);
// Fires and frees every event due by now, in queue order.
void event_fire_due(Event** queue, int32_t now);
