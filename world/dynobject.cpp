/*
 * Builds, resets, swaps and frees the records of moving objects, and maps them to their packed
 * byte images. A new dynamic object is allocated zero-filled, then dynamic_init looks up its class
 * and type, lets dynamic_init_base fill the part it shares with projectiles, and sizes its tube,
 * fighter, turret and gun arrays from counts in the type and lists in the class. Bad data ends the
 * program through the checking helpers instead of leaving a half-built object. The arrays belong
 * to the record, so dynamic_free_parts has to run before the record is dropped or initialised
 * again. The rest works out orientations, targets and tow positions from finished records.
 */
#include "world/dynobject.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <utility>

#include "core/debuglog.h"
#include "core/fatal.h"
#include "core/fixed.h"
#include "gfx2d/screen.h"
#include "gfx2d/text.h"
#include "world/model_group.h"
#include "world/objclass.h"
#include "world/objtypes.h"
#include "world/orders.h"
#include "world/region.h"
#include "world/routes.h"

namespace {

// A table made of a shorter record's and the rows that follow it.
template <size_t N>
std::vector<ImageField> extend(const ImageRecord& base, const ImageField (&rows)[N]) {
    // The base rows go in first, so the combined table stays in offset order as long as the new
    // rows start where the shorter record ends.
    std::vector<ImageField> v(base.fields, base.fields + base.count);
    v.insert(v.end(), rows, rows + N);
    return v;
}

// The object's name in log lines and fatal messages.
const char* group_name(const WorldObject* o) {
    // Gives an empty string when the group or its name is null, because the result goes straight
    // to a %s format.
    return o->group && o->group->name ? o->group->name : "";
}

// The trailing parentheses value-initialise the elements, so timers, states and pointers in a new
// array start at zero or null. dynamic_init relies on this and writes just the fields that differ.
template <typename T>
T* alloc_array(size_t count) {
    T* p = new (std::nothrow) T[count]();
    // The nothrow form returns null on failure, which sends an allocation failure through
    // alloc_failed instead of an exception.
    if (!p) alloc_failed("dynamic", __LINE__);
    return p;
}

// Does not return, so callers may use the checked value right after the test without an else
// branch.
[[noreturn]] void bad_class(const ObjClass* cls, const char* what) {
    fatal_error("objclass.dat: class %s: %s", cls && cls->name ? cls->name : "(unnamed)", what);
}

// The list of a class variable (ids 1 to 4 hold lists).
const ClassVariable* class_list(const ObjClass* cls, ClassVariableEntry* entry) {
    // Both list and struct tags are accepted because their elements are read the same way.
    // Rejecting a negative count here lets callers convert the count to size_t once they have
    // tested it for being above zero.
    const ClassVariable* v = entry->value;
    if (!v || (v->tag != CLASS_TAG_LIST && v->tag != CLASS_TAG_STRUCT) || v->count < 0)
        bad_class(cls, "an equipment variable is not a list");
    return v;
}

// The type index that a class-reference element names, checked against the
// loaded types.
int16_t class_ref_id(const ObjClass* cls, const ClassVariable* v) {
    if (!v || v->tag != CLASS_TAG_CLASS || !v->value.class_ref)
        bad_class(cls, "an equipment entry does not name a class");
    // The id becomes an index into object_types wherever the stored type number is used, so a
    // class that exists but has no matching type is refused at load and not at first use.
    int16_t id = v->value.class_ref->id;
    if (id < 0 || id >= object_type_count)
        bad_class(cls, "an equipment class names no object type");
    return id;
}

// An (integer, class) pair of the tube and bay lists.
void pair_of(const ObjClass* cls, const ClassVariable* list, int32_t i, int32_t* number,
             int16_t* type) {
    // Item 0 is the number and item 1 the class. An entry with more than two items passes and the
    // extra ones are ignored; a shorter one is fatal, since items[1] would lie outside it.
    const ClassVariable* e = class_list_item(list, i);
    if (!e || (e->tag != CLASS_TAG_LIST && e->tag != CLASS_TAG_STRUCT) || e->count < 2)
        bad_class(cls, "a tube or bay entry is not a (count, class) pair");
    const ClassVariable* n = e->value.items[0];
    if (!n || (n->tag != CLASS_TAG_INTEGER && n->tag != CLASS_TAG_LONG))
        bad_class(cls, "a tube or bay entry has no number");
    *number = n->value.integer;
    *type = class_ref_id(cls, e->value.items[1]);
}

// Ends the program when a type's mount count and the class's list disagree. It does not return, so
// the loops that follow the calls can index both by the same number.
[[noreturn]] void mismatch(const char* what, const WorldObject* o) {
    // Mended: this used to end with exit code 0, which a caller takes for a
    // clean run.
    // The shutdown frees the model groups, and with them the name.
    char name[256];
    // Longer names are cut to 255 characters and the terminator.
    std::snprintf(name, sizeof name, "%s", group_name(o));
    game_shutdown();
    std::printf("%s object/class mismatch in %s\n", what, name);
    std::fflush(stdout);
    shutdown_and_exit(1);
}

ObjectType* type_at(int32_t index) {
    // Also guards the lookup in type_names: dynamic_init_base calls this before it uses the same
    // index there.
    if (!object_types || index < 0 || index >= object_type_count)
        fatal_error("objects.dat: no object type %d", static_cast<int>(index));
    return &object_types[index];
}

}  // namespace

