// Launches from mounts, destruction and explosion, cloak disturbance, the
// background flash and craft picture interference.
#include "world/weapons.h"

#include <cstdio>
#include <cstring>

#include "core/debuglog.h"
#include "core/fixed.h"
#include "core/random.h"
#include "flight/contacts.h"
#include "flight/crew_messages.h"
#include "flight/tacscope.h"
#include "flight/tacscope_region.h"
#include "player/craft_ops.h"
#include "player/craft_table.h"
#include "player/crew_classes.h"
#include "player/crew_member.h"
#include "player/idx_tables.h"
#include "player/player_record.h"
#include "player/player_stock.h"
#include "player/probe_slot.h"
#include "player/score.h"
#include "pte/surface_node.h"
#include "scene/view.h"
#include "sound/sound.h"
#include "world/approach.h"
#include "world/command.h"
#include "world/dynobject.h"
#include "world/fighters.h"
#include "world/manoeuvre.h"
#include "world/model_group.h"
#include "world/motion.h"
#include "world/objclass.h"
#include "world/object_names.h"
#include "world/objtypes.h"
#include "world/placement.h"
#include "world/region.h"
#include "world/script_hooks.h"
#include "world/steering.h"
#include "world/world_data.h"

namespace {

// The item whose holding keeps the capital ship's cloak steady while it
// fires.
constexpr int32_t ITEM_CLOAK_STABILISER = 333;
constexpr int32_t CARGO_ITEM_KINDS = 331;  // item kinds 0 to 330 can be thrown off
// Draws allowed per container entry before the entry is left empty.
constexpr int32_t CARGO_TRIES = 5;
// Byte position of the 16-bit destruction stage in a node's stored bytes.
constexpr size_t NODE_STAGE_OFFSET = 44;

const char* const incoming_lines[] = {"INBOUND, INBOUND!...", "INCOMING!", "WE'VE GOT AN INCOMING",
                                      "THIS DOES NOT LOOK GOOD"};
const char* const launch_lines[] = {"LAUNCH, LAUNCH, LAUNCH!", "LAUNCH CONFIRMED",
                                    "MISSILE LAUNCHED, BREAKING"};
const char* const kill_lines[] = {
    "BINGO...YEAH",         "AW, I'M SORRY", "TARGET DESTROYED", "SCRATCH ONE",
    "I GOT HIM, I GOT HIM", "YES!",          "YEEEE HAAAA!",     "SEE I TOLD YOU IT WOULDN'T HURT"};
const char* const eject_lines[] = {"EJECT! EJECT! EJECT!"};

// The count says how many of the seven entries are in use; shorter ramps leave the rest zero.
struct FlashRamp {
    uint8_t entries[7];
    int32_t count;
};
const FlashRamp flash_ramps[4] = {
    {{64, 65, 67, 70, 74, 79}, 6},
    {{19, 175, 174, 172, 168, 164, 160}, 7},
    {{64, 67, 74, 85, 92, 95}, 6},
    {{127, 126, 124, 120, 116, 112}, 6},
};

// Gives null for a null type and for objects that as_moving does not accept, so callers test the
// type before using it. The cast only serves as_moving's parameter; nothing is changed.
const ObjectType* type_of(const WorldObject* o) {
    const Projectile* p = as_moving(const_cast<WorldObject*>(o));
    return p ? p->type : nullptr;
}

// Model units to world units.
Vec3 to_world_units(const Vec3& v) {
    // The shift rounds down rather than towards zero: 100 becomes 3, but -100 becomes -4.
    return {v.x >> 5, v.y >> 5, v.z >> 5};
}

// The launcher's frame applied to a point (rotation only), plus its position.
Vec3 through_launcher(const WorldObject* l, const Vec3& v) {
    Vec3 turned;
    mat_mul_vec(turned, v.x, v.y, v.z, l->orientation);
    return vec3_plus(turned, l->position);
}

// Column 0 of an orientation is the object's forward direction, as a fixed-point unit vector.
Vec3 forward_axis(const WorldObject* o) {
    Vec3 f;
    mat_get_column(f, o->orientation, 0);
    return f;
}

Vec3 scaled_forward(const WorldObject* o, int32_t length) {
    const Vec3 f = forward_axis(o);
    Vec3 v;
    vec_scale30(v, f.x, f.y, f.z, length);
    return v;
}

// Objects that cannot move count as standing still.
Vec3 velocity_of(const WorldObject* o) {
    const Projectile* p = as_moving(const_cast<WorldObject*>(o));
    return p ? p->velocity : Vec3{0, 0, 0};
}

int32_t length_of(const Vec3& v) {
    return vec_length(v.x, v.y, v.z);
}

// A shot flies at its cruise speed, plus the launcher's velocity unless the
// launcher flies backwards.
void shot_velocity(Projectile* shot, const WorldObject* l) {
    // The multiplication is done unsigned so that a large speed wraps instead of being undefined
    // signed overflow. A cruise speed of 800 gives a vector 800000 long.
    Vec3 v = scaled_forward(shot, static_cast<int32_t>(uint32_t(shot->cruise_speed) * 1000u));
    const Vec3 lv = velocity_of(l);
    const Vec3 lf = forward_axis(l);
    // The sign of the dot product tells whether the launcher moves along its own nose. Purely
    // sideways motion gives zero and is still added.
    if (vec_dot30(lv.x, lv.y, lv.z, lf.x, lf.y, lf.z) >= 0) v = vec3_plus(v, lv);
    shot->velocity = v;
}

int32_t weapon_kind_of(const ObjectType* t) {
    return t ? t->weapon_kind : 0;
}

// Without the null tests, a null object would match while no craft is commanded.
bool is_commanded(const WorldObject* o) {
    return o && commanded_craft && o == commanded_craft;
}

bool commanded_is_capital_ship() {
    return commanded_craft && commanded_craft->is_capital_ship;
}

bool valid_mount(const MountPoint* list, int32_t count, int32_t b) {
    return list && b >= 0 && b < count;
}

// The pod list's usable length: up to its first element that is not a class
// reference.
int32_t pod_list_length(const ClassVariable* v) {
    // A variable that is not a list returns its count unexamined. For a list the walk stops at the
    // first null item, wrong tag or null class: six items with a number at index 3 give 3. Each
    // index below the result can then be dereferenced as a class.
    if (v->tag != CLASS_TAG_LIST) return v->count;
    int32_t n = 0;
    while (n < v->count && v->value.items[n] && v->value.items[n]->tag == CLASS_TAG_CLASS &&
           v->value.items[n]->value.class_ref)
        ++n;
    return n;
}

// A new object at the launcher's mount.
DynObject* launch_new(Region* r, int32_t type_index, WorldObject* l, const MountPoint& mount) {
    DynObject* n = dynamic_alloc();
    dynamic_init(n, r, type_index, l);
    // launch_place converts its points in place, so it must get copies; passing the mount itself
    // would alter the type's data, which later launches read again.
    Vec3 start = mount.start, aim = mount.aim;
    launch_place(l, n, start, aim);
    return n;
}

// Fires one of the launcher's own guns. The mount position comes from the launcher's type, but the
// kind of shot comes from the object's guns array, which must be at least as long as the type's
// gun list.
WorldObject* launch_shot_gun(Region* r, int32_t b, WorldObject* l) {
    DynObject* ld = as_dynamic(l);
    const ObjectType* lt = type_of(l);
    if (!ld || !lt || !ld->guns || !valid_mount(lt->guns, lt->gun_count, b)) return nullptr;
    ld->gun_charge = static_cast<int32_t>(uint32_t(ld->gun_charge) + uint32_t(lt->tgcharge));
    const int32_t shot_type = ld->guns[b];
    Vec3 start = lt->guns[b].start, aim = lt->guns[b].aim;
    // Only the first craft record has movable gun aiming. The offset from muzzle to aim point is
    // turned and added back to the muzzle, so the muzzle stays put. This happens in model units,
    // before launch_place converts and applies the ship's own orientation.
    if (CraftRecord* ship = craft_record_of(l); ship && ship == &craft_table[0]) {
        const Vec3 d = vec3_minus(aim, start);
        Vec3 turned;
        mat_mul_vec(turned, d.x, d.y, d.z, ship->aiming);
        aim = vec3_plus(start, turned);
    }
    Projectile* p = projectile_alloc();
    dynamic_init_base(p, r, shot_type, l);
    launch_place(l, p, start, aim);
    shot_velocity(p, l);
    region_add_projectile(r, p);
    log_printf(0, "%s gunfire\n", object_display_name(l));
    // Shots return straight from dynamic_launch without passing launch_tail, so the cloak has to
    // be disturbed here.
    cloak_disturb(l);
    return p;
}

WorldObject* launch_shot_turret(Region* r, int32_t kind, int32_t b, WorldObject* t,
                                WorldObject* l) {
    DynObject* ld = as_dynamic(l);
    const ObjectType* lt = type_of(l);
    if (!ld || !lt || !ld->turrets || !valid_mount(lt->turrets, lt->turret_count, b))
        return nullptr;
    // Must be tested before the timer is charged and a projectile allocated, since the target's
    // position is read further down.
    if (kind == LAUNCH_TURRET_AT_TARGET && !t) return nullptr;
    TurretSlot& slot = ld->turrets[b];
    slot.recharge_timer =
        static_cast<int32_t>(uint32_t(slot.recharge_timer) + uint32_t(lt->tgcharge));
    Projectile* p = projectile_alloc();
    dynamic_init_base(p, r, slot.turret_type, l);
    const Vec3 s = through_launcher(l, to_world_units(lt->turrets[b].start));
    if (kind == LAUNCH_TURRET) {
        // The turret's direction is relative to the launcher, so it is turned by the launcher's
        // orientation to get a world direction. The shot starts 1024 units along that line and
        // faces a point 65536 units along it, which keeps it on the barrel's line.
        Vec3 column, d;
        mat_get_column(column, slot.orientation, 0);
        mat_mul_vec(d, column.x, column.y, column.z, l->orientation);
        Vec3 near_point, far_point;
        vec_scale30(near_point, d.x, d.y, d.z, 1024);
        vec_scale30(far_point, d.x, d.y, d.z, 65536);
        object_place_facing(p, vec3_plus(s, near_point), vec3_plus(s, far_point));
    } else {
        // Aims from the mount at the target's present position, with no allowance for its motion.
        object_place_facing(p, s, t->position);
    }
    // The same two closing steps as in launch_place, which this path does not use: clean axes
    // before the velocity is derived from them, and a first step that starts at the muzzle.
    matrix_orthonormalise(p->orientation);
    motion_set_position(p, p->position);
    shot_velocity(p, l);
    region_add_projectile(r, p);
    log_printf(0, "%s turret open fire\n", object_display_name(l));
    cloak_disturb(l);
    return p;
}

// The missile's type comes from c, not from the tube; the tube only gives the place and direction.
DynObject* launch_missile(Region* r, int32_t b, WorldObject* t, WorldObject* l, int32_t c) {
    const ObjectType* lt = type_of(l);
    if (!lt || !valid_mount(lt->tubes, lt->tube_count, b)) return nullptr;
    DynObject* n = launch_new(r, c, l, lt->tubes[b]);
    // The launcher's speed is added as a plain length along the missile's nose, whatever way the
    // launcher is moving. A launcher at 3000 and a vmin of 2000 give 5000 straight ahead.
    n->velocity = scaled_forward(
        n, static_cast<int32_t>(uint32_t(length_of(velocity_of(l))) + uint32_t(n->type->vmin)));
    n->target = t;
    const int32_t wk = weapon_kind_of(n->type);
    // Remembers the player's latest targeted missile of these weapon kinds; dynamic_destroy clears
    // the pointer when that object is destroyed.
    if (is_commanded(l) && t && (wk == 3 || wk == 4)) player_missile = n;
    if (is_commanded(t) && commanded_is_capital_ship()) sound_queue_voice("SBV13.WAV", 4000);
    if (t) pilot_chatter(t, 4, incoming_lines, 33);
    pilot_chatter(l, 3, launch_lines, 36);
    region_add_object(r, n, l);
    if (t) {
        // Each name is copied before the next is asked for, so the message does not depend on
        // whether object_display_name reuses a buffer.
        char missile[128];
        std::snprintf(missile, sizeof missile, "%s", object_display_name(n));
        char launcher[128];
        std::snprintf(launcher, sizeof launcher, "%s", object_display_name(l));
        log_printf(0, "%s launched from %s at %s\n", missile, launcher, object_display_name(t));
    } else {
        char missile[128];
        std::snprintf(missile, sizeof missile, "%s", object_display_name(n));
        log_printf(0, "%s launched from %s\n", missile, object_display_name(l));
    }
    return n;
}

// Here b is a fighter slot, not a bay. The slot decides the type of fighter, and the launcher's
// type supplies the bays.
DynObject* launch_fighter(Region* r, int32_t kind, int32_t b, WorldObject* t, WorldObject* l) {
    DynObject* ld = as_dynamic(l);
    const ObjectType* lt = type_of(l);
    if (!ld || !lt || !lt->bays || lt->bay_count <= 0) return nullptr;
    if (!ld->fighters || b < 0 || b >= ld->fighter_count) return nullptr;
    const int32_t fighter_type = ld->fighters[b].fighter_type;
    // Slots share the bays in turn: with three bays, slot 7 leaves from bay 1.
    const int32_t bay = b % lt->bay_count;
    const MountPoint& mount = lt->bays[bay];
    DynObject* n = dynamic_alloc();
    dynamic_init(n, r, fighter_type, l);
    // An escort keeps station on its launcher, at the offset of the bay it came from. That offset
    // is converted here because formation_offset is in world units while the mount is in model
    // units.
    if (kind == LAUNCH_ESCORT_FIGHTER) {
        n->leader = l;
        n->home = l;
        n->formation_offset = to_world_units(mount.start);
        n->manoeuvre = MANOEUVRE_ESCORT;
    }
    Vec3 start = mount.start, aim = mount.aim;
    launch_place(l, n, start, aim);
    // Starts at rest relative to the launcher; launch_tail then passes the launcher's speed
    // setting on.
    n->velocity = velocity_of(l);
    n->target = t;
    n->escorted = t;
    region_add_object(r, n, l);
    char name[128];
    std::snprintf(name, sizeof name, "%s", object_display_name(n));
    log_printf(0, "%s launched from %s\n", name, object_display_name(l));
    return n;
}

// The fifth mount list as pods and containers use it.
bool valid_pod_mount(const DynObject* ld, const ObjectType* lt, int32_t b) {
    // The index must fit both the type's mount list and the object's own pod count, whichever is
    // smaller.
    return ld && lt && valid_mount(lt->pods, lt->pod_count, b) && b < ld->pod_mount_count;
}

// The pod's type is looked up in the launcher's class variable, at the same index as the mount.
// Mounts and class list can differ in length, so both are checked before anything is allocated.
DynObject* launch_pod(Region* r, int32_t b, WorldObject* l) {
    DynObject* ld = as_dynamic(l);
    const ObjectType* lt = type_of(l);
    if (!valid_pod_mount(ld, lt, b) || !ld->cls) return nullptr;
    ClassVariableEntry* e = class_find_variable(ld->cls, CLASS_VAR_POD_LIST);
    if (!e || !e->value) return nullptr;
    const int32_t length = pod_list_length(e->value);
    if (b >= length) {
        log_printf(0, "LAUNCH_POD from %s: bounds overflow in class list reference (%d of %d)\n",
                   object_display_name(l), b, length);
        return nullptr;
    }
    const int32_t pod_type = class_list_item(e->value, b)->value.class_ref->id;
    DynObject* n = launch_new(r, pod_type, l, lt->pods[b]);
    // Cruise speed in thousands plus the launcher's speed, along the pod's nose: a cruise speed of
    // 50 and a launcher at 3000 give 53000.
    n->velocity = scaled_forward(n, static_cast<int32_t>(uint32_t(n->cruise_speed) * 1000u +
                                                         uint32_t(length_of(velocity_of(l)))));
    region_add_object(r, n, l);
    log_printf(0, "%s launched escape unit\n", object_display_name(l));
    return n;
}

DynObject* launch_named(Region* r, WorldObject* l, const char* m) {
    if (!m || !type_names) return nullptr;
    int32_t found = 0;
    // Index 0 stands for not found, so the search starts at 1; the first matching name wins.
    for (int32_t i = 1; i < object_type_count && !found; ++i)
        if (type_names[i].model_name && names_equal(type_names[i].model_name, m)) found = i;
    if (!found) return nullptr;
    // A made-up mount that points down the launcher's own vertical axis. The radius is widened
    // before it is negated so that the negation cannot overflow.
    const MountPoint below{{0, 0, static_cast<int32_t>(-int64_t(l->radius))}, {0, 0, -10000}};
    DynObject* n = launch_new(r, found, l, below);
    n->velocity = velocity_of(l);
    region_add_object(r, n, l);
    log_printf(0, "%s created\n", object_display_name(n));
    return n;
}

// Cargo leaves through the pod mounts but needs no class list, since its type is always the CARGO
// class. The contents are filled in by dynamic_explode after the launch.
DynObject* launch_cargo(Region* r, int32_t b, WorldObject* l) {
    DynObject* ld = as_dynamic(l);
    const ObjectType* lt = type_of(l);
    if (!valid_pod_mount(ld, lt, b)) return nullptr;
    const int32_t cargo_type = class_find_by_name("CARGO")->id;
    DynObject* n = dynamic_alloc();
    dynamic_init(n, r, cargo_type, l);
    n->race = 0;
    Vec3 start = lt->pods[b].start, aim = lt->pods[b].aim;
    launch_place(l, n, start, aim);
    region_add_object(r, n, l);
    log_printf(0, "Cargo units detected\n");
    return n;
}

// Closing steps shared by every launch that makes a full dynamic object. They run after the object
// is in its region.
void launch_tail(DynObject* n, int32_t kind, WorldObject* l) {
    motion_inherit_speed(n, l);
    cloak_disturb(l);
    // The camera jumps to the new object only for launches by the commanded craft. An ordinary
    // fighter is viewed from 4000, everything else, escorts included, from 2000.
    if (missile_camera && is_commanded(l)) {
        view_object = n;
        camera_external = 1;
        view_side = 0;
        camera_distance = kind == LAUNCH_FIGHTER ? 4000 : 2000;
        view_kind = VIEW_EXTERNAL;
        camera_yaw = 0x7FFF;
        camera_pitch = -2048;
    }
    // Spinning types start at a random angle about their forward axis, so that they do not all
    // turn in step.
    if (n->type && n->type->spin[0] != 0) mat_rotate_x(n->orientation, game_rand());
    contact_count = -1;
}

// An unknown kind gets the weight 32767, above the largest container budget of 449, so it is never
// picked.
int32_t unit_weight(int32_t kind) {
    const uint8_t* rec = item_record(kind);
    return rec ? item_weight(rec) : INT16_MAX;
}

// A thrown-off container: up to 19 entries of single items within a
// random weight budget, drifting (or falling) for a random time.
void fill_container(DynObject* p) {
    p->orders = ORDERS_HOLD;
    p->manoeuvre = p->region && p->region->surface ? MANOEUVRE_FALL_ACCELERATE : MANOEUVRE_DRIFT;
    // Gives 0 to 19 entries; with 0 the existing cargo array is left alone and the count hides it.
    p->cargo_count = static_cast<uint8_t>(game_rand() % 20);
    if (p->cargo_count) {
        delete[] p->cargo;
        // The empty parentheses zero the entries, which matters because an entry whose draws all
        // fail is never written.
        p->cargo = new (std::nothrow) CargoEntry[p->cargo_count]();
        if (!p->cargo) alloc_failed("dynamic", __LINE__);
        int32_t budget = game_rand() % 400 + 50;
        for (int32_t e = 0; e < p->cargo_count; ++e) {
            for (int32_t tries = 0; tries < CARGO_TRIES; ++tries) {
                const int32_t k = game_rand() % CARGO_ITEM_KINDS;
                const int32_t w = unit_weight(k);
                // The comparison is strict, so the budget never falls to zero. From 60, an item of
                // 40 leaves 20; another of 20 is then refused, while one of 19 fits.
                if (w < budget) {
                    p->cargo[e] = {static_cast<int16_t>(k), 1};
                    budget -= w;
                    break;
                }
            }
        }
    }
    // Gives 600000 to 1799940, in steps of 60.
    p->lifetime = (game_rand() % 20000 + 10000) * 60;
}

// Pods of the commanded craft keep the orders they were created with. Pods of a craft that is
// jumping out jump as well, with no target left to distract them; all others flee the region.
void pod_orders(DynObject* p, const DynObject* o) {
    if (is_commanded(o)) return;
    if (o->orders == ORDERS_JUMP) {
        p->orders = ORDERS_JUMP;
        p->steering = STEER_FOLLOW;
        p->manoeuvre = MANOEUVRE_COLLIDE;
        p->target = nullptr;
        p->escorted = nullptr;
    } else {
        flee_region(p, ORDERS_ESCAPE);
    }
}

// The smallest destruction stage below 127 of the group's plain nodes.
uint8_t first_destruction_stage(const ModelGroup* g) {
    // 127 doubles as the sentinel for nothing found, so a stage of 127 or more is never taken and
    // the result is then 0.
    int32_t best = 127;
    if (!g) return 0;
    for (const WorldObject* node = g->nodes; node; node = node->next) {
        if (!(node->flags & OBJ_DESTRUCTION_NODE) || object_has_instance_mark(node)) continue;
        // Only the group's own node records keep their stored bytes.
        if (!g->node_records || node < g->node_records || node >= g->node_records + g->object_count)
            continue;
        const GroupNode* gn = static_cast<const GroupNode*>(node);
        // Both bytes of the stage must lie inside the record, so at least 46 bytes are needed.
        if (!gn->bytes || gn->length < static_cast<int16_t>(NODE_STAGE_OFFSET + 2)) continue;
        // The low byte comes first: bytes 5 and 0 give stage 5, while 3 and 1 give 259, which is
        // too large to be chosen.
        const int16_t stage = static_cast<int16_t>(gn->bytes[NODE_STAGE_OFFSET] |
                                                   (gn->bytes[NODE_STAGE_OFFSET + 1] << 8));
        if (stage < best) best = stage;
    }
    return best < 127 ? static_cast<uint8_t>(best) : 0;
}

// 255 means no place is assigned. Null is also the answer while there is no player.
CrewMember* crew_at(int32_t place) {
    return place == 255 || !gamer ? nullptr : crew_member(gamer, place);
}

// Takes the interceptor number from 0. A living pilot gets the kill, otherwise a living copilot;
// if neither lives it stays with the pilot, and goes to the copilot only when no pilot is
// assigned. With the pilot's health at 0 and the copilot's at 40, the copilot is credited.
void credit_kill(int32_t n) {
    if (!gamer) return;
    const int32_t ps = pilot_find_for_interceptor(gamer, n);
    const int32_t cs = copilot_find_for_interceptor(gamer, n);
    CrewMember* pilot = ps == 255 ? nullptr : crew_at(pilot_place(ps));
    CrewMember* copilot = cs == 255 ? nullptr : crew_at(pilot_place(cs));
    CrewMember* credited = pilot;
    if (!(pilot && pilot->health > 0)) {
        if (copilot && copilot->health > 0)
            credited = copilot;
        else if (!pilot)
            credited = copilot;
    }
    // The cast gives null for nobody and for crew who are not pilots, so no kill is counted then.
    if (Pilot* p = dynamic_cast<Pilot*>(credited)) ++p->kills;
}

}  // namespace

