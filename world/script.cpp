/*
 * Steps through the byte scripts that dynamic objects carry and performs the actions in them.
 * script_next_item() moves from item to item with the lengths given by script_item_length(), and
 * returns null where the next item would not fit. script_execute_block() passes each executable
 * item to run_action(), which reads operands at fixed offsets, so the length tables and those
 * offsets have to agree. Operands name objects through selectors, which script_resolve_object()
 * interprets relative to the acting object and its region. Effects go straight into objects, the
 * player record, the event queue and the crew messages.
 */
#include "world/script.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <new>

#include "core/fatal.h"
#include "flight/contacts.h"
#include "flight/crew_messages.h"
#include "platform/byte_order.h"
#include "player/carried_craft.h"
#include "player/craft_table.h"
#include "player/crew_member.h"
#include "player/player_record.h"
#include "player/player_tick.h"
#include "player/probe_slot.h"
#include "pte/pte_game.h"
#include "world/alliance.h"
#include "world/dynobject.h"
#include "world/events.h"
#include "world/fighters.h"
#include "world/manoeuvre.h"
#include "world/missions.h"
#include "world/objclass.h"
#include "world/object_names.h"
#include "world/objtypes.h"
#include "world/region.h"
#include "world/region_step.h"
#include "world/restart.h"
#include "world/script_hooks.h"
#include "world/spawn.h"

// The object that SEL_DETECTED stands for; while it is null, that selector resolves to nothing and
// matches nothing.
WorldObject* detect_found = nullptr;
int32_t detect_offset = 0;

