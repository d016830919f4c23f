/*
 * Builds the player's craft in a region, brings it home by tow or after a loss, and lets shuttles
 * drop and pick up mining drones. A new craft is initialised from the player's record, put on the
 * region's list and then placed beside the starting object; a region without a usable one ends the
 * program. Tow and recovery share transit_move_to_home, which updates the player's record and then
 * uses region_transfer. The drone commands keep two things in step: the drone's state in the
 * player's record and the capital ship's pointer to the object in flight.
 */
#include "world/transit.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "core/fatal.h"
#include "core/fixed.h"
#include "core/switches.h"
#include "flight/contacts.h"
#include "flight/crew_messages.h"
#include "flight/self_destruct.h"
#include "player/craft_ops.h"
#include "player/craft_table.h"
#include "player/player_record.h"
#include "player/player_tick.h"
#include "player/security.h"
#include "shell/handover.h"
#include "world/manoeuvre.h"
#include "world/model_group.h"
#include "world/motion.h"
#include "world/objclass.h"
#include "world/object_names.h"
#include "world/objtypes.h"
#include "world/placement.h"
#include "world/region.h"
#include "world/region_step.h"
#include "world/restart.h"
#include "world/script_hooks.h"
#include "world/transfer.h"
#include "world/weapons.h"

namespace {

constexpr int32_t LAUNCH_DRONE = 9;
constexpr int16_t STARTING_CLASS_A = 26;
constexpr int16_t STARTING_CLASS_B = 24;

[[noreturn]] void no_starting_object(const Region* region) {
    // The name is copied first: the shutdown frees the world tables.
    const std::string name = region && region->name ? region->name : "";
    game_shutdown();
    std::fprintf(stderr, "Error finding starting object in %s\n", name.c_str());
    shutdown_and_exit(1);
}

// The format may use none, one or both numbers, as snprintf ignores arguments left over. Text
// beyond 63 characters is cut.
void drone_message(const char* format, int32_t a, int32_t b = 0) {
    char text[64];
    std::snprintf(text, sizeof text, format, a, b);
    crew_message_post(0, text, nullptr, nullptr, 1000, 15, 0);
}

// The shuttle (0..3) the object's record is, or -1.
int32_t shuttle_of(WorldObject* object) {
    // The number comes from the record's place in craft_table: the one at CRAFT_SC1 + 2 is shuttle
    // 2. A missing gamer also gives -1, so callers may use gamer once the result is 0 or more.
    const CraftRecord* c = craft_record_of(object);
    if (!c || !c->is_shuttle || !gamer) return -1;
    return static_cast<int32_t>(c - craft_table) - CRAFT_SC1;
}

// The carried-drone byte, with anything outside 0..3 read as none.
int32_t carried_drone(int32_t s) {
    // The result is used to index arrays of drones, so a stray byte such as 200 must not get
    // through. The shuttle number must come from shuttle_of.
    const uint8_t d = gamer->shuttles[s].carried_drone;
    return d <= 3 ? d : NO_CARRIED_CRAFT;
}

}  // namespace

// The copy includes the terminator, so "IC" takes three bytes. It comes from new[] and belongs to
// the caller. The text must not be null; module and line serve only to report a failed allocation,
// after which null is returned.
char* text_duplicate(const char* text, const char* module, int line) {
    const size_t n = std::strlen(text) + 1;
    char* copy = new (std::nothrow) char[n];
    if (!copy) {
        alloc_failed(module, line);
        return nullptr;
    }
    std::memcpy(copy, text, n);
    return copy;
}

