// The eight read-only database tables (.IDX files): ship systems, power
// consumers, item kinds, weapons, places, star systems, navigation names and
// crew messages. Read once from the first resource library and kept until
// shutdown. The fixed tables are the file copied into one block each; the
// accessors take a record pointer (table base + number x record size) and
// read it through the record's layout. The char arrays of a record are its
// text fields, NUL-terminated within their width.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/record_image.h"

enum IdxTable {
    IDX_SYSTEMS,
    IDX_POWER,
    IDX_ITEMS,
    IDX_WEAPONS,
    IDX_PLANET,
    IDX_STAR,
    IDX_NAVDATA,
    IDX_MESSAGE,
    IDX_TABLE_COUNT
};

constexpr int SYSTEMS_RECORDS = 95, SYSTEMS_RECORD_SIZE = 106;
constexpr int POWER_RECORDS = 19, POWER_RECORD_SIZE = 29;
constexpr int ITEMS_RECORDS = 358, ITEMS_RECORD_SIZE = 57;
constexpr int WEAPONS_RECORDS = 29, WEAPONS_RECORD_SIZE = 44;
constexpr int PLANET_RECORDS = 76, PLANET_RECORD_SIZE = 81;
constexpr int STAR_RECORDS = 25, STAR_RECORD_SIZE = 69;
constexpr int MESSAGE_COUNT = 581;
constexpr int WEAPON_CODE_FIRST = 257;  // weapon code = 257 + record number

// The records of the fixed tables.
struct SystemRecord {
    char name[30];
    int16_t icon_x, icon_y;  // on the deck plan of the repair screens; x 0: no icon
    int16_t leader[4];       // leader line: x, y of its start and of its first end point
    int16_t leader_end[2];   // a second end point, used when x > 0
    int16_t label_box[4];    // x1, y1, x2, y2
    int16_t second_box[4];   // used when x1 > 0
    int16_t part_count;
    int16_t parts[20];      // item kinds a repair needs (999 not replaceable)
    int16_t repair_factor;  // hours of work for 100 % damage
};
struct PowerRecord {
    char name[25];
    int16_t default_setting;  // also the maximum allocation
    int16_t required;         // to operate, also the minimum allocation
};
struct ItemRecord {
    char name[31];
    int32_t price;          // credits; the market screens overwrite it in memory
    uint8_t storage_class;  // 0..3 cargo classes, 4 personnel, 5 fixed limits
    char origin[3];         // the class level of the places that produce it
    char trade_text[11];
    int16_t weight;  // of one unit
    uint8_t unread;
    int16_t default_stock;  // of a new ship
    int16_t market_quantity;
};
struct WeaponRecord {
    char name[18];
    int16_t min_range;  // 0: no range line
    int16_t max_range;
    char guidance[8];
    char energy_blast[8];
    int16_t unread;
    int16_t sheet_column, sheet_row;  // the cell of its picture in the weapon sheet
};
struct PlanetRecord {
    char name[10];
    char system[20];  // its star system
    uint8_t type;     // 'B', 'G', 'M', 'W'
    uint8_t unread[6];
    uint8_t weather;                          // 'C', 'M', 'V'
    uint8_t temperature;                      // 'C', 'H', 'T'
    uint8_t satellites, lifeforms, minerals;  // the last two in percent
    char starstation[10];                     // empty when none
    char starbase[10];                        // empty when none
    uint8_t tech_level;
    char class_level[3];
    uint8_t influence;  // percent
    uint8_t security;   // 0 legal, 1 illegal
    char region_stem[9];
    int16_t chart_column, chart_row;  // the marker on its system's chart
};
struct StarRecord {
    char name[20];
    char species[12];
    char alliance[10];
    char location[15];
    uint8_t planets, starstations, starbases;
    char chart[9];  // the name of its chart picture, "%s.PCX"
};
extern const ImageRecord system_record_layout;
extern const ImageRecord power_record_layout;
extern const ImageRecord item_record_layout;
extern const ImageRecord weapon_record_layout;
extern const ImageRecord planet_record_layout;
extern const ImageRecord star_record_layout;

// Table blocks; null while not loaded.
extern uint8_t* systems_table;
extern uint8_t* power_table;
extern uint8_t* items_table;
extern uint8_t* weapons_table;
extern uint8_t* planet_table;
extern uint8_t* star_table;