namespace {

// Orders and manoeuvres the actions give.

// Items of a fixed length, by opcode; 0 where the length depends on the item.
struct FixedLengths {
    uint8_t length[256] = {};
    constexpr FixedLengths() {
        struct Row {
            uint8_t length;
            // The list ends at its zero byte, so opcode 0 cannot be given a length here.
            const char* opcodes;  // bytes
        };
        const Row rows[] = {
            {1, "\x06\x13\x29\x38\x3C\x49\x4A\x4B\x5C\x64"},
            {2, "\x32\x3F\x5B\x5D\x65"},
            {3,
             "\x0E\x0F\x10\x11\x12\x14\x2F\x31\x33\x37\x3D\x3E\x43\x4C\x54\x57\x58\x59\x5E\x61"
             "\x62\x66"},
            {4, "\x0B\x3B\x4D\x4E\x4F\x50\x51\x52\x55"},
            {5,
             "\x15\x16\x18\x19\x1A\x1B\x1C\x1D\x20\x21\x22\x23\x24\x25\x26\x27\x28\x2E\x48"
             "\x5F"},
            {6, "\x17\x44\x47"},
            {7, "\x30\x56"},
            {8, "\x36"},
            {11, "\x60"},
            {15, "\x09"},
            {21, "\x5A"},
        };
        for (const Row& r : rows)
            for (const char* p = r.opcodes; *p; ++p) length[static_cast<uint8_t>(*p)] = r.length;
    }
};
// Built at compile time, so the table is ready before any script is read.
constexpr FixedLengths fixed_lengths;

// Items whose length is base + entry x (the 16-bit count, or the byte, at
// count_at).
struct CountedForm {
    uint8_t opcode;
    int count_at, base, entry;
    bool byte_count;
};
// For example, 0x2B has its count at byte 3, a base of 5 and entries of 4 bytes: with a count of 2
// the item is 5 + 4 x 2 = 13 bytes long. The base covers all bytes outside the entries, the count
// included.
constexpr CountedForm counted_forms[] = {
    {0x1E, 11, 21, 2, false}, {0x1F, 11, 21, 2, false}, {0x35, 11, 21, 2, false},
    {0x2B, 3, 5, 4, false},   {0x2C, 3, 5, 4, false},   {0x2D, 5, 7, 4, false},
    {0x34, 1, 2, 1, true},    {0x63, 3, 4, 1, true},    {0x39, 12, 14, 1, false},
    {0x45, 12, 14, 1, false}, {0x46, 11, 13, 1, false}, {0x3A, 7, 9, 2, false},
    {0x40, 10, 12, 2, false}, {0x41, 2, 4, 2, false},   {0x42, 4, 6, 2, false},
};

// The opcodes that may stand in an action block; the first one outside this set ends the block.
// Some of them, such as 0x35, have no case in run_action() and are simply passed over.
bool executable(uint8_t op) {
    return op == 0x0B || op == 0x0E || op == 0x11 || op == 0x12 ||
           (op >= 0x2B && op <= 0x66 && op != 0x53);
}

const uint8_t* script_end(const DynObject* owner) {
    // The end marker sits at script[script_length].
    return owner->script + owner->script_length + 1;
}

int16_t object_id_or_second(const DynObject* d) {
    return d->id != 0 ? d->id : d->second_id;
}

// Returns the first object in the region's list order that passes the test, so when several share
// an id, the one nearest the head is chosen. The value v is handed to the test because a plain
// function pointer cannot carry a captured selector.
WorldObject* first_dynamic(Region* region, bool (*fits)(const DynObject*, int16_t), int16_t v) {
    if (!region) return nullptr;
    for (WorldObject* o = region->objects; o; o = o->next) {
        const DynObject* d = as_dynamic(o);
        if (d && fits(d, v)) return o;
    }
    return nullptr;
}

// ---------------------------------------------------------------- cargo

CargoEntry* cargo_entry(DynObject* d, int16_t item, bool make) {
    for (int i = 0; i < d->cargo_count; ++i)
        if (d->cargo[i].item == item) return &d->cargo[i];
    // The count is a byte: a full hold takes no new kind of item.
    if (!make || d->cargo_count == UINT8_MAX) return nullptr;
    CargoEntry* grown = new (std::nothrow) CargoEntry[d->cargo_count + 1];
    if (!grown) alloc_failed("script", __LINE__);
    if (d->cargo_count) std::memcpy(grown, d->cargo, sizeof(CargoEntry) * d->cargo_count);
    delete[] d->cargo;
    d->cargo = grown;
    grown[d->cargo_count] = CargoEntry{item, 0};
    return &grown[d->cargo_count++];
}

void cargo_change(DynObject* d, int16_t item, int32_t by) {
    // A new entry is made only when something is added; taking away an item that is not in the
    // hold does nothing.
    CargoEntry* e = cargo_entry(d, item, by > 0);
    if (!e) return;
    // The count stays within 0 to 32767: 5 less 8 gives 0, and 32760 plus 10 gives 32767. An entry
    // that falls to 0 stays in the array.
    const int32_t v = std::clamp<int32_t>(e->count + by, 0, INT16_MAX);
    e->count = static_cast<int16_t>(v);
}

void cargo_empty(DynObject* d) {
    delete[] d->cargo;
    d->cargo = nullptr;
    d->cargo_count = 0;
}

// Each pair takes four bytes, the count first and the item after it, so pair 1 has its count at
// byte 4 and its item at byte 6. A sign of -1 turns the counts into removals.
void cargo_pairs(DynObject* d, const uint8_t* pairs, int16_t n, int32_t sign) {
    for (int i = 0; i < n; ++i)
        cargo_change(d, script_s16(pairs, 4 * i + 2), sign * script_s16(pairs, 4 * i));
}

// ---------------------------------------------------------------- actions

const char* const medal_names[8] = {
    "ORDER OF THE UNIVERSE", "STAR OF MERIT",       "EYE OF ANDROMEDA", "COMMANDER'S SHIELD",
    "PLANETARY SHIELD",      "ORDER OF THE WRAITH", "COMBAT SHIELD",    "AWARD FOR GALLANTRY",
};

// The sum is formed in 64 bits, where two 32-bit values cannot overflow, and is then limited to
// the 32-bit range.
int32_t saturated_add(int32_t a, int32_t b) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(static_cast<int64_t>(a) + b, INT32_MIN, INT32_MAX));
}

void clear_target_block(DynObject* d) {
    d->target = d->leader = d->home = d->escorted = nullptr;
}

// Serves the actions that have the new value in byte 1 and the selector in bytes 2 and 3. If the
// selector gives no dynamic object, nothing changes.
void byte_switch(WorldObject* self, const uint8_t* item, uint8_t DynObject::*field) {
    if (DynObject* d = script_resolve_dynamic(self, script_s16(item, 2))) d->*field = item[1];
}

