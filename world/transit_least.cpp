// Not yet: only building the commanded craft's object and placing it at the
// start; moving to the home region, the tow and the recovery at headquarters
// and the mining drones are not built. A starting object without an orbit
// object is taken to orbit the region's origin. No mining drone is deployed
// or taken back; the commands are only kept in drone_calls.
#include "world/transit_least.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "core/fatal.h"
#include "core/fixed.h"
#include "core/switches.h"
#include "flight/contacts.h"
#include "player/carried_craft.h"
#include "player/craft_table.h"
#include "player/player_record.h"
#include "world/model_group.h"
#include "world/motion.h"
#include "world/objclass.h"
#include "world/objtypes.h"
#include "world/placement.h"
#include "world/region.h"
#include "world/restart.h"
#include "world/script_hooks.h"
#include "world/transit.h"

// A null text becomes an empty string, so the caller still receives a one-byte buffer of its own.
// The length includes the terminator, so the copy carries it along: "IC" takes three bytes.
char* text_duplicate(const char* text, const char* module, int line) {
    if (!text) text = "";
    const size_t n = std::strlen(text) + 1;
    char* copy = new (std::nothrow) char[n];
    if (!copy) alloc_failed(module, line);
    std::memcpy(copy, text, n);
    return copy;
}

namespace {

// Frees the slot's previous text before storing the new copy, so a slot can be set repeatedly
// without a leak. The text passed in must not be the slot's own current string, because that is
// gone before the copy is made.
void set_text(DynObject* o, int slot, const char* text, int line) {
    delete[] o->texts[slot];
    o->texts[slot] = text_duplicate(text, "transit", line);
}

// The model bytes are copied without relying on a terminator; the cleared fifth byte supplies it
// for a four-byte model. The buffer is static, so each call overwrites the previous result.
const char* designation() {
    static char out[5];
    std::memset(out, 0, sizeof out);
    if (gamer) std::memcpy(out, gamer->ship_model, sizeof gamer->ship_model);
    return out;
}

}  // namespace

// List order decides when several objects qualify. Objects that are not dynamic or have no type
// are skipped, and a list without a match gives null.
WorldObject* transit_starting_object(Region* region) {
    for (WorldObject* o = region->objects; o; o = o->next) {
        const DynObject* d = as_dynamic(o);
        if (!d || !d->type) continue;
        if (d->type->type_class == 26 || d->type->type_class == 24) return o;
    }
    return nullptr;
}

// The record must be an element of craft_table, because its index is later worked out by pointer
// subtraction. On a surface even the capital ship's record takes the interceptor branch.
CraftRecord* transit_create_commanded_object(CraftRecord* v, Region* r) {
    const bool capital = !r->surface && v->is_capital_ship;
    char buf[48];
    if (capital) {
        v->speed_setting = 125000;
        v->craft_index = 0;
        std::snprintf(buf, sizeof buf, "STARBASTION%s", designation());
        const ObjClass* cls = class_find_by_name(buf);
        dynamic_init(v, r, cls->id, nullptr);
        // A test object that loads replaces the model, and the radius has to follow it. The shift
        // divides by 32, so a size of 6400 gives a radius of 200.
        if (test_object) {
            if (ModelGroup* g = group_find_or_load(test_object)) {
                v->group = g;
                v->radius = g->size >> 5;
            }
        }
        v->id = 0;
        v->second_id = 4098;
        std::snprintf(buf, sizeof buf, "SBAST%s.3DC", designation());
        set_text(v, 0, buf, __LINE__);
        set_text(v, 1, "FO.CAF", __LINE__);
        set_text(v, 2, "COMMAND CRAFT", __LINE__);
    } else {
        v->speed_setting = 100000;
        // Reads the old craft_index, which must still name the interceptor here because it is
        // rewritten further down. Indexes 0 to 3 take their own reactor power, so a power of 3
        // gives 3000000 fuel; any other record gets none.
        const int n = v->craft_index - CRAFT_IC1;
        v->fuel = (gamer && n >= 0 && n < 4) ? gamer->interceptors[n].reactor_power * 1000000 : 0;
        const ObjClass* cls = class_find_by_name("INTERCEPTOR");
        dynamic_init(v, r, cls->id, nullptr);
        v->id = 0;
        v->second_id = 4099;
        set_text(v, 0, "IC.3DC", __LINE__);
        set_text(v, 1, "FO.CAF", __LINE__);
        set_text(v, 2, "IC", __LINE__);
    }
    v->identification = IDENTIFIED;
    motion_set_speed_fraction(v, v->speed_setting * 10);
    v->race = player_race;
    v->role = player_role;
    region_add_object(r, v, nullptr);
    v->selected = nullptr;
    v->tractor_target = nullptr;
    // The index is the record's position in the table, whichever branch built the object.
    v->craft_index = static_cast<int16_t>(v - craft_table);
    // Pods must not keep slots or object pointers from an earlier region.
    for (int i = 0; i < craft_pod_count(v); ++i) {
        v->pods[i].slot = WEAPON_POD_NO_SLOT;
        v->pods[i].object = nullptr;
        v->pods[i].state = 0;
    }
    contact_count = -1;
    v->active = 1;
    craft_set_launch_byte(*v, craft_launch_byte(*v) & ~(4 | 8 | 16));
    v->flight_deck_word |= r->surface ? 0x800 : 0x1000;
    v->scan_lock = 0;
    v->drive_running = 1;
    v->mode747 = r->surface ? 1 : 0;
    v->flag1067 = 1;
    transit_place_at_start(v, r);
    return v;
}

