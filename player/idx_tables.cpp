/*
 * Copies eight index tables into heap blocks owned here and answers queries on them.
 * idx_tables_load fetches each entry and idx_table_install copies it, since the fetched bytes last
 * only until the next read. Six tables are arrays of fixed-size records, reached by number and
 * decoded through field layouts. The other two are runs of strings, found through a binary tree of
 * ids and through message_table. Names and texts handed out point into the blocks, so they die
 * with idx_tables_free. Loading has to come first: before it the record lookups give null.
 */
#include "player/idx_tables.h"

#include <cstdlib>
#include <cstring>

#include "player/idx_source.h"
#include "player/player_error.h"

// Each block pointer doubles as its table's loaded flag, so it must be null exactly while the
// table is absent.
uint8_t* systems_table = nullptr;
uint8_t* power_table = nullptr;
uint8_t* items_table = nullptr;
uint8_t* weapons_table = nullptr;
uint8_t* planet_table = nullptr;
uint8_t* star_table = nullptr;
// The names in the tree point into navdata_block, so block and tree are installed and freed
// together.
NavNameNode* navdata_root = nullptr;
uint8_t* navdata_block = nullptr;
// Both strings of an entry point into message_block; entries beyond the end of the data stay
// empty.
MessageEntry message_table[MESSAGE_COUNT] = {};

