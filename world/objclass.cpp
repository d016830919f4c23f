/*
 * Reads a binary class file into one global table and answers lookups in it. class_load fetches
 * the bytes and class_parse releases the previous table, allocates the new one and fills each
 * class with a linked list of tagged values, which may nest. The table owns its names, entries and
 * values, while class references only point back into the table. Loading again or calling
 * class_free_all therefore invalidates every pointer a lookup has returned. Malformed data and
 * failed class or element lookups end the program, whereas a variable that is not found gives
 * null.
 */
#include "world/objclass.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "core/fatal.h"
#include "world/objtypes.h"
#include "world/world_data.h"

ObjClass* class_table = nullptr;
int16_t class_count = 0;

namespace {

// Nesting of lists and structures is the file's to choose; the equipment
// lists are two or three deep, so this bound only stops a damaged file.
constexpr int MAX_VARIABLE_DEPTH = 32;

// Elements start zeroed, and class_parse depends on it: the variable list must begin as null, and
// parents and parent_count keep their zero values. The caller owns the array; a null result for n
// = 0 can still be passed to delete[].
template <class T>
T* alloc_array(size_t n, int line) {
    if (n == 0) return nullptr;
    T* p = new (std::nothrow) T[n]();
    if (!p) alloc_failed("class", line);
    return p;
}

// A signed 16-bit length L; L > 0: L + 1 bytes (the text and its zero).
// Empty: null, and nothing follows.
char* read_name(ByteCursor& in, int16_t* length_out) {
    int16_t length = in.s16("text length cut short");
    // Must be tested before the conversion to size_t, where a negative length would become a huge
    // one.
    if (length < 0) world_bad_file(in.file, "negative text length");
    if (length_out) *length_out = length;
    if (length == 0) return nullptr;
    // The terminator is consumed with the text, so a length of 3 moves the cursor 4 bytes. The
    // copy gets its own zero and does not depend on the value of that last byte.
    const uint8_t* text = in.take(size_t(length) + 1, "text cut short");
    char* copy = alloc_array<char>(size_t(length) + 1, __LINE__);
    std::memcpy(copy, text, size_t(length));
    copy[length] = 0;
    return copy;
}

// Carries the context of one top-level variable through the recursion. The owner and id serve only
// the message for an unknown tag.
struct VariableParser {
    ByteCursor& in;
    const ObjClass& owner;
    int16_t variable_id;

    // Reads one tag and its value, leaving the cursor on whatever follows. The caller owns the
    // returned tree. Top-level values have depth 0, and depth 32 is the last one accepted.
    ClassVariable* parse(int depth) {
        if (depth > MAX_VARIABLE_DEPTH) world_bad_file(in.file, "class variables nested too deep");
        int16_t tag = in.s16("variable tag cut short");
        // Zeroed at creation, so count remains 0 for the kinds that do not set it.
        ClassVariable* v = new (std::nothrow) ClassVariable{};
        if (!v) alloc_failed("class", __LINE__);
        v->tag = tag;
        switch (tag) {
            case CLASS_TAG_INTEGER:
                v->value.integer = in.s16("integer cut short");
                break;
            case CLASS_TAG_LIST:
            case CLASS_TAG_STRUCT: {
                int16_t n = in.s16("element count cut short");
                if (n < 0) world_bad_file(in.file, "negative element count");
                v->count = n;
                v->value.items = alloc_array<ClassVariable*>(size_t(n), __LINE__);
                // Each element carries its own tag, so a list may mix kinds and hold further
                // lists. Elements must be read in order because their lengths are known only once
                // they are parsed.
                for (int i = 0; i < n; ++i) v->value.items[i] = parse(depth + 1);
                break;
            }
            case CLASS_TAG_ENUM: {
                int16_t n = in.s16("enum count cut short");
                if (n < 0) world_bad_file(in.file, "negative enum count");
                // Taking all the bytes first means a count larger than the remaining data is
                // refused before memory is allocated for it.
                const uint8_t* p = in.take(size_t(n) * 2, "enum list cut short");
                v->count = n;
                v->value.enums = alloc_array<int16_t>(size_t(n), __LINE__);
                for (int i = 0; i < n; ++i) v->value.enums[i] = le_s16(p + 2 * i);
                break;
            }
            case CLASS_TAG_LONG:
                v->value.integer = in.s32("long integer cut short");
                break;
            case CLASS_TAG_STRING: {
                int16_t length = 0;
                v->value.text = read_name(in, &length);
                v->count = length;
                break;
            }
            case CLASS_TAG_CLASS: {
                int16_t position = in.s16("class reference cut short");
                // Positions in the file start at 1, so 1 means class_table[0]. The check relies on
                // class_count having been set before parsing of variables begins.
                if (position < 1 || position > class_count)
                    world_bad_file(in.file, "class reference outside the class table");
                // The class pointed to may not be filled in yet, but its address is final because
                // the table is never resized.
                v->value.class_ref = &class_table[position - 1];
                break;
            }
            default: {
                // A tag the game does not know cannot be skipped: the
                // length of what follows depends on it.
                char where[300];
                std::snprintf(where, sizeof where, "%s(%d)", owner.name ? owner.name : "",
                              variable_id);
                world_exit(1, "Invalid class variable tag %d in %s\n", tag, where);
            }
        }
        return v;
    }
};

// The tag selects which union member owns memory, so it must still match the value. A class
// reference is left alone because class_table owns its target.
void free_variable(ClassVariable* v) {
    if (!v) return;
    switch (v->tag) {
        case CLASS_TAG_LIST:
        case CLASS_TAG_STRUCT:
            for (int i = 0; i < v->count; ++i) free_variable(v->value.items[i]);
            delete[] v->value.items;
            break;
        case CLASS_TAG_ENUM:
            delete[] v->value.enums;
            break;
        case CLASS_TAG_STRING:
            delete[] v->value.text;
            break;
        default:
            break;
    }
    delete v;
}

// A class's own variables hide those of its parents with the same id. The depth bound also ends
// the search if the parent links form a loop.
ClassVariableEntry* find_in(ObjClass* cls, int32_t id, int depth) {
    if (!cls || depth > MAX_VARIABLE_DEPTH) return nullptr;
    for (ClassVariableEntry* e = cls->variables; e; e = e->next)
        if (e->id == id) return e;
    for (int i = 0; i < cls->parent_count; ++i) {
        if (ClassVariableEntry* e = find_in(cls->parents[i], id, depth + 1)) return e;
    }
    return nullptr;
}

}  // namespace