// Takes both points in model units and leaves them converted to world units, relative to the
// launcher. Calling it twice with the same variables would therefore shrink them again. The new
// object stands at the start point and faces the aim point, both carried through the launcher's
// frame.
void launch_place(WorldObject* l, WorldObject* n, Vec3& start, Vec3& aim) {
    start = to_world_units(start);
    aim = to_world_units(aim);
    const Vec3 s = through_launcher(l, start);
    const Vec3 a = through_launcher(l, aim);
    object_place_facing(n, s, a);
    matrix_orthonormalise(n->orientation);
    // A new mover starts its first step where it was placed.
    motion_set_position(n, n->position);
}

// What the arguments mean depends on the kind: b is a gun, turret, tube, fighter slot or pod
// mount, c is used only for missiles and m only for named models. Null means nothing was launched,
// so callers must test the result.
WorldObject* dynamic_launch(Region* r, int32_t kind, int32_t b, WorldObject* t, WorldObject* l,
                            int32_t c, const char* m) {
    if (!l) return nullptr;
    // A shot only exists in a loaded region's list; elsewhere it would be
    // lost at once.
    if (kind >= LAUNCH_GUN && kind <= LAUNCH_TURRET_AT_TARGET && !(r && r->group)) return nullptr;
    DynObject* n = nullptr;
    switch (kind) {
        case LAUNCH_GUN:
            return launch_shot_gun(r, b, l);
        case LAUNCH_TURRET:
        case LAUNCH_TURRET_AT_TARGET:
            return launch_shot_turret(r, kind, b, t, l);
        case LAUNCH_MISSILE:
            n = launch_missile(r, b, t, l, c);
            break;
        case LAUNCH_FIGHTER:
        case LAUNCH_ESCORT_FIGHTER:
            n = launch_fighter(r, kind, b, t, l);
            break;
        case LAUNCH_POD:
            n = launch_pod(r, b, l);
            break;
        case LAUNCH_NAMED_MODEL:
            n = launch_named(r, l, m);
            break;
        case LAUNCH_CARGO:
            n = launch_cargo(r, b, l);
            break;
        default:
            return nullptr;
    }
    if (!n) return nullptr;
    launch_tail(n, kind, l);
    return n;
}