namespace {

uint8_t* message_block = nullptr;

// The numbers are byte positions in the stored record. parts runs from 64 up to repair_factor at
// 104, which is 40 bytes or 20 words, the bound that system_type_part checks.
constexpr ImageField system_fields[] = {
    IMAGE_FIELD(SystemRecord, name, 0),        IMAGE_FIELD(SystemRecord, icon_x, 30),
    IMAGE_FIELD(SystemRecord, icon_y, 32),     IMAGE_FIELD(SystemRecord, leader, 34),
    IMAGE_FIELD(SystemRecord, leader_end, 42), IMAGE_FIELD(SystemRecord, label_box, 46),
    IMAGE_FIELD(SystemRecord, second_box, 54), IMAGE_FIELD(SystemRecord, part_count, 62),
    IMAGE_FIELD(SystemRecord, parts, 64),      IMAGE_FIELD(SystemRecord, repair_factor, 104),
};
constexpr ImageField power_fields[] = {
    IMAGE_FIELD(PowerRecord, name, 0),
    IMAGE_FIELD(PowerRecord, default_setting, 25),
    IMAGE_FIELD(PowerRecord, required, 27),
};
// price starts at the odd offset 31, so records are decoded field by field instead of being
// overlaid with a struct.
constexpr ImageField item_fields[] = {
    IMAGE_FIELD(ItemRecord, name, 0),
    IMAGE_FIELD(ItemRecord, price, 31),
    IMAGE_FIELD(ItemRecord, storage_class, 35),
    IMAGE_FIELD(ItemRecord, origin, 36),
    IMAGE_FIELD(ItemRecord, trade_text, 39),
    IMAGE_FIELD(ItemRecord, weight, 50),
    IMAGE_FIELD(ItemRecord, unread, 52),
    IMAGE_FIELD(ItemRecord, default_stock, 53),
    IMAGE_FIELD(ItemRecord, market_quantity, 55),
};
constexpr ImageField weapon_fields[] = {
    IMAGE_FIELD(WeaponRecord, name, 0),          IMAGE_FIELD(WeaponRecord, min_range, 18),
    IMAGE_FIELD(WeaponRecord, max_range, 20),    IMAGE_FIELD(WeaponRecord, guidance, 22),
    IMAGE_FIELD(WeaponRecord, energy_blast, 30), IMAGE_FIELD(WeaponRecord, unread, 38),
    IMAGE_FIELD(WeaponRecord, sheet_column, 40), IMAGE_FIELD(WeaponRecord, sheet_row, 42),
};
constexpr ImageField planet_fields[] = {
    IMAGE_FIELD(PlanetRecord, name, 0),          IMAGE_FIELD(PlanetRecord, system, 10),
    IMAGE_FIELD(PlanetRecord, type, 30),         IMAGE_FIELD(PlanetRecord, unread, 31),
    IMAGE_FIELD(PlanetRecord, weather, 37),      IMAGE_FIELD(PlanetRecord, temperature, 38),
    IMAGE_FIELD(PlanetRecord, satellites, 39),   IMAGE_FIELD(PlanetRecord, lifeforms, 40),
    IMAGE_FIELD(PlanetRecord, minerals, 41),     IMAGE_FIELD(PlanetRecord, starstation, 42),
    IMAGE_FIELD(PlanetRecord, starbase, 52),     IMAGE_FIELD(PlanetRecord, tech_level, 62),
    IMAGE_FIELD(PlanetRecord, class_level, 63),  IMAGE_FIELD(PlanetRecord, influence, 66),
    IMAGE_FIELD(PlanetRecord, security, 67),     IMAGE_FIELD(PlanetRecord, region_stem, 68),
    IMAGE_FIELD(PlanetRecord, chart_column, 77), IMAGE_FIELD(PlanetRecord, chart_row, 79),
};
constexpr ImageField star_fields[] = {
    IMAGE_FIELD(StarRecord, name, 0),       IMAGE_FIELD(StarRecord, species, 20),
    IMAGE_FIELD(StarRecord, alliance, 32),  IMAGE_FIELD(StarRecord, location, 42),
    IMAGE_FIELD(StarRecord, planets, 57),   IMAGE_FIELD(StarRecord, starstations, 58),
    IMAGE_FIELD(StarRecord, starbases, 59), IMAGE_FIELD(StarRecord, chart, 60),
};

// block is the address of the global pointer, which lets the install and free code set it through
// the table.
struct FixedTable {
    uint8_t** block;
    int records;
    const ImageRecord* layout;
    const char* entry_name;  // as looked up in the library
    const char* file_name;   // as named in the error
};

// The rows must stand in the order of IdxTable, whose values below IDX_NAVDATA index this array
// directly.
const FixedTable fixed_tables[] = {
    {&systems_table, SYSTEMS_RECORDS, &system_record_layout, "systems.idx", "SYSTEMS.IDX"},
    {&power_table, POWER_RECORDS, &power_record_layout, "power.idx", "POWER.IDX"},
    {&items_table, ITEMS_RECORDS, &item_record_layout, "items.idx", "ITEMS.IDX"},
    {&weapons_table, WEAPONS_RECORDS, &weapon_record_layout, "weapons.idx", "WEAPONS.IDX"},
    {&planet_table, PLANET_RECORDS, &planet_record_layout, "planet.idx", "PLANET.IDX"},
    {&star_table, STAR_RECORDS, &star_record_layout, "star.idx", "STAR.IDX"},
};

// NAVDATA walks its block with a signed 16-bit position.
constexpr size_t NAVDATA_LIMIT = 32767;

// A zeroed block with one spare NUL behind `size` bytes, holding a copy of
// the first `copy` bytes of data.
uint8_t* allocate_block(size_t size, const uint8_t* data, size_t copy) {
    // The extra byte stops strlen on an unterminated last string. It also makes a block for empty
    // data non-null, so an empty table still counts as loaded.
    uint8_t* block = static_cast<uint8_t*>(std::calloc(size + 1, 1));
    // Nothing below handles a null block, so the code relies on this call not returning.
    if (!block) player_internal_error("out of memory");
    if (copy > 0) std::memcpy(block, data, copy);
    return block;
}

NavNameNode* new_node() {
    // Zeroed memory gives a null name, which is how navdata_insert recognises a node that is free
    // to fill.
    NavNameNode* node = static_cast<NavNameNode*>(std::calloc(1, sizeof(NavNameNode)));
    if (!node) player_internal_error("out of memory");
    return node;
}

// The last byte of each text field is forced to 0 so that a malformed record
// cannot run a name into its neighbour.
void install_fixed(const FixedTable& t, const uint8_t* data, size_t size) {
    const size_t record_size = t.layout->size;
    const size_t table_size = static_cast<size_t>(t.records) * record_size;
    // Short data leaves the remaining records zeroed and surplus data is dropped, so the block has
    // its full size whatever the entry held and record_of need only check the record number.
    uint8_t* block = allocate_block(table_size, data, size < table_size ? size : table_size);
    for (int r = 0; r < t.records; ++r)
        for (size_t i = 0; i < t.layout->count; ++i) {
            const ImageField& f = t.layout->fields[i];
            // A 25-byte text at offset 0, for example, gets its NUL at byte 24. Numeric fields are
            // left as they are.
            if (f.kind == ImageKind::Bytes) block[r * record_size + f.offset + f.width - 1] = 0;
        }
    *t.block = block;
}

void install_navdata(const uint8_t* data, size_t size) {
    // The tree keeps pointers to the names, so it is built over this copy and not over the
    // caller's data.
    navdata_block = allocate_block(size, data, size);
    navdata_root = new_node();
    // The limit applies to where a record starts; one that starts below it may still run past it,
    // up to size.
    const size_t limit = size < NAVDATA_LIMIT ? size : NAVDATA_LIMIT;
    size_t pos = 0;
    while (pos < limit) {
        const char* name = reinterpret_cast<const char*>(navdata_block + pos);
        const void* nul = std::memchr(name, 0, size - pos);
        if (!nul) break;  // a name without its terminator ends the table
        const size_t length = static_cast<const char*>(nul) - name;
        // A record is the name, its NUL and a two-byte id. For "ABC" at position 10 the length is
        // 3, the id is at 14 and the next record starts at 16, so size must be at least 16.
        if (pos + length + 3 > size) break;  // no room for the id
        const int16_t id = idx_i16(navdata_block, static_cast<int32_t>(pos + length + 1));
        navdata_insert(navdata_root, name, id);
        pos += length + 3;
    }
}

// The data is a run of string pairs, voice first and text second, and the position of a pair is
// its message number. Dropping one string would shift all later messages.
void install_messages(const uint8_t* data, size_t size) {
    message_block = allocate_block(size, data, size);
    size_t pos = 0;
    for (int n = 0; n < MESSAGE_COUNT && pos < size; ++n) {
        const char* voice = reinterpret_cast<const char*>(message_block + pos);
        pos += std::strlen(voice) + 1;
        // When the data ends after a voice, text points at the spare NUL and reads as empty. With
        // the six bytes of "a", "b" and "c", NULs included, message 1 has voice "c" and its text
        // is at offset 6, the spare byte.
        const char* text = reinterpret_cast<const char*>(message_block + (pos < size ? pos : size));
        if (pos < size) pos += std::strlen(text) + 1;
        message_table[n].text = text;
        message_table[n].voice = voice;
    }
}

// Numbers count from 0. The result is null for a missing table or a number out of range, and the
// field accessors below don't check for it, so callers must.
const uint8_t* record_of(const uint8_t* table, int32_t n, int records, int size) {
    if (!table || n < 0 || n >= records) return nullptr;
    return table + static_cast<size_t>(n) * size;
}

// Points into the table itself. A pointer into a decoded record would dangle as soon as that
// temporary was gone, which is why the name accessors come through here.
const char* text_at(const uint8_t* rec, int offset) {
    return reinterpret_cast<const char*>(rec + offset);
}

// Builds a separate copy of the record, so changing it leaves the table alone. R has to be the
// struct the layout was made for.
template <class R>
R decode(const ImageRecord& layout, const uint8_t* rec) {
    R r;
    image_read(layout, &r, rec);
    return r;
}
SystemRecord system_of(const uint8_t* rec) {
    return decode<SystemRecord>(system_record_layout, rec);
}
PowerRecord power_of(const uint8_t* rec) {
    return decode<PowerRecord>(power_record_layout, rec);
}
ItemRecord item_of(const uint8_t* rec) {
    return decode<ItemRecord>(item_record_layout, rec);
}

}  // namespace

