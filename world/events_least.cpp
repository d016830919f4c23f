// Not yet: events are queued, found and freed, but never fired (firing the
// due ones does nothing), and adding one writes nothing to the log. The save
// game's event section holds only its count, 0: saving keeps no event, and
// loading empties the queue and takes any other count as the save file's
// format error.
#include <new>

#include "core/fatal.h"
#include "player/save_stream.h"
#include "world/events.h"

Event* event_queue = nullptr;
int32_t world_minutes = 0;
int32_t minute_ms_left = 0;

void event_add(int32_t kind, void* object, int32_t time, Event** queue, uint32_t data,
               int16_t user_value) {
    Event* e = new (std::nothrow) Event{nullptr, kind, time, 0, data, user_value, object};
    if (!e) alloc_failed("event", __LINE__);
    Event** link = queue;
    while (*link && (*link)->time < time) link = &(*link)->next;
    e->next = *link;
    *link = e;
}

void event_add_ag(AgEntry* entry, int32_t time, Event** queue) {
    event_add(EVENT_AG, entry, time, queue, 0, 0);
}

void event_free_all(Event** queue) {
    while (*queue) {
        Event* next = (*queue)->next;
        delete *queue;
        *queue = next;
    }
}

void event_remove_object(Event** queue, const void* object) {
    Event** link = queue;
    while (*link) {
        if ((*link)->object == object) {
            Event* gone = *link;
            *link = gone->next;
            delete gone;
        } else {
            link = &(*link)->next;
        }
    }
}

int32_t event_queued_for(const Event* queue, int32_t kind, const void* object) {
    for (const Event* e = queue; e; e = e->next)
        if (e->kind == kind && e->object == object) return 1;
    return 0;
}

void event_save(SaveStream& s) {
    save_put_int32(s, 0);
}

void event_load(SaveStream& s) {
    event_free_all(&event_queue);
    if (save_get_int32(s) != 0) save_format_error_at(s, s.pos - 4);
}

void event_fire_due(Event**, int32_t) {}
