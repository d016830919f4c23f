/*
 * Builds the region table and the station list from two data files, brings regions into play on
 * demand, and keeps the lists of objects, projectiles and scenery nodes that hang from them.
 * connect_parse has to run before stations_parse, which checks its entries against region_count.
 * region_load then links a region into active_regions, loads its group and, if asked, its mission.
 * The step functions purge and age what is on the lists. world_reset empties the regions but keeps
 * the table, so they can be loaded again.
 */
#include "world/region.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "core/debuglog.h"
#include "core/fatal.h"
#include "core/names.h"
#include "flight/contacts.h"
#include "flight/crew_messages.h"
#include "player/craft_table.h"
#include "pte/pte_game.h"
#include "pte/surface_node.h"
#include "scene/visible_nodes.h"
#include "world/anomalies.h"
#include "world/events.h"
#include "world/forget.h"
#include "world/missions.h"
#include "world/model_group.h"
#include "world/object_parts.h"
#include "world/objtypes.h"
#include "world/spawn.h"
#include "world/world_data.h"
#include "world/world_object.h"

Region* region_table = nullptr;
int16_t region_count = 0;
// Linked through next_active in the order of loading. The entries point into region_table, so the
// list is dropped whenever the table is freed.
Region* active_regions = nullptr;
StationRef* station_table = nullptr;
int16_t station_count = 0;
// Optional hook: world_reset calls it when set, before the event queue and the regions are
// emptied.
void (*world_reset_craft_records)() = nullptr;

namespace {

// With the log on, a dynamic list this long is taken for a cycle.
constexpr int32_t CYCLIC_LIST_LINKS = 1024;
constexpr int16_t TYPE_CLASS_REBUILT_A = 25;
constexpr int16_t TYPE_CLASS_REBUILT_B = 26;

const char* text(const uint8_t*& cursor, const uint8_t* end, const char* file) {
    const char* t = name_intern_counted(cursor, end);
    if (!t) world_bad_file(file, "a name is cut short or longer than 255 characters");
    return t;
}

// Turns a file's region number into a pointer into region_table. The return relies on
// world_bad_file not coming back, as the index is not tested again.
Region* region_at(int32_t index, const char* file, const char* what) {
    if (index < 0 || index >= region_count) world_bad_file(file, what);
    return &region_table[index];
}

// By identity: persons put down by a team carry craft indices too, but they
// are ordinary records and are freed like any other object.
bool is_craft_record(const WorldObject* object) {
    return craft_record_of(object) != nullptr;
}

// A static owns its links array but not the regions the links point to; those belong to
// region_table.
void free_statics(Region& r) {
    for (int i = 0; i < r.static_count; ++i) delete[] r.statics[i].links;
    delete[] r.statics;
    r.statics = nullptr;
    r.static_count = 0;
}

// Null when the type index lies past the table, so callers have to test the result before using
// it.
const ObjectType* type_of(const WorldObject* object) {
    if (object->type_index >= object_type_count) return nullptr;
    return &object_types[object->type_index];
}

}  // namespace

// ---------------------------------------------------------------- loading