void transit_place_at_start(CraftRecord* v, Region* r) {
    WorldObject* s = transit_starting_object(r);
    if (!s) {
        // The name is taken before the shutdown frees the player.
        char home[sizeof gamer->start_region + 1] = {};
        // The array is one byte longer than the region field and zero-filled, so the name is
        // terminated even when it fills the field.
        if (gamer) std::memcpy(home, gamer->start_region, sizeof gamer->start_region);
        game_shutdown();
        std::fprintf(stderr, "Error finding starting object in %s\n", home);
        shutdown_and_exit(1);
    }
    DynObject* sd = as_dynamic(s);
    sd->identification = IDENTIFIED;
    const Vec3 p = s->position;
    const Vec3 q = sd->orbit_object ? sd->orbit_object->position : Vec3{0, 0, 0};
    const Vec3 u = vec3_unit30(vec3_minus(p, q));
    Vec3 d1, w, d2;
    vec_scale30(d1, u.x, u.y, u.z, 1000000);
    // In this fixed-point format 0x40000000 is 1.0, so the first operand is the vertical unit
    // axis. The result is horizontal and at right angles to the outward direction.
    vec_cross30(w, 0, 0, 0x40000000, u.x, u.y, u.z);
    vec_scale30(d2, w.x, w.y, w.z, 1000000);
    // The craft stands one step outwards and one step sideways from the starting object, and faces
    // a point the same two steps further on. With the object at (5000000, 0, 0) and the origin as
    // centre, it stands at (6000000, 1000000, 0) and looks towards (7000000, 2000000, 0).
    const Vec3 at = vec3_plus(vec3_plus(p, d1), d2);
    const Vec3 face = vec3_plus(vec3_plus(at, d1), d2);
    object_place_facing(v, at, face);
    // Speed and velocity go to the commanded craft when there is one, even if it is not the record
    // just placed.
    CraftRecord* c = commanded_craft ? commanded_craft : v;
    c->speed_setting = c->is_capital_ship ? 125000 : 100000;
    motion_set_speed_fraction(c, c->speed_setting * 10);
    c->velocity = {0, 0, 0};
    // Runs last, so the script finds the craft already placed, at rest and with its speed set.
    script_on_start(s);
}

std::vector<std::pair<char, WorldObject*>> drone_calls;

void drone_deploy(WorldObject* craft) {
    drone_calls.emplace_back('D', craft);
}
void drone_retrieve(WorldObject* craft) {
    drone_calls.emplace_back('R', craft);
}

void transit_recover_at_headquarters() {}