// clang-format off
constexpr ImageField turret_slot_fields[] = {
    IMAGE_FIELD(TurretSlot, orientation, 0),
    IMAGE_FIELD(TurretSlot, recharge_timer, 48),
    IMAGE_FIELD(TurretSlot, target, 52),
    IMAGE_FIELD(TurretSlot, turret_type, 56),
};
// Offsets are those of the packed image, not of the struct in memory. The orientation fills bytes
// 0 to 47, the timer 48 to 51, the target pointer takes four bytes from 52 whatever the size of a
// host pointer, and the two-byte type ends the image at 58.
IMAGE_LAYOUT(turret_slot_layout, "TurretSlot", TURRET_SLOT_IMAGE_SIZE, turret_slot_fields);
constexpr ImageField tube_slot_fields[] = {
    IMAGE_FIELD(TubeSlot, reload_timer, 0),
    IMAGE_FIELD(TubeSlot, lock_time, 4),
};
IMAGE_LAYOUT(tube_slot_layout, "TubeSlot", TUBE_SLOT_IMAGE_SIZE, tube_slot_fields);
constexpr ImageField tube_load_fields[] = {
    IMAGE_FIELD(TubeLoad, carried, 0),
    IMAGE_FIELD(TubeLoad, missile_type, 2),
};
IMAGE_LAYOUT(tube_load_layout, "TubeLoad", TUBE_LOAD_IMAGE_SIZE, tube_load_fields);
constexpr ImageField fighter_slot_fields[] = {
    IMAGE_FIELD(FighterSlot, state, 0),
    IMAGE_FIELD(FighterSlot, fighter_type, 2),
    IMAGE_FIELD(FighterSlot, launched, 4),
    IMAGE_FIELD(FighterSlot, timer, 8),
    IMAGE_FIELD(FighterSlot, saved, 12),
};
// The one-byte saved field at offset 12 closes the image at 13 bytes, with no padding after it, so
// sizeof FighterSlot must not be used as the stride between images.
IMAGE_LAYOUT(fighter_slot_layout, "FighterSlot", FIGHTER_SLOT_IMAGE_SIZE, fighter_slot_fields);
constexpr ImageField cargo_entry_fields[] = {
    IMAGE_FIELD(CargoEntry, item, 0),
    IMAGE_FIELD(CargoEntry, count, 2),
};
IMAGE_LAYOUT(cargo_entry_layout, "CargoEntry", CARGO_ENTRY_IMAGE_SIZE, cargo_entry_fields);
constexpr ImageField mount_point_fields[] = {
    IMAGE_FIELD(MountPoint, start, 0),
    IMAGE_FIELD(MountPoint, aim, 12),
};
IMAGE_LAYOUT(mount_point_layout, "MountPoint", MOUNT_POINT_IMAGE_SIZE, mount_point_fields);
// clang-format on

const ImageRecord& projectile_layout() {
    // clang-format off
    static const ImageField tail[] = {
        IMAGE_FIELD(Projectile, step_start, 104),
        IMAGE_FIELD(Projectile, moved, 116),
        IMAGE_FIELD(Projectile, demanded_rate, 128),
        IMAGE_FIELD(Projectile, turn_step, 140),
        IMAGE_FIELD(Projectile, current_rate, 152),
        IMAGE_FIELD(Projectile, turn_remainder, 164),
        IMAGE_FIELD(Projectile, rotation_angle, 176),
        IMAGE_FIELD(Projectile, speed, 188),
        IMAGE_FIELD(Projectile, demanded_speed, 192),
        IMAGE_FIELD(Projectile, step_speed, 196),
        IMAGE_FIELD(Projectile, motion_bits, 200),
        IMAGE_FIELD(Projectile, break_away, 201),
        IMAGE_FIELD(Projectile, break_away_steps, 202),
        IMAGE_FIELD(Projectile, reserved203, 203),
        IMAGE_FIELD(Projectile, reserved204, 204),
        IMAGE_FIELD(Projectile, stunt_total, 208),
        IMAGE_FIELD(Projectile, stunt_steps, 216),
        IMAGE_FIELD(Projectile, stunt_amount, 220),
        IMAGE_FIELD(Projectile, stunt_type, 224),
        IMAGE_FIELD(Projectile, gravity_loss, 228),
        IMAGE_FIELD(Projectile, launcher, 232),
        IMAGE_FIELD(Projectile, velocity, 236),
        IMAGE_FIELD(Projectile, type, 248),
        IMAGE_FIELD(Projectile, speed_setting, 252),
        IMAGE_FIELD(Projectile, cruise_speed, 256),
        IMAGE_FIELD(Projectile, lifetime, 260),
        IMAGE_FIELD(Projectile, energy, 264),
        IMAGE_FIELD(Projectile, immune_to, 266),
        IMAGE_FIELD(Projectile, immunity_timer, 270),
        IMAGE_FIELD(Projectile, tumble_axis, 274),
        IMAGE_FIELD(Projectile, tumble_rate, 286),
    };
    // clang-format on
    static const std::vector<ImageField> fields = extend(world_object_layout, tail);
    // The record points into the vector's storage. Both are static, and the vector is declared
    // first, so the pointer stays valid for every later caller.
    static const ImageRecord layout = {"Projectile", fields.data(), fields.size(),
                                       PROJECTILE_IMAGE_SIZE};
    return layout;
}

