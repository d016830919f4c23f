/*
 * Turns the running game into one byte stream and back, as a player's save file. save_game_build
 * writes header and version, regions, routes, contents, events, waypoints and a trailer;
 * save_game_read takes them in the same order, since later sections refer to earlier ones by
 * index. Each put function has a get twin that must consume exactly the bytes its partner wrote.
 * Pointers go out as numbers, positions or names, and object references are linked again at the
 * very end. save_game_load also picks the slot that a later save_game_write uses.
 */
#include "player/save_game.h"

#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "core/debuglog.h"
#include "core/fatal.h"
#include "gfx2d/screen.h"
#include "platform/files.h"
#include "player/craft_table.h"
#include "player/setup_file.h"
#include "pte/surface_node.h"
#include "scene/view.h"
#include "world/anomalies.h"
#include "world/dynobject.h"
#include "world/events.h"
#include "world/missions.h"
#include "world/model_group.h"
#include "world/objclass.h"
#include "world/objtypes.h"
#include "world/orders.h"
#include "world/region.h"
#include "world/restart.h"
#include "world/routes.h"
#include "world/transfer.h"

// Slot for the next save_game_write, -1 for none. save_game_load sets it; a write uses it up, and
// a file that cannot be read withdraws it.
int32_t save_pending_slot = -1;