// Performs one item. self may be an object that is not dynamic, which makes me null, and gamer may
// be null too, so cases that use either test it first. Region, class, race and medal numbers come
// from script data and are checked before they index a table.
void run_action(WorldObject* self, const uint8_t* item) {
    DynObject* me = as_dynamic(self);
    PLAYER* player = gamer;
    switch (item[0]) {
        case 0x0B:
            if (!me) break;
            if (item[3]) {
                WorldObject* o = script_resolve_object(self, script_s16(item, 1));
                me->orders = ORDERS_ESCORT;
                // All four pointers get the same object, or all become null when the selector
                // finds nothing.
                me->target = me->leader = me->home = me->escorted = o;
            } else {
                me->orders = ORDERS_SAD;
                clear_target_block(me);
            }
            break;
        case 0x11:
            if (me) script_return_to(me, script_resolve_object(self, script_s16(item, 1)));
            break;
        case 0x12:
            if (!me) break;
            me->script_pos[0] = nullptr;
            // Stored before flee_region() is called, so that the chosen destination is already in
            // place.
            me->destination_region = script_s16(item, 1);
            flee_region(me, ORDERS_ESCAPE);
            break;
        case 0x2B:
        case 0x2C:
            if (DynObject* d = script_resolve_dynamic(self, script_s16(item, 1)))
                cargo_pairs(d, item + 5, script_s16(item, 3), item[0] == 0x2B ? 1 : -1);
            break;
        case 0x2D: {
            DynObject* a = script_resolve_dynamic(self, script_s16(item, 1));
            DynObject* b = script_resolve_dynamic(self, script_s16(item, 3));
            if (!a || !b) break;
            cargo_pairs(b, item + 7, script_s16(item, 5), 1);
            cargo_pairs(a, item + 7, script_s16(item, 5), -1);
            break;
        }
        case 0x2E: {
            DynObject* a = script_resolve_dynamic(self, script_s16(item, 1));
            DynObject* b = script_resolve_dynamic(self, script_s16(item, 3));
            // Giving the hold to itself has to be ruled out: the loop would add each count to
            // itself, and cargo_empty() would then discard everything.
            if (!a || !b || a == b) break;
            for (int i = 0; i < a->cargo_count; ++i)
                cargo_change(b, a->cargo[i].item, a->cargo[i].count);
            cargo_empty(a);
            break;
        }
        case 0x2F:
            if (DynObject* d = script_resolve_dynamic(self, script_s16(item, 1))) cargo_empty(d);
            break;
        case 0x30: {
            const int16_t a = script_s16(item, 1), b = script_s16(item, 3);
            if (a < 0 || a >= RACE_COUNT || b < 0 || b >= RACE_COUNT) break;
            race_relations[a][b] = item[5];
            // Contacts gathered under the old relations are no longer valid once a relation
            // changes.
            contact_count = -1;
            break;
        }
        case 0x31:
            if (DynObject* d = script_resolve_dynamic(self, script_s16(item, 1)))
                if (d->arrival_timer != 0) d->arrival_timer = 1;
            break;
        case 0x32:
            // The byte is read as signed, so 0xFF becomes -1 and not 255.
            ag_enabled = static_cast<int8_t>(item[1]);
            break;
        case 0x33:
            if (DynObject* d = script_resolve_dynamic(self, script_s16(item, 1))) {
                // With a timer set, the object is made to vanish. Otherwise it gets the largest
                // timer value and is marked as gone, and nothing here takes it out of its region's
                // list.
                if (d->arrival_timer != 0) {
                    dynamic_vanish(d);
                } else {
                    d->arrival_timer = 0x7FFFFFFF;
                    d->destruction = DESTRUCTION_GONE;
                }
            }
            break;
        case 0x34: {
            // The length is one byte, at most 255, so the text and its closing zero fit.
            char text[256];
            std::memcpy(text, item + 2, item[1]);
            text[item[1]] = 0;
            int32_t speaker = speaker_of_face(me ? me->texts[1] : nullptr);
            if (speaker == 0) speaker = -20;
            crew_message_post(speaker, text, nullptr, nullptr, 1000, 15, 0);
            break;
        }
        case 0x36:
            if (DynObject* d = script_resolve_dynamic(self, script_s16(item, 1))) {
                const int32_t value = script_s32(item, 3);
                // Byte 7 chooses the form: 0 sets the lifetime and removes the pod mounts, 1 sets
                // the lifetime alone, and 2 ignores the value and makes the object flee. Other
                // values do nothing. Adding 1 saturates, so the largest value does not wrap to a
                // negative lifetime.
                if (item[7] == 0) {
                    d->lifetime = saturated_add(value, 1);
                    d->pod_mount_count = 0;
                } else if (item[7] == 1) {
                    d->lifetime = saturated_add(value, 1);
                } else if (item[7] == 2) {
                    flee_region(d, ORDERS_ESCAPE);
                }
            }
            break;
        case 0x37:
            if (!me) break;
            me->orders = ORDERS_STRIKE;
            me->target = me->escorted = script_resolve_object(self, script_s16(item, 1));
            break;
        case 0x38:
            if (me) flee_region(me, ORDERS_ESCAPE);
            break;
        case 0x3A:
            if (DynObject* d = script_resolve_dynamic(self, script_s16(item, 1))) {
                const int16_t n = script_s16(item, 7);
                // The old list goes first in every case, so a count of 0 is the way to leave the
                // object without a region list.
                delete[] d->region_list;
                d->region_list = nullptr;
                d->region_list_count = 0;
                if (n > 0) {
                    d->region_list = new (std::nothrow) int16_t[n];
                    if (!d->region_list) alloc_failed("script", __LINE__);
                    for (int i = 0; i < n; ++i) d->region_list[i] = script_s16(item, 9 + 2 * i);
                    d->region_list_count = n;
                }
            }
            break;
        case 0x3B:
            byte_switch(self, item, &DynObject::invulnerable);
            break;
        case 0x3C:
            if (player) player_reprimand(player);
            break;
        case 0x3D:
        case 0x3E:
            // 0x3D adds experience and 0x3E takes it away. The 16-bit amount is widened before it
            // is negated, so even -32768 has a valid opposite.
            if (player)
                player->experience =
                    saturated_add(player->experience,
                                  item[0] == 0x3D ? script_s16(item, 1) : -script_s16(item, 1));
            break;
        case 0x3F:
            if (!player) break;
            // Moves only between active and court-marshalled; a player with another status, such
            // as incarcerated, is not touched.
            if (item[1] && player->career_status == CAREER_ACTIVE)
                player->career_status = CAREER_COURT_MARSHALLED;
            else if (!item[1] && player->career_status == CAREER_COURT_MARSHALLED)
                player->career_status = CAREER_ACTIVE;
            break;
        case 0x4A:
            if (me) me->orders = ORDERS_SAD;
            break;
        case 0x4C:
            if (me) me->home = me->target = script_resolve_object(self, script_s16(item, 1));
            break;
        case 0x4D:
            if (DynObject* d = script_resolve_dynamic(self, script_s16(item, 2))) {
                d->script_flag581 = item[1];
                // The report is sent only when the signal is switched on; switching it off is
                // silent.
                if (item[1]) {
                    std::snprintf(report_text, sizeof report_text, "%s is emitting an SOS signal",
                                  object_display_name(d));
                    probe_region_report(3, d->region);
                }
            }
            break;
        case 0x4E:
            byte_switch(self, item, &DynObject::hold);
            break;
        case 0x4F:
            byte_switch(self, item, &DynObject::cloak_on);
            break;
        case 0x50:
            if (DynObject* d = script_resolve_dynamic(self, script_s16(item, 2)))
                d->cloak_level = item[1] ? CLOAK_FULL : 0;
            break;
        case 0x51:
            byte_switch(self, item, &DynObject::weapons_enabled);
            break;
        case 0x52:
            byte_switch(self, item, &DynObject::fighters_enabled);
            break;
        case 0x54:
            if (me) break_off_attack(me);
            break;
        case 0x56: {
            const int16_t value = script_s16(item, 1);
            const int32_t delay = script_s32(item, 3);
            // An event with this value that is already waiting blocks the new one, even when the
            // delay is 0 and it would be signalled at once.
            if (event_user_queued(event_queue, value)) break;
            if (delay == 0)
                script_signal_user_event(value);
            else
                event_add(EVENT_ONE_OFF, nullptr, event_time_after(world_minutes, delay),
                          &event_queue, 0, value);
            break;
        }
        case 0x57:
            if (DynObject* d = script_resolve_dynamic(self, script_s16(item, 1)))
                d->script_flag586 = 1;
            break;
        case 0x58:
            if (DynObject* d = script_resolve_dynamic(self, script_s16(item, 1))) {
                // Cuts a set timer to 1, as 0x31 does, and also clears the flag that 0x57 sets.
                if (d->arrival_timer != 0) d->arrival_timer = 1;
                d->script_flag586 = 0;
            }
            break;
        case 0x59:
            if (WorldObject* o = script_resolve_object(self, script_s16(item, 1)))
                o->destruction = DESTRUCTION_INTACT;
            break;
        case 0x5A: {
            const int16_t r = script_s16(item, 1), c = script_s16(item, 3);
            if (r < 0 || r >= region_count || c < 0 || c >= class_count) break;
            if (!class_table[c].name || !region_table[r].name) break;
            pteAutoGenObj(region_table[r].name, class_table[c].name, script_s32(item, 5),
                          script_s32(item, 9), script_s32(item, 13), script_s32(item, 17));
            break;
        }
        case 0x5B:
            player_role = item[1];
            // Unlike 0x5D, which changes player_role alone, this gives the role to every entry in
            // the craft table and finishes the scenario messages.
            for (CraftRecord& c : craft_table) c.role = item[1];
            scenario_messages_finish();
            break;
        case 0x5C:
            scenario_message_hurry();
            break;
        case 0x5D:
            player_role = item[1];
            break;
        case 0x5E: {
            // The byte is unsigned, so the upper limit is the only test the index needs.
            const uint8_t m = item[1];
            if (!player || m >= 8) break;
            // A player in either of these states gets neither the medal nor the message.
            if (player->career_status == CAREER_COURT_MARSHALLED ||
                player->career_status == CAREER_INCARCERATED)
                break;
            player->medals[m] = static_cast<int16_t>(player->medals[m] + item[2]);
            char text[80];
            std::snprintf(text, sizeof text, "YOU HAVE BEEN GRANTED THE %s", medal_names[m]);
            crew_message_post(0, text, nullptr, nullptr, 1000, 15, 0);
            break;
        }
        case 0x5F:
            // Without a detecting object there is nothing to attach the event to. The current
            // detect_offset travels with the event, since the global may have changed by the time
            // it fires.
            if (detect_owner)
                event_add(EVENT_RST_DETECT, detect_owner,
                          event_time_after(world_minutes, script_s32(item, 1)), &event_queue,
                          static_cast<uint32_t>(detect_offset), 0);
            break;
        case 0x60: {
            const int16_t c = script_s16(item, 5), sel = script_s16(item, 9);
            if (c < 0 || c >= class_count || !commanded_craft || !commanded_craft->region) break;
            // A negative selector means the commanded craft here, while script_resolve_object()
            // would give null for it.
            WorldObject* leader = sel < 0 ? commanded_craft : script_resolve_object(self, sel);
            if (!leader) break;
            Vec3 offset;
            // The distance scales with the leader's size: a radius of 10 asks for an offset
            // between 500 and 5000.
            random_vector_in_shell(&offset, 50 * leader->radius, 500 * leader->radius, 100);
            const Vec3 at{leader->position.x + offset.x, leader->position.y + offset.y,
                          leader->position.z + offset.z};
            instant_create_wing(commanded_craft->region, script_s16(item, 1), script_s16(item, 3),
                                script_s16(item, 7), at, leader->position, class_table[c].id,
                                nullptr);
            break;
        }
        case 0x61:
            if (player) crew_add_intruder(player, script_s16(item, 1));
            break;
        case 0x62:
            if (player) crew_add_prisoner(player, script_s16(item, 1));
            break;
        case 0x63: {
            if (!player) break;
            char name[256];
            // As with the message text, a one-byte length of at most 255 leaves room for the
            // closing zero.
            std::memcpy(name, item + 4, item[3]);
            name[item[3]] = 0;
            crew_add_guest(player, name, script_s16(item, 1));
            break;
        }
        case 0x64:
            if (player) interceptor_init(&player->interceptors[0], 0);
            break;
        case 0x65:
            if (player) interceptor_set_mission(&player->interceptors[0], item[1]);
            break;
        case 0x66:
            break_off_by_id(script_s16(item, 1));
            break;
        default:  // stepped over
            break;
    }
}

}  // namespace