// Rebuilds the record in place and returns it, or does nothing if the craft, region or gamer is
// null. The order matters: the old parts are freed before dynamic_init and the new texts overwrite
// their pointers, and the craft must be complete before it is placed.
CraftRecord* transit_create_commanded_object(CraftRecord* v, Region* region) {
    if (!v || !region || !gamer) return v;
    // On a surface even the capital ship takes the interceptor's class and model; its own form is
    // used only in space.
    const bool interceptor_form = region->surface != 0 || !v->is_capital_ship;
    const std::string model = player_get_text(gamer->ship_model);
    char name[40], model_text[40];
    int32_t speed;
    dynamic_free_parts(v);
    if (!interceptor_form) {
        speed = 125000;
        v->craft_index = 0;
        // The player's ship model is a suffix shared by the class and the model file: "2" would
        // give STARBASTION2 here and SBAST2.3DC below.
        std::snprintf(name, sizeof name, "STARBASTION%s", model.c_str());
        const ObjClass* cls = class_find_by_name(name);
        dynamic_init(v, region, cls->id, nullptr);
        // A test object replaces the group that dynamic_init gave, and the radius must follow it:
        // a size of 3200 shifted by 5 gives 100.
        if (test_object) {
            if (ModelGroup* g = group_find_or_load(test_object)) {
                v->group = g;
                v->radius = g->size >> 5;
            }
        }
        v->id = 0;
        v->second_id = SECOND_ID_CAPITAL_SHIP;
        std::snprintf(model_text, sizeof model_text, "SBAST%s.3DC", model.c_str());
        v->texts[0] = text_duplicate(model_text, "transit", __LINE__);
        v->texts[1] = text_duplicate("FO.CAF", "transit", __LINE__);
        v->texts[2] = text_duplicate("COMMAND CRAFT", "transit", __LINE__);
    } else {
        speed = 100000;
        // The capital ship flown on a surface has no interceptor record:
        // its fuel stays as it is.
        if (v->is_interceptor)
            v->fuel = gamer->interceptors[v - craft_table - CRAFT_IC1].reactor_power * 1000000;
        const ObjClass* cls = class_find_by_name("INTERCEPTOR");
        dynamic_init(v, region, cls->id, nullptr);
        v->id = 0;
        v->second_id = SECOND_ID_INTERCEPTOR;
        v->texts[0] = text_duplicate("IC.3DC", "transit", __LINE__);
        v->texts[1] = text_duplicate("FO.CAF", "transit", __LINE__);
        v->texts[2] = text_duplicate("IC", "transit", __LINE__);
    }
    v->identification = IDENTIFIED;
    motion_set_speed_fraction(v, speed * 10);
    v->race = player_race;
    v->role = player_role;
    region_add_object(region, v, nullptr);
    v->selected = nullptr;
    v->tractor_target = nullptr;
    if (craft_record_of(static_cast<WorldObject*>(v)))
        v->craft_index = static_cast<int16_t>(v - craft_table);
    // The record may have been flown before, so its pods must not keep slots or objects from that
    // time.
    for (int k = 0; k < craft_pod_count(v); ++k) {
        v->pods[k].slot = WEAPON_POD_NO_SLOT;
        v->pods[k].object = nullptr;
        v->pods[k].state = 0;
    }
    contact_count = -1;
    v->active = 1;
    // These launch bits, the filter bit and the tacscan mode repeat what craft_record_reset in
    // world/transfer.cpp does for a craft changing region; the two should be changed together.
    craft_set_launch_byte(*v, static_cast<uint8_t>(craft_launch_byte(*v) & ~0x1C));
    v->target_filter |= region->surface ? 0x800 : 0x1000;
    v->scan_lock = 0;
    v->drive_running = 1;
    v->tacscan_mode = region->surface ? 1 : 0;
    v->reactor_online = 1;
    transit_place_at_start(v, region);
    return v;
}

// Takes the first dynamic object in list order whose type class is either starting class. The type
// index is tested before it is used on object_types. Null when there is none.
WorldObject* transit_starting_object(Region* region) {
    if (!region) return nullptr;
    for (WorldObject* o = region->objects; o; o = o->next) {
        if (o->type_index >= object_type_count || !(o->flags & OBJ_DYNAMIC)) continue;
        const int16_t c = object_types[o->type_index].type_class;
        if (c == STARTING_CLASS_A || c == STARTING_CLASS_B) return o;
    }
    return nullptr;
}