void connect_parse(const uint8_t* data, size_t size, const char* file_name) {
    // Drops the old table first, so pointers to earlier regions become invalid. The station list
    // goes too and has to be parsed again afterwards.
    regions_free();
    ByteCursor in{data, size, 0, file_name};
    uint16_t count = in.u16("region count cut short");
    // The count is read unsigned but kept in an int16_t, as are the region indices, so a larger
    // value would turn negative.
    if (count > 0x7FFF) world_bad_file(file_name, "region count above 32767");
    region_table = new (std::nothrow) Region[count ? count : 1];
    if (!region_table) alloc_failed("diruruvi", __LINE__);
    region_count = static_cast<int16_t>(count);
    // Every record is initialised before the first one is filled, so a parent or a link may name a
    // region that comes later in the file.
    for (int r = 0; r < count; ++r) {
        region_init(&region_table[r]);
        region_table[r].index = static_cast<int16_t>(r);
    }
    // Stations mark the regions they lead to once every region is read, so
    // a region later in the file keeps the mark too.
    std::vector<Region*> station_regions;
    const uint8_t* end = data + size;
    for (int r = 0; r < count; ++r) {
        Region& region = region_table[r];
        // Names are read through a raw cursor and numbers through in, over the same bytes. After
        // each run of names in.pos must be set from the cursor, or the next number would be read
        // from the old place.
        const uint8_t* cursor = data + in.pos;
        region.name = text(cursor, end, file_name);
        region.display_name = text(cursor, end, file_name);
        region.third_name = text(cursor, end, file_name);
        region.fourth_name = text(cursor, end, file_name);
        in.pos = size_t(cursor - data);
        region.surface = in.s16("parent flag cut short");
        // The parent and these three names are in the file just for regions with a nonzero flag;
        // reading them otherwise would shift everything behind them.
        if (region.surface != 0) {
            region.parent =
                region_at(in.s16("parent cut short"), file_name, "parent region outside the table");
            cursor = data + in.pos;
            region.sky_file = text(cursor, end, file_name);
            region.fifth_name = text(cursor, end, file_name);
            region.palette_name = text(cursor, end, file_name);
            in.pos = size_t(cursor - data);
        }
        region.first_static = in.s16("first static number cut short");
        int16_t statics = in.s16("static count cut short");
        if (statics < 0) world_bad_file(file_name, "negative static count");
        region.static_count = statics;
        if (statics > 0) {
            // The () value-initialises the entries. The delete[] of s.links below needs links to
            // start out null, and a slot whose number is not given keeps its initial state.
            region.statics = new (std::nothrow) StaticInstance[size_t(statics)]();
            if (!region.statics) alloc_failed("diruruvi", __LINE__);
        }
        for (int i = 0; i < statics; ++i) {
            int16_t number = in.s16("static cut short");
            int16_t kind = in.s16("static cut short");
            int16_t extra = in.s16("static cut short");
            Vec3 position;
            position.x = in.s32("static position cut short");
            position.y = in.s32("static position cut short");
            position.z = in.s32("static position cut short");
            int16_t link_count = in.s16("link count cut short");
            if (link_count < 0) world_bad_file(file_name, "negative link count");
            Region** links = nullptr;
            if (link_count > 0) {
                links = new (std::nothrow) Region*[size_t(link_count)];
                if (!links) alloc_failed("diruruvi", __LINE__);
                for (int k = 0; k < link_count; ++k)
                    links[k] = region_at(in.s16("links cut short"), file_name,
                                         "static links to a region outside the table");
            }
            cursor = data + in.pos;
            const char* name = text(cursor, end, file_name);
            const char* second = text(cursor, end, file_name);
            in.pos = size_t(cursor - data);
            int32_t value = 0;
            uint8_t flag = 0;
            // The file holds these five bytes for planets and stations alone; other kinds keep 0
            // for both.
            if (kind == STATIC_PLANET || kind == STATIC_STATION) {
                value = in.s32("static value cut short");
                flag = in.u8("static flag cut short");
            }
            // Statics are numbered across regions and stored per region: with first_static 40,
            // number 42 goes to slot 2. The file may list them in any order. The subtraction is
            // done in 32 bits, so it can't overflow.
            int32_t position_index = int32_t(number) - region.first_static;
            if (position_index < 0 || position_index >= statics) {
                // The static has not taken over the array yet, so it is freed here before the
                // error is reported.
                delete[] links;
                world_bad_file(file_name, "static number outside its region's statics");
            }
            StaticInstance& s = region.statics[position_index];
            delete[] s.links;  // a number given twice: the later entry holds
            s = StaticInstance{};
            s.name = name;
            s.second_name = second;
            s.link_count = link_count;
            s.links = links;
            s.kind = kind;
            s.number = number;
            s.extra = extra;
            s.flag = flag;
            s.value = value;
            s.position = position;
            // The first link alone is taken as the region the station leads to.
            if (kind == STATIC_STATION && link_count > 0) station_regions.push_back(links[0]);
        }
    }
    // OR keeps the flag from the file: 0 becomes 2, 1 becomes 3, and marking a region twice
    // changes nothing. A region marked here counts as a surface one in region_load, although no
    // parent was read for it if its flag was 0.
    for (Region* r : station_regions) r->surface = static_cast<int16_t>(r->surface | 2);
}

// When the file can't be read the present table stays as it is; the old data is freed only once
// parsing begins.
bool connect_load() {
    std::vector<uint8_t> bytes;
    if (!world_data_read("connect.dat", &bytes)) return false;
    connect_parse(bytes.data(), bytes.size(), "connect.dat");
    return true;
}