// The rows start at 290, where the projectile image ends, and finish with a four-byte pointer at
// 597, which gives 601. An array takes one row: nearest holds eight pointers, so 319 + 8 * 4 leads
// to the next field at 351. A field moved or resized here shifts what existing images mean.
const ImageRecord& dyn_object_layout() {
    // clang-format off
    static const ImageField tail[] = {
        IMAGE_FIELD(DynObject, craft_index, 290),
        IMAGE_FIELD(DynObject, person_place, 292),
        IMAGE_FIELD(DynObject, orders, 294),
        IMAGE_FIELD(DynObject, manoeuvre, 295),
        IMAGE_FIELD(DynObject, steering, 296),
        IMAGE_FIELD(DynObject, jink, 297),
        IMAGE_FIELD(DynObject, jink_timer, 298),
        IMAGE_FIELD(DynObject, cargo_count, 302),
        IMAGE_FIELD(DynObject, target, 303),
        IMAGE_FIELD(DynObject, leader, 307),
        IMAGE_FIELD(DynObject, home, 311),
        IMAGE_FIELD(DynObject, escorted, 315),
        IMAGE_FIELD(DynObject, nearest, 319),
        IMAGE_FIELD(DynObject, orbit_object, 351),
        IMAGE_FIELD(DynObject, gateway, 355),
        IMAGE_FIELD(DynObject, tractor_target, 359),
        IMAGE_FIELD(DynObject, tractor_holder, 363),
        IMAGE_FIELD(DynObject, way, 367),
        IMAGE_FIELD(DynObject, reserved369, 369),
        IMAGE_FIELD(DynObject, retarget_timer, 371),
        IMAGE_FIELD(DynObject, arrival_timer, 375),
        IMAGE_FIELD(DynObject, range, 379),
        IMAGE_FIELD(DynObject, turn, 383),
        IMAGE_FIELD(DynObject, contact_index, 385),
        IMAGE_FIELD(DynObject, destination, 387),
        IMAGE_FIELD(DynObject, orbit_radius, 399),
        IMAGE_FIELD(DynObject, spin_phase, 403),
        IMAGE_FIELD(DynObject, tilt, 409),
        IMAGE_FIELD(DynObject, type2, 413),
        IMAGE_FIELD(DynObject, cls, 417),
        IMAGE_FIELD(DynObject, jump_cooldown, 421),
        IMAGE_FIELD(DynObject, gun_charge, 425),
        IMAGE_FIELD(DynObject, shields, 429),
        IMAGE_FIELD(DynObject, shield_max, 431),
        IMAGE_FIELD(DynObject, hull, 433),
        IMAGE_FIELD(DynObject, hull_max, 435),
        IMAGE_FIELD(DynObject, bay_loads, 437),
        IMAGE_FIELD(DynObject, fighter_count, 441),
        IMAGE_FIELD(DynObject, fighters, 443),
        IMAGE_FIELD(DynObject, tubes, 447),
        IMAGE_FIELD(DynObject, tube_load_count, 451),
        IMAGE_FIELD(DynObject, tube_loads, 453),
        IMAGE_FIELD(DynObject, turrets, 457),
        IMAGE_FIELD(DynObject, cargo, 461),
        IMAGE_FIELD(DynObject, guns, 465),
        IMAGE_FIELD(DynObject, texts, 469),
        IMAGE_FIELD(DynObject, script, 489),
        IMAGE_FIELD(DynObject, script_pos, 493),
        IMAGE_FIELD(DynObject, skill, 505),
        IMAGE_FIELD(DynObject, script_length, 506),
        IMAGE_FIELD(DynObject, id, 508),
        IMAGE_FIELD(DynObject, second_id, 510),
        IMAGE_FIELD(DynObject, launcher_id, 512),
        IMAGE_FIELD(DynObject, condition, 514),
        IMAGE_FIELD(DynObject, hit_count, 516),
        IMAGE_FIELD(DynObject, formation_offset, 518),
        IMAGE_FIELD(DynObject, anomaly, 530),
        IMAGE_FIELD(DynObject, vector534, 534),
        IMAGE_FIELD(DynObject, return_point, 546),
        IMAGE_FIELD(DynObject, second_region, 558),
        IMAGE_FIELD(DynObject, identification, 562),
        IMAGE_FIELD(DynObject, cloak_level, 566),
        IMAGE_FIELD(DynObject, retarget_steps, 567),
        IMAGE_FIELD(DynObject, countdown, 568),
        IMAGE_FIELD(DynObject, on_ground, 569),
        IMAGE_FIELD(DynObject, route, 570),
        IMAGE_FIELD(DynObject, route_hop, 574),
        IMAGE_FIELD(DynObject, region_list_count, 575),
        IMAGE_FIELD(DynObject, region_list, 577),
        IMAGE_FIELD(DynObject, script_flag581, 581),
        IMAGE_FIELD(DynObject, hold, 582),
        IMAGE_FIELD(DynObject, weapons_enabled, 583),
        IMAGE_FIELD(DynObject, fighters_enabled, 584),
        IMAGE_FIELD(DynObject, cloak_on, 585),
        IMAGE_FIELD(DynObject, script_flag586, 586),
        IMAGE_FIELD(DynObject, invulnerable, 587),
        IMAGE_FIELD(DynObject, system_condition, 588),
        IMAGE_FIELD(DynObject, cloak_capable, 592),
        IMAGE_FIELD(DynObject, pod_mount_count, 593),
        IMAGE_FIELD(DynObject, reserved594, 594),
        IMAGE_FIELD(DynObject, destination_region, 595),
        IMAGE_FIELD(DynObject, return_target, 597),
    };
    // clang-format on
    static const std::vector<ImageField> fields = extend(projectile_layout(), tail);
    // Building the table calls projectile_layout() first, so it does not matter which of the two
    // layouts is asked for first.
    static const ImageRecord layout = {"DynObject", fields.data(), fields.size(),
                                       DYN_OBJECT_IMAGE_SIZE};
    return layout;
}

