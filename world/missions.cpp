/*
 * Reads the player's mission file and plays out what it holds: objects with scripts,
 * wing-generator entries, timed events and staged messages. Each loader reads the whole file again
 * and finds its section through the header. Objects are loaded as waiting; mission_object_start
 * later places one from its script, and script_next_move takes it from one move to the next.
 * scenario_message_update is meant to be called repeatedly after acm_messages_load, and advances
 * at most one stage per call against world_minutes.
 */
#include "world/missions.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "core/fatal.h"
#include "core/fixed.h"
#include "core/global.h"
#include "flight/crew_messages.h"
#include "platform/byte_order.h"
#include "platform/files.h"
#include "player/craft_table.h"
#include "player/player_log.h"
#include "player/player_record.h"
#include "world/dynobject.h"
#include "world/events.h"
#include "world/fighters.h"
#include "world/manoeuvre.h"
#include "world/objtypes.h"
#include "world/placement.h"
#include "world/region.h"
#include "world/script.h"
#include "world/script_hooks.h"
#include "world/spawn.h"
#include "world/steering.h"
#include "world/world_data.h"

// Owned here and released by acm_messages_free; null when the file has no messages.
ScenarioMessage* scenario_messages = nullptr;
int32_t scenario_message_count = 0;
// Points into scenario_messages, so it is valid only as long as that array.
ScenarioMessage* scenario_current = nullptr;
// The world_minutes value at which the current stage ends. In stage 0 a value of 0 means no time
// has been set yet.
int32_t scenario_next_time = 0;
int32_t acm_scenario_state = 0;
AcmScenario acm_scenario{};
int32_t acm_deadline = 0;
// 0 before the first message is posted; 1, 2 and 3 once events[0], events[1] and events[2] of the
// current message have been signalled.
int32_t scenario_stage = 0;