// ---------------------------------------------------------------- items

namespace {

// Whether the length table knows the opcode: a placement, an item of fixed
// length or one with a count.
bool opcode_listed(uint8_t op) {
    // A length of 0 from script_item_length() can mean an unknown opcode or a known item that is
    // cut off; this test lets script_next_item() tell them apart.
    if (op == SCRIPT_PLACEMENT || fixed_lengths.length[op]) return true;
    for (const CountedForm& f : counted_forms)
        if (f.opcode == op) return true;
    return false;
}

}  // namespace

// Gives the length an item claims, or 0 when it cannot be determined from the bytes in reach. A
// result above 0 does not mean that the item fits into room; the caller has to compare.
size_t script_item_length(const uint8_t* item, size_t room) {
    if (room == 0) return 0;
    const uint8_t op = item[0];
    if (op == SCRIPT_PLACEMENT) {
        if (room < 6) return 0;
        switch (item[5]) {
            case 8:
                return 14;
            case 9:
                return 20;
            case 10:
                return 8;
            case 11:
                return 13;
            case 12:
                return 6;
            default:
                // An unknown placement kind counts as a single byte, so the walk goes on with the
                // byte after the opcode.
                return 1;
        }
    }
    if (fixed_lengths.length[op]) return fixed_lengths.length[op];
    for (const CountedForm& f : counted_forms) {
        if (f.opcode != op) continue;
        // The count itself must lie inside the room before it is read: for 0x1E, with two bytes at
        // 11, at least 13 bytes are needed.
        const size_t count_end = static_cast<size_t>(f.count_at) + (f.byte_count ? 1 : 2);
        if (room < count_end) return 0;
        const int32_t n = f.byte_count ? item[f.count_at] : script_s16(item, f.count_at);
        // A negative count would make the item shorter than its own fields.
        if (n < 0) return 0;
        return static_cast<size_t>(f.base + f.entry * n);
    }
    return 0;
}

