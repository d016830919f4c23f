/*
 * Runs the trigger blocks of mission scripts when the world reports an event. A hook picks the
 * objects concerned, walks their trigger lists block by block and passes a match through run_block
 * to script_execute_block. Hooks can nest, since a running block may cause further events: walks
 * therefore keep their own position, the detection globals are saved and restored, and running
 * user signals are held on a small stack. A detection also rewrites the block's kind byte in the
 * script itself, which disarms it until script_rst_toggle restores it.
 */
#include "world/script_hooks.h"

#include <cstdio>

#include "core/debuglog.h"
#include "platform/byte_order.h"
#include "world/alliance.h"
#include "world/arrival.h"
#include "world/dynobject.h"
#include "world/objclass.h"
#include "world/object_names.h"
#include "world/region.h"

WorldObject* detect_owner = nullptr;
void (*script_hook_observer)(const char* hook, WorldObject* object, int32_t a, int32_t b) = nullptr;
void (*script_block_observer)(const WorldObject* owner, int32_t offset,
                              const WorldObject* self) = nullptr;

namespace {

constexpr int MAX_NESTED_SIGNALS = 32;

void note(const char* hook, WorldObject* object, int32_t a = 0, int32_t b = 0) {
    if (script_hook_observer) script_hook_observer(hook, object, a, b);
}

// The end marker counts as part of the script: with script_length 100 the marker is script[100]
// and this returns script + 101.
const uint8_t* end_of(const DynObject* o) {
    return o->script + o->script_length + 1;
}

// A block the walk may look at: inside the script with its whole header.
bool block_fits(const DynObject* o, const uint8_t* b) {
    if (!b || !o->script || o->script_length < 0) return false;
    if (b < o->script || b >= end_of(o)) return false;
    const size_t room = static_cast<size_t>(end_of(o) - b);
    const size_t header = script_item_length(b, room);
    return header >= 1 && header <= room;
}

uint8_t* first_block(const DynObject* o) {
    uint8_t* head = o->script_pos[1];
    if (!block_fits(o, head) || *head == SCRIPT_LIST_END) return nullptr;
    return head;
}

void run_block(const DynObject* owner, WorldObject* self, const uint8_t* block) {
    if (script_block_observer)
        script_block_observer(owner, static_cast<int32_t>(block - owner->script), self);
    script_execute_block(owner, self, block);
}

// The first block of the kind in the owner's list that the test accepts.
template <class Test>
uint8_t* find_block(const DynObject* owner, uint8_t kind, Test test) {
    for (uint8_t* b = first_block(owner); b; b = script_trigger_next(owner, b))
        if (*b == kind && test(b)) return b;
    return nullptr;
}

// The event's object takes the self position, so SEL_SELF in the operand accepts a watcher only
// when it is the object the event happened to.
uint8_t* first_matching(const DynObject* owner, uint8_t kind, const WorldObject* event_object,
                        const WorldObject* candidate) {
    return find_block(owner, kind, [&](const uint8_t* b) {
        return script_selector_matches(event_object, candidate, script_s16(b, 3)) != 0;
    });
}

DynObject* scripted(WorldObject* o) {
    DynObject* d = as_dynamic(o);
    return d && d->script ? d : nullptr;
}

// The region's dynamic list with a cursor of our own: hooks nest, and the
// region's one iteration cursor may be in use by whoever called the hook.
template <class Each>
void each_scripted(Region* region, Each each) {
    // o->next is read after the callback returns, so the visited object has to stay valid and
    // linked while its blocks run.
    if (!region) return;
    for (WorldObject* o = region->objects; o; o = o->next)
        if (DynObject* d = scripted(o)) each(d);
}

int16_t id_or_second(const DynObject* d) {
    return d->id != 0 ? d->id : d->second_id;
}

// Bit n of a mask admits race or role n, and a zero mask sets no limit on its side: race mask 0x0A
// with role mask 0 admits races 1 and 3 in whatever role. Two zero masks admit nothing, so a block
// listing only selectors does not detect everything. Values from 32 up are refused before the
// shift, which is undefined for them.
bool passes_masks(const DynObject* x, uint32_t race_mask, uint32_t role_mask) {
    if (race_mask == 0 && role_mask == 0) return false;
    if (race_mask && (x->race >= 32 || !(race_mask & (1u << x->race)))) return false;
    if (role_mask && (x->role >= 32 || !(role_mask & (1u << x->role)))) return false;
    return true;
}

// The found object, the owner and the block's offset are remembered while
// the detection block runs; the owner's byte 586 is cleared after it.
void fire_detection(DynObject* o, uint8_t* block, DynObject* x) {
    log_printf(0, "%s detected %s\n", object_display_name(o), object_display_name(x));
    *block = *block == TRIGGER_SEARCH ? TRIGGER_SEARCH_FIRED : TRIGGER_DETECT_FIRED;
    // Another detection may fire while this block runs; restoring these afterwards lets the outer
    // block's remaining actions still see their own find.
    WorldObject* const saved_owner = detect_owner;
    WorldObject* const saved_found = detect_found;
    const int32_t saved_offset = detect_offset;
    detect_owner = o;
    detect_found = x;
    detect_offset = static_cast<int32_t>(block - o->script);
    run_block(o, o, block);
    o->script_flag586 = 0;
    detect_owner = saved_owner;
    detect_found = saved_found;
    detect_offset = saved_offset;
}

// A listed selector or a carried item accepts the object at once, whatever the masks say;
// otherwise the masks must pass before the class list is consulted.
bool search_detects(DynObject* o, const uint8_t* b, DynObject* x, bool* selector_hit) {
    const uint32_t race_mask = le_u32(b + 3);
    const uint32_t role_mask = le_u32(b + 7);
    const int n = script_s16(b, 11);
    int left = n;
    // Each count takes its share of what is left of n, so the groups together stay within n
    // entries: with n 5 and counts 2, 0, 2 and 4, the last becomes 1.
    auto bounded = [&left](int v) {
        v = v < 0 ? 0 : (v > left ? left : v);
        left -= v;
        return v;
    };
    const int a = bounded(script_s16(b, 13));
    const int bb = bounded(script_s16(b, 15));
    const int c = bounded(script_s16(b, 17));
    const int d = bounded(script_s16(b, 19));
    // The groups lie back to back as 16-bit values. With counts 2, 0, 2 and 1, the selectors are
    // entries 0 and 1, the classes 2 and 3, and the item 4, at byte 29 of the block.
    const uint8_t* entries = b + 21;
    bool hit = false;
    for (int i = 0; i < a && !hit; ++i)
        hit = script_selector_matches(o, x, script_s16(entries, 2 * i)) != 0;
    if (selector_hit) *selector_hit = hit;
    if (hit) return true;
    if (x->cargo_count > 0)
        for (int i = 0; i < d; ++i)
            if (object_item_count(x, script_s16(entries, 2 * (a + bb + c + i))) > 0) return true;
    if (!passes_masks(x, race_mask, role_mask)) return false;
    if (bb == 0 && c == 0) return true;
    if (!x->cls) return false;
    for (int i = 0; i < c; ++i)
        if (x->cls->class_value == script_s16(entries, 2 * (a + bb + i))) return true;
    return false;
}

// The search test is run just for its selector flag, so an object accepted by item, mask or class
// is listed without a star.
void log_search(DynObject* o, const uint8_t* b) {
    log_printf(3, "%s searching in:\n", object_display_name(o));
    for (WorldObject* slot : o->nearest) {
        DynObject* x = as_dynamic(slot);
        if (!x) continue;
        bool hit = false;
        search_detects(o, b, x, &hit);
        log_printf(3, "%s(%d)%c\n", object_display_name(x), id_or_second(x), hit ? '*' : ' ');
    }
    log_printf(3, "for:\n");
    const int n = script_s16(b, 11);
    int a = script_s16(b, 13);
    a = a < 0 ? 0 : (a > n ? n : a);
    for (int i = 0; i < a; ++i) log_printf(3, "%d ", script_s16(b + 21, 2 * i));
    log_printf(3, "\n");
}

// The user values whose signal is running: a value is not signalled again
// inside its own signal, which would recurse without end.
int16_t running_signals[MAX_NESTED_SIGNALS];
int running_count = 0;

}  // namespace

