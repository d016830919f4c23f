// Object classes (objclass.dat): named bags of typed variables that say how
// an object type is equipped. The class whose id equals a type index
// describes that type.
#pragma once
#include <cstddef>
#include <cstdint>

struct ObjClass;

enum ClassTag : int16_t {
    CLASS_TAG_INTEGER = 1,  // signed 16 bits, in the low half of value
    CLASS_TAG_LIST = 2,     // count pointers to ClassVariable
    CLASS_TAG_ENUM = 3,     // count signed 16-bit numbers
    CLASS_TAG_STRUCT = 4,   // count pointers to ClassVariable, by position
    CLASS_TAG_LONG = 5,     // signed 32 bits
    CLASS_TAG_STRING = 6,   // owned text, null when empty (count 0)
    CLASS_TAG_CLASS = 7,    // a class of class_table
};

struct ClassVariable {
    int16_t tag;
    int16_t count;  // elements (tags 2, 3, 4), text length (tag 6), else 0
    union {
        int32_t integer;        // tags 1 and 5
        ClassVariable** items;  // tags 2 and 4
        int16_t* enums;         // tag 3
        char* text;             // tag 6
        ObjClass* class_ref;    // tag 7
    } value;
};

struct ClassVariableEntry {
    ClassVariableEntry* next;
    int16_t id;  // 0 .. 32767
    ClassVariable* value;
};

struct ObjClass {
    char* name;           // owned; null for an empty name
    int16_t class_value;  // see class_parse
    int16_t id;           // the objects.dat type index this class describes
    int16_t parent_count;
    ObjClass** parents;
    ClassVariableEntry* variables;  // in file order
};

extern ObjClass* class_table;
extern int16_t class_count;

// Class variable ids the dynamic objects read.
constexpr int16_t CLASS_VAR_GUNS = 1;
constexpr int16_t CLASS_VAR_TURRETS = 2;
constexpr int16_t CLASS_VAR_TUBES = 3;
constexpr int16_t CLASS_VAR_BAYS = 4;
constexpr int16_t CLASS_VAR_POD_LIST = 8;  // the escape-pod list (class references)

// Loads the named file of the fourth library into class_table (replacing a
// table already loaded). Missing: "Failed to open %s\n", exit 1.
void class_load(const char* file_name);
// Builds class_table from the file's bytes (file_name names it in messages).
void class_parse(const uint8_t* data, size_t size, const char* file_name);
void class_free_all();
// Start-up calls it right after objects.dat; there is nothing to do.
void class_after_objects_load();

// The first class whose id is type_index; none: "No class found for
// %d(%s)\n" (the type's model file name), exit 1.
ObjClass* class_find_by_id(int32_t type_index);
// The first class with exactly this name; none: "No class found for %s\n",
// exit 1.
ObjClass* class_find_by_name(const char* name);
// The class's first variable with this id, then its parents' (depth first);
// null when none.
ClassVariableEntry* class_find_variable(ObjClass* cls, int32_t variable_id);

// Element index of a list, a structure or an enum list. An index not below
// the count (or a variable of another kind) ends the program, exit 255.
ClassVariable* class_list_item(const ClassVariable* variable, int32_t index);
ClassVariable* class_struct_item(const ClassVariable* variable, int32_t index);
int16_t class_enum_item(const ClassVariable* variable, int32_t index);