void projectile_read(Projectile& p, const uint8_t* image) {
    image_read(projectile_layout(), &p, image);
}
void projectile_write(const Projectile& p, uint8_t* image) {
    image_write(projectile_layout(), &p, image);
}
void dyn_object_read(DynObject& o, const uint8_t* image) {
    image_read(dyn_object_layout(), &o, image);
}
void dyn_object_write(const DynObject& o, uint8_t* image) {
    image_write(dyn_object_layout(), &o, image);
}

Projectile* projectile_alloc() {
    Projectile* p = new (std::nothrow) Projectile();
    if (!p) alloc_failed("dynamic", __LINE__);
    return p;
}

DynObject* dynamic_alloc() {
    DynObject* o = new (std::nothrow) DynObject();
    if (!o) alloc_failed("dynamic", __LINE__);
    return o;
}

// For plain projectiles, which own no arrays. A dynamic object has to go through dynamic_delete,
// or its arrays would leak.
void projectile_delete(Projectile* p) {
    delete p;
}

void dynamic_delete(DynObject* o) {
    if (!o) return;
    // DynObject holds raw pointers and declares no destructor, so deleting the record alone would
    // lose its arrays, texts and script.
    dynamic_free_parts(o);
    delete o;
}

// Stops turning, stunts and break-away and recomputes the low motion bits from the type. It reads
// flags, type and position, so those must be set before the call.
void motion_reset(Projectile* o) {
    // Keeps the top three bits and drops the rest, so 0xFF becomes 0xE0. Bits left by an earlier
    // call cannot linger, which makes it fine to call this again after the flags change.
    o->motion_bits &= MOTION_KEPT;
    std::memset(o->demanded_rate, 0, sizeof o->demanded_rate);
    std::memset(o->turn_step, 0, sizeof o->turn_step);
    std::memset(o->current_rate, 0, sizeof o->current_rate);
    std::memset(o->turn_remainder, 0, sizeof o->turn_remainder);
    std::memset(o->rotation_angle, 0, sizeof o->rotation_angle);
    o->reserved204 = 0;
    o->stunt_total[0] = o->stunt_total[1] = 0;
    o->stunt_steps = o->stunt_amount = o->stunt_type = 0;
    o->break_away = o->break_away_steps = 0;
    o->demanded_speed = o->step_speed = o->gravity_loss = 0;
    // An object without this flag keeps its speed and gets none of the three type-dependent bits.
    if (o->flags & OBJ_MOVING) {
        o->speed = 0;
        // A missing type counts as flags 0 and class 0, which ends with bits 1 and 2 set.
        const uint16_t flags = o->type ? static_cast<uint16_t>(o->type->flags) : 0;
        const int16_t type_class = o->type ? o->type->type_class : 0;
        // The tests are nested, so each bit needs the ones before it. Type flags 0 with class 25
        // give 1 + 2 + 4 = 7, flags 0x4000 give 2 alone, and flags 0x800 give none.
        if (!(flags & 0x800)) {
            o->motion_bits |= MOTION_BIT_2;
            if (!(flags & 0x4000)) {
                o->motion_bits |= MOTION_BIT_1;
                if (type_class >= 23) o->motion_bits |= MOTION_BIT_4;
            }
        }
    }
    // Both step positions are pulled to the current position, so the next step does not see a jump
    // from an old one. Since step_start is what other objects see, code that places the object
    // after this call has to bring these two along.
    o->moved = o->position;
    o->step_start = o->moved;
}