uint8_t* script_trigger_next(const DynObject* owner, const uint8_t* block) {
    if (!owner || !block_fits(owner, block) || *block == SCRIPT_LIST_END) return nullptr;
    const size_t room = static_cast<size_t>(end_of(owner) - block);
    if (room < 3) return nullptr;
    // With length 10 the next block is at block + 11. A 5-byte header with length 3 gives 4, short
    // of the header, and ends the walk.
    const int32_t length = script_s16(block, 1);
    const size_t header = script_item_length(block, room);
    // A length that does not get past the header would walk in place.
    if (length + 1 < static_cast<int32_t>(header) || length + 1 <= 0) return nullptr;
    const uint8_t* next = block + length + 1;
    if (!block_fits(owner, next) || *next == SCRIPT_LIST_END) return nullptr;
    // The const is dropped because fire_detection and script_rst_toggle write the kind byte
    // through this pointer.
    return const_cast<uint8_t*>(next);
}

void script_on_start(WorldObject* object) {
    note("start", object);
    DynObject* o = scripted(object);
    if (!o) return;
    if (uint8_t* b = find_block(o, TRIGGER_START, [](const uint8_t*) { return true; }))
        run_block(o, o, b);
}

// Runs each matching block in the active regions, not just an object's first. The value is cut to
// 16 bits like the operand, so 65541 signals event 5. If a block for 5 signals 7 and a block for 7
// signals 5 again, the inner 5 returns at once; with 32 signals running, a further one is dropped.
void script_signal_user_event(int32_t value) {
    const int16_t v = static_cast<int16_t>(value);
    for (int i = 0; i < running_count; ++i)
        if (running_signals[i] == v) return;
    if (running_count == MAX_NESTED_SIGNALS) return;
    running_signals[running_count++] = v;
    for (Region* r = active_regions; r; r = r->next_active)
        each_scripted(r, [v](DynObject* o) {
            for (uint8_t* b = first_block(o); b; b = script_trigger_next(o, b))
                if (*b == TRIGGER_USER_EVENT && script_s16(b, 3) == v) run_block(o, o, b);
        });
    --running_count;
}

