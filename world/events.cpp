#include "world/events.h"

#include <climits>
#include <cstdio>
#include <new>

#include "core/debuglog.h"
#include "core/fatal.h"
#include "core/global.h"
#include "player/save_stream.h"
#include "world/dynobject.h"
#include "world/object_names.h"
#include "world/region.h"
#include "world/script_hooks.h"
#include "world/spawn.h"

Event* event_queue = nullptr;
int32_t world_minutes = 0;
int32_t minute_ms_left = 0;

namespace {

// game_datetime_string has one buffer; the "Adding" line prints two times.
struct TimeText {
    char text[40];
    explicit TimeText(int32_t minutes) {
        std::snprintf(text, sizeof text, "%s",
                      game_datetime_string(static_cast<uint32_t>(minutes)));
    }
};

void insert(Event** queue, Event* e) {
    Event** link = queue;
    while (*link && (*link)->time < e->time) link = &(*link)->next;
    e->next = *link;
    *link = e;
}

// Numbers every new node (in its spare word), so that a firing walk knows
// the events queued while it runs.
uint32_t events_added = 0;

Event* node(int32_t kind, void* object, int32_t time, uint32_t data, int16_t user_value) {
    Event* e =
        new (std::nothrow) Event{nullptr, kind, time, ++events_added, data, user_value, object};
    if (!e) alloc_failed("event", __LINE__);
    return e;
}

int16_t object_save_id(const DynObject* d) {
    return d->id != 0 ? d->id : d->second_id;
}

DynObject* find_by_saved_id(int16_t region_index, int16_t id) {
    if (region_index < 0 || region_index >= region_count) return nullptr;
    for (WorldObject* o = region_table[region_index].objects; o; o = o->next) {
        DynObject* d = as_dynamic(o);
        if (d && object_save_id(d) == id) return d;
    }
    return nullptr;
}

int16_t region_index_of(const WorldObject* o) {
    return (o && o->region) ? o->region->index : static_cast<int16_t>(-1);
}

void fire(Event* e, int32_t now) {
    if (e->kind != EVENT_AG || log_wanted(1))
        log_printf(0, "Firing %s event at %s\n", event_kind_name(e->kind),
                   game_datetime_string(static_cast<uint32_t>(now)));
    switch (e->kind) {
        case EVENT_REBUILD:
            if (e->object) static_cast<WorldObject*>(e->object)->destruction = DESTRUCTION_INTACT;
            break;
        case EVENT_AG:
            if (e->object) ag_wing_generate(static_cast<AgEntry*>(e->object));
            break;
        case EVENT_ONE_OFF:
        case EVENT_CYCLIC:
            log_printf(0, "Signalling user event %d\n", e->user_value);
            script_signal_user_event(e->user_value);
            if (e->kind == EVENT_CYCLIC) {
                // Held at the top of the range, the next time would be due
                // again at once: the cycle ends there.
                const int32_t next = event_time_after(now, static_cast<int32_t>(e->data));
                if (next > now)
                    event_add(EVENT_CYCLIC, nullptr, next, &event_queue, e->data, e->user_value);
            }
            break;
        case EVENT_RST_DETECT:
            if (e->object)
                script_rst_toggle(static_cast<WorldObject*>(e->object),
                                  static_cast<int32_t>(e->data));
            break;
        default:
            break;
    }
}

}  // namespace

const char* event_kind_name(int32_t kind) {
    static const char* const names[] = {"Rebuild", "Region Update", "Reach",     "AG",
                                        "one-off", "Cyclic",        "RST detect"};
    if (kind < 0 || kind > EVENT_RST_DETECT) return "Unknown";
    return names[kind];
}