// Fills the fields shared by shots and dynamic objects. Position is left as it was, so the caller
// supplies it.
void dynamic_init_base(Projectile* o, Region* region, int32_t type_index, WorldObject* launcher) {
    ObjectType* type = type_at(type_index);
    ModelGroup* group = nullptr;
    // The model is optional. Without a name table or a name the group stays null, and the radius
    // further down keeps its previous value.
    if (type_names && type_names[type_index].model_name)
        group = group_find_or_load(type_names[type_index].model_name);
    o->next = nullptr;
    o->flags = 0;
    o->disabled = 0;
    o->region = region;
    o->group = group;
    // A launched object takes the side and role of its launcher. Without one it takes the region's
    // race, or 0 when there is no region either.
    if (launcher) {
        o->race = launcher->race;
        o->role = launcher->role;
    } else {
        o->race = region ? region->race : 0;
        o->role = 0;
    }
    o->flags |= OBJ_INSTANCE_MASK;
    // The radius is the model size divided by 32, so a size of 640 gives 20.
    if (group) o->radius = group->size >> 5;
    // All zeros is not an identity rotation: an orientation has to be written before vectors are
    // turned through it.
    std::memset(&o->orientation, 0, sizeof o->orientation);
    o->destruction = DESTRUCTION_INTACT;
    o->hit_points = 255;
    o->static_link = nullptr;
    o->type_index = static_cast<uint16_t>(type_index);
    o->flags |= OBJ_PROJECTILE;
    o->type = type;
    o->launcher = launcher;
    o->speed_setting = type->vmin;
    // A moving launcher adds its own setting to the type's minimum, so vmin 100 from a launcher
    // set to 250 starts at 350. The sum is done unsigned so that an overflow wraps instead of
    // being undefined.
    if (Projectile* l = as_moving(launcher))
        o->speed_setting =
            static_cast<int32_t>(uint32_t(o->speed_setting) + uint32_t(l->speed_setting));
    o->cruise_speed = type->vcrs;
    o->lifetime = type->lifetime;
    o->energy = type->energy;
    o->immunity_timer = 3000;
    o->immune_to = launcher;
    o->tumble_axis = {0, 0, 0};
    o->tumble_rate = 0;
    o->velocity = {0, 0, 0};
    // Has to stay after the flags and type are stored, because the motion bits are worked out from
    // them.
    motion_reset(o);
}