void stations_parse(const uint8_t* data, size_t size, const char* file_name) {
    delete[] station_table;
    station_table = nullptr;
    station_count = 0;
    ByteCursor in{data, size, 0, file_name};
    int16_t count = 0;
    // A file shorter than two bytes counts as an empty list, not as an error.
    if (size >= 2) count = in.s16("station count cut short");
    if (count < 0) world_bad_file(file_name, "negative station count");
    // Each entry is four bytes: the object id, then the region index. Taking them in one piece
    // checks the length before the table is allocated.
    const uint8_t* entries = in.take(size_t(count) * 4, "station entries cut short");
    station_table = new (std::nothrow) StationRef[count ? count : 1]();
    if (!station_table) alloc_failed("diruruvi", __LINE__);
    for (int i = 0; i < count; ++i) {
        station_table[i].object_id = le_s16(entries + 4 * i);
        station_table[i].region_index = le_s16(entries + 4 * i + 2);
        if (station_table[i].region_index < 0 || station_table[i].region_index >= region_count)
            world_bad_file(file_name, "station in a region outside the table");
    }
    // Set last, so the count stays 0 until every entry has passed its check.
    station_count = count;
}

bool stations_load() {
    std::vector<uint8_t> bytes;
    if (!world_data_read("stations.dat", &bytes)) return false;
    stations_parse(bytes.data(), bytes.size(), "stations.dat");
    return true;
}

// Frees the tables and what connect_parse allocated, not the objects, projectiles, anomalies and
// surface nodes of a region: region_free_contents has to run first if there are any. It may be
// called before the first load or twice in a row, since the counts are then 0 and the pointers
// null.
void regions_free() {
    for (int r = 0; r < region_count; ++r) {
        free_statics(region_table[r]);
        delete[] region_table[r].ag_entries;
        region_table[r].ag_entries = nullptr;
        region_table[r].ag_count = 0;
    }
    delete[] region_table;
    region_table = nullptr;
    region_count = 0;
    active_regions = nullptr;
    delete[] station_table;
    station_table = nullptr;
    station_count = 0;
}

void region_init(Region* region) {
    *region = Region{};
}

Region* region_find(const char* name) {
    if (!name) return nullptr;
    for (int r = 0; r < region_count; ++r)
        if (names_equal(region_table[r].name, name)) return &region_table[r];
    return nullptr;
}

// Gives an empty string instead of null, so the result can be printed or compared directly.
const char* region_name(const WorldObject* object) {
    if (!object || !object->region || !object->region->name) return "";
    return object->region->name;
}

// A region that is already loaded is returned unchanged, and with_mission is then ignored. A
// missing group file ends the program.
Region* region_load(Region* region, int32_t with_mission) {
    if (!region) world_exit(1, "NULL region in region_load\n");
    if (region->loaded) return region;
    // A link left from earlier would drag other regions in behind this one once it stands at the
    // tail.
    region->next_active = nullptr;
    Region** tail = &active_regions;
    while (*tail) tail = &(*tail)->next_active;
    *tail = region;
    char file_name[300];
    if (region->surface)
        std::snprintf(file_name, sizeof file_name, "NULL.3DC");
    else
        std::snprintf(file_name, sizeof file_name, "%s.3DC", region->name ? region->name : "");
    ModelGroup* group = group_load(file_name, region);
    if (!group) world_exit(1, "Error Loading %s\n", file_name);
    // world_reset lifts this lock through group_unlock_all before it flushes the groups.
    group->flags |= GROUP_LOCKED;
    // Set before the mission is loaded, so a region_load of the same region from there returns at
    // once.
    region->loaded = 1;
    if (with_mission) {
        region->mission_pass = 0;
        mission_load_region(region);
        // Walks the list after mission_load_region, so objects that the mission put into the
        // region are included.
        for (WorldObject* o = region->objects; o; o = o->next)
            if (dynamic_has_script(o)) mission_object_start(region, o);
    }
    return region;
}

// ---------------------------------------------------------------- lists

namespace {

// Moves on to the next list while the cursor is null: scenery nodes, then objects, then
// projectiles. Empty lists are skipped, so a region with projectiles alone goes from phase 0 to 2
// in one call. At the end the cursor stays null, and further calls of region_next_object return
// null.
WorldObject* settle_cursor(Region* region) {
    while (!region->iter_cursor) {
        if (region->iter_phase == 0) {
            region->iter_phase = 1;
            region->iter_cursor = region->objects;
        } else if (region->iter_phase == 1) {
            region->iter_phase = 2;
            region->iter_cursor = region->projectiles;
        } else {
            return nullptr;
        }
    }
    return region->iter_cursor;
}

}  // namespace