uint8_t* script_next_item(const DynObject* owner, const uint8_t* item) {
    if (!owner || !owner->script || !item || owner->script_length < 0) return nullptr;
    const uint8_t* end = script_end(owner);
    // The item has to point into the owner's own script; a pointer into another object's script
    // gives null.
    if (item < owner->script || item >= end) return nullptr;
    const size_t length = script_item_length(item, static_cast<size_t>(end - item));
    if (length == 0) return nullptr;
    const uint8_t* next = item + length;
    if (next >= end) return nullptr;
    const size_t room = static_cast<size_t>(end - next);
    const size_t next_length = script_item_length(next, room);
    // An item longer than the room does not fit whole, nor does a listed one
    // whose length is 0 (its count fields cut off, or a negative count): the
    // script ends before it. An unlisted opcode (the end marker among them)
    // is still the last item of the walk.
    if (next_length > room || (next_length == 0 && opcode_listed(*next))) return nullptr;
    return const_cast<uint8_t*>(next);
}

// Walks to the first SCRIPT_TRIGGERS item and returns the item after it. No such item, nothing
// after it, or a list that ends at once all give null, so a caller need not handle an empty list
// separately.
uint8_t* script_trigger_list_head(const DynObject* owner) {
    if (!owner || !owner->script) return nullptr;
    const uint8_t* it = owner->script;
    while (it && *it != SCRIPT_TRIGGERS) it = script_next_item(owner, it);
    if (!it) return nullptr;
    uint8_t* head = script_next_item(owner, it);
    if (!head || *head == SCRIPT_LIST_END) return nullptr;
    return head;
}