// Sets up a whole dynamic object. Owned pointers are overwritten with null, not freed, so a record
// that has been in use must go through dynamic_free_parts first.
void dynamic_init(DynObject* o, Region* region, int32_t type_index, WorldObject* launcher) {
    o->static_link = nullptr;
    o->route = nullptr;
    o->route_hop = 0;
    ObjClass* cls = class_find_by_id(type_index);
    ObjectType* type = type_at(cls->id);
    // From here on the index is the one held by the class found, so the class, the type and the
    // model name agree.
    dynamic_init_base(o, region, cls->id, launcher);
    // Clearing before setting leaves OBJ_DYNAMIC in place whatever bits OBJ_MOVING covers. The
    // base setup had marked the record as a projectile.
    o->flags &= ~OBJ_MOVING;
    o->flags |= OBJ_DYNAMIC;
    // Runs a second time because the flags have just changed and the reset depends on them.
    motion_reset(o);
    o->reserved594 = 255;
    o->contact_index = -1;
    o->steering = 1;
    o->turn = 0;
    log_printf(3, "Init dynamic:%s(%s)\n", group_name(o), cls->name ? cls->name : "");

    o->anomaly = nullptr;
    o->craft_index = -1;
    o->person_place = -1;
    o->orders = 0;
    o->manoeuvre = 13;
    o->jink = 0;
    o->jink_timer = 0;
    o->target = o->leader = o->home = o->escorted = nullptr;
    o->orbit_object = o->gateway = o->tractor_target = o->tractor_holder = nullptr;
    o->way = o->reserved369 = 0;
    o->cargo_count = 0;
    o->cargo = nullptr;
    o->retarget_timer = 5000;
    o->arrival_timer = 0;
    o->range = 0;
    o->destination = {0, 0, 0};
    std::memset(o->spin_phase, 0, sizeof o->spin_phase);
    std::memset(o->tilt, 0, sizeof o->tilt);
    o->script_length = 0;
    o->skill = -1;
    o->condition = 100;
    o->hit_count = 0;
    o->countdown = 0;
    o->orbit_radius = 0;
    for (char*& t : o->texts) t = nullptr;
    o->script = nullptr;
    for (uint8_t*& p : o->script_pos) p = nullptr;
    o->formation_offset = o->vector534 = o->return_point = {0, 0, 0};
    o->identification = IDENTIFIED;
    o->id = o->second_id = 0;
    o->second_region = nullptr;

    // Keeps the launcher's number besides the pointer set in the base part. It stays 0 when there
    // is no launcher or the launcher is not a dynamic object.
    o->launcher_id = 0;
    if (const DynObject* l = as_dynamic(launcher)) {
        o->launcher_id = l->id;
        if (l->craft_index >= 0) o->identification = IDENTIFIED;
    }
    o->cloak_level = 0;
    o->retarget_steps = 0;
    for (WorldObject*& n : o->nearest) n = nullptr;
    o->type2 = type;
    o->cls = cls;

    // Missile tubes and what they carry.
    o->tubes = nullptr;
    // The type says how many tubes there are, while the class list says what they carry. The two
    // counts are independent: tubes has tube_count elements and tube_loads has one per list entry,
    // so each array needs its own bound.
    o->tube_loads = nullptr;
    o->tube_load_count = 0;
    if (type->tube_count > 0) {
        log_printf(3, "allocate missile tubes for %s\n", group_name(o));
        o->tubes = alloc_array<TubeSlot>(size_t(type->tube_count));
        if (ClassVariableEntry* e = class_find_variable(cls, CLASS_VAR_TUBES)) {
            const ClassVariable* list = class_list(cls, e);
            o->tube_load_count = list->count;
            if (list->count > 0) {
                o->tube_loads = alloc_array<TubeLoad>(size_t(list->count));
                for (int32_t i = 0; i < list->count; ++i) {
                    int32_t carried;
                    pair_of(cls, list, i, &carried, &o->tube_loads[i].missile_type);
                    // Checked before narrowing to 16 bits; otherwise 40000 would silently be
                    // stored as -25536.
                    if (carried < INT16_MIN || carried > INT16_MAX)
                        bad_class(cls, "a tube carries an impossible number of missiles");
                    o->tube_loads[i].carried = static_cast<int16_t>(carried);
                }
            }
        }
    }

    // Fighter bays and the fighters that fill them.
    o->bay_loads = nullptr;
    o->fighters = nullptr;
    o->fighter_count = 0;
    if (type->bay_count > 0) {
        o->bay_loads = alloc_array<int16_t>(size_t(type->bay_count));
        // The array comes back zero-filled, so the starting value of -1 has to be written to every
        // bay.
        for (int i = 0; i < type->bay_count; ++i) o->bay_loads[i] = -1;
        if (ClassVariableEntry* e = class_find_variable(cls, CLASS_VAR_BAYS)) {
            log_printf(3, "allocate fighters for %s\n", group_name(o));
            const ClassVariable* list = class_list(cls, e);
            // Two passes over the list: the first adds up the counts to size the array, the second
            // fills it.
            int32_t total = 0;
            for (int32_t i = 0; i < list->count; ++i) {
                int32_t n;
                int16_t t;
                pair_of(cls, list, i, &n, &t);
                // Comparing with the room left keeps the sum itself from overflowing. With a total
                // of 32000 so far, at most 767 more are accepted.
                if (n < 0 || n > INT16_MAX - total)
                    bad_class(cls, "an impossible number of fighters");
                total += n;
            }
            o->fighter_count = static_cast<int16_t>(total);
            if (total > 0) {
                o->fighters = alloc_array<FighterSlot>(size_t(total));
                int32_t k = 0;
                for (int32_t i = 0; i < list->count; ++i) {
                    int32_t n;
                    int16_t t;
                    pair_of(cls, list, i, &n, &t);
                    // Each pair is spread over as many slots as it has fighters, in list order.
                    // Pairs (2, type 5) and (3, type 7) make five slots holding 5, 5, 7, 7, 7.
                    // State, timer and launched keep their zero start.
                    for (int32_t j = 0; j < n; ++j) o->fighters[k++].fighter_type = t;
                }
            }
        }
    }

    // Turrets: a class without the list leaves the whole type without them.
    o->turrets = nullptr;
    if (type->turret_count > 0) {
        ClassVariableEntry* e = class_find_variable(cls, CLASS_VAR_TURRETS);
        if (!e) {
            // This writes to the type record shared by its objects, so the next object of the type
            // skips the block at the outer test.
            type->turret_count = 0;
        } else {
            const ClassVariable* list = class_list(cls, e);
            // Mount i and list item i describe the same turret, so both must have the same length.
            // The test for a null mount table also protects the loop below.
            if (list->count != type->turret_count || !type->turrets) mismatch("turret", o);
            log_printf(3, "allocate turrets for %s\n", group_name(o));
            o->turrets = alloc_array<TurretSlot>(size_t(type->turret_count));
            for (int i = 0; i < type->turret_count; ++i) {
                const MountPoint& m = type->turrets[i];
                // The rest direction runs from the mount's start to its aim point: start (100, 0,
                // 0) and aim (400, 0, 0) give (300, 0, 0), which matrix_from_direction turns into
                // the turret's starting orientation.
                Vec3 d{int32_t(uint32_t(m.aim.x) - uint32_t(m.start.x)),
                       int32_t(uint32_t(m.aim.y) - uint32_t(m.start.y)),
                       int32_t(uint32_t(m.aim.z) - uint32_t(m.start.z))};
                matrix_from_direction(o->turrets[i].orientation, d);
                o->turrets[i].turret_type = class_ref_id(cls, class_list_item(list, i));
            }
        }
    }

    // Guns: without the list the object fires none.
    o->guns = nullptr;
    // Unlike the turret case the type's gun_count stays as it is when the list is missing, so code
    // that walks the guns has to test the guns pointer and not rely on the count.
    if (type->gun_count > 0) {
        if (ClassVariableEntry* e = class_find_variable(cls, CLASS_VAR_GUNS)) {
            const ClassVariable* list = class_list(cls, e);
            if (list->count != type->gun_count) mismatch("gun", o);
            o->guns = alloc_array<int16_t>(size_t(type->gun_count));
            for (int i = 0; i < type->gun_count; ++i)
                o->guns[i] = class_ref_id(cls, class_list_item(list, i));
        }
    }

    o->pod_mount_count = static_cast<uint8_t>(type->pod_count);
    // Shields and hull start at their maximum.
    o->shields = o->shield_max = type->shield_max;
    o->hull = o->hull_max = type->hull_max;
    o->jump_cooldown = 0;
    o->gun_charge = type->tgcharge;
    o->on_ground = o->script_flag581 = o->hold = o->script_flag586 = o->invulnerable = 0;
    o->region_list_count = 0;
    o->region_list = nullptr;
    o->weapons_enabled = o->fighters_enabled = o->cloak_on = 1;
    for (uint8_t& c : o->system_condition) c = 100;
    o->cloak_capable = 0;
    o->destination_region = -1;
    o->return_target = nullptr;
}