namespace {

// One shared buffer, rewritten by each call of mission_file_name. Error reports quote it, so
// mission_read has to come before the cursor helpers.
char file_name[32];

// The player's mission file, copied out of the library; a missing file ends
// the program with the caller's message.
std::vector<uint8_t> mission_read(const char* missing_format) {
    const char* name = mission_file_name();
    std::vector<uint8_t> bytes;
    if (!world_data_read(name, &bytes)) world_exit(1, missing_format, name);
    return bytes;
}

ByteCursor cursor_at(const std::vector<uint8_t>& bytes, int32_t offset, const char* what) {
    ByteCursor c{bytes.data(), bytes.size(), 0, file_name};
    // An offset equal to the file size is accepted and leaves a cursor with nothing to read.
    if (offset < 0 || static_cast<size_t>(offset) > bytes.size()) world_bad_file(file_name, what);
    c.pos = static_cast<size_t>(offset);
    return c;
}

// Index 0 is the wing generators, 1 the timed events, 2 the messages, and 3 + n the objects of
// region n.
int32_t header_offset(const std::vector<uint8_t>& bytes, int index) {
    ByteCursor c{bytes.data(), bytes.size(), static_cast<size_t>(0), file_name};
    // The header holds the three section offsets and one per region.
    if (bytes.size() < 12 + 4 * static_cast<size_t>(region_count > 0 ? region_count : 0))
        world_bad_file(file_name, "header");
    // Entries are four bytes each, so region 0, index 3, starts at byte 12.
    c.pos = 4 * static_cast<size_t>(index);
    return c.s32("header");
}

// A string of the file: null for length 0 (which takes one spare byte).
char* read_string(ByteCursor& c) {
    const int16_t length = c.s16("string length");
    if (length < 0) world_bad_file(c.file, "string length");
    if (length == 0) {
        c.take(1, "string");
        return nullptr;
    }
    // The stored length leaves out one trailing byte: a length of 5 takes six bytes here, eight
    // with the length field. That last byte is skipped and a terminator written instead.
    const uint8_t* p = c.take(static_cast<size_t>(length) + 1, "string");
    // The caller owns the string and frees it with delete[].
    char* s = new (std::nothrow) char[length + 1];
    if (!s) alloc_failed("script", __LINE__);
    std::memcpy(s, p, static_cast<size_t>(length));
    s[length] = 0;
    return s;
}

Vec3 along(const Vec3& unit30, int32_t distance) {
    // The unit vector has 30 fraction bits: a component of one half and a distance of 1000 give
    // 500.
    return {fix_mul30(unit30.x, distance), fix_mul30(unit30.y, distance),
            fix_mul30(unit30.z, distance)};
}

// Shared by the orbit placement and the orbit move. With place false only the orbit data is set
// and the object stays where it is.
void orbit(DynObject* o, WorldObject* around, int32_t distance, int32_t speed, int16_t tilt0,
           int16_t tilt1, bool place) {
    // File distances are multiplied by 31 to get world units: 100000 becomes 3100000.
    const int32_t r = static_cast<int32_t>(static_cast<int64_t>(distance) * 31);
    const Vec3 centre = around ? around->position : Vec3{0, 0, 0};
    const Vec3 point = vec3_plus(centre, {0, r, 0});
    // The point lies on the +y side of the centre and the object faces +x, at right angles to the
    // radius.
    if (place) object_place_facing(o, point, vec3_plus(point, {1024, 0, 0}));
    o->tilt[0] = tilt0;
    o->tilt[1] = tilt1;
    o->speed_setting = speed;
    o->orbit_radius = r;
    // Without a body the orbit is about the origin, and an earlier orbit_object is kept.
    if (around) o->orbit_object = around;
    // In this steering state motion_integrate sets the velocity from speed_setting on each step,
    // so the speed written above lasts.
    o->steering = STEER_FIXED_ORBIT;
    o->orders = ORDERS_STARBASE;
    o->manoeuvre = MANOEUVRE_ORBIT;
    o->destination = point;
}

void place_random(DynObject* o) {
    Vec3 anchor{0, 0, 0}, offset{0, 0, 0};
    random_point_near_static(&anchor, o->region);
    random_vector_in_shell(&offset, 65536, 3145727, 65536);
    // The offset itself is the point faced, not the placed point plus it.
    object_place_facing(o, vec3_plus(anchor, offset), offset);
    o->steering = STEER_FOLLOW;
    o->target = o->escorted = nullptr;
}

void fly_to(DynObject* o, WorldObject* to, int32_t speed) {
    // Ties to an earlier leader or home are dropped; if the destination is null, all four stay
    // null.
    o->target = o->leader = o->home = o->escorted = nullptr;
    o->cruise_speed = speed;
    o->target = o->escorted = to;
    o->orders = ORDERS_FLYTO;
    o->manoeuvre = MANOEUVRE_PURE_PURSUE;
}

void free_message(ScenarioMessage& m) {
    // Single lines may be null, since read_string returns null for empty ones; delete[] accepts
    // that.
    if (m.lines)
        for (int32_t i = 0; i < m.line_count; ++i) delete[] m.lines[i];
    delete[] m.lines;
    // Reset so that a second call finds nothing to free.
    m.lines = nullptr;
    m.line_count = 0;
}

void signal_low16(int32_t value) {
    // The file stores events in 32 bits but just the low 16 are signalled: 65537 becomes 1.
    script_signal_user_event(static_cast<int16_t>(value));
}

}  // namespace

const char* mission_file_name() {
    int scenario = 1, mission = 0;
    if (gamer) {
        // The replacement is written back to the player's record, not just used for the name.
        if (gamer->scenario == 999) gamer->scenario = 1;
        if (gamer->mission == 999) gamer->mission = 0;
        scenario = gamer->scenario;
        mission = gamer->mission;
    }
    // Scenario 1 and mission 0 give ZARN0100.MIS.
    std::snprintf(file_name, sizeof file_name, "ZARN%02d%02d.MIS", scenario, mission);
    return file_name;
}

// ---------------------------------------------------------------- mission objects

int32_t mission_record_skipped(Region* region, int16_t id) {
    for (WorldObject* o = region->objects; o; o = o->next) {
        const DynObject* d = as_dynamic(o);
        // An object whose id is 0 is matched by its second_id instead, so it still blocks the
        // record it stands for.
        if (d && (d->id != 0 ? d->id : d->second_id) == id) return 1;
    }
    return 0;
}

