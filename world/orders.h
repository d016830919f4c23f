// The programmes of the carried craft: a fixed table of 22 order slots, slot
// s belonging to the craft with craft index s + 1 (slots 13 to 21 to none).
// A programme is up to eight steps: the used steps come before the first
// empty code (200); each has a code 201-239 and a target: none yet, a point
// or an object. The tactical scope edits them, the AI follows them, and the
// save game keeps them.
//
// Every operation takes a slot number 0 to 21; any other slot does nothing
// (queries give -1 or the empty text). A stored current step outside 0-7
// names no step: below -1 it counts as -1, and no operation reads or writes
// a step outside 0-7.
#pragma once
#include <cstdint>

#include "core/vector.h"

struct WorldObject;
struct Region;
struct SaveStream;

constexpr int ORDER_SLOT_COUNT = 22;
constexpr int ORDER_STEPS = 8;
constexpr uint8_t ORDER_CODE_EMPTY = 200;
constexpr uint8_t ORDER_CODE_PROCEED = 201;  // "Proceed to Next"
constexpr uint8_t ORDER_CODE_WAIT = 202;     // "Wait for Instructions"

enum OrderStepKind : uint8_t { STEP_NO_TARGET = 0, STEP_POINT = 1, STEP_OBJECT = 2 };

struct OrderSlot {
    Vec3 points[ORDER_STEPS];
    WorldObject* objects[ORDER_STEPS];
    Region* regions[ORDER_STEPS];
    uint8_t kinds[ORDER_STEPS];  // 0 no target yet, 1 point, 2 object
    uint8_t codes[ORDER_STEPS];  // 200 empty, 201..239
    int8_t current_step;         // -1 none
    int8_t last_completed;       // -1 none
    int32_t next_reminder;       // world minute
    WorldObject* entry_object;
};

extern OrderSlot order_slots[ORDER_SLOT_COUNT];

OrderSlot* orders_table();
// Every step empty, no current or completed step, reminder 0.
void orders_clear(int32_t slot);
void orders_clear_all();
// A new "Proceed to Next" step after the current one, made current; its
// index, or -1 when the programme is full or the current step is the last.
int32_t orders_insert_step(int32_t slot);
void orders_delete_step(int32_t slot);
void orders_step_advance(int32_t slot, int32_t forward);
// Stored as it is, without a range test.
void orders_set_current_step(int32_t slot, int32_t index);
int32_t orders_current_step(int32_t slot);
int32_t orders_step_count(int32_t slot);
// The current step's code to the next (or previous) of its slot's list.
void orders_cycle_code(int32_t slot, int32_t forward);
const char* orders_step_name(int32_t slot);
// Give the current step its target in the region the scope shows, through
// the entry object (a planet or station, or null); a point's third
// coordinate is always 45000.
void orders_set_object_step(Region* region, WorldObject* entry, int32_t slot, WorldObject* object);
void orders_set_position_step(Region* region, WorldObject* entry, int32_t slot, const Vec3& point);
// The craft's slot when its step 0 has a target, else -1.
int32_t orders_slot_of_craft(int32_t craft_index);
// Turns every order step that targets the object into a step to its last
// position.
void orders_forget_object(const WorldObject* object);
// Marks the surface nodes that object steps name (bit value 4), so that the
// reference marking keeps them.
void orders_mark_instances();
// The waypoint section of the save game, slot by slot.
void orders_write(SaveStream& s);
// Reads it back; a step kind other than 0, 1 or 2 is the save file's format
// error, a current or completed step outside -1 to 7 reads as -1.
void orders_read(SaveStream& s);