void transit_place_at_start(CraftRecord* v, Region* region) {
    WorldObject* start = transit_starting_object(region);
    DynObject* s = as_dynamic(start);
    // The orbited object is needed as well as the starting one, because the direction between them
    // decides where the craft goes.
    if (!s || !s->orbit_object) no_starting_object(region);
    s->identification = IDENTIFIED;
    const Vec3 p = s->position;
    const Vec3 u = vec3_unit30(vec3_minus(p, s->orbit_object->position));
    const Vec3 d1 = vec3_scaled30(u, 1000000);
    // The cross product with the z axis gives a sideways direction. With the starting object at
    // (5000000, 0, 0) and its orbit centre at the origin, d1 is about (1000000, 0, 0) and d2 (0,
    // 1000000, 0): the craft stands at (6000000, 1000000, 0) and faces (7000000, 2000000, 0), away
    // from both. If u lies along z, d2 is zero and the craft is simply further out.
    const Vec3 w = vec3_cross30(Vec3{0, 0, MATRIX_ONE + 1}, u);
    const Vec3 d2 = vec3_scaled30(w, 1000000);
    const Vec3 at = vec3_plus(p, vec3_plus(d1, d2));
    object_place_facing(v, at, vec3_plus(at, vec3_plus(d1, d2)));
    // The position goes to v, but the speed goes to the commanded craft whenever there is one.
    CraftRecord* c = commanded_craft ? commanded_craft : v;
    c->speed_setting = c->is_capital_ship ? 125000 : 100000;
    motion_set_speed_fraction(c, c->speed_setting * 10);
    c->velocity = {0, 0, 0};
    script_on_start(s);
}

// The name keeps its final Z because it is used as a key for region_find.
const char* transit_home_region_name() {
    return gamer && gamer->game_mode == 21 ? "XC1Z" : "EARTHZ";
}

void transit_move_to_home(const char* place) {
    if (!gamer) return;
    const char* home_name = transit_home_region_name();
    Region* home = region_find(home_name);
    // The record is updated even when no craft is commanded or the craft is already home; the move
    // below is then skipped and the craft keeps its position.
    player_set_text(gamer->docked_place, place);
    player_set_text(gamer->start_region, home_name);
    CraftRecord* c = commanded_craft;
    if (!c || c->region == home) return;
    region_load(home, 1);
    // The old region is kept before the field is overwritten, since region_transfer needs it to
    // take the craft off the right list.
    Region* from = c->region;
    c->region = home;
    // Arrives 100 units from the region's origin on the x axis, facing the origin.
    region_transfer(c, 1, Vec3{100, 0, 0}, Vec3{0, 0, 0}, from, home);
}

void transit_tow_to_headquarters() {
    transit_move_to_home("RUZORIHQ");
    // The craft is saved as its index in craft_table, since a pointer would mean nothing in the
    // player's record.
    if (gamer && commanded_craft)
        gamer->commanded_craft = static_cast<int16_t>(commanded_craft - craft_table);
    state_current = SCREEN_TRANSIT_1;
    state_previous = SCREEN_FLIGHT;
}

// The order counts: escapes are settled first, then the craft and drones still out are removed,
// and only then is the capital ship restored and moved home.
void transit_recover_at_headquarters() {
    if (!gamer) return;
    CraftRecord& ship = capital_ship();
    if (evacuation_automatic) evacuation_assign_craft(gamer);
    craft_launch_escape(gamer);
    // Escaped craft count as deployed from here on; the states are changed before player_ship_lost
    // is given the record.
    for (InterceptorRecord& r : gamer->interceptors)
        if (r.state == CRAFT_ESCAPED) r.state = CRAFT_DEPLOYED;
    // The loop variable is a reference to the slot itself, so clearing it leaves no pointer to a
    // vanished drone.
    for (WorldObject*& d : ship.drones) {
        if (d) dynamic_vanish(d);
        d = nullptr;
    }
    for (ShuttleRecord& r : gamer->shuttles)
        if (r.state == CRAFT_ESCAPED) r.state = CRAFT_DEPLOYED;
    // Covers the records from the first interceptor up to, but not including, the spare one. Each
    // becomes inactive, but only those in a region have an object to remove.
    for (int n = CRAFT_IC1; n < CRAFT_SPARE; ++n) {
        CraftRecord& c = craft_table[n];
        c.active = 0;
        if (c.region) dynamic_vanish(&c);
    }
    player_ship_lost(gamer);
    // Must come before transit_move_to_home, which moves whichever craft is commanded.
    commanded_craft = &ship;
    for (Region* r = active_regions; r; r = r->next_active) region_purge_dead(r);
    ship.active = 1;
    ship.destruction = DESTRUCTION_INTACT;
    transit_move_to_home("RUZORIHQ");
}

