// The mission script interpreter. A script is a byte string of items, each
// an opcode and its little-endian operands, ending in the marker 0x9F that
// the loader appends (at script[script_length]). It holds the placement and
// movement program, the trigger list and the actions the triggers run.
//
// Every walk is bounded by the owner's script: an item that would start at
// or run past the end, or an opcode the length table does not list, ends it.
//
// Selectors are signed 16-bit operands naming an object relative to the
// object that runs the script (self):
//   0x1000 self             0x1001 any / the first dynamic object
//   0x100F self's launcher  0x1010 self's leader  0x1011 self's target
//   0x1012 what the running detection found
//   0x1013 a disabled object  0x1014 an object sending an SOS
//   0..2047 a static instance by number (matching: the id)
//   2048..0x0FFF an id      0x1002..0x100E, 0x1015.. a second id
//   negative: nothing
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/byte_order.h"

struct DynObject;
struct Region;
struct WorldObject;

constexpr uint8_t SCRIPT_END = 0x9F;
constexpr uint8_t SCRIPT_PLACEMENT = 0x05;
constexpr uint8_t SCRIPT_MOVE_END = 0x06;
constexpr uint8_t SCRIPT_TRIGGERS = 0x13;
constexpr uint8_t SCRIPT_LIST_END = 0x29;  // ')'

enum ScriptSelector : int16_t {
    SEL_SELF = 0x1000,
    SEL_ANY = 0x1001,
    SEL_LAUNCHER = 0x100F,
    SEL_LEADER = 0x1010,
    SEL_TARGET = 0x1011,
    SEL_DETECTED = 0x1012,
    SEL_DISABLED = 0x1013,
    SEL_SOS = 0x1014,
};

// An operand at an offset of an item (little-endian, unaligned).
inline int16_t script_s16(const uint8_t* item, int at) {
    return le_s16(item + at);
}
inline int32_t script_s32(const uint8_t* item, int at) {
    return le_s32(item + at);
}

// The item's length from its opcode (and its count fields, which must lie
// within room bytes); 0 for an opcode the table does not list.
size_t script_item_length(const uint8_t* item, size_t room);
// The item after this one in the owner's script, or null (see above).
uint8_t* script_next_item(const DynObject* owner, const uint8_t* item);
// The first block of the trigger list: the item after the first 0x13,
// unless that is ')'. Null when the script has no trigger list.
uint8_t* script_trigger_list_head(const DynObject* owner);

int32_t script_selector_matches(const WorldObject* self, const WorldObject* candidate,
                                int16_t selector);
WorldObject* script_resolve_object(WorldObject* self, int16_t selector);
// The same, but null unless the object is a dynamic object.
DynObject* script_resolve_dynamic(WorldObject* self, int16_t selector);
// The number docking and recovery triggers know a place by: the
// static-instance number of a static's node, else a dynamic object's id
// (second id when the id is 0), else -1.
int32_t script_object_number(Region* region, WorldObject* object);

// Runs the action items after the given item of self's script, up to the
// first item that is not executable.
void script_execute(WorldObject* self, const uint8_t* item);
// The same for an item of the owner's script run with another self (the
// hooks run a watching object's block with the event's object as self).
void script_execute_block(const DynObject* owner, WorldObject* self, const uint8_t* item);
// The return of action 0x11 and movement item 0x11: the target block
// cleared, cruise speed the type's VCRS, target, escorted and return target
// the object when there is one, orders RTB, manoeuvre COLLIDE.
void script_return_to(DynObject* object, WorldObject* to);

// The scratch of the running detection block: what it found and the
// block's offset in its owner's script (detect_owner is in script_hooks.h).
extern WorldObject* detect_found;
extern int32_t detect_offset;