// decode, item_set_price and install_fixed all work from these layouts, so a changed offset
// affects reading, writing and the forced terminators alike.
IMAGE_LAYOUT(system_record_layout, "SystemRecord", SYSTEMS_RECORD_SIZE, system_fields);
IMAGE_LAYOUT(power_record_layout, "PowerRecord", POWER_RECORD_SIZE, power_fields);
IMAGE_LAYOUT(item_record_layout, "ItemRecord", ITEMS_RECORD_SIZE, item_fields);
IMAGE_LAYOUT(weapon_record_layout, "WeaponRecord", WEAPONS_RECORD_SIZE, weapon_fields);
IMAGE_LAYOUT(planet_record_layout, "PlanetRecord", PLANET_RECORD_SIZE, planet_fields);
IMAGE_LAYOUT(star_record_layout, "StarRecord", STAR_RECORD_SIZE, star_fields);

// A value above IDX_NAVDATA is taken as the message table.
bool idx_table_loaded(IdxTable table) {
    if (table < IDX_NAVDATA) return *fixed_tables[table].block != nullptr;
    if (table == IDX_NAVDATA) return navdata_block != nullptr;
    return message_block != nullptr;
}

void idx_table_install(IdxTable table, const uint8_t* data, size_t size) {
    // A second install is ignored, since replacing a block would leak the old one and leave the
    // pointers into it stale.
    if (idx_table_loaded(table)) return;
    if (table < IDX_NAVDATA)
        install_fixed(fixed_tables[table], data, size);
    else if (table == IDX_NAVDATA)
        install_navdata(data, size);
    else
        install_messages(data, size);
}