void drone_deploy(WorldObject* craft) {
    const int32_t s = shuttle_of(craft);
    if (s < 0) return;
    const int32_t d = carried_drone(s);
    if (d == NO_CARRIED_CRAFT) {
        drone_message("MINING DRONE NOT ASSIGNED TO SC-%d", s + 1);
        return;
    }
    // Only a ready drone is launched; the other named states just explain the refusal, and an
    // unknown state passes silently.
    switch (gamer->drones[d].state) {
        case CRAFT_DESTROYED:
            drone_message("MINING DRONE %d IS DESTROYED", d + 1);
            return;
        case CRAFT_READY: {
            WorldObject* o =
                dynamic_launch(craft->region, LAUNCH_DRONE, 0, nullptr, craft, 0, "MDRONE.3DC");
            // The player's record changes only after the launch has given an object, so a failed
            // launch leaves the drone aboard.
            if (!o) {
                drone_message("MINING DRONE %d IS ALREADY DEPLOYED", d + 1);
                return;
            }
            shuttle_deploy_drone(gamer, s, region_find_named_instance(craft->region));
            drone_message("MINING DRONE %d DEPLOYED FROM SC-%d", d + 1, s + 1);
            // drone_retrieve finds the drone in flight through this pointer.
            capital_ship().drones[d] = o;
            if (DynObject* drone = as_dynamic(o)) {
                drone->manoeuvre = MANOEUVRE_FALL_ACCELERATE;
                drone->orders = ORDERS_HOLD;
            }
            return;
        }
        case CRAFT_DEPLOYED:
            drone_message("MINING DRONE %d IS ALREADY DEPLOYED", d + 1);
            return;
        case CRAFT_OFFLINE:
            drone_message("MINING DRONE %d IS OFFLINE", d + 1);
            return;
        default:
            return;
    }
}

// Takes at most one drone for each call, the lowest-numbered one deployed in the shuttle's region.
// Distance is not tested: being in the same region is enough.
void drone_retrieve(WorldObject* craft) {
    const int32_t s = shuttle_of(craft);
    if (s < 0) return;
    if (carried_drone(s) != NO_CARRIED_CRAFT) {
        drone_message("SC-%d ALREADY HAS A DRONE ON BOARD", s + 1);
        return;
    }
    WorldObject** drones = capital_ship().drones;
    for (int32_t d = 0; d < 4; ++d) {
        WorldObject* o = drones[d];
        if (gamer->drones[d].state != CRAFT_DEPLOYED || !o || o->region != craft->region) continue;
        // A full shuttle leaves the drone where it is, still deployed.
        if (shuttle_retrieve_drone(gamer, d, s) != 0) {
            drone_message("SC-%d HAS NO ROOM FOR MINING DRONE %d", s + 1, d + 1);
            return;
        }
        // Only after the shuttle has accepted the drone does its object vanish; the slot is then
        // cleared so that a later search passes over it.
        dynamic_vanish(o);
        drones[d] = nullptr;
        drone_message("SC-%d RETRIEVED MINING DRONE %d", s + 1, d + 1);
        return;
    }
    drone_message("NO MINING DRONES FOUND IN THE VICINITY", 0);
}