// ---------------------------------------------------------------- selectors

int32_t script_selector_matches(const WorldObject* self, const WorldObject* candidate,
                                int16_t selector) {
    // A negative selector matches nothing, not even through SEL_ANY.
    if (selector < 0 || !candidate) return 0;
    const DynObject* me = as_dynamic(self);
    const DynObject* c = as_dynamic(candidate);
    switch (selector) {
        case SEL_SELF:
            return candidate == self;
        case SEL_ANY:
            return 1;
        case SEL_LAUNCHER:
            return me && me->launcher == candidate;
        case SEL_LEADER:
            return me && me->leader == candidate;
        case SEL_TARGET:
            return me && me->target == candidate;
        case SEL_DETECTED:
            return detect_found == candidate;
        case SEL_DISABLED:
            return candidate->disabled != 0;
        case SEL_SOS:
            return c && c->script_flag581 != 0;
        default:
            break;
    }
    // Numbers are compared only with dynamic objects, so a static object never matches by number
    // here, although script_resolve_object() can find one that way.
    if (!c) return 0;
    if (selector <= 0x0FFF) return c->id == selector;
    return c->second_id == selector;
}

// Lookups by number, SEL_ANY, SEL_DISABLED and SEL_SOS search only the region of self. The
// launcher, leader, target and detected object are returned from stored pointers without a look at
// their region.
WorldObject* script_resolve_object(WorldObject* self, int16_t selector) {
    if (!self || selector < 0) return nullptr;
    DynObject* me = as_dynamic(self);
    Region* region = self->region;
    switch (selector) {
        case SEL_SELF:
            return self;
        case SEL_ANY:
            return first_dynamic(
                region, [](const DynObject*, int16_t) { return true; }, 0);
        case SEL_LAUNCHER:
            return me ? me->launcher : nullptr;
        case SEL_LEADER:
            return me ? me->leader : nullptr;
        case SEL_TARGET:
            return me ? me->target : nullptr;
        case SEL_DETECTED:
            return detect_found;
        case SEL_DISABLED:
            return first_dynamic(
                region, [](const DynObject* d, int16_t) { return d->disabled != 0; }, 0);
        case SEL_SOS:
            return first_dynamic(
                region, [](const DynObject* d, int16_t) { return d->script_flag581 != 0; }, 0);
        default:
            break;
    }
    // The number ranges are tested from the lowest up: statics first, then ids up to 0x0FFF, then
    // second ids. A number in the static range that fits no static gives null and is not tried as
    // an id.
    if (selector < STATIC_NUMBER_LIMIT) {
        if (!region || !region->statics) return nullptr;
        for (int i = 0; i < region->static_count; ++i)
            if (region->statics[i].number == selector) return region->statics[i].node;
        return nullptr;
    }
    if (selector <= 0x0FFF)
        return first_dynamic(
            region, [](const DynObject* d, int16_t v) { return d->id == v; }, selector);
    return first_dynamic(
        region, [](const DynObject* d, int16_t v) { return d->second_id == v; }, selector);
}