int32_t idx_tables_load() {
    // Both name lists are indexed by IdxTable and must keep its order, or an entry would be parsed
    // with another table's layout.
    static const char* const entry_names[IDX_TABLE_COUNT] = {
        "systems.idx", "power.idx", "items.idx",   "weapons.idx",
        "planet.idx",  "star.idx",  "navdata.idx", "message.idx"};
    static const char* const file_names[IDX_TABLE_COUNT] = {
        "SYSTEMS.IDX", "POWER.IDX", "ITEMS.IDX",   "WEAPONS.IDX",
        "PLANET.IDX",  "STAR.IDX",  "NAVDATA.IDX", "MESSAGE.IDX"};
    for (int t = 0; t < IDX_TABLE_COUNT; ++t) {
        const IdxTable table = static_cast<IdxTable>(t);
        // Tables already installed are kept, so a repeated call fetches only what is absent.
        if (idx_table_loaded(table)) continue;
        const uint8_t* data = nullptr;
        size_t size = 0;
        if (!idx_source_read(entry_names[t], &data, &size)) {
            char message[64];
            std::snprintf(message, sizeof message, "unable to access %s", file_names[t]);
            player_internal_error(message);
        }
        // The copy has to be made before the next turn of the loop, whose read may invalidate
        // data.
        idx_table_install(table, data, size);
    }
    return 0;
}

// Ends the life of every record, name and text pointer handed out. All pointers return to null, so
// a second call does nothing and the tables can be loaded again.
void idx_tables_free() {
    std::free(message_block);
    message_block = nullptr;
    // The entries still point into the block just freed and must be emptied with it.
    for (MessageEntry& e : message_table) e = MessageEntry{};
    if (navdata_root) navdata_free(navdata_root);
    navdata_root = nullptr;
    std::free(navdata_block);
    navdata_block = nullptr;
    for (int t = IDX_STAR; t >= IDX_SYSTEMS; --t) {
        std::free(*fixed_tables[t].block);
        *fixed_tables[t].block = nullptr;
    }
}

const uint8_t* system_record(int32_t type) {
    return record_of(systems_table, type, SYSTEMS_RECORDS, SYSTEMS_RECORD_SIZE);
}
const uint8_t* power_record(int32_t consumer) {
    return record_of(power_table, consumer, POWER_RECORDS, POWER_RECORD_SIZE);
}
const uint8_t* item_record(int32_t kind) {
    return record_of(items_table, kind, ITEMS_RECORDS, ITEMS_RECORD_SIZE);
}
const uint8_t* weapon_record(int32_t n) {
    return record_of(weapons_table, n, WEAPONS_RECORDS, WEAPONS_RECORD_SIZE);
}
const uint8_t* planet_record(int32_t n) {
    return record_of(planet_table, n, PLANET_RECORDS, PLANET_RECORD_SIZE);
}
const uint8_t* star_record(int32_t n) {
    return record_of(star_table, n, STAR_RECORDS, STAR_RECORD_SIZE);
}

// Works on any byte position, including odd ones, and checks no bounds; install_navdata makes sure
// of the room before calling it.
int16_t idx_i16(const uint8_t* rec, int32_t offset) {
    return le_s16(rec + offset);
}

const char* system_type_name(const uint8_t* rec) {
    return text_at(rec, IMAGE_OFFSET(system_fields, SystemRecord, name));
}
// An index outside 0..19 gives 0, so 0 alone doesn't tell a bad index from a stored zero. The
// index is not compared with part_count.
int16_t system_type_part(const uint8_t* rec, int32_t i) {
    if (i < 0 || i >= 20) return 0;
    return system_of(rec).parts[i];
}
int16_t system_type_part_count(const uint8_t* rec) {
    return system_of(rec).part_count;
}
int16_t system_type_repair_factor(const uint8_t* rec) {
    return system_of(rec).repair_factor;
}
SystemRecord system_record_fields(const uint8_t* rec) {
    return system_of(rec);
}

const char* power_name(const uint8_t* rec) {
    return text_at(rec, IMAGE_OFFSET(power_fields, PowerRecord, name));
}
int16_t power_default_setting(const uint8_t* rec) {
    return power_of(rec).default_setting;
}
int16_t power_required(const uint8_t* rec) {
    return power_of(rec).required;
}