namespace {

// The reader never compares this text, it only looks for the 0x1A behind it. VERSION decides
// whether a file is accepted, so a change to the byte order or widths below needs a new VERSION.
constexpr char HEADER[] = "ZARN Save Game File, format 199z.7";
constexpr char VERSION[] = "199z.7";
constexpr uint8_t END_OF_HEADER = 0x1A;
// One of the first two tags stands before each object of a region and '$' after the last, so the
// object list is stored without a count.
constexpr uint8_t TAG_DYNAMIC = 'D', TAG_CRAFT = 'C', TAG_REGION_END = '$';
constexpr uint16_t GROUP_HAS_CHILDREN = 0x10;
constexpr int32_t XC_SLOT = 10;
// Highest region_list_count accepted on loading; a larger one is a format error before any memory
// is asked for.
constexpr int16_t REGION_LIST_MAX = 1024;

// Game mode 21 takes slot 10 whatever the player slot says. Otherwise 0..9 is passed on, and any
// other value becomes -1, with which save_game_load gives up.
int32_t current_slot() {
    if (setup_options[SETUP_GAME_MODE] == 21) return XC_SLOT;
    const int16_t w = setup_options[SETUP_PLAYER_SLOT];
    return w >= 0 && w <= 9 ? w : -1;
}

// Does not return, so the code after a failed test may rely on the value being in range.
[[noreturn]] void bad(SaveStream& s, size_t at) {
    save_format_error_at(s, at);
}
// A value read at `at` must lie in lo..hi.
int32_t checked(SaveStream& s, size_t at, int32_t v, int32_t lo, int32_t hi) {
    if (v < lo || v > hi) bad(s, at);
    return v;
}
// The position is noted before the read, so an error points at the first byte of the value. Both
// limits are allowed: with -1 and 4, the value 4 passes and 5 stops the load.
int16_t get_index16(SaveStream& s, int32_t lo, int32_t hi) {
    const size_t at = s.pos;
    return static_cast<int16_t>(checked(s, at, save_get_int16(s), lo, hi));
}

// A type number must lie inside the object type table and also have an entry in class_table.
// get_contents asks this before it hands the number to dynamic_init.
bool type_usable(int32_t t) {
    if (t < 0 || t >= object_type_count) return false;
    for (int c = 0; c < class_count; ++c)
        if (class_table[c].id == t) return true;
    return false;
}

template <typename T>
T* alloc_array(size_t n) {
    // The empty parentheses zero the elements. The caller owns the array and releases it with
    // delete[].
    T* p = new (std::nothrow) T[n]();
    if (!p) alloc_failed("load_sav", __LINE__);
    return p;
}

// ------------------------------------------------------------ group state
void put_group_state(SaveStream& s, const ModelGroup* g) {
    // Only marked nodes that differ from the untouched state (intact, 255 hit points) are stored.
    // If of nodes 3, 7 and 9 only 7 is hurt, with 120 points left, the stream holds 7, its
    // destruction, 120 and then the closing 0.
    for (const WorldObject* n = g->nodes; n; n = n->next) {
        if (!object_has_instance_mark(n)) continue;
        if (n->destruction == DESTRUCTION_INTACT && n->hit_points == 255) continue;
        save_put_int16(s, static_cast<int16_t>(n->header_vector.y));
        save_put_byte(s, n->destruction);
        save_put_byte(s, n->hit_points);
    }
    save_put_int16(s, 0);
    // Children follow their parent in array order and null ones leave no trace in the stream, so
    // the group met on loading must have the same tree.
    if (g->flags & GROUP_HAS_CHILDREN)
        for (int16_t i = 0; i < g->child_count; ++i)
            if (g->children[i]) put_group_state(s, g->children[i]);
}

// Applies a saved state to the group (null: consumed unapplied). After the
// node list ends the remaining entries are read and dropped, so the stream
// stays in step.
void get_group_state(SaveStream& s, ModelGroup* g) {
    // The next node number is always read one step ahead, and 0 means that no entry is left.
    int16_t number = save_get_int16(s);
    if (g)
        for (WorldObject* n = g->nodes; n && number != 0; n = n->next) {
            // One pass is enough because the entries were written in node order. A number that no
            // remaining node bears runs the loop to its end, and the entries after it are dropped
            // as well.
            if (!object_has_instance_mark(n) || n->header_vector.y != number) continue;
            n->destruction = save_get_byte(s);
            n->hit_points = save_get_byte(s);
            number = save_get_int16(s);
        }
    while (number != 0) {
        save_get_byte(s);
        save_get_byte(s);
        number = save_get_int16(s);
    }
    if (g && (g->flags & GROUP_HAS_CHILDREN))
        for (int16_t i = 0; i < g->child_count; ++i)
            if (g->children[i]) get_group_state(s, g->children[i]);
}

// ------------------------------------------------------------ routes
int32_t route_position(const Route* r) {
    // Routes are saved as their place in route_list: in a list A, B, C, route B is 1. Null and a
    // route that is not in the list both give -1.
    if (!r) return -1;
    int32_t i = 0;
    for (const Route* x = route_list; x; x = x->next, ++i)
        if (x == r) return i;
    return -1;
}
// A position past the end gives null. A negative one would give the first route, so the caller
// must test for -1 beforehand.
Route* route_at(int32_t position) {
    Route* r = route_list;
    for (int32_t i = 0; r && i < position; ++i) r = r->next;
    return r;
}
int32_t route_count() {
    int32_t n = 0;
    for (const Route* r = route_list; r; r = r->next) ++n;
    return n;
}

// ------------------------------------------------------------ objects
void put_header(SaveStream& s, const DynObject* o) {
    // The group is stored by name, since its address means nothing in another run; get_header
    // finds or loads it again by that name.
    save_put_text(s, o->group ? o->group->name : nullptr);
    save_put_int16(s, static_cast<int16_t>(o->type_index));
    save_put_byte(s, o->destruction);
    save_put_byte(s, o->hit_points);
    save_put_matrix(s, o->orientation);
    save_put_vector(s, o->position);
    save_put_vector(s, o->header_vector);
    save_put_int32(s, o->radius);
    save_put_byte(s, o->race);
    save_put_byte(s, o->role);
    save_put_byte(s, o->disabled);
}

// The object must already have been set up by dynamic_init, because the type number in the stream
// is compared with the one it holds. The name is only needed for the group lookup and is freed at
// once.
void get_header(SaveStream& s, DynObject* o) {
    char* name = save_get_text(s);
    o->group = name ? group_find_or_load(name) : nullptr;
    delete[] name;
    const size_t at = s.pos;
    // The type the object was made with.
    if (save_get_int16(s) != static_cast<int16_t>(o->type_index)) bad(s, at);
    o->destruction = save_get_byte(s);
    o->hit_points = save_get_byte(s);
    o->orientation = save_get_matrix(s);
    o->position = save_get_vector(s);
    o->header_vector = save_get_vector(s);
    o->radius = save_get_int32(s);
    o->race = save_get_byte(s);
    o->role = save_get_byte(s);
    o->disabled = save_get_byte(s);
    // Not part of the file, so it starts as null after a load.
    o->static_link = nullptr;
}

// Gives the address of the i-th object pointer, so that saving and loading share one list. The
// order of the entries is the order in the file, and REFERENCE_COUNT must equal their number, or
// the callers would run past the array.
WorldObject** references(DynObject* o, int i) {
    WorldObject** fields[] = {
        &o->target,         &o->leader,        &o->escorted,   &o->home,         &o->nearest[0],
        &o->nearest[1],     &o->nearest[2],    &o->nearest[3], &o->nearest[4],   &o->nearest[5],
        &o->nearest[6],     &o->nearest[7],    &o->launcher,   &o->orbit_object, &o->gateway,
        &o->tractor_target, &o->tractor_holder};
    return fields[i];
}
constexpr int REFERENCE_COUNT = 17;

// The same device for 14 single bytes. Both callers loop to 14, so a new entry changes the file
// format as well as the two loops.
uint8_t* bytes581(DynObject* o, int i) {
    uint8_t* fields[] = {&o->script_flag581,
                         &o->hold,
                         &o->weapons_enabled,
                         &o->fighters_enabled,
                         &o->cloak_on,
                         &o->script_flag586,
                         &o->invulnerable,
                         &o->system_condition[0],
                         &o->system_condition[1],
                         &o->system_condition[2],
                         &o->system_condition[3],
                         &o->cloak_capable,
                         &o->pod_mount_count,
                         &o->reserved594};
    return fields[i];
}

// The order and width of each call here are the file format, and get_dynamic must be changed in
// step. The arrays for bays, tubes and turrets carry no count of their own; their length comes
// from the object's type.
void put_dynamic(SaveStream& s, DynObject* o) {
    save_put_int16(s, o->craft_index);
    save_put_int16(s, o->person_place);
    save_put_byte(s, o->orders);
    save_put_byte(s, o->manoeuvre);
    save_put_byte(s, o->steering);
    save_put_byte(s, o->jink);
    save_put_int32(s, o->jink_timer);
    // Only the count goes here. The entries follow much later, after the turrets, so the reader
    // has to keep it until then.
    save_put_byte(s, o->cargo_count);
    for (int i = 0; i < REFERENCE_COUNT; ++i) save_put_object(s, *references(o, i));
    save_put_int16(s, o->way);
    save_put_int16(s, o->reserved369);
    save_put_int32(s, o->retarget_timer);
    save_put_int32(s, o->arrival_timer);
    save_put_int32(s, o->range);
    save_put_int16(s, o->turn);
    save_put_int16(s, -1);  // the contact index is rebuilt
    save_put_vector(s, o->destination);
    save_put_int32(s, o->orbit_radius);
    save_put_vector(s, o->velocity);
    for (int16_t v : o->spin_phase) save_put_int16(s, v);
    for (int16_t v : o->tilt) save_put_int16(s, v);
    save_put_vector(s, o->tumble_axis);
    save_put_int32(s, o->tumble_rate);

    save_put_int16(s, static_cast<int16_t>(o->type_index));
    save_put_int32(s, o->speed_setting);
    save_put_int32(s, o->cruise_speed);
    save_put_int32(s, o->lifetime);
    save_put_int32(s, o->immunity_timer);
    save_put_int32(s, o->jump_cooldown);
    save_put_int32(s, o->gun_charge);
    save_put_int16(s, o->shields);
    save_put_int16(s, o->shield_max);
    save_put_int16(s, o->hull);
    save_put_int16(s, o->hull_max);

    const ObjectType* type = o->type;
    // Written only if the type has bays and the array exists. The reader makes the same test on
    // the object that dynamic_init built, and both must come out alike or the stream slips.
    if (type && type->bay_count > 0 && o->bay_loads)
        for (int i = 0; i < type->bay_count; ++i) save_put_int16(s, o->bay_loads[i]);
    save_put_int16(s, o->fighter_count);
    for (int i = 0; i < o->fighter_count; ++i) {
        const FighterSlot& f = o->fighters[i];
        save_put_int16(s, f.state);
        save_put_object(s, f.launched);
        save_put_byte(s, f.saved);
        save_put_int32(s, f.timer);
    }
    if (type && type->tube_count > 0 && o->tubes)
        for (int i = 0; i < type->tube_count; ++i) {
            save_put_int32(s, o->tubes[i].lock_time);
            save_put_int32(s, o->tubes[i].reload_timer);
        }
    save_put_int16(s, o->tube_load_count);
    for (int i = 0; i < o->tube_load_count; ++i) {
        save_put_int16(s, o->tube_loads[i].carried);
        save_put_int16(s, o->tube_loads[i].missile_type);
    }
    if (type && type->turret_count > 0 && o->turrets)
        for (int i = 0; i < type->turret_count; ++i) {
            save_put_matrix(s, o->turrets[i].orientation);
            save_put_int32(s, o->turrets[i].recharge_timer);
            save_put_object(s, o->turrets[i].target);
        }
    for (int i = 0; i < o->cargo_count && o->cargo; ++i) {
        save_put_int16(s, o->cargo[i].item);
        save_put_int16(s, o->cargo[i].count);
    }

    save_put_int16(s, o->energy);
    save_put_byte(s, static_cast<uint8_t>(o->skill));
    for (const char* t : o->texts) save_put_text(s, t);

    // Without a script the length is stored as 0, and then neither script bytes nor positions
    // follow.
    const int16_t length = o->script ? o->script_length : 0;
    save_put_int16(s, length > 0 ? length : 0);
    if (length > 0) {
        for (int16_t i = 0; i < length; ++i) save_put_byte(s, o->script[i]);
        // Positions point into the script, so they are stored as offsets from its start, with -1
        // for null. In a script of 40 bytes, a pointer to its thirteenth byte is stored as 12.
        for (const uint8_t* p : o->script_pos)
            save_put_int32(s, p ? static_cast<int32_t>(p - o->script) : -1);
    }

    save_put_int16(s, o->id);
    save_put_int16(s, o->second_id);
    save_put_int16(s, o->launcher_id);
    save_put_int16(s, o->condition);
    save_put_int16(s, o->hit_count);
    save_put_vector(s, o->formation_offset);
    save_put_anomaly(s, o->anomaly);
    save_put_vector(s, o->vector534);
    save_put_vector(s, o->return_point);
    save_put_region(s, o->second_region);
    save_put_int32(s, o->identification);
    save_put_byte(s, static_cast<uint8_t>(o->cloak_level));
    save_put_byte(s, o->retarget_steps);
    save_put_byte(s, o->countdown);
    save_put_byte(s, o->on_ground);

    // The place in route_list stands for the route, which is why the routes section comes before
    // the contents in the file.
    save_put_int16(s, static_cast<int16_t>(route_position(o->route)));
    save_put_byte(s, o->route_hop);
    // A missing list is stored as length 0, whatever region_list_count says.
    const int16_t regions = o->region_list ? o->region_list_count : 0;
    save_put_int16(s, regions > 0 ? regions : 0);
    for (int16_t i = 0; i < regions; ++i) save_put_int16(s, o->region_list[i]);
    for (int i = 0; i < 14; ++i) save_put_byte(s, *bytes581(o, i));
    save_put_int16(s, o->destination_region);
    save_put_object(s, o->return_target);
}

// Expects an object fresh from dynamic_init. The arrays made for its type (bays, fighters, tubes,
// turrets) are filled in place, while cargo, texts, script and region list are freed and built
// anew from the stream.
void get_dynamic(SaveStream& s, DynObject* o) {
    size_t at = s.pos;
    o->craft_index = save_get_int16(s);
    o->person_place = save_get_int16(s);
    o->orders = save_get_byte(s);
    o->manoeuvre = save_get_byte(s);
    o->steering = save_get_byte(s);
    o->jink = save_get_byte(s);
    o->jink_timer = save_get_int32(s);
    o->cargo_count = save_get_byte(s);
    // The address of each field is passed on instead of a value being returned, because the object
    // meant may stand in a region that has not been read yet. The fields must therefore stay where
    // they are until save_relink has run.
    for (int i = 0; i < REFERENCE_COUNT; ++i) save_get_object_ref(s, references(o, i));
    o->way = save_get_int16(s);
    o->reserved369 = save_get_int16(s);
    o->retarget_timer = save_get_int32(s);
    o->arrival_timer = save_get_int32(s);
    o->range = save_get_int32(s);
    o->turn = save_get_int16(s);
    o->contact_index = save_get_int16(s);
    o->destination = save_get_vector(s);
    o->orbit_radius = save_get_int32(s);
    o->velocity = save_get_vector(s);
    for (int16_t& v : o->spin_phase) v = save_get_int16(s);
    for (int16_t& v : o->tilt) v = save_get_int16(s);
    o->tumble_axis = save_get_vector(s);
    o->tumble_rate = save_get_int32(s);

    // The type number is stored a second time here. If the fields before it were read out of step,
    // the comparison will most likely fail at this point and not somewhere later.
    at = s.pos;
    if (save_get_int16(s) != o->type_index) bad(s, at);
    // type2 is not in the file; it follows the type given by dynamic_init.
    o->type2 = o->type;
    o->speed_setting = save_get_int32(s);
    o->cruise_speed = save_get_int32(s);
    o->lifetime = save_get_int32(s);
    o->immunity_timer = save_get_int32(s);
    o->immune_to = nullptr;
    o->jump_cooldown = save_get_int32(s);
    o->gun_charge = save_get_int32(s);
    o->shields = save_get_int16(s);
    o->shield_max = save_get_int16(s);
    o->hull = save_get_int16(s);
    o->hull_max = save_get_int16(s);

    const ObjectType* type = o->type;
    if (type && type->bay_count > 0 && o->bay_loads)
        for (int i = 0; i < type->bay_count; ++i) o->bay_loads[i] = save_get_int16(s);
    // The saved counts replace what the class gave, never more.
    o->fighter_count = get_index16(s, 0, o->fighters ? o->fighter_count : 0);
    for (int i = 0; i < o->fighter_count; ++i) {
        FighterSlot& f = o->fighters[i];
        f.state = save_get_int16(s);
        save_get_object_ref(s, &f.launched);
        f.saved = save_get_byte(s);
        f.timer = save_get_int32(s);
    }
    if (type && type->tube_count > 0 && o->tubes)
        for (int i = 0; i < type->tube_count; ++i) {
            o->tubes[i].lock_time = save_get_int32(s);
            o->tubes[i].reload_timer = save_get_int32(s);
        }
    // Without an array only 0 is accepted. If the object was set up with 4 loads, a saved 3
    // shortens the list and a saved 5 is a format error, so the loop cannot leave the array.
    o->tube_load_count = get_index16(s, 0, o->tube_loads ? o->tube_load_count : 0);
    for (int i = 0; i < o->tube_load_count; ++i) {
        o->tube_loads[i].carried = save_get_int16(s);
        o->tube_loads[i].missile_type = save_get_int16(s);
    }
    if (type && type->turret_count > 0 && o->turrets)
        for (int i = 0; i < type->turret_count; ++i) {
            o->turrets[i].orientation = save_get_matrix(s);
            o->turrets[i].recharge_timer = save_get_int32(s);
            save_get_object_ref(s, &o->turrets[i].target);
        }
    // Any cargo the object came with is freed first. cargo_count was read near the start of this
    // function and gives both the size of the new array and the number of entries to read.
    delete[] o->cargo;
    o->cargo = o->cargo_count ? alloc_array<CargoEntry>(o->cargo_count) : nullptr;
    for (int i = 0; i < o->cargo_count; ++i) {
        o->cargo[i].item = save_get_int16(s);
        o->cargo[i].count = save_get_int16(s);
    }

    o->energy = save_get_int16(s);
    o->skill = static_cast<int8_t>(save_get_byte(s));
    for (char*& t : o->texts) {
        delete[] t;
        // Cleared before the read, so the member does not hold a freed address while save_get_text
        // runs.
        t = nullptr;
        t = save_get_text(s);
    }

    delete[] o->script;
    o->script = nullptr;
    // These point into the script just freed. Clearing them here also covers a new length of 0,
    // where no positions are read.
    for (uint8_t*& p : o->script_pos) p = nullptr;
    o->script_length = get_index16(s, 0, INT16_MAX);
    if (o->script_length > 0) {
        o->script = alloc_array<uint8_t>(size_t(o->script_length));
        for (int16_t i = 0; i < o->script_length; ++i) o->script[i] = save_get_byte(s);
        for (uint8_t*& p : o->script_pos) {
            at = s.pos;
            const int16_t offset = static_cast<int16_t>(save_get_int32(s));
            // A negative offset leaves the pointer null. An offset equal to the length is allowed
            // and points just behind the last byte; anything larger is a format error.
            if (offset < 0) continue;
            if (offset > o->script_length) bad(s, at);
            p = o->script + offset;
        }
    }

    o->id = save_get_int16(s);
    o->second_id = save_get_int16(s);
    o->launcher_id = save_get_int16(s);
    o->condition = save_get_int16(s);
    o->hit_count = save_get_int16(s);
    o->formation_offset = save_get_vector(s);
    save_get_anomaly_ref(s, &o->anomaly);
    o->vector534 = save_get_vector(s);
    o->return_point = save_get_vector(s);
    o->second_region = save_get_region(s);
    o->identification = save_get_int32(s);
    o->cloak_level = static_cast<int8_t>(save_get_byte(s));
    o->retarget_steps = save_get_byte(s);
    o->countdown = save_get_byte(s);
    o->on_ground = save_get_byte(s);

    // -1 means no route. If no routes were loaded the upper limit is -1 too, so no other value
    // gets through. This relies on get_routes having run before.
    const int16_t route = get_index16(s, -1, route_count() - 1);
    o->route = route >= 0 ? route_at(route) : nullptr;
    o->route_hop = save_get_byte(s);
    delete[] o->region_list;
    o->region_list = nullptr;
    o->region_list_count = get_index16(s, 0, REGION_LIST_MAX);
    if (o->region_list_count > 0) {
        o->region_list = alloc_array<int16_t>(size_t(o->region_list_count));
        for (int16_t i = 0; i < o->region_list_count; ++i)
            o->region_list[i] = get_index16(s, 0, region_count - 1);
    }
    for (int i = 0; i < 14; ++i) *bytes581(o, i) = save_get_byte(s);
    // Unlike the entries of region_list, this index may be -1.
    o->destination_region = get_index16(s, -1, region_count - 1);
    save_get_object_ref(s, &o->return_target);
}

// ------------------------------------------------------------ craft tail
void put_craft_tail(SaveStream& s, CraftRecord* c) {
    save_put_region(s, c->region);
    // static_at points into the statics array of the parent region, so it is stored as two
    // numbers: the place in that array and the parent's index. The fourth static of region 12 goes
    // out as 3 and 12; without a static both are -1.
    int16_t position = -1, parent = -1;
    if (c->static_at && c->region && c->region->parent) {
        const Region* p = c->region->parent;
        parent = p->index;
        for (int16_t i = 0; i < p->static_count; ++i)
            if (&p->statics[i] == c->static_at) position = i;
    }
    save_put_int16(s, position);
    save_put_int16(s, parent);
    save_put_object(s, c->selected);
    for (WorldObject* d : c->drones) save_put_object(s, d);
    for (const ProbeSlot& p : c->probes) save_put_object(s, p.probe);
    // The pods were made by the record's place in the table; the capital-ship
    // flag is file data and may disagree with it.
    for (int i = 0; i < craft_pod_count(c); ++i) {
        const WeaponPod& w = c->pods[i];
        save_put_int16(s, w.screen_x);
        save_put_int16(s, w.screen_y);
        save_put_byte(s, w.state);
        save_put_int32(s, w.seek_phase1);
        save_put_int32(s, w.seek_phase2);
        save_put_byte(s, w.slot);
        save_put_object(s, w.object);
    }
}

// Runs after the craft's image, header and dynamic state, and fills in the pointers that the raw
// image cannot carry.
void get_craft_tail(SaveStream& s, CraftRecord* c) {
    save_get_region(s);  // the region it was read into
    const int16_t position = save_get_int16(s);
    const size_t at = s.pos;
    const int16_t parent = save_get_int16(s);
    c->static_at = nullptr;
    // Both numbers must be 0 or more for the pointer to be set; otherwise it stays null. The
    // parent is tested before it is used as an index, and the position against that region's own
    // count.
    if (position >= 0 && parent >= 0) {
        if (parent >= region_count || position >= region_table[parent].static_count) bad(s, at);
        c->static_at = &region_table[parent].statics[position];
    }
    save_get_object_ref(s, &c->selected);
    for (WorldObject*& d : c->drones) save_get_object_ref(s, &d);
    // The other members of a slot belong to the craft's image; only the pointer to the probe needs
    // a reference of its own.
    for (ProbeSlot& p : c->probes) save_get_object_ref(s, &p.probe);
    // As many pods as the record's place in the table was given, whatever
    // the capital-ship flag read from the file says: the flag is kept as read.
    for (int i = 0; i < craft_pod_count(c); ++i) {
        WeaponPod& w = c->pods[i];
        w.screen_x = save_get_int16(s);
        w.screen_y = save_get_int16(s);
        w.state = save_get_byte(s);
        w.seek_phase1 = save_get_int32(s);
        w.seek_phase2 = save_get_int32(s);
        w.slot = save_get_byte(s);
        save_get_object_ref(s, &w.object);
    }
}

// ------------------------------------------------------------ sections
void put_regions(SaveStream& s) {
    save_put_text(s, "\n==== REGIONS ====");
    for (int16_t r = 0; r < region_count; ++r) {
        const Region& region = region_table[r];
        // The byte tells the reader whether a group state follows. A region without a group has
        // only this 0 and its mission_pass.
        save_put_byte(s, region.group ? 1 : 0);
        if (region.group) put_group_state(s, region.group);
        save_put_int16(s, region.mission_pass);
    }
}

// Works in two passes: first every region is emptied and its lists are cut, then those marked in
// the file are loaded. No region is loaded while another still holds objects of the old world.
void get_regions(SaveStream& s) {
    log_printf(1, "Regions\n");
    // Section titles are read and thrown away without being compared. The call has to stay, since
    // it moves the stream past the title.
    delete[] save_get_text(s);
    active_regions = nullptr;
    for (int16_t r = 0; r < region_count; ++r) {
        Region& region = region_table[r];
        region_free_contents(&region);
        region.next_active = nullptr;
        region.objects = region.projectiles = nullptr;
        region.group = nullptr;
        region.anomalies = nullptr;
        region.object_count = 0;
        // This field caches the probe coverage, and probe_region_coverage returns any nonzero
        // value unchanged. A leftover would outlive the load.
        region.scratch = 0;
    }
    for (int16_t r = 0; r < region_count; ++r) {
        Region& region = region_table[r];
        region.group = nullptr;
        region.loaded = 0;
        const size_t at = s.pos;
        const uint8_t loaded = save_get_byte(s);
        if (loaded > 1) bad(s, at);
        if (loaded) {
            // The region must be loaded first, because the saved state is only a list of
            // differences applied to the nodes of its group.
            region_load(&region, 0);
            get_group_state(s, region.group);
            region.loaded = 1;
        }
        region.mission_pass = save_get_int16(s);
    }
}

void put_routes(SaveStream& s) {
    save_put_text(s, "\n==== ROUTES ====");
    save_put_int16(s, static_cast<int16_t>(route_count()));
    for (const Route* r = route_list; r; r = r->next) {
        save_put_int16(s, r->references);
        save_put_int16(s, r->from);
        save_put_int16(s, r->to);
        save_put_int16(s, r->spare);
        // The hops are a fixed array, so no count is stored; a change of its length changes the
        // file format.
        for (const RouteHop& h : r->hops) {
            save_put_int16(s, h.instance);
            save_put_int16(s, h.from_region);
            save_put_int16(s, h.to_region);
        }
    }
}

// The old routes are freed before the new list is built, and objects read afterwards look up their
// route in it.
void get_routes(SaveStream& s) {
    delete[] save_get_text(s);
    route_free_all();
    const int16_t count = get_index16(s, 0, INT16_MAX);
    // tail points at the link to fill next, so each route is added at the end. The order matters:
    // objects name a route by its position, and a reversed list would give them the wrong one.
    Route** tail = &route_list;
    for (int16_t i = 0; i < count; ++i) {
        Route* r = new (std::nothrow) Route{};
        if (!r) alloc_failed("load_sav", __LINE__);
        *tail = r;
        tail = &r->next;
        r->references = save_get_int16(s);
        r->from = save_get_int16(s);
        r->to = save_get_int16(s);
        r->spare = save_get_int16(s);
        for (RouteHop& h : r->hops) {
            h.instance = save_get_int16(s);
            h.from_region = save_get_int16(s);
            h.to_region = save_get_int16(s);
        }
    }
}

void put_contents(SaveStream& s) {
    save_put_text(s, "\n==== CONTENTS ====");
    for (int16_t r = 0; r < region_count; ++r) {
        Region& region = region_table[r];
        int16_t m = 0;
        // The anomalies are counted in a pass of their own because the count stands before the
        // entries.
        for (const Anomaly* a = region.anomalies; a; a = a->next) ++m;
        save_put_int16(s, m);
        int16_t number = 1;
        for (const Anomaly* a = region.anomalies; a; a = a->next) {
            save_put_int16(s, number++);
            save_put_int32(s, a->elapsed);
            save_put_int32(s, a->duration);
            save_put_int32(s, a->size);
            save_put_int16(s, a->spare);
            save_put_int32(s, a->state);
            // A missing node is written as the zero vector, which keeps the entry at a fixed
            // length.
            save_put_vector(s, a->entry_node ? a->entry_node->position : Vec3{0, 0, 0});
            save_put_vector(s, a->exit_node ? a->exit_node->position : Vec3{0, 0, 0});
        }
        int16_t nodes = 0;
        for (const SurfaceNode* n = region.surface_nodes; n; n = n->next) ++nodes;
        save_put_int16(s, nodes);
        for (const SurfaceNode* n = region.surface_nodes; n; n = n->next) {
            save_put_vector(s, n->position);
            for (int32_t v : {n->object_id, n->sub_object, n->last_seen, int32_t(n->flags)})
                save_put_int32(s, v);
            save_put_object(s, n->payload);
        }
        // Only dynamic objects are stored; for others as_dynamic gives null and they are passed
        // over. A craft gets its table index and raw record in front, then the same header and
        // dynamic state as any other object, then its tail.
        for (WorldObject* o = region.objects; o; o = o->next) {
            DynObject* d = as_dynamic(o);
            if (!d) continue;
            CraftRecord* c = craft_record_of(o);
            if (c) {
                save_put_byte(s, TAG_CRAFT);
                save_put_text(s, "\n==== CRAFT ====");
                save_put_int16(s, static_cast<int16_t>(c - craft_table));
                uint8_t image[CRAFT_RECORD_IMAGE_SIZE];
                craft_record_write(*c, image);
                for (uint8_t b : image) save_put_byte(s, b);
            } else {
                save_put_byte(s, TAG_DYNAMIC);
                save_put_text(s, "\n==== DYN ====");
            }
            save_put_int16(s, static_cast<int16_t>(d->type_index));
            put_header(s, d);
            put_dynamic(s, d);
            if (c) put_craft_tail(s, c);
        }
        save_put_byte(s, TAG_REGION_END);
    }
}

// Needs the regions emptied by get_regions and the routes already in place. For each region it
// reads the anomalies, the surface nodes and then the tagged objects up to the '$'.
void get_contents(SaveStream& s) {
    delete[] save_get_text(s);
    for (int16_t r = 0; r < region_count; ++r) {
        Region& region = region_table[r];
        const int16_t m = get_index16(s, 0, INT16_MAX);
        // Filling through tail keeps the anomalies in the order of the file, which is why the
        // stored number can be ignored.
        Anomaly** tail = &region.anomalies;
        for (int16_t i = 0; i < m; ++i) {
            Anomaly* a = new (std::nothrow) Anomaly{};
            if (!a) alloc_failed("load_sav", __LINE__);
            *tail = a;
            tail = &a->next;
            save_get_int16(s);  // the number: the list order
            a->elapsed = save_get_int32(s);
            a->duration = save_get_int32(s);
            a->size = save_get_int32(s);
            a->spare = save_get_int16(s);
            a->state = save_get_int32(s);
            // The two node positions are read only to stay in step; nothing is done with them
            // here.
            save_get_vector(s);
            save_get_vector(s);
        }
        const int16_t nodes = get_index16(s, 0, INT16_MAX);
        for (int16_t i = 0; i < nodes; ++i) {
            SurfaceNode* n = new (std::nothrow) SurfaceNode{};
            if (!n) alloc_failed("load_sav", __LINE__);
            region_push_node(&region.surface_nodes, n);
            n->position = save_get_vector(s);
            n->object_id = save_get_int32(s);
            n->sub_object = save_get_int32(s);
            n->last_seen = save_get_int32(s);
            n->flags = uint32_t(save_get_int32(s));
            save_get_object_ref(s, &n->payload);
        }
        // The object added last is passed on to region_add_object as the place for the next one;
        // it is null for the first object of each region.
        WorldObject* previous = nullptr;
        for (;;) {
            const size_t tag_at = s.pos;
            const uint8_t tag = save_get_byte(s);
            if (tag == TAG_REGION_END) break;
            if (tag != TAG_DYNAMIC && tag != TAG_CRAFT) bad(s, tag_at);
            delete[] save_get_text(s);
            CraftRecord* craft = nullptr;
            DynObject* o = nullptr;
            if (tag == TAG_CRAFT) {
                // A craft is read into its own place in craft_table and not allocated. Pointers to
                // table entries, such as commanded_craft, depend on that.
                const int16_t index = get_index16(s, 0, CRAFT_COUNT - 1);
                craft = &craft_table[index];
                uint8_t image[CRAFT_RECORD_IMAGE_SIZE];
                for (uint8_t& b : image) b = save_get_byte(s);
                // The pointer to the pods is held across the read of the image and put back, so
                // the array made for this place in the table is neither lost nor replaced by file
                // data.
                WeaponPod* pods = craft->pods;
                craft_record_read(*craft, image);
                craft->pods = pods;
                o = craft;
            }
            const size_t at = s.pos;
            const int16_t type = save_get_int16(s);
            // The type is tested before dynamic_init uses it, and an unknown one ends the load as
            // a format error.
            if (!type_usable(type)) bad(s, at);
            if (!o) o = dynamic_alloc();
            // Must come before get_header and get_dynamic: it gives the object the type they
            // compare with and the arrays they fill.
            dynamic_init(o, &region, type, nullptr);
            region_add_object(&region, o, previous);
            previous = o;
            get_header(s, o);
            get_dynamic(s, o);
            if (craft) {
                get_craft_tail(s, craft);
                log_printf(3, "loaded ship %d,%s\n", int(craft - craft_table),
                           o->group && o->group->name ? o->group->name : "");
            } else {
                log_printf(3, "loaded %s\n", o->group && o->group->name ? o->group->name : "");
            }
        }
    }
}

void put_trailer(SaveStream& s) {
    save_put_byte(s, player_race);
    save_put_byte(s, player_role);
    // With no craft commanded, 0 is stored, so after a load commanded_craft points to the first
    // craft in the table and is not null.
    save_put_int16(s, commanded_craft ? static_cast<int16_t>(commanded_craft - craft_table) : 0);
    save_put_int16(s, static_cast<int16_t>(ag_enabled));
    save_put_int16(s, static_cast<int16_t>(view_kind));
    save_put_int16(s, static_cast<int16_t>(crew_view));
    save_put_int16(s, static_cast<int16_t>(camera_external));
    save_put_int32(s, camera_yaw);
    save_put_int32(s, camera_pitch);
    save_put_int32(s, camera_distance);
    save_put_object(s, view_object);
    save_put_int32(s, scenario_next_time);
    save_put_int32(s, scenario_stage);
    // The current message is stored as its place in scenario_messages, -1 for none; the region
    // below follows the same rule.
    save_put_int32(
        s, scenario_current ? static_cast<int32_t>(scenario_current - scenario_messages) : -1);
    save_put_int32(s, region_left_for_nulspace ? region_left_for_nulspace->index : -1);
}

// Runs last of the sections, when regions and craft are in place for its indices. view_object is
// only noted here and gets its value when the references are linked.
void get_trailer(SaveStream& s) {
    player_race = save_get_byte(s);
    player_role = save_get_byte(s);
    commanded_craft = &craft_table[get_index16(s, 0, CRAFT_COUNT - 1)];
    ag_enabled = save_get_int16(s);
    view_kind = save_get_int16(s);
    crew_view = save_get_int16(s);
    camera_external = save_get_int16(s);
    camera_yaw = save_get_int32(s);
    camera_pitch = save_get_int32(s);
    camera_distance = save_get_int32(s);
    save_get_object_ref(s, &view_object);
    scenario_next_time = save_get_int32(s);
    scenario_stage = save_get_int32(s);
    size_t at = s.pos;
    const int32_t message = checked(s, at, save_get_int32(s), -1, scenario_message_count - 1);
    scenario_current = message >= 0 ? &scenario_messages[message] : nullptr;
    at = s.pos;
    const int32_t jump = checked(s, at, save_get_int32(s), -1, region_count - 1);
    region_left_for_nulspace = jump >= 0 ? &region_table[jump] : nullptr;
}

}  // namespace