void class_parse(const uint8_t* data, size_t size, const char* file_name) {
    // Comes before the new table is assigned, otherwise the old one would be lost without being
    // freed.
    class_free_all();
    ByteCursor in{data, size, 0, file_name};
    int16_t count = in.s16("class count cut short");
    if (count < 0) world_bad_file(file_name, "negative class count");
    // The whole table exists before any variable is read, so a class may
    // refer to one later in the file.
    class_table = alloc_array<ObjClass>(size_t(count), __LINE__);
    class_count = count;
    for (int c = 0; c < count; ++c) {
        ObjClass& cls = class_table[c];
        cls.name = read_name(in, nullptr);
        // Of the two words ahead of the id, the first is kept as the class
        // value that the detection triggers compare; the second has no use.
        cls.class_value = in.s16("class words cut short");
        in.s16("class words cut short");
        cls.id = in.s16("class id cut short");
        // Points at the link to be filled next, so entries are appended in file order without
        // walking the list. Order matters because a lookup returns the first entry with a matching
        // id.
        ClassVariableEntry** tail = &cls.variables;
        for (;;) {
            int16_t id = in.s16("variable id cut short");
            // A negative id closes the variable list of this class; 0 is an ordinary id.
            if (id < 0) break;
            VariableParser parser{in, cls, id};
            ClassVariable* value = parser.parse(0);
            ClassVariableEntry* entry = new (std::nothrow) ClassVariableEntry{nullptr, id, value};
            if (!entry) alloc_failed("class", __LINE__);
            *tail = entry;
            tail = &entry->next;
        }
    }
}

// The byte buffer lives only for this call. That is enough because the parser copies names, texts
// and numbers out of it.
void class_load(const char* file_name) {
    std::vector<uint8_t> bytes;
    if (!world_data_read(file_name, &bytes)) world_exit(1, "Failed to open %s\n", file_name);
    class_parse(bytes.data(), bytes.size(), file_name);
}

// May be called repeatedly or before any load, since the pointer and the count are reset at the
// end.
void class_free_all() {
    if (!class_table) return;
    for (int c = 0; c < class_count; ++c) {
        ObjClass& cls = class_table[c];
        delete[] cls.name;
        ClassVariableEntry* e = cls.variables;
        while (e) {
            // The link has to be saved before its entry is deleted.
            ClassVariableEntry* next = e->next;
            free_variable(e->value);
            delete e;
            e = next;
        }
        delete[] cls.parents;
    }
    delete[] class_table;
    class_table = nullptr;
    class_count = 0;
}

void class_after_objects_load() {}

// Never returns null, so callers can use the result directly. An index outside the type table, or
// a type without a model name, leaves the name in the message empty.
ObjClass* class_find_by_id(int32_t type_index) {
    for (int c = 0; c < class_count; ++c)
        if (class_table[c].id == type_index) return &class_table[c];
    const char* model = "";
    if (type_index >= 0 && type_index < object_type_count && type_names[type_index].model_name)
        model = type_names[type_index].model_name;
    world_exit(1, "No class found for %d(%s)\n", type_index, model);
}

// The comparison is case-sensitive. Classes without a name are passed over, and a null name
// matches nothing and so ends the program.
ObjClass* class_find_by_name(const char* name) {
    for (int c = 0; c < class_count; ++c) {
        if (class_table[c].name && name && std::strcmp(class_table[c].name, name) == 0)
            return &class_table[c];
    }
    world_exit(1, "No class found for %s\n", name ? name : "");
}

ClassVariableEntry* class_find_variable(ObjClass* cls, int32_t variable_id) {
    return find_in(cls, variable_id, 0);
}

// Lists and structures are stored alike, so this and class_struct_item accept both kinds and
// differ only in their message. A null variable is treated like a bad index.
ClassVariable* class_list_item(const ClassVariable* variable, int32_t index) {
    if (!variable || (variable->tag != CLASS_TAG_LIST && variable->tag != CLASS_TAG_STRUCT) ||
        index < 0 || index >= variable->count)
        world_exit(255, "Bounds overflow in Class list reference\n");
    return variable->value.items[index];
}

ClassVariable* class_struct_item(const ClassVariable* variable, int32_t index) {
    if (!variable || (variable->tag != CLASS_TAG_LIST && variable->tag != CLASS_TAG_STRUCT) ||
        index < 0 || index >= variable->count)
        world_exit(255, "Element overflow in Class structure reference\n");
    return variable->value.items[index];
}

// Accepts only enum lists, whose elements are plain numbers held in a different union member from
// list items.
int16_t class_enum_item(const ClassVariable* variable, int32_t index) {
    if (!variable || variable->tag != CLASS_TAG_ENUM || index < 0 || index >= variable->count)
        world_exit(255, "overflow in enum list Class reference\n");
    return variable->value.enums[index];
}