int32_t event_time_after(int32_t now, int32_t minutes) {
    const int64_t t = static_cast<int64_t>(now) + minutes;
    if (t > INT32_MAX) return INT32_MAX;
    if (t < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(t);
}

void event_add(int32_t kind, void* object, int32_t time, Event** queue, uint32_t data,
               int16_t user_value) {
    Event* e = node(kind, object, time, data, user_value);
    insert(queue, e);
    if (log_wanted(0)) {
        const TimeText due(time), current(world_minutes);
        const char* name = object && kind != EVENT_AG
                               ? object_display_name(static_cast<WorldObject*>(object))
                               : "";
        log_printf(0, "Adding %s event for %s at %s,(%s)\n", event_kind_name(kind), due.text,
                   current.text, name);
    }
}

void event_add_ag(AgEntry* entry, int32_t time, Event** queue) {
    insert(queue, node(EVENT_AG, entry, time, 0, 0));
    if (log_wanted(1)) {
        const TimeText due(time), current(world_minutes);
        log_printf(1, "Adding AG event for %s at %s\n", due.text, current.text);
    }
}

// A Cyclic event needs a period of at least a minute; anything less would
// fire again in the same call for ever, so it goes in once.
void event_add_user(int32_t time, int32_t period, int16_t user_value, Event** queue) {
    if (period > 0)
        event_add(EVENT_CYCLIC, nullptr, time, queue, static_cast<uint32_t>(period), user_value);
    else
        event_add(EVENT_ONE_OFF, nullptr, time, queue, 0, user_value);
}

// Times compare signed, as insertion does: a time before the epoch is due
// at once instead of blocking the queue.
//
// The caller's now can be ahead of world_minutes, from which the wing
// generators and the scripts' delays queue their next events. The clock is
// therefore brought up to each event's time as it fires, so that what the
// event queues lies after it; and an event queued during this call for a
// time the clock has already passed (a negative delay) waits for the next
// call. Every round of re-queuing then moves forward, and the call ends.
void event_fire_due(Event** queue, int32_t now) {
    const uint32_t before = events_added;
    while (Event* e = *queue) {
        if (e->time > now) break;
        const bool queued_here = e->spare - before - 1 < events_added - before;
        if (queued_here && e->time < world_minutes) break;
        *queue = e->next;
        e->next = nullptr;
        if (world_minutes < e->time) world_minutes = e->time;
        fire(e, now);
        delete e;
    }
}

int32_t event_user_queued(const Event* queue, int16_t user_value) {
    for (const Event* e = queue; e; e = e->next)
        if ((e->kind == EVENT_ONE_OFF || e->kind == EVENT_CYCLIC) && e->user_value == user_value)
            return 1;
    return 0;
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

// ---------------------------------------------------------------- save game

namespace {

bool written(const Event* e) {
    if (e->kind == EVENT_REBUILD || e->kind == EVENT_RST_DETECT || e->kind == EVENT_AG)
        return e->object != nullptr;
    return true;
}

}  // namespace

void event_save(SaveStream& s) {
    int32_t count = 0;
    for (const Event* e = event_queue; e; e = e->next) count += written(e) ? 1 : 0;
    save_put_int32(s, count);
    for (const Event* e = event_queue; e; e = e->next) {
        if (!written(e)) continue;
        save_put_int32(s, e->kind);
        save_put_int32(s, e->time);
        switch (e->kind) {
            case EVENT_REBUILD:
            case EVENT_RST_DETECT: {
                const auto* o = static_cast<const WorldObject*>(e->object);
                const DynObject* d = as_dynamic(o);
                save_put_int16(s, region_index_of(o));
                save_put_int16(s, d ? object_save_id(d) : static_cast<int16_t>(0));
                if (e->kind == EVENT_RST_DETECT) save_put_int32(s, static_cast<int32_t>(e->data));
                break;
            }
            case EVENT_AG: {
                const auto* a = static_cast<const AgEntry*>(e->object);
                int32_t position = -1;
                if (a->region >= 0 && a->region < region_count) {
                    const Region& r = region_table[a->region];
                    if (r.ag_entries && a >= r.ag_entries && a < r.ag_entries + r.ag_count)
                        position = static_cast<int32_t>(a - r.ag_entries);
                }
                save_put_int16(s, a->region);
                save_put_int32(s, position);
                break;
            }
            case EVENT_ONE_OFF:
                save_put_int16(s, e->user_value);
                break;
            case EVENT_CYCLIC:
                save_put_int32(s, static_cast<int32_t>(e->data));
                save_put_int16(s, e->user_value);
                break;
            default:
                break;
        }
    }
}

// The nodes keep the file's order; each is linked at the tail as it is read,
// so a bad entry part way leaves nothing unowned.
void event_load(SaveStream& s) {
    event_free_all(&event_queue);
    const int32_t count = save_get_int32(s);
    // Every event takes at least its kind and time.
    if (count < 0 || static_cast<size_t>(count) > (s.bytes.size() - s.pos) / 8)
        save_format_error(s);
    Event** tail = &event_queue;
    for (int32_t i = 0; i < count; ++i) {
        Event* e = node(0, nullptr, 0, 0, 0);
        *tail = e;
        tail = &e->next;
        e->kind = save_get_int32(s);
        e->time = save_get_int32(s);
        switch (e->kind) {
            case EVENT_REBUILD:
            case EVENT_RST_DETECT: {
                const int16_t region = save_get_int16(s);
                const int16_t id = save_get_int16(s);
                if (e->kind == EVENT_RST_DETECT) e->data = static_cast<uint32_t>(save_get_int32(s));
                e->object = find_by_saved_id(region, id);
                break;
            }
            case EVENT_REGION_UPDATE:
            case EVENT_REACH:
                break;
            case EVENT_AG: {
                const int16_t region = save_get_int16(s);
                const int32_t position = save_get_int32(s);
                if (region < 0 || region >= region_count)
                    fatal_error("Loading out of bounds region (%d of %d)\n", region, region_count);
                Region& r = region_table[region];
                if (position < 0 || position >= r.ag_count || !r.ag_entries)
                    fatal_error("Loading out of ag index (%d of %d)\n", position, r.ag_count);
                e->object = &r.ag_entries[position];
                break;
            }
            case EVENT_ONE_OFF:
                e->user_value = save_get_int16(s);
                break;
            case EVENT_CYCLIC: {
                const int32_t period = save_get_int32(s);
                e->user_value = save_get_int16(s);
                if (period > 0)
                    e->data = static_cast<uint32_t>(period);
                else
                    e->kind = EVENT_ONE_OFF;
                break;
            }
            default:
                save_format_error(s);
        }
    }
}