void script_on_attacked_by(WorldObject* attacked) {
    note("attacked_by", attacked);
    if (!attacked) return;
    if (DynObject* d = as_dynamic(attacked)) d->script_flag586 = 0;
    each_scripted(attacked->region, [attacked](DynObject* n) {
        if (uint8_t* b = first_matching(n, TRIGGER_ATTACKED, attacked, n)) run_block(n, n, b);
    });
}

// A block fires when the condition falls to or through its threshold: a drop from 80 to 45 meets
// thresholds 45 to 79, and a later drop to 30 no longer meets 50. A rise meets none. The first
// object in list order with such a block ends the search for the whole region.
void script_on_damage_band(WorldObject* object, int32_t old_condition, int32_t new_condition) {
    note("damage_band", object, old_condition, new_condition);
    if (!object || !object->region) return;
    for (WorldObject* w = object->region->objects; w; w = w->next) {
        DynObject* n = scripted(w);
        if (!n) continue;
        uint8_t* b = find_block(n, TRIGGER_DAMAGE, [=](const uint8_t* blk) {
            const int32_t t = static_cast<int8_t>(blk[5]);
            return new_condition <= t && t < old_condition;
        });
        if (b) {
            run_block(n, n, b);
            return;
        }
    }
}

void script_on_disabled(WorldObject* object) {
    note("disabled", object);
    if (!object) return;
    if (DynObject* o = scripted(object))
        if (uint8_t* b = first_matching(o, TRIGGER_DISABLED, object, object)) run_block(o, o, b);
    // The object's own block has had its turn above, so the walk skips the object to keep it from
    // running twice.
    each_scripted(object->region, [object](DynObject* n) {
        if (n == object) return;
        if (uint8_t* b = first_matching(n, TRIGGER_DISABLED, object, n)) run_block(n, n, b);
    });
}

namespace {

// The other objects of the destroyed object's region: each forgets it as
// the one it escorted, then the scripted ones are offered to the hook.
template <class Each>
void each_witness(WorldObject* object, Each each) {
    if (!object->region) return;
    for (WorldObject* w = object->region->objects; w; w = w->next) {
        DynObject* n = as_dynamic(w);
        if (!n || w == object) continue;
        // Cleared just before this object's own turn, so its block can set a new one; objects
        // further down the list keep the old pointer until they are reached.
        if (n->escorted == object) n->escorted = nullptr;
        if (n->script) each(n);
    }
}

}  // namespace

void script_on_destroyed(WorldObject* object) {
    note("destroyed", object);
    if (!object) return;
    if (DynObject* o = scripted(object))
        if (uint8_t* b = first_matching(o, TRIGGER_DESTROYED, object, object)) run_block(o, o, b);
    // A watcher runs each of its matching blocks here, with the destroyed object as self;
    // script_on_destroyed_seen runs the first match, with the watcher as self.
    each_witness(object, [object](DynObject* n) {
        for (uint8_t* b = first_block(n); b; b = script_trigger_next(n, b))
            if (*b == TRIGGER_DESTROYED && script_selector_matches(object, n, script_s16(b, 3)))
                run_block(n, object, b);
    });
}