// The walk's state lives in the region, so one walk per region can run at a time; a second one
// started inside the loop would move the outer one.
WorldObject* region_first_object(Region* region) {
    region->iter_phase = 0;
    region->iter_cursor = region->group ? region->group->nodes : nullptr;
    return settle_cursor(region);
}

// Reads next from the current object at the time of the call. Removing that object inside the loop
// clears its next, and the rest of its list would be skipped.
WorldObject* region_next_object(Region* region) {
    if (!region->iter_cursor) return nullptr;
    region->iter_cursor = region->iter_cursor->next;
    return settle_cursor(region);
}

void region_add_object(Region* region, WorldObject* object, WorldObject* after) {
    // This counter covers the objects list alone; the group's counter also includes scenery nodes
    // and projectiles.
    region->object_count++;
    region->scratch = 0;
    if (region->group) region->group->object_count++;
    dynamic_set_contact_index(object, -1);
    object->region = region;
    // Stays null when after is null or not on this region's list; the object then goes to the end.
    WorldObject* behind = nullptr;
    if (after) {
        for (WorldObject* o = region->objects; o; o = o->next)
            if (o == after) behind = o;
    }
    if (behind) {
        object->next = behind->next;
        behind->next = object;
    } else {
        object->next = nullptr;
        WorldObject** tail = &region->objects;
        while (*tail) tail = &(*tail)->next;
        *tail = object;
    }
    contact_count = -1;
    if (log_level > 0 && !behind) {
        int32_t links = 0;
        for (WorldObject* o = region->objects; o; o = o->next) {
            if (++links >= CYCLIC_LIST_LINKS) {
                log_printf(0, "Cyclic List detected\n");
                // The orderly shutdown removes the keyboard handler first.
                world_exit(1, "Cyclic List detected\n");
            }
        }
    }
}

// Unlinks without freeing: the caller owns the object afterwards. Returns 0 and changes nothing if
// it is not on the objects list; projectiles and scenery nodes are not searched.
int32_t region_remove_object(Region* region, WorldObject* object, int32_t forget_full) {
    WorldObject** link = &region->objects;
    while (*link && *link != object) link = &(*link)->next;
    if (!*link) return 0;
    *link = object->next;
    region->object_count--;
    if (region->group) region->group->object_count--;
    region->scratch = 0;
    object->next = nullptr;
    object_forget(object, forget_full);
    return 1;
}

void region_purge_dead(Region* region) {
    WorldObject* o = region->objects;
    while (o) {
        // Fetched first, because the object may be released or have its next cleared below.
        WorldObject* next = o->next;
        bool dead = moving_object_lifetime(o) < 0 ||
                    (o->destruction == DESTRUCTION_GONE && dynamic_arrival_timer(o) == 0);
        if (dead) {
            const ObjectType* type = type_of(o);
            // An unknown type becomes class -1, which matches neither rebuilt class, so type is
            // known to be non-null where rebuild_delay is read.
            int16_t type_class = type ? type->type_class : -1;
            if (type_class == TYPE_CLASS_REBUILT_A || type_class == TYPE_CLASS_REBUILT_B) {
                // A station stays while it waits to be rebuilt; one Rebuild
                // per death, not one per step.
                if (!event_queued_for(event_queue, EVENT_REBUILD, o)) {
                    // Added as unsigned, so a sum past the range wraps instead of being undefined.
                    // At minute 1000 with a delay of 60 the event is due at 1060.
                    int32_t due = static_cast<int32_t>(static_cast<uint32_t>(world_minutes) +
                                                       static_cast<uint32_t>(type->rebuild_delay));
                    event_add(EVENT_REBUILD, o, due, &event_queue, 0, 0);
                }
            } else {
                region_remove_object(region, o, 1);
                // Craft records live in the craft table, so they are taken off the list but not
                // released.
                if (!is_craft_record(o)) dynamic_release(o);
                contact_count = -1;
            }
        }
        o = next;
    }
    // link points at the pointer that leads to the current projectile. After an unlink it already
    // leads to the next one, so it advances only when the projectile stays. The arrival timer
    // plays no part here.
    WorldObject** link = &region->projectiles;
    while (*link) {
        WorldObject* p = *link;
        if (moving_object_lifetime(p) < 0 || p->destruction == DESTRUCTION_GONE) {
            *link = p->next;
            p->next = nullptr;
            // The counter went up when the projectile came; it comes down
            // as it goes.
            if (region->group) region->group->object_count--;
            object_forget(p, 1);
            projectile_release(p);
        } else {
            link = &p->next;
        }
    }
}