void mission_load_region(Region* region) {
    const std::vector<uint8_t> bytes = mission_read("Failed to open Mission %s\n");
    // A region outside the table loads nothing, though the file must still exist.
    if (region->index < 0 || region->index >= region_count) return;
    const int32_t offset = header_offset(bytes, 3 + region->index);
    // An offset of 0 means the file has no objects for this region.
    if (offset == 0) return;
    ByteCursor c = cursor_at(bytes, offset, "object section offset");
    const int16_t count = c.s16("object count");
    if (count < 0) world_bad_file(file_name, "object count");
    // Each record is read to its end before it is decided whether to use it, because the cursor
    // must land on the next one.
    for (int i = 0; i < count; ++i) {
        const int16_t id = c.s16("object id");
        char* texts[5];
        for (char*& t : texts) t = read_string(c);
        // Despite its name this percentage sets the shields below; the second one sets the hull.
        const int8_t crew_percent = c.s8("object record");
        const int8_t second_percent = c.s8("object record");
        uint8_t conditions[4];
        std::memcpy(conditions, c.take(4, "object record"), 4);
        const uint8_t cloak = c.u8("object record");
        const int16_t type_index = c.s16("object record");
        const uint8_t race = c.u8("object record");
        const uint8_t role = c.u8("object record");
        c.u8("object record");
        const int16_t length = c.s16("script length");
        if (length < 0) world_bad_file(file_name, "script length");
        // Points into the file buffer, which goes away on return, so the script is copied further
        // down.
        const uint8_t* script = c.take(static_cast<size_t>(length), "script");
        if (mission_record_skipped(region, id)) {
            // The strings belong to this function until an object takes them, so a skipped record
            // has to free them.
            for (char* t : texts) delete[] t;
            continue;
        }
        if (type_index < 0 || type_index >= object_type_count)
            world_bad_file(file_name, "object type");
        DynObject* o = dynamic_alloc();
        // Runs before the fields from the file are stored, so that those values have the last
        // word.
        dynamic_init(o, region, type_index, nullptr);
        o->race = race;
        o->role = role;
        o->id = id;
        o->second_id = 0;
        for (int t = 0; t < 5; ++t) {
            // Whatever string the object already holds is freed before it takes over the new one.
            delete[] o->texts[t];
            o->texts[t] = texts[t];
        }
        delete[] o->script;
        // One byte more than the file's script, for the end mark: a length of 10 takes 11 bytes
        // with SCRIPT_END at index 10. script_length does not count it.
        o->script = new (std::nothrow) uint8_t[static_cast<size_t>(length) + 1];
        if (!o->script) alloc_failed("script", __LINE__);
        if (length) std::memcpy(o->script, script, static_cast<size_t>(length));
        o->script[length] = SCRIPT_END;
        o->script_length = length;
        // A shield_max of 200 at 50 percent gives 100.
        o->shields = static_cast<int16_t>(fix_muldiv(o->shield_max, crew_percent, 100));
        o->hull = static_cast<int16_t>(fix_muldiv(o->hull_max, second_percent, 100));
        std::memcpy(o->system_condition, conditions, 4);
        o->cloak_capable = cloak;
        if (cloak) o->cloak_level = CLOAK_FULL;
        o->flags |= OBJ_WAITING;
        region_add_object(region, o, nullptr);
    }
}