void script_on_destroyed_seen(WorldObject* object) {
    note("destroyed_seen", object);
    if (!object) return;
    if (DynObject* o = scripted(object))
        if (uint8_t* b = first_matching(o, TRIGGER_DESTROYED_SEEN, object, object))
            run_block(o, o, b);
    each_witness(object, [object](DynObject* n) {
        if (uint8_t* b = first_matching(n, TRIGGER_DESTROYED_SEEN, object, n)) run_block(n, n, b);
    });
}

namespace {

// Only the first block of the kind is looked at.
void numbered_hook(WorldObject* object, int32_t number, uint8_t kind) {
    DynObject* o = scripted(object);
    // A place without a number arrives as -1, which could otherwise equal a block's operand.
    if (!o || number < 0) return;
    uint8_t* b = find_block(o, kind, [](const uint8_t*) { return true; });
    if (b && script_s16(b, 3) == number) run_block(o, o, b);
}

// Hostility in either direction spoils the quiet. An empty region is quiet; an index outside the
// table is not, so its block does not run.
bool region_quiet_for(int32_t index, const DynObject* owner) {
    if (index < 0 || index >= region_count) return false;
    for (const WorldObject* x = region_table[index].objects; x; x = x->next)
        if (alliance_is_hostile(owner, x) || alliance_is_hostile(x, owner)) return false;
    return true;
}

}  // namespace

void script_on_docked(WorldObject* object, int32_t number) {
    note("docked", object, number);
    numbered_hook(object, number, TRIGGER_DOCKED);
}

void script_on_recovered(WorldObject* object, int32_t number) {
    note("recovered", object, number);
    numbered_hook(object, number, TRIGGER_RECOVERED);
}

void script_on_sighted(WorldObject* object) {
    note("sighted", object);
    if (!object) return;
    each_scripted(object->region, [object](DynObject* n) {
        if (uint8_t* b = first_matching(n, TRIGGER_SIGHTED, object, n)) run_block(n, object, b);
    });
}

// Nothing here marks a block as run, so it runs again on each call while its region stays quiet.
void script_run_quiet_region_items() {
    for (Region* r = active_regions; r; r = r->next_active)
        each_scripted(r, [](DynObject* o) {
            for (uint8_t* b = first_block(o); b; b = script_trigger_next(o, b))
                if (*b == TRIGGER_QUIET && region_quiet_for(script_s16(b, 3), o))
                    run_block(o, o, b);
        });
}

// Block order counts before slot order: an armed block is tried against all the nearest slots
// before the next block is looked at. At most one block fires per call, so a second one waits for
// a later call.
void script_detect(WorldObject* object) {
    note("detect", object);
    DynObject* o = scripted(object);
    if (!o) return;
    for (uint8_t* b = first_block(o); b; b = script_trigger_next(o, b)) {
        if (*b == TRIGGER_SEARCH) {
            if (log_wanted(3)) log_search(o, b);
            for (WorldObject* slot : o->nearest) {
                DynObject* x = as_dynamic(slot);
                if (x && search_detects(o, b, x, nullptr)) {
                    fire_detection(o, b, x);
                    return;
                }
            }
        } else if (*b == TRIGGER_DETECT) {
            for (WorldObject* slot : o->nearest) {
                DynObject* x = as_dynamic(slot);
                if (x && script_selector_matches(o, x, script_s16(b, 3))) {
                    fire_detection(o, b, x);
                    return;
                }
            }
        }
    }
}

// The offset may come from a save file: only a block's kind byte changes.
void script_rst_toggle(WorldObject* object, int32_t offset) {
    DynObject* o = scripted(object);
    if (!o) return;
    // Walking to the block, rather than writing at the offset, means an offset inside a block or
    // past the list changes nothing.
    for (uint8_t* b = first_block(o); b; b = script_trigger_next(o, b)) {
        if (b - o->script != offset) continue;
        if (*b == TRIGGER_SEARCH_FIRED) *b = TRIGGER_SEARCH;
        if (*b == TRIGGER_DETECT_FIRED) *b = TRIGGER_DETECT;
        return;
    }
}