// Each pointer is set to null after its release, so a second call, or dynamic_delete afterwards,
// frees nothing twice. The matching counts, such as fighter_count and cargo_count, are not reset
// and no longer describe an array.
void dynamic_free_parts(DynObject* o) {
    // The route is handed back through route_release and not deleted here, as it is held and not
    // owned.
    if (o->route) route_release(o->route);
    o->route = nullptr;
    for (char*& t : o->texts) {
        delete[] t;
        t = nullptr;
    }
    delete[] o->script;
    o->script = nullptr;
    // These are cleared without a delete because they own no memory; left alone they would outlive
    // the script just freed.
    for (uint8_t*& p : o->script_pos) p = nullptr;
    delete[] o->fighters;
    o->fighters = nullptr;
    delete[] o->tube_loads;
    o->tube_loads = nullptr;
    delete[] o->tubes;
    o->tubes = nullptr;
    delete[] o->turrets;
    o->turrets = nullptr;
    delete[] o->cargo;
    o->cargo = nullptr;
    delete[] o->region_list;
    o->region_list = nullptr;
    delete[] o->bay_loads;
    o->bay_loads = nullptr;
    delete[] o->guns;
    o->guns = nullptr;
}

// The whole contents change places, including the owned pointers, so each array still has one
// owner. Pointers held elsewhere keep their address and therefore see the other object's contents
// afterwards.
void dynamic_swap(DynObject* a, DynObject* b) {
    if (a == b) return;
    // Links and craft indices are saved before the swap and put back after it, because they belong
    // to the place in the list and the craft table. If a has craft index 3 and b has -1, they
    // still do afterwards.
    WorldObject* next_a = a->next;
    WorldObject* next_b = b->next;
    const int16_t craft_a = a->craft_index;
    const int16_t craft_b = b->craft_index;
    std::swap(*a, *b);
    a->next = next_a;
    b->next = next_b;
    a->craft_index = craft_a;
    b->craft_index = craft_b;
}

// Builds an orientation whose column 0 points along d. Column 1 is the z axis crossed with that
// direction, and column 2 is the direction crossed with column 1. A direction along x gives the
// identity: (1, 0, 0), (0, 1, 0), (0, 0, 1).
void matrix_from_direction(Matrix34& m, const Vec3& d) {
    Vec3 f;
    vec_normalize30(f, d.x, d.y, d.z);
    const int32_t t = vec_dot30(f.x, f.y, f.z, 0, 0, MATRIX_ONE);
    // The normalised vector of a short direction (a mount difference of a
    // few hundred model units) stays well under unit length, so the dot
    // product alone would never see it as vertical and the side axis would
    // come out as zero. The angle is also judged against f's own length.
    const int64_t len = vec_length(f.x, f.y, f.z);
    // Widened before the sign change, so the most negative 32-bit value is handled too.
    const int64_t vz = f.z < 0 ? -int64_t(f.z) : int64_t(f.z);
    // Tests vz / len against 0x3FFF0000 / 2^30, about 0.99994 or 0.6 degrees from vertical,
    // multiplied out to avoid a division. For f = (0, 600, 800) the ratio is 0.8 and the general
    // path is taken; for (0, 0, -1000) it is 1. Without len > 0 a zero vector would pass as 0 >=
    // 0.
    const bool near_vertical = len > 0 && vz * (int64_t(1) << 30) >= int64_t(0x3FFF0000) * len;
    // Close to vertical the cross product with the z axis shrinks towards zero and gives no usable
    // side axis, so fixed axes are used, with the sign following whether the direction points up
    // or down.
    if (t >= 0x3FFF0000 || t <= -0x3FFF0000 || near_vertical) {
        const int32_t s = f.z > 0 ? MATRIX_ONE : -MATRIX_ONE;
        mat_set_column(m, 0, 0, 0, s);
        mat_set_column(m, 1, 0, MATRIX_ONE, 0);
        mat_set_column(m, 2, s, 0, 0);
        return;
    }
    Vec3 c, y, z;
    vec_cross30(c, 0, 0, MATRIX_ONE, f.x, f.y, f.z);
    vec_normalize30(y, c.x, c.y, c.z);
    vec_cross30(c, f.x, f.y, f.z, y.x, y.y, y.z);
    vec_normalize30(z, c.x, c.y, c.z);
    mat_set_column(m, 0, f.x, f.y, f.z);
    mat_set_column(m, 1, y.x, y.y, y.z);
    mat_set_column(m, 2, z.x, z.y, z.z);
}