const char* item_name(const uint8_t* rec) {
    return text_at(rec, IMAGE_OFFSET(item_fields, ItemRecord, name));
}
int32_t item_price(const uint8_t* rec) {
    return item_of(rec).price;
}
// Changes the loaded table in place, so later lookups see the new price until the tables are
// freed. The address of the record stays the same, and name pointers taken earlier remain valid.
void item_set_price(uint8_t* rec, int32_t price) {
    ItemRecord item = item_of(rec);
    item.price = price;
    // The whole record is written back, which is why it was decoded in full first: the other
    // fields must carry their stored values.
    image_write(item_record_layout, &item, rec);
}
uint8_t item_storage_class(const uint8_t* rec) {
    return item_of(rec).storage_class;
}
int16_t item_weight(const uint8_t* rec) {
    return item_of(rec).weight;
}
int16_t item_default_stock(const uint8_t* rec) {
    return item_of(rec).default_stock;
}
int16_t item_market_quantity(const uint8_t* rec) {
    return item_of(rec).market_quantity;
}
// The text is the origin field at byte 36, not trade_text at 39.
const char* item_technology(const uint8_t* rec) {
    return text_at(rec, IMAGE_OFFSET(item_fields, ItemRecord, origin));
}

const char* weapon_name(const uint8_t* rec) {
    return text_at(rec, IMAGE_OFFSET(weapon_fields, WeaponRecord, name));
}

const char* planet_name(const uint8_t* rec) {
    return text_at(rec, IMAGE_OFFSET(planet_fields, PlanetRecord, name));
}
const char* planet_system_name(const uint8_t* rec) {
    return text_at(rec, IMAGE_OFFSET(planet_fields, PlanetRecord, system));
}
const char* planet_region_stem(const uint8_t* rec) {
    return text_at(rec, IMAGE_OFFSET(planet_fields, PlanetRecord, region_stem));
}
const char* planet_station_name(const uint8_t* rec) {
    return text_at(rec, IMAGE_OFFSET(planet_fields, PlanetRecord, starstation));
}
const char* planet_base_name(const uint8_t* rec) {
    return text_at(rec, IMAGE_OFFSET(planet_fields, PlanetRecord, starbase));
}
const char* star_system_name(const uint8_t* rec) {
    return text_at(rec, IMAGE_OFFSET(star_fields, StarRecord, name));
}
ItemRecord item_record_fields(const uint8_t* rec) {
    return item_of(rec);
}
PlanetRecord planet_record_fields(const uint8_t* rec) {
    return decode<PlanetRecord>(planet_record_layout, rec);
}
StarRecord star_record_fields(const uint8_t* rec) {
    return decode<StarRecord>(star_record_layout, rec);
}

// Only overwrites the node. Subtrees still hanging from it are not freed, so their owner has to
// keep or free them first.
void navdata_node_clear(NavNameNode* node) {
    *node = NavNameNode{};
}

// Walks down to the first node without a name and fills it; the empty root therefore takes the
// first record. The name is stored as a pointer and must outlive the tree.
void navdata_insert(NavNameNode* node, const char* name, int16_t id) {
    while (node->name) {
        // Equal ids go to the larger side. After 50, 20 and another 20, the second 20 hangs below
        // the first, and a lookup meets the first one and stops there.
        NavNameNode** next = id < node->id ? &node->smaller : &node->larger;
        if (!*next) *next = new_node();
        node = *next;
    }
    node->name = name;
    node->id = id;
}

// Descends by the same comparison as navdata_insert, and the two must stay in step. A null root or
// an id not in the tree gives "UNKNOWN", never null.
const char* navdata_name(const NavNameNode* node, int16_t id) {
    while (node) {
        // The name test skips the root of an empty tree, whose zeroed id would otherwise match a
        // search for 0.
        if (node->name && node->id == id) return node->name;
        node = id > node->id ? node->larger : node->smaller;
    }
    return "UNKNOWN";
}

void navdata_free(NavNameNode* node) {
    // Iterative so that a degenerate tree (a file sorted by id) cannot
    // exhaust the stack: unhook one subtree at a time onto a chain.
    while (node) {
        // Rotates the smaller child above its parent. With 20 below 50 and 30 as the larger child
        // of 20, 30 becomes the smaller child of 50, and 50 the larger child of 20. No node is
        // lost, and 20 can then be freed.
        if (node->smaller) {
            NavNameNode* s = node->smaller;
            node->smaller = s->larger;
            s->larger = node;
            node = s;
        } else {
            // The link must be read before the node is freed. The name is left alone because it
            // belongs to navdata_block.
            NavNameNode* next = node->larger;
            std::free(node);
            node = next;
        }
    }
}

// Null means a number out of range or a message the data did not reach; an empty string means the
// message exists without a text.
const char* message_text(int32_t n) {
    return n >= 0 && n < MESSAGE_COUNT ? message_table[n].text : nullptr;
}
const char* message_voice(int32_t n) {
    return n >= 0 && n < MESSAGE_COUNT ? message_table[n].voice : nullptr;
}
