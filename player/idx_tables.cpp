#include "player/idx_tables.h"

#include <cstdlib>
#include <cstring>

#include "player/idx_source.h"
#include "player/player_error.h"

uint8_t* systems_table = nullptr;
uint8_t* power_table = nullptr;
uint8_t* items_table = nullptr;
uint8_t* weapons_table = nullptr;
uint8_t* planet_table = nullptr;
uint8_t* star_table = nullptr;
NavNameNode* navdata_root = nullptr;
uint8_t* navdata_block = nullptr;
MessageEntry message_table[MESSAGE_COUNT] = {};

namespace {

uint8_t* message_block = nullptr;

struct TextField {
    uint16_t offset, width;
};

struct FixedTable {
    uint8_t** block;
    int records;
    int record_size;
    const char* entry_name;  // as looked up in the library
    const char* file_name;   // as named in the error
    const TextField* texts;
    int text_count;
};

// Text fields are NUL-terminated within their width; the last byte of each is
// forced to 0 so that a malformed record cannot run a name into its neighbour.
const TextField systems_texts[] = {{0, 30}};
const TextField power_texts[] = {{0, 25}};
const TextField items_texts[] = {{0, 31}, {36, 3}, {39, 11}};
const TextField weapons_texts[] = {{0, 18}, {22, 8}, {30, 8}};
const TextField planet_texts[] = {{0, 10}, {10, 20}, {42, 10}, {52, 10}, {63, 3}, {68, 9}};
const TextField star_texts[] = {{0, 20}, {20, 12}, {32, 10}, {42, 15}, {60, 9}};

const FixedTable fixed_tables[] = {
    {&systems_table, SYSTEMS_RECORDS, SYSTEMS_RECORD_SIZE, "systems.idx", "SYSTEMS.IDX",
     systems_texts, 1},
    {&power_table, POWER_RECORDS, POWER_RECORD_SIZE, "power.idx", "POWER.IDX", power_texts, 1},
    {&items_table, ITEMS_RECORDS, ITEMS_RECORD_SIZE, "items.idx", "ITEMS.IDX", items_texts, 3},
    {&weapons_table, WEAPONS_RECORDS, WEAPONS_RECORD_SIZE, "weapons.idx", "WEAPONS.IDX",
     weapons_texts, 3},
    {&planet_table, PLANET_RECORDS, PLANET_RECORD_SIZE, "planet.idx", "PLANET.IDX", planet_texts,
     6},
    {&star_table, STAR_RECORDS, STAR_RECORD_SIZE, "star.idx", "STAR.IDX", star_texts, 5},
};

// NAVDATA walks its block with a signed 16-bit position.
constexpr size_t NAVDATA_LIMIT = 32767;

// A zeroed block with one spare NUL behind `size` bytes, holding a copy of
// the first `copy` bytes of data.
uint8_t* allocate_block(size_t size, const uint8_t* data, size_t copy) {
    uint8_t* block = static_cast<uint8_t*>(std::calloc(size + 1, 1));
    if (!block) player_internal_error("out of memory");
    if (copy > 0) std::memcpy(block, data, copy);
    return block;
}

NavNameNode* new_node() {
    NavNameNode* node = static_cast<NavNameNode*>(std::calloc(1, sizeof(NavNameNode)));
    if (!node) player_internal_error("out of memory");
    return node;
}

void install_fixed(const FixedTable& t, const uint8_t* data, size_t size) {
    const size_t table_size = static_cast<size_t>(t.records) * t.record_size;
    uint8_t* block = allocate_block(table_size, data, size < table_size ? size : table_size);
    for (int r = 0; r < t.records; ++r)
        for (int i = 0; i < t.text_count; ++i)
            block[r * t.record_size + t.texts[i].offset + t.texts[i].width - 1] = 0;
    *t.block = block;
}

void install_navdata(const uint8_t* data, size_t size) {
    navdata_block = allocate_block(size, data, size);
    navdata_root = new_node();
    const size_t limit = size < NAVDATA_LIMIT ? size : NAVDATA_LIMIT;
    size_t pos = 0;
    while (pos < limit) {
        const char* name = reinterpret_cast<const char*>(navdata_block + pos);
        const void* nul = std::memchr(name, 0, size - pos);
        if (!nul) break;  // a name without its terminator ends the table
        const size_t length = static_cast<const char*>(nul) - name;
        if (pos + length + 3 > size) break;  // no room for the id
        const int16_t id = idx_i16(navdata_block, static_cast<int32_t>(pos + length + 1));
        navdata_insert(navdata_root, name, id);
        pos += length + 3;
    }
}

void install_messages(const uint8_t* data, size_t size) {
    message_block = allocate_block(size, data, size);
    size_t pos = 0;
    for (int n = 0; n < MESSAGE_COUNT && pos < size; ++n) {
        const char* voice = reinterpret_cast<const char*>(message_block + pos);
        pos += std::strlen(voice) + 1;
        const char* text = reinterpret_cast<const char*>(message_block + (pos < size ? pos : size));
        if (pos < size) pos += std::strlen(text) + 1;
        message_table[n].text = text;
        message_table[n].voice = voice;
    }
}

const uint8_t* record_of(const uint8_t* table, int32_t n, int records, int size) {
    if (!table || n < 0 || n >= records) return nullptr;
    return table + static_cast<size_t>(n) * size;
}

const char* text_at(const uint8_t* rec, int offset) {
    return reinterpret_cast<const char*>(rec + offset);
}

}  // namespace

