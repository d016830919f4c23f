// Script triggers and hooks. A mission object's trigger list is a run of
// blocks: kind byte, a 16-bit length L (the next block starts L + 1 bytes
// on), the kind's header operands, then the action items. ')' ends the
// list. The world calls a hook at each moment a trigger names; the hook
// runs the matching blocks of the objects concerned.
//
// Matching is called as (event object, watching object) in the positions
// (self, candidate) of script_selector_matches.
#pragma once
#include <cstdint>

#include "world/script.h"

struct Region;
struct WorldObject;

enum TriggerKind : uint8_t {
    TRIGGER_START = 0x14,
    TRIGGER_USER_EVENT = 0x15,
    TRIGGER_ATTACKED = 0x16,
    TRIGGER_DAMAGE = 0x17,
    TRIGGER_RECOVERED = 0x18,
    TRIGGER_DOCKED = 0x19,
    TRIGGER_DESTROYED = 0x1A,
    TRIGGER_DISABLED = 0x1B,
    TRIGGER_DETECT = 0x1C,
    TRIGGER_DETECT_FIRED = 0x1D,
    TRIGGER_SEARCH = 0x1E,
    TRIGGER_SEARCH_FIRED = 0x1F,
    TRIGGER_SIGHTED = 0x20,
    TRIGGER_DESTROYED_SEEN = 0x21,
    TRIGGER_QUIET = 0x28,
};

// The object whose detection block is running; null outside one.
extern WorldObject* detect_owner;

// The block after this one, or null at the end of the list (')', a length
// that does not get past the block's header or runs past the script).
uint8_t* script_trigger_next(const DynObject* owner, const uint8_t* block);

void script_on_start(WorldObject* object);
void script_signal_user_event(int32_t value);
void script_on_attacked_by(WorldObject* attacked);
void script_on_damage_band(WorldObject* object, int32_t old_condition, int32_t new_condition);
void script_on_disabled(WorldObject* object);
void script_on_destroyed(WorldObject* object);
void script_on_destroyed_seen(WorldObject* object);
void script_on_docked(WorldObject* object, int32_t number);
void script_on_recovered(WorldObject* object, int32_t number);
void script_on_sighted(WorldObject* object);
void script_run_quiet_region_items();
void script_detect(WorldObject* object);
// Re-arms the detection block at that offset of the object's script.
void script_rst_toggle(WorldObject* object, int32_t offset);

// Called at the start of every hook with its name (without "script_on_",
// "next_move" for script_next_move) and its further arguments (0 where it
// has none), for tests; null normally.
extern void (*script_hook_observer)(const char* hook, WorldObject* object, int32_t a, int32_t b);
// Called with every block that runs (owner, block offset, self), for tests
// and replays; null normally.
extern void (*script_block_observer)(const WorldObject* owner, int32_t offset,
                                     const WorldObject* self);