// Places an object by the first placement item in its script. Without a usable one it returns
// early and script_on_start is not called here.
void mission_object_start(Region* region, WorldObject* object) {
    DynObject* o = as_dynamic(object);
    if (!o) return;
    o->region = region;
    o->flags &= ~0x10u;
    // Set before the placement search, so an object without a placement still gets its trigger
    // list.
    o->script_pos[1] = script_trigger_list_head(o);
    uint8_t* place = o->script;
    while (place && *place != SCRIPT_PLACEMENT) place = script_next_item(o, place);
    if (!place) return;
    // A placement cut short by the end of the script is no placement.
    const size_t room = static_cast<size_t>(o->script + o->script_length + 1 - place);
    const size_t length = script_item_length(place, room);
    // Six bytes is the least that holds the opcode, the four-byte arrival time and the kind at
    // index 5.
    if (length == 0 || length > room || length < 6) return;
    o->script_pos[0] = place;
    o->arrival_timer = script_s32(place, 1);
    const uint8_t kind = place[5];
    switch (kind) {
        // Kind 8 places the object on the line from the first named object toward the second,
        // facing the second.
        case 8: {
            WorldObject* a = script_resolve_object(o, script_s16(place, 6));
            WorldObject* b = script_resolve_object(o, script_s16(place, 12));
            const Vec3 from = a ? a->position : Vec3{0, 0, 0};
            // The distance counts from the surface of the first object: 1000 with a radius of 500
            // gives 31500.
            const int32_t distance = static_cast<int32_t>(
                static_cast<int64_t>(script_s32(place, 8)) * 31 + (a ? a->radius : 0));
            Vec3 dir = b ? vec3_unit30(vec3_minus(b->position, from)) : Vec3{MATRIX_ONE, 0, 0};
            // Two objects at the same point give no direction, so the x axis is used as it is when
            // the second is absent.
            if (dir.x == 0 && dir.y == 0 && dir.z == 0) dir = {MATRIX_ONE, 0, 0};
            const Vec3 at = vec3_plus(from, along(dir, distance));
            object_place_facing(o, at, b ? b->position : vec3_plus(at, {1024, 0, 0}));
            o->manoeuvre = b ? MANOEUVRE_PURE_PURSUE : MANOEUVRE_WAYFOLLOW;
            o->steering = STEER_FOLLOW;
            o->target = o->escorted = nullptr;
            break;
        }
        case 9:
            orbit(o, script_resolve_object(o, script_s16(place, 6)), script_s32(place, 8),
                  script_s32(place, 12), script_s16(place, 16), script_s16(place, 18), true);
            break;
        case 10:
            place_random(o);
            break;
        // Kind 11 places an escort around its leader, in the plane of the leader's first two axes.
        case 11: {
            WorldObject* d = script_resolve_object(o, script_s16(place, 6));
            const int32_t distance = static_cast<int32_t>(
                static_cast<int64_t>(script_s32(place, 8)) * 31 + (d ? d->radius : 0));
            int32_t cos = 0, sin = 0;
            // The byte counts steps of 5461, about a twelfth of 65536: 3 gives 16383, and 0 points
            // along the second axis.
            fix_sincos(cos, sin, place[12] * 5461, 30);
            Matrix34 frame{};
            if (d)
                frame = d->orientation;
            else
                frame.m[0][0] = frame.m[1][1] = frame.m[2][2] = MATRIX_ONE;
            Vec3 c0, c1;
            mat_get_column(c0, frame, 0);
            mat_get_column(c1, frame, 1);
            const Vec3 dir = vec3_plus(along(c0, sin), along(c1, cos));
            const Vec3 at = vec3_plus(d ? d->position : Vec3{0, 0, 0}, along(dir, distance));
            // The faced point is straight ahead along the leader's nose from the escort's own
            // place, so both head the same way.
            object_place_facing(o, at, vec3_plus(at, along(c0, 1000)));
            if (d) o->leader = o->home = d;
            if (o->type) o->cruise_speed = o->type->vmax;
            o->orders = ORDERS_ESCORT;
            o->manoeuvre = MANOEUVRE_ESCORT;
            o->steering = STEER_FOLLOW;
            break;
        }
        case 12:
            // Without a commanded craft the object keeps its own region.
            if (commanded_craft && commanded_craft->region) o->region = commanded_craft->region;
            // The region has to be settled first, because place_random picks its anchor from
            // o->region.
            place_random(o);
            break;
        default:
            break;
    }
    // A nonzero arrival time keeps the object out of the world for now, and its start hook is not
    // run here.
    if (o->arrival_timer != 0)
        o->destruction = DESTRUCTION_GONE;
    else
        script_on_start(o);
    // These kinds give only a starting place, so the next script item supplies the movement. Orbit
    // and escort placements already are one.
    if (kind == 8 || kind == 10 || kind == 12) script_next_move(o);
}

std::function<void(WorldObject*)> script_next_move_observer;

void script_next_move(WorldObject* object) {
    // The observers are told before any check, so they also see calls for objects that have no
    // script.
    if (script_hook_observer) script_hook_observer("next_move", object, 0, 0);
    if (script_next_move_observer) script_next_move_observer(object);
    DynObject* o = as_dynamic(object);
    if (!o || !o->script) return;
    // Moves on from the current item; an object without one has nothing to advance from.
    uint8_t* item = o->script_pos[0] ? script_next_item(o, o->script_pos[0]) : nullptr;
    // Cleared before the checks, so after the last move there is no current item and later calls
    // change nothing.
    o->script_pos[0] = nullptr;
    if (!item || *item == SCRIPT_MOVE_END) return;
    o->script_pos[0] = item;
    o->way = 0;
    switch (*item) {
        // The operands match those of the orbit placement but start at index 1 instead of 6, as a
        // move has no arrival time or kind. The object is not repositioned.
        case 0x09:
            orbit(o, script_resolve_object(o, script_s16(item, 1)), script_s32(item, 3),
                  script_s32(item, 7), script_s16(item, 11), script_s16(item, 13), false);
            break;
        case 0x0F:
        case 0x10: {
            WorldObject* to = script_resolve_object(o, script_s16(item, 1));
            // 0x0F flies at vcrs and 0x10 at vmax; without a type the speed is 0.
            fly_to(o, to, o->type ? (*item == 0x0F ? o->type->vcrs : o->type->vmax) : 0);
            break;
        }
        case 0x11:
            script_return_to(o, script_resolve_object(o, script_s16(item, 1)));
            break;
        case 0x12:
            // Stored first so that it is already in place when flee_region runs.
            o->destination_region = script_s16(item, 1);
            flee_region(o, ORDERS_ESCAPE);
            break;
        default:
            break;
    }
}