bool idx_table_loaded(IdxTable table) {
    if (table < IDX_NAVDATA) return *fixed_tables[table].block != nullptr;
    if (table == IDX_NAVDATA) return navdata_block != nullptr;
    return message_block != nullptr;
}

void idx_table_install(IdxTable table, const uint8_t* data, size_t size) {
    if (idx_table_loaded(table)) return;
    if (table < IDX_NAVDATA)
        install_fixed(fixed_tables[table], data, size);
    else if (table == IDX_NAVDATA)
        install_navdata(data, size);
    else
        install_messages(data, size);
}

int32_t idx_tables_load() {
    static const char* const entry_names[IDX_TABLE_COUNT] = {
        "systems.idx", "power.idx", "items.idx",   "weapons.idx",
        "planet.idx",  "star.idx",  "navdata.idx", "message.idx"};
    static const char* const file_names[IDX_TABLE_COUNT] = {
        "SYSTEMS.IDX", "POWER.IDX", "ITEMS.IDX",   "WEAPONS.IDX",
        "PLANET.IDX",  "STAR.IDX",  "NAVDATA.IDX", "MESSAGE.IDX"};
    for (int t = 0; t < IDX_TABLE_COUNT; ++t) {
        const IdxTable table = static_cast<IdxTable>(t);
        if (idx_table_loaded(table)) continue;
        const uint8_t* data = nullptr;
        size_t size = 0;
        if (!idx_source_read(entry_names[t], &data, &size)) {
            char message[64];
            std::snprintf(message, sizeof message, "unable to access %s", file_names[t]);
            player_internal_error(message);
        }
        idx_table_install(table, data, size);
    }
    return 0;
}

void idx_tables_free() {
    std::free(message_block);
    message_block = nullptr;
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

int16_t idx_i16(const uint8_t* rec, int32_t offset) {
    return static_cast<int16_t>(rec[offset] | (rec[offset + 1] << 8));
}

const char* system_type_name(const uint8_t* rec) {
    return text_at(rec, 0);
}
int16_t system_type_part(const uint8_t* rec, int32_t i) {
    if (i < 0 || i >= 20) return 0;
    return idx_i16(rec, 64 + 2 * i);
}
int16_t system_type_part_count(const uint8_t* rec) {
    return idx_i16(rec, 62);
}
int16_t system_type_repair_factor(const uint8_t* rec) {
    return idx_i16(rec, 104);
}

const char* power_name(const uint8_t* rec) {
    return text_at(rec, 0);
}
int16_t power_default_setting(const uint8_t* rec) {
    return idx_i16(rec, 25);
}
int16_t power_required(const uint8_t* rec) {
    return idx_i16(rec, 27);
}

const char* item_name(const uint8_t* rec) {
    return text_at(rec, 0);
}
int32_t item_price(const uint8_t* rec) {
    return static_cast<int32_t>(static_cast<uint32_t>(rec[31]) | (uint32_t{rec[32]} << 8) |
                                (uint32_t{rec[33]} << 16) | (uint32_t{rec[34]} << 24));
}
void item_set_price(uint8_t* rec, int32_t price) {
    for (int i = 0; i < 4; ++i)
        rec[31 + i] = static_cast<uint8_t>(static_cast<uint32_t>(price) >> (8 * i));
}
uint8_t item_storage_class(const uint8_t* rec) {
    return rec[35];
}
int16_t item_weight(const uint8_t* rec) {
    return idx_i16(rec, 50);
}
int16_t item_default_stock(const uint8_t* rec) {
    return idx_i16(rec, 53);
}
int16_t item_market_quantity(const uint8_t* rec) {
    return idx_i16(rec, 55);
}

const char* weapon_name(const uint8_t* rec) {
    return text_at(rec, 0);
}

const char* planet_name(const uint8_t* rec) {
    return text_at(rec, 0);
}
const char* planet_system_name(const uint8_t* rec) {
    return text_at(rec, 10);
}
const char* planet_region_stem(const uint8_t* rec) {
    return text_at(rec, 68);
}
const char* star_system_name(const uint8_t* rec) {
    return text_at(rec, 0);
}

void navdata_node_clear(NavNameNode* node) {
    *node = NavNameNode{};
}

void navdata_insert(NavNameNode* node, const char* name, int16_t id) {
    while (node->name) {
        NavNameNode** next = id < node->id ? &node->smaller : &node->larger;
        if (!*next) *next = new_node();
        node = *next;
    }
    node->name = name;
    node->id = id;
}

const char* navdata_name(const NavNameNode* node, int16_t id) {
    while (node) {
        if (node->name && node->id == id) return node->name;
        node = id > node->id ? node->larger : node->smaller;
    }
    return "UNKNOWN";
}

void navdata_free(NavNameNode* node) {
    // Iterative so that a degenerate tree (a file sorted by id) cannot
    // exhaust the stack: unhook one subtree at a time onto a chain.
    while (node) {
        if (node->smaller) {
            NavNameNode* s = node->smaller;
            node->smaller = s->larger;
            s->larger = node;
            node = s;
        } else {
            NavNameNode* next = node->larger;
            std::free(node);
            node = next;
        }
    }
}

const char* message_text(int32_t n) {
    return n >= 0 && n < MESSAGE_COUNT ? message_table[n].text : nullptr;
}
const char* message_voice(int32_t n) {
    return n >= 0 && n < MESSAGE_COUNT ? message_table[n].voice : nullptr;
}