DynObject* script_resolve_dynamic(WorldObject* self, int16_t selector) {
    return as_dynamic(script_resolve_object(self, selector));
}

// The way back from an object to a number: a static's own number if the object draws one,
// otherwise the id, or the second id when the id is 0. The result -1 is one that
// script_resolve_object() takes as no object.
int32_t script_object_number(Region* region, WorldObject* object) {
    if (!object) return -1;
    if (region && region->statics)
        for (int i = 0; i < region->static_count; ++i)
            if (region->statics[i].node == object) return region->statics[i].number;
    if (const DynObject* d = as_dynamic(object)) return object_id_or_second(d);
    return -1;
}

// ---------------------------------------------------------------- execution

void script_return_to(DynObject* object, WorldObject* to) {
    // Cleared first, so that a null destination leaves no old target behind. return_target is not
    // part of this block and keeps its value in that case.
    clear_target_block(object);
    if (object->type) object->cruise_speed = object->type->vcrs;
    if (to) object->target = object->escorted = object->return_target = to;
    object->orders = ORDERS_RTB;
    object->manoeuvre = MANOEUVRE_COLLIDE;
}

void script_execute(WorldObject* self, const uint8_t* item) {
    script_execute_block(as_dynamic(self), self, item);
}

// Runs the items after the given one, which is itself not performed, until the script ends or an
// opcode that is not executable appears. The bytes belong to owner while the actions work on self,
// so the two may be different objects.
void script_execute_block(const DynObject* owner, WorldObject* self, const uint8_t* item) {
    if (!owner) return;
    for (const uint8_t* it = script_next_item(owner, item); it; it = script_next_item(owner, it)) {
        if (!executable(*it)) break;
        run_action(self, it);
    }
}