// ---------------------------------------------------------------- scenario tables

void acm_scenario_load() {
    const std::vector<uint8_t> bytes = mission_read("Failed to open ACM Scenario %s\n");
    ByteCursor c = cursor_at(bytes, header_offset(bytes, 0), "wing-generator section offset");
    const int16_t records = c.s16("wing-generator count");
    if (records < 0) world_bad_file(file_name, "wing-generator count");
    for (int r = 0; r < records; ++r) {
        const int16_t index = c.s16("wing-generator record");
        const int16_t count = c.s16("wing-generator record");
        if (index < 0 || index >= region_count) world_bad_file(file_name, "wing-generator region");
        // An entry takes 19 bytes: two 32-bit values, four 16-bit ones and three single bytes.
        // Checking the total first keeps a bad count from reaching the allocation.
        if (count < 0 || !c.has(19 * static_cast<size_t>(count)))
            world_bad_file(file_name, "wing-generator entries");
        Region& region = region_table[index];
        // A count of 0 leaves ag_entries as it was, so readers must go by ag_count.
        region.ag_count = count;
        if (count == 0) continue;
        // A region named again in the file has its earlier entries replaced, not extended.
        delete[] region.ag_entries;
        region.ag_entries = new (std::nothrow) AgEntry[count];
        if (!region.ag_entries) alloc_failed("script", __LINE__);
        for (int i = 0; i < count; ++i) {
            AgEntry& e = region.ag_entries[i];
            e.period = c.s32("wing generator");
            e.value2 = c.s32("wing generator");
            e.chance = c.u16("wing generator");
            e.race_code = c.s16("wing generator");
            e.role_code = c.s16("wing generator");
            e.value7 = c.s16("wing generator");
            std::memcpy(e.bytes, c.take(3, "wing generator"), 3);
            e.region = index;
        }
    }
    c = cursor_at(bytes, header_offset(bytes, 1), "timed-event section offset");
    const int16_t timed = c.s16("timed-event count");
    if (timed < 0) world_bad_file(file_name, "timed-event count");
    for (int r = 0; r < timed; ++r) {
        const int16_t value = c.s16("timed-event record");
        const int16_t pairs = c.s16("timed-event record");
        // A pair is two 32-bit numbers. All pairs of a record share its one event value.
        if (pairs < 0 || !c.has(8 * static_cast<size_t>(pairs)))
            world_bad_file(file_name, "timed-event pairs");
        for (int i = 0; i < pairs; ++i) {
            const int32_t time = c.s32("timed event");
            const int32_t period = c.s32("timed event");
            event_add_user(time, period, value, &event_queue);
        }
    }
}

void acm_messages_load() {
    scenario_message_count = 0;
    // The old table is dropped without being freed, so a loaded one has to go through
    // acm_messages_free first.
    scenario_messages = nullptr;
    scenario_current = nullptr;
    scenario_next_time = 0;
    scenario_stage = 0;
    const std::vector<uint8_t> bytes = mission_read("Failed to open ACM Scenario %s\n");
    ByteCursor c = cursor_at(bytes, header_offset(bytes, 2), "message section offset");
    const int32_t count = c.s32("message count");
    // Each message takes at least its eight values.
    if (count < 0 || !c.has(32 * static_cast<size_t>(count)))
        world_bad_file(file_name, "message count");
    if (count == 0) return;
    // The trailing () zeroes every message, so those not read yet have null lines and a count of
    // 0.
    scenario_messages = new (std::nothrow) ScenarioMessage[count]();
    if (!scenario_messages) alloc_failed("script", __LINE__);
    scenario_message_count = count;
    scenario_current = scenario_messages;
    for (int32_t i = 0; i < count; ++i) {
        ScenarioMessage& m = scenario_messages[i];
        // The eight values are the region, three events, three delays and the line count.
        m.region_index = c.s32("message");
        for (int32_t& e : m.events) e = c.s32("message");
        for (int32_t& d : m.delays) d = c.s32("message");
        const int32_t lines = c.s32("message");
        // Each line takes at least three bytes.
        if (lines < 0 || !c.has(3 * static_cast<size_t>(lines)))
            world_bad_file(file_name, "message line count");
        if (lines == 0) continue;
        m.lines = new (std::nothrow) char*[lines]();
        if (!m.lines) alloc_failed("script", __LINE__);
        m.line_count = lines;
        // Empty lines are stored as null; player_log_append prints them as blank lines.
        for (int32_t l = 0; l < lines; ++l) m.lines[l] = read_string(c);
    }
}