// Each shot or launch costs ten levels of cloak, but never switches it off: 45 becomes 35, and 8
// becomes 1. Only a level that is already zero or less stays untouched. The contacts are reset
// when a full cloak is first broken.
void cloak_disturb(WorldObject* object) {
    DynObject* o = as_dynamic(object);
    if (!o) return;
    if (gamer && player_stock(gamer, ITEM_CLOAK_STABILISER) != 0 && o == &craft_table[0]) return;
    if (o->cloak_level <= 0) return;
    if (o->cloak_level == CLOAK_FULL) contact_count = -1;
    const int32_t level = o->cloak_level - 10;
    o->cloak_level = static_cast<int8_t>(level < 1 ? 1 : level);
}

void screen_flash_start(int32_t kind) {
    if (kind < 0 || kind > 3) return;
    const FlashRamp& ramp = flash_ramps[kind];
    // The ramp is stored one place further on behind a leading zero, so flash_colours needs eight
    // elements. Kind 0 gives 0, 64, 65, 67, 70, 74, 79, 0 with a count of 6, which leaves out the
    // leading zero.
    flash_colours[0] = 0;
    for (int32_t i = 0; i < 7; ++i) flash_colours[i + 1] = i < ramp.count ? ramp.entries[i] : 0;
    flash_count = ramp.count;
}