// Anything already in the stream is discarded. The caller gets the finished bytes and does the
// writing to disk itself.
void save_game_build(SaveStream& s) {
    s.bytes.clear();
    s.pos = 0;
    for (const char* c = HEADER; *c; ++c) save_put_byte(s, static_cast<uint8_t>(*c));
    save_put_byte(s, 0x0A);
    save_put_byte(s, END_OF_HEADER);
    save_put_text(s, VERSION);
    save_put_int32(s, span_copy_full);
    save_put_int32(s, hires);
    // The objects must be numbered before the first section is written, since the sections refer
    // to objects through save_put_object.
    save_number_objects(true);
    put_regions(s);
    put_routes(s);
    put_contents(s);
    save_put_text(s, "\n==== EVENTS ====");
    event_save(s);
    save_put_text(s, "\n== WAYPOINTS ====");
    orders_write(s);
    put_trailer(s);
    save_object_refs.clear();
}

// Gives 0 only while nothing in the game has changed: no 0x1A, a version cut short, or a different
// version. Past that point a bad value ends in save_format_error_at, so there is no return with a
// half-loaded world.
int32_t save_game_read(SaveStream& s) {
    // The header up to its 0x1A and the version decide before anything changes.
    size_t p = 0;
    while (p < s.bytes.size() && s.bytes[p] != END_OF_HEADER) ++p;
    if (p >= s.bytes.size()) return 0;
    s.pos = p + 1;
    if (s.pos >= s.bytes.size()) return 0;
    const size_t n = s.bytes[s.pos];
    // The version is a length byte, its characters and a closing 0. For the 6 characters of
    // VERSION, 8 bytes must remain, and the last of them is tested. Both tests come before the
    // string is built from these bytes.
    if (s.bytes.size() - s.pos < n + 2 || s.bytes[s.pos + 1 + n] != 0) return 0;
    const std::string version(reinterpret_cast<const char*>(&s.bytes[s.pos + 1]), n);
    log_printf(2, "Misc\n");
    if (version != VERSION) return 0;
    s.pos += n + 2;

    span_copy_full = save_get_int32(s);
    // The screen is set up again only if the saved resolution differs from the present one and
    // graphics are running.
    const int32_t new_hires = save_get_int32(s);
    if (new_hires != hires) {
        hires = new_hires;
        if (graph_mode_on) {
            enter_graph_mode();
            init_graph_mode();
        }
    }
    // References noted by an earlier load would point at fields of objects that are about to be
    // freed.
    save_fixups_clear();
    get_regions(s);
    get_routes(s);
    get_contents(s);
    // Numbering has to wait until the contents are complete, and must be done before save_relink
    // looks for the objects.
    save_number_objects(false);
    delete[] save_get_text(s);
    event_load(s);
    log_printf(2, "Load Waypoints\n");
    delete[] save_get_text(s);
    orders_read(s);
    get_trailer(s);
    log_printf(2, "Re-link instances\n");
    // Comes after the trailer, since events, waypoints and view_object may add references too.
    // Until then the object pointers read from the file must not be used.
    save_relink();
    save_object_refs.clear();
    return 1;
}