struct NavNameNode {
    const char* name;  // into the NAVDATA block; null in a cleared node
    int16_t id;
    NavNameNode* smaller;  // ids below this one
    NavNameNode* larger;   // ids equal or above
};
extern NavNameNode* navdata_root;  // always allocated once NAVDATA is loaded
extern uint8_t* navdata_block;

struct MessageEntry {
    const char* text;   // into the MESSAGE block, null when absent
    const char* voice;  // voice-file stem
};
extern MessageEntry message_table[MESSAGE_COUNT];

// Loads every table not loaded yet (SYSTEMS, POWER, ITEMS, WEAPONS, PLANET,
// STAR, NAVDATA, MESSAGE) from library 1. A missing entry is the internal
// error "unable to access <NAME>.IDX". Returns 0.
int32_t idx_tables_load();
// The same; the record plays no part (the tables are shared by every record).
struct PLAYER;
inline int32_t idx_tables_load(PLAYER*) {
    return idx_tables_load();
}
// Frees the eight tables so that a later load reads them again.
void idx_tables_free();
bool idx_table_loaded(IdxTable table);
// Installs a table from the bytes of its file (what the loader does with the
// library entry). A fixed table takes at most its own size; a shorter file
// leaves the rest of the block zero. Nothing happens when it is loaded already.
void idx_table_install(IdxTable table, const uint8_t* data, size_t size);

// Record lookups: null when the table is not loaded or n is out of range.
const uint8_t* system_record(int32_t type);
const uint8_t* power_record(int32_t consumer);
const uint8_t* item_record(int32_t kind);
const uint8_t* weapon_record(int32_t n);  // record number, not weapon code
const uint8_t* planet_record(int32_t n);
const uint8_t* star_record(int32_t n);

// SYSTEMS.IDX
const char* system_type_name(const uint8_t* rec);
int16_t system_type_part(const uint8_t* rec, int32_t i);  // 0 beyond the list's 20 entries
int16_t system_type_part_count(const uint8_t* rec);
int16_t system_type_repair_factor(const uint8_t* rec);
// The whole record, decoded through the table's layout.
SystemRecord system_record_fields(const uint8_t* rec);
// POWER.IDX
const char* power_name(const uint8_t* rec);
int16_t power_default_setting(const uint8_t* rec);
int16_t power_required(const uint8_t* rec);
// ITEMS.IDX
const char* item_name(const uint8_t* rec);
int32_t item_price(const uint8_t* rec);
void item_set_price(uint8_t* rec, int32_t price);
uint8_t item_storage_class(const uint8_t* rec);
int16_t item_weight(const uint8_t* rec);
int16_t item_default_stock(const uint8_t* rec);
int16_t item_market_quantity(const uint8_t* rec);
// The class level of the places that make the item: at most two characters.
const char* item_technology(const uint8_t* rec);
// WEAPONS.IDX
const char* weapon_name(const uint8_t* rec);
// PLANET.IDX and STAR.IDX: the name fields the game compares.
const char* planet_name(const uint8_t* rec);
const char* planet_system_name(const uint8_t* rec);
const char* planet_region_stem(const uint8_t* rec);
const char* planet_station_name(const uint8_t* rec);  // 10 characters, unterminated when full
const char* planet_base_name(const uint8_t* rec);
const char* star_system_name(const uint8_t* rec);
// The whole record through its layout, for the screens that show every field.
ItemRecord item_record_fields(const uint8_t* rec);
PlanetRecord planet_record_fields(const uint8_t* rec);
StarRecord star_record_fields(const uint8_t* rec);

// Little-endian 16-bit value of any record at a byte offset.
int16_t idx_i16(const uint8_t* rec, int32_t offset);

// Navigation names: a binary tree by id, not balanced; with equal ids the
// entry inserted first is found.
void navdata_insert(NavNameNode* node, const char* name, int16_t id);
const char* navdata_name(const NavNameNode* node, int16_t id);  // "UNKNOWN" when absent
void navdata_free(NavNameNode* node);                           // the subtrees, then the node
void navdata_node_clear(NavNameNode* node);

// Message n (0..580): its text and voice stem; null when out of range or absent.
const char* message_text(int32_t n);
const char* message_voice(int32_t n);