// Each of the fifteen cells gets a random value from 0 to n, so 0 clears the interference. The
// modulus is n + 1, so n must not be -1.
void craft_set_interference(CraftRecord* craft, int32_t n) {
    if (!craft) return;
    for (int i = 0; i < 5; ++i)
        for (int row = 0; row < 3; ++row)
            craft->interference[row][i] = static_cast<uint8_t>(game_rand() % (n + 1));
}

// Handles what is common to every destroyed object: the surface mark, the kill credit, the report
// and the sound. Dynamic objects then go on to dynamic_explode. The killer may be null; the report
// then names only the victim.
void dynamic_destroy(WorldObject* o, WorldObject* k, int32_t eject) {
    if (!o) return;
    if (o->static_link) static_cast<SurfaceNode*>(o->static_link)->flags |= SURFACE_NODE_DESTROYED;
    // Drops the pointer before the object goes, so that nothing follows a missile that no longer
    // exists.
    if (o == player_missile) player_missile = nullptr;
    DynObject* kd = as_dynamic(k);
    CraftRecord* kc = craft_record_of(k);
    // Only an interceptor still flying as a whole craft, with active at 1, earns its crew a kill.
    // Craft indexes 1 to 4 become interceptor numbers 0 to 3.
    if (kd && kc && kd->craft_index >= 1 && kd->craft_index <= 4 && kc->active == 1) {
        if (!(k->region && k->region->surface)) pilot_chatter(k, 8, kill_lines, 38);
        credit_kill(kd->craft_index - 1);
    }
    if (k && is_commanded(k) && commanded_is_capital_ship()) sound_queue_voice("SBV11.WAV", 10000);
    const int n =
        std::snprintf(report_text, sizeof report_text, "%s destroyed", object_display_name(o));
    // snprintf returns the length it wanted, which can exceed the buffer. The killer is appended
    // only when the first part fitted, otherwise the offset would point past the end.
    if (k && n >= 0 && size_t(n) < sizeof report_text)
        std::snprintf(report_text + n, sizeof report_text - size_t(n), " by %s",
                      object_display_name(k));
    probe_region_report(1, o->region);
    o->destruction = first_destruction_stage(o->group);
    sound_play_effect(effect_slots[2], o);
    if (!(o->flags & OBJ_PROJECTILE)) log_printf(0, "%s destroyed\n", object_display_name(o));
    if (o->flags & OBJ_DYNAMIC) dynamic_explode(o, k, eject);
}