// Without a pending slot nothing is written and only the commanded craft is let go. The same
// happens at a second call after a write, unless a slot has been set again.
void save_game_write() {
    if (save_pending_slot < 0) {
        commanded_craft = nullptr;
        return;
    }
    const std::string name = save_game_file(save_pending_slot);
    // The name is built first, because the slot is given up here before the write begins.
    save_pending_slot = -1;
    log_printf(1, "saving %s\n", name.c_str());
    SaveStream s;
    save_game_build(s);
    if (!plat_write_atomic(name.c_str(), s.bytes.data(), s.bytes.size())) return;
    commanded_craft = nullptr;
}

// Slot 3 gives player3.sav; any slot above 9, such as XC_SLOT, gives the one xc file. Callers must
// sort out negative slots themselves.
std::string save_game_file(int32_t slot) {
    if (slot > 9) return "save\\playerxc.sav";
    return "save\\player" + std::to_string(slot) + ".sav";
}

int32_t save_game_load() {
    const int32_t slot = current_slot();
    // Set before the file is looked for, so a new player without a save file still has a slot to
    // write to later.
    save_pending_slot = slot;
    if (slot < 0) return 0;
    const std::string name = save_game_file(slot);
    log_printf(1, "Attempting to load %s\n", name.c_str());
    // A restore killed part way: its log and world are put back first.
    plat_pair_settle(name.c_str());
    if (!plat_file_exists(name.c_str())) return 0;  // the next write creates it
    SaveStream s;
    if (!plat_file_read_all(name.c_str(), &s.bytes) || !save_game_read(s)) {
        // A file that is there but cannot be read is never written over.
        save_pending_slot = -1;
        return 0;
    }
    log_printf(1, "Loaded %s\n", name.c_str());
    return 1;
}