// Ages wrecks on all three lists by one stage per call. Objects that are intact or gone are left
// alone, and nothing is unlinked here: region_purge_dead does that later.
void region_advance_wrecks(Region* region) {
    for (WorldObject* o = region_first_object(region); o; o = region_next_object(region)) {
        if (!object_has_instance_mark(o)) continue;
        if (o->destruction == DESTRUCTION_INTACT || o->destruction == DESTRUCTION_GONE) continue;
        o->destruction = static_cast<uint8_t>(o->destruction + 1);
        // Tested for equality so that it happens once: the step from 29 to 30 makes the other
        // records forget the object, the step to 31 does not.
        if (o->destruction == 30) {
            object_forget(o, 1);
            contact_count = -1;
        }
    }
}

void region_push_node(SurfaceNode** list_head, SurfaceNode* node) {
    node->next = *list_head;
    *list_head = node;
}

// Without a group nothing is linked, and the projectile still belongs to the caller.
void region_add_projectile(Region* region, WorldObject* projectile) {
    if (!region->group) return;
    region->group->object_count++;
    projectile->region = region;
    projectile->next = region->projectiles;
    region->projectiles = projectile;
}

void region_group_add_node(Region* region, WorldObject* node) {
    if (region->group) {
        region->group->object_count++;
        node->next = region->group->nodes;
        region->group->nodes = node;
    }
    contact_count = -1;
}

void region_group_remove_node(Region* region, WorldObject* node) {
    if (!region->group) return;
    WorldObject** link = &region->group->nodes;
    while (*link && *link != node) link = &(*link)->next;
    if (!*link) return;
    *link = node->next;
    node->next = nullptr;
    region->group->object_count--;
}

// Anomalies go first, since their discs have to be unlinked from the group while it still exists.
// In each loop the list head moves on before the entry is released, so the list doesn't lead to
// freed memory.
void region_free_contents(Region* region) {
    while (Anomaly* a = region->anomalies) {
        region->anomalies = a->next;
        // Its discs are nodes of the scenery group: unlinked before they go.
        if (a->entry_node) region_group_remove_node(region, a->entry_node);
        if (a->exit_node) region_group_remove_node(region, a->exit_node);
        anomaly_free(a);
    }
    while (WorldObject* p = region->projectiles) {
        region->projectiles = p->next;
        projectile_release(p);
    }
    while (WorldObject* o = region->objects) {
        region->objects = o->next;
        // A craft record survives this, so it must not keep a link to an object that is freed
        // next.
        o->next = nullptr;
        log_printf(2, "freeing %s\n", o->group && o->group->name ? o->group->name : "");
        // A craft record lives on in the craft table; what it owns goes.
        if (is_craft_record(o))
            dynamic_release_parts(o);
        else
            dynamic_release(o);
    }
    region->object_count = 0;
    while (SurfaceNode* n = region->surface_nodes) {
        region->surface_nodes = n->next;
        // A shared payload is left alone, since this node is not its sole user; the node itself is
        // deleted either way.
        if (n->payload && !(n->flags & SURFACE_NODE_SHARED)) surface_payload_free(n->payload);
        delete n;
    }
    region->next_active = nullptr;
}

// Goes through the whole table rather than active_regions, because region_free_contents clears
// next_active as it goes.
void region_free_all() {
    for (int r = 0; r < region_count; ++r) region_free_contents(&region_table[r]);
    active_regions = nullptr;
}

void world_reset() {
    log_printf(1, "Initialise message queue\n");
    crew_message_flush();
    if (world_reset_craft_records) world_reset_craft_records();
    // Queued events hold pointers to objects, so they go before the regions release those objects.
    event_free_all(&event_queue);
    log_printf(0, "Flushing regions\n");
    region_free_all();
    visible_nodes_clear();
    log_printf(0, "Flushing groups\n");
    group_unlock_all();
    // Each call flushes one group and the loop ends when it returns 0. The locks set by
    // region_load have to be lifted first.
    while (group_flush_one()) {
    }
    // The groups are gone now, so the pointers are cleared, and with loaded at 0 region_load will
    // build the region afresh.
    for (int r = 0; r < region_count; ++r) {
        region_table[r].loaded = 0;
        region_table[r].group = nullptr;
    }
    acm_messages_free();
    pteForgetTerrain();
}