void acm_messages_free() {
    // The line arrays hang off the messages, so they go before the table itself.
    for (int32_t i = 0; i < scenario_message_count; ++i) free_message(scenario_messages[i]);
    delete[] scenario_messages;
    scenario_messages = nullptr;
    scenario_message_count = 0;
    scenario_current = nullptr;
    scenario_next_time = 0;
    scenario_stage = 0;
}

// ---------------------------------------------------------------- scenario messages

void scenario_message_update() {
    if (!scenario_messages || !scenario_current) return;
    const int32_t now = world_minutes;
    // On the first call there is no due time yet, so one is set just ahead and the message waits
    // for it.
    if (scenario_stage == 0 && scenario_next_time == 0)
        scenario_next_time = event_time_after(now, 1);
    if (now < scenario_next_time) {
        const Region* here = commanded_craft ? commanded_craft->region : nullptr;
        // Reaching the message's region while in stage 1 ends the wait early: the due time becomes
        // 0, and the next call moves on to stage 2.
        if (scenario_stage == 1 && here && here->index == scenario_current->region_index)
            scenario_next_time = 0;
        return;
    }
    ScenarioMessage* m = scenario_current;
    switch (scenario_stage) {
        case 3:
            // The last message stays in stage 3, which also keeps the pointer inside the table.
            if (m == scenario_messages + scenario_message_count - 1) return;
            if (gamer) gamer->missions++;
            // m is advanced as well, so the case below posts the new message and not the finished
            // one.
            scenario_current = ++m;
            [[fallthrough]];
        case 0:
            scenario_stage = 1;
            // Each delay runs from the moment its stage is entered, not from the time that was
            // due, so a late call pushes later stages back.
            scenario_next_time = event_time_after(now, m->delays[0]);
            player_log_append(m->lines, m->line_count);
            signal_low16(m->events[0]);
            crew_message_post(0, "URGENT MESSAGE RECEIVED", "SBV24.WAV", nullptr, 500, 15, 4);
            break;
        case 1:
            scenario_stage = 2;
            scenario_next_time = event_time_after(now, m->delays[1]);
            signal_low16(m->events[1]);
            break;
        case 2:
            scenario_stage = 3;
            scenario_next_time = event_time_after(now, m->delays[2]);
            signal_low16(m->events[2]);
            break;
        default:
            break;
    }
}

void scenario_messages_finish() {
    if (!scenario_messages || scenario_message_count <= 0) return;
    // The last message in stage 3 is the resting state: updates return at once, signal no further
    // events and leave the mission count alone.
    scenario_current = scenario_messages + scenario_message_count - 1;
    scenario_stage = 3;
    scenario_next_time = 0;
}

void scenario_message_hurry() {
    // A due time of 1 has passed once world_minutes is at least 1, so the next update goes to
    // stage 3 and signals events[2].
    if (scenario_stage == 2) scenario_next_time = 1;
}

// ---------------------------------------------------------------- player log

namespace {

void put_entry_line(std::string* out, const char* a, const char* b) {
    std::string line = "    ";
    line += a ? a : "";
    if (b) {
        line += " - ";
        line += b;
    }
    // The size + 1 takes in the terminating zero, so an entry is a row of zero-ended strings: "ab"
    // adds four spaces, two letters and a zero, seven bytes.
    out->append(line.c_str(), line.size() + 1);
}

}  // namespace

void player_log_append(char* const* lines, int32_t count) {
    if (!gamer) return;
    std::string entry;
    put_entry_line(&entry, game_time_string(static_cast<uint32_t>(world_minutes)),
                   "Zaravaru Ridavuz");
    // A null table or a null line still gives an indented blank line, so the number of lines stays
    // equal to count.
    for (int32_t i = 0; i < count; ++i) put_entry_line(&entry, lines ? lines[i] : nullptr, nullptr);
    // The two bytes are a space and its zero, which close the entry with one more string.
    entry.append(" ", 2);
    player_log_add(gamer, entry);
}
