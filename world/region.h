// The universe as a fixed table of regions (connect.dat), the station table
// (stations.dat), loading a region, the object lists of a region and the
// reset that empties the world.
//
// connect.dat (little-endian; a string is a 16-bit length L and L + 1 bytes,
// at most 255 characters, interned):
//   region count (u16); per region: name, display name, third and fourth
//   name; parent flag (s16, the surface field); when not 0: parent index
//   (s16), sky file, fifth name, palette name; first static number (s16);
//   static count (s16); per static: number, kind, extra (s16 each), position
//   (3 x s32), link count (s16) and link region indices (s16 each), name,
//   second name, and for kinds 1 and 2 value (s32) and flag byte.
// stations.dat: entry count N (s16), then N x (object id s16, region s16).
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/vector.h"

struct WorldObject;
struct ModelGroup;
struct Anomaly;
struct AgEntry;
struct SurfaceNode;

enum StaticKind : int16_t {
    STATIC_PLANET = 1,
    STATIC_STATION = 2,
    STATIC_JUMP_POINT = 3,
    STATIC_FLUX_FIELD = 4,
    STATIC_WORMHOLE = 5,
};

struct StaticInstance {
    const char* name;         // interned
    const char* second_name;  // interned
    int16_t link_count;
    struct Region** links;  // the regions it leads to
    WorldObject* node;      // the scenery node that draws it
    int16_t kind;
    int16_t number;  // the region's first static number + position
    int16_t extra;
    int16_t spare;
    uint8_t flag;   // kinds 1 and 2
    int32_t value;  // kinds 1 and 2 (a planet's day length)
    Vec3 position;
};

// Only statics numbered below this bind to scenery nodes.
constexpr int32_t STATIC_NUMBER_LIMIT = 2048;

struct Region {
    Region* next_active;
    int16_t loaded;
    int16_t index;
    ModelGroup* group;
    WorldObject* objects;  // the dynamic list
    WorldObject* projectiles;
    int16_t surface;  // non-zero: a surface region (bit 2: a station's)
    int16_t static_count;
    StaticInstance* statics;
    int16_t object_count;
    int16_t first_static;
    Anomaly* anomalies;
    int16_t ag_count;
    AgEntry* ag_entries;
    uint8_t race;  // for objects made here without a launcher
    WorldObject* iter_cursor;
    int32_t iter_phase;
    const char* name;  // interned; its model is name + ".3DC"
    const char* display_name;
    const char* third_name;
    const char* fourth_name;
    const char* sky_file;  // these three only with a parent
    const char* fifth_name;
    const char* palette_name;
    Region* parent;
    int16_t mission_pass;
    int32_t scratch;  // cleared whenever the dynamic list changes
    SurfaceNode* surface_nodes;
    int16_t search_mark;  // set while a route search has the region on its path
    // The region's alert word: non-zero shows the bridge's condition as RED.
    // Nothing sets it yet.
    int16_t alert;
};

struct StationRef {
    int16_t object_id;
    int16_t region_index;
};

extern Region* region_table;
extern int16_t region_count;
extern Region* active_regions;
extern StationRef* station_table;
extern int16_t station_count;

// Builds region_table from connect.dat's bytes (file_name for messages).
void connect_parse(const uint8_t* data, size_t size, const char* file_name);
// Reads "connect.dat" from the fourth library; false when missing.
bool connect_load();
void stations_parse(const uint8_t* data, size_t size, const char* file_name);
// Reads "stations.dat"; a missing file leaves the table empty (false).
bool stations_load();
// Frees each region's owned arrays and the table, and the station table.
void regions_free();

void region_init(Region* region);
Region* region_find(const char* name);  // case ignored; null when none
const char* region_name(const WorldObject* object);
Region* region_load(Region* region, int32_t with_mission);

// Iterates the scenery nodes, then the dynamic list, then the projectiles.
// The cursor is the region's: one iteration per region at a time.
WorldObject* region_first_object(Region* region);
WorldObject* region_next_object(Region* region);

void region_add_object(Region* region, WorldObject* object, WorldObject* after);
int32_t region_remove_object(Region* region, WorldObject* object, int32_t forget_full);
void region_purge_dead(Region* region);
void region_advance_wrecks(Region* region);
void region_push_node(SurfaceNode** list_head, SurfaceNode* node);
void region_add_projectile(Region* region, WorldObject* projectile);
void region_group_add_node(Region* region, WorldObject* node);
void region_group_remove_node(Region* region, WorldObject* node);
void region_free_contents(Region* region);
void region_free_all();

// Empties the world: crew messages, the craft records' defaults (see
// world_reset_craft_records), events, regions, groups, scenario messages
// and the terrain engine's planet.
void world_reset();
// The craft records' part of world_reset (their default bytes), run right
// after the crew messages are flushed. The craft table sets it when it is
// built; while it is null world_reset leaves the craft records alone.
extern void (*world_reset_craft_records)();