// Removes the drift that repeated fixed-point turns leave in a matrix. Column 0 keeps its
// direction, column 2 serves as a hint, and column 1 is not read at all but rebuilt. Columns 0 and
// 2 must be neither zero nor parallel, or their cross product has no direction.
void matrix_orthonormalise(Matrix34& m) {
    Vec3 col, a, b, c, t;
    mat_get_column(col, m, 0);
    vec_normalize30(a, col.x, col.y, col.z);
    mat_get_column(col, m, 2);
    vec_normalize30(c, col.x, col.y, col.z);
    vec_cross30(t, c.x, c.y, c.z, a.x, a.y, a.z);
    vec_normalize30(b, t.x, t.y, t.z);
    // Column 2 is computed again because the old one need not be square to column 0. With a = (1,
    // 0, 0) and c = (0.1, 0, 0.995), b becomes (0, 1, 0) and c is corrected to (0, 0, 1).
    vec_cross30(t, a.x, a.y, a.z, b.x, b.y, b.z);
    vec_normalize30(c, t.x, t.y, t.z);
    mat_set_column(m, 0, a.x, a.y, a.z);
    mat_set_column(m, 1, b.x, b.y, b.z);
    mat_set_column(m, 2, c.x, c.y, c.z);
}

// Picks what the object should head for now: the target itself in the same region, otherwise the
// gateway towards it. The object itself is the answer when there is nothing to head for, so
// callers need no null check.
WorldObject* dynamic_effective_target(DynObject* o) {
    WorldObject* target = o->target;
    if (!target) {
        o->gateway = nullptr;
        return o;
    }
    // Once both share a region the gateway is dropped, so a later separation looks up a new route.
    if (target->region == o->region) {
        o->gateway = nullptr;
        return target->destruction == DESTRUCTION_INTACT ? target : o;
    }
    // The gateway found earlier is reused, which avoids a route lookup on each call. Code that
    // needs a new route has to clear gateway first. A failed lookup stores null and is therefore
    // tried again next time.
    if (o->gateway) return o->gateway;
    WorldObject* g = route_assign(o, target->region);
    o->gateway = g;
    return g ? g : o;
}

// With no usable target this gives the object's own position, so a distance measured to it is
// zero. The out pointer is returned for use inside an expression.
Vec3* dynamic_target_position(DynObject* o, Vec3* out) {
    *out = dynamic_effective_target(o)->position;
    return out;
}

// Finds where the centre of a towed object belongs. With nothing in tow it is the object's own
// position.
Vec3 dynamic_tow_point(const DynObject* o) {
    if (!o->tractor_target) return o->position;
    const int32_t r =
        static_cast<int32_t>(uint32_t(o->radius) + uint32_t(o->tractor_target->radius));
    Vec3 turned;
    // The local offset is 0.866 r backwards and 0.5 r down, whose length is r, so the two bounding
    // spheres just touch. Radii 60 and 40 give r = 100 and an offset of about (-87, 0, -50) before
    // it is turned by the orientation. Halving in 64 bits keeps the negation from overflowing.
    mat_mul_vec(turned, fix_muldiv(-866, r, 1000), 0, static_cast<int32_t>(-int64_t(r) / 2),
                o->orientation);
    return {int32_t(uint32_t(o->position.x) + uint32_t(turned.x)),
            int32_t(uint32_t(o->position.y) + uint32_t(turned.y)),
            int32_t(uint32_t(o->position.z) + uint32_t(turned.z))};
}

void craft_orders_clear(WorldObject* object) {
    const DynObject* o = as_dynamic(object);
    // Order slots count from 0 and belong to craft 1 to 13, so craft 1 clears slot 0 and craft 13
    // slot 12. Craft 0, objects without a craft record (-1) and null are ignored.
    if (!o || o->craft_index < 1 || o->craft_index > 13) return;
    orders_clear(o->craft_index - 1);
}

void tracking_type_stats(const ObjectType* t) {
    if (!t) return;
    // The column position and the line spacing double together in the high resolution mode.
    const int32_t x = hires ? 500 : 250;
    const int32_t pitch = hires ? 12 : 6;
    int32_t y = 0;
    char line[64];
    // Captures y by reference and moves it down after each line, so the order of the calls is the
    // order on screen. Text beyond 63 characters is cut.
    auto put = [&](const char* format, auto... values) {
        std::snprintf(line, sizeof line, format, values...);
        draw_text(line, x, y, 0, 0, 15);
        y += pitch;
    };
    put("ENERGY %d", int(t->energy));
    // Going through uint16_t stops sign extension: a signed field holding 0x8000 prints as 8000
    // and not as FFFF8000.
    put("FLAGS %02X", unsigned(uint16_t(t->flags)));
    put("CLASS %d", int(t->type_class));
    put("VALUE %d", int(t->value));
    put("ACC %ld", long(t->acc));
    put("DEC %ld", long(t->dec));
    put("VMAX %ld", long(t->vmax));
    put("VMIN %ld", long(t->vmin));
    put("VCRS %ld", long(t->vcrs));
    put("SPIN %d,%d,%d", int(t->spin[0]), int(t->spin[1]), int(t->spin[2]));
    // The rates are shown from offset 90 down to 86.
    put("RATES %d,%d,%d", int(t->rates[2]), int(t->rates[1]), int(t->rates[0]));
    put("GRANGE %ld", long(t->grange));
    put("TGCHARGE %ld", long(t->tgcharge));
    put("TMRELOAD %ld", long(t->tmreload));
    put("TMACQ %ld", long(t->tmacq));
    put("MIN R %ld", long(t->min_r));
    put("MAX R %ld", long(t->max_r));
}