// Ends a dynamic object in a fixed order: score and scripts see it as it was, then crew and craft
// records are settled, pods and cargo leave, and finally the links to launcher and fighters are
// untied. Pods are launched from the object itself, so its region, mounts and orientation must
// still be intact at that point.
void dynamic_explode(WorldObject* object, WorldObject* k, int32_t eject) {
    DynObject* o = as_dynamic(object);
    if (!o) return;
    score_object_destroyed(o, k);
    script_on_destroyed(o);
    script_on_destroyed_seen(o);
    if (o->cloak_level != 0) {
        if (o->cloak_level == CLOAK_FULL) contact_count = -1;
        o->cloak_level = 0;
    }
    // A negative place means nobody is aboard; crew_at also turns 255 into null.
    if (o->person_place >= 0) {
        if (CrewMember* m = crew_at(o->person_place)) crew_kill(m);
    }
    CraftRecord* q = craft_record_of(o);
    // Objects that are not craft records get -1, which matches none of the craft ranges below.
    const int32_t ci = q ? q->craft_index : -1;
    if (q && ci >= CRAFT_ATV1 && ci <= CRAFT_ATV1 + 3 && q->active == 1) {
        craft_orders_clear(o);
        atv_lost(gamer, ci - CRAFT_ATV1);
        q->active = 0;
    } else if (q && ci >= CRAFT_SC1 && ci <= CRAFT_SC1 + 3 && q->active == 1) {
        craft_orders_clear(o);
        shuttle_lost(gamer, ci - CRAFT_SC1);
        q->active = 0;
        // The player cannot stay in a lost shuttle, so command goes to craft 0, and only after the
        // shuttle has been marked inactive.
        if (q == commanded_craft) craft_take_command(0);
    } else if (q && ci >= CRAFT_IC1 && ci <= CRAFT_IC1 + 3) {
        // For interceptors active is 1 for the whole craft and 2 for its ejected pod. A pod that
        // is destroyed must not eject again, so eject is cleared before the launch loop.
        if (q->active == 1) {
            o->velocity = {0, 0, 0};
        } else if (q->active == 2) {
            interceptor_pod_lost(gamer, ci - CRAFT_IC1);
            eject = 0;
        }
    }
    DynObject* pod = nullptr;
    if (eject) {
        for (int32_t i = 0; i < o->pod_mount_count; ++i) {
            // The random draw happens only for objects that are not craft records: about half
            // their mounts throw off cargo, the rest escape pods. Craft records launch pods only,
            // and the capital ship none from its first four mounts.
            if (!q && (game_rand() & 1)) {
                if (DynObject* p = as_dynamic(
                        dynamic_launch(o->region, LAUNCH_CARGO, i, nullptr, o, 0, nullptr)))
                    fill_container(p);
            } else if (!(q && ci == CRAFT_CAPITAL_SHIP && i < 4)) {
                DynObject* p =
                    as_dynamic(dynamic_launch(o->region, LAUNCH_POD, i, nullptr, o, 0, nullptr));
                if (p) {
                    // Keeps the last pod that was really launched; the interceptor code below
                    // needs one for its crew.
                    pod = p;
                    pod_orders(p, o);
                }
            }
        }
    }
    if (q && ci >= CRAFT_IC1 && ci <= CRAFT_IC1 + 3) {
        const int32_t n = ci - CRAFT_IC1;
        craft_orders_clear(o);
        // Must follow the launch loop, because the outcome depends on whether a pod got away. With
        // a pod the record lives on as active 2; without one the interceptor is lost.
        if (q->active == 1) {
            q->pilot_life = q->copilot_life = 0;
            if (pod && eject) {
                q->active = 2;
                interceptor_evacuate(gamer, n);
                pilot_chatter(q, 1, eject_lines, 54);
                if (gamer && gamer->command_craft_kind != 1) interceptor_pod_lost(gamer, n);
                o->group = group_find_or_load("ICBODY.3DC");
                // The body model is set before the swap, and the launcher, target and orders after
                // it. Moving any of them across dynamic_swap would put them on the other object.
                dynamic_swap(q, pod);
                q->launcher = pod;
                CraftRecord& ship = craft_table[0];
                // With the capital ship active in the same region, the record is sent back to it.
                // Otherwise it waits, falling on a surface and halting in space.
                if (q->region == ship.region && ship.active == 1) {
                    q->target = q->escorted = q->return_target = &ship;
                    q->orders = ORDERS_RTB;
                    q->manoeuvre = MANOEUVRE_COLLIDE;
                } else {
                    q->orders = ORDERS_HOLD;
                    q->manoeuvre = q->region && q->region->surface ? MANOEUVRE_FALL_ACCELERATE
                                                                   : MANOEUVRE_HALT;
                }
            } else {
                interceptor_lost(gamer, n);
                q->active = 0;
            }
            if (q == commanded_craft) {
                view_object = q;
                destruction_camera_start();
            }
        } else if (q->active == 2) {
            interceptor_pod_lost(gamer, n);
            q->active = 0;
        }
    }
    // The scope is closed first if it shows a region, then command returns to the ship.
    if (q && ci == CRAFT_CAPITAL_SHIP) {
        if (scope_region) tacscope_close();
        command_return_to_ship();
    }
    // Frees the slot in the launcher's fighter list, so that it no longer points at the destroyed
    // object. An object fills at most one slot, so the search stops at the first match.
    if (DynObject* l = as_dynamic(o->launcher); l && l->fighters) {
        for (int32_t i = 0; i < l->fighter_count; ++i) {
            if (l->fighters[i].launched == o) {
                l->fighters[i].launched = nullptr;
                l->fighters[i].state = 4;
                break;
            }
        }
    }
    // Fighters still out are handed to this object's own launcher, which may be null, so that none
    // keeps a pointer to what has exploded. Those that already name another launcher are left
    // alone.
    if (o->fighters) {
        for (int32_t i = 0; i < o->fighter_count; ++i) {
            Projectile* f = as_moving(o->fighters[i].launched);
            if (f && f->launcher == o) f->launcher = o->launcher;
        }
    }
    if (o->orders != ORDERS_STARBASE) leadership_pass(o);
    log_printf(0, "%s exploded\n", object_display_name(o));
}
