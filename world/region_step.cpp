/*
 * Advances one region by one time step. region_update_objects moves the projectiles, walks the
 * dynamic list through ai_update_object, then runs the collision pass and the purge. Each object's
 * position passes through the shared step_position: it is loaded at the start of the object's
 * step, changed by the AI, motion, transit or tractor code, and written back by motion_commit.
 * Another object may therefore be stepped only after the current one is committed, which is why
 * the tractor beam runs after the commit. held_stepped, step_depth and in_region_update keep that
 * nested stepping from handling a held object twice.
 */
#include "world/region_step.h"

#include <algorithm>
#include <vector>

#include "core/debuglog.h"
#include "core/fixed.h"
#include "core/profiler.h"
#include "core/random.h"
#include "flight/contact_list.h"
#include "flight/contacts.h"
#include "flight/crew_messages.h"
#include "flight/flight_loop.h"
#include "player/craft_table.h"
#include "player/player_record.h"
#include "player/setup_file.h"
#include "pte/pte_game.h"
#include "shell/handover.h"
#include "sound/sound.h"
#include "world/anomalies.h"
#include "world/approach.h"
#include "world/collision.h"
#include "world/damage.h"
#include "world/dynobject.h"
#include "world/forget.h"
#include "world/manoeuvre.h"
#include "world/missions.h"
#include "world/motion.h"
#include "world/object_names.h"
#include "world/objtypes.h"
#include "world/region.h"
#include "world/script_hooks.h"
#include "world/steering.h"
#include "world/targeting.h"
#include "world/weapons.h"

Vec3 step_position{0, 0, 0};
Vec3 steer_point{0, 0, 0};
Vec3 aim_point{0, 0, 0};
int32_t speed_measured = 0;

namespace {

constexpr int16_t TYPE_FLAG_PROJECTILE = 0x800;
constexpr uint8_t WEAPON_KIND_UNGUIDED_WITHOUT_TARGET = 9;
constexpr int32_t GAME_MODE_XC = 21;

// The held objects already stepped in this call: a held object is stepped
// once, however many holders (or a cycle of holders) reach it.
std::vector<DynObject*> held_stepped;
// Counts nested ai_update_object calls, which arise when a beam steps the object it holds.
// Together with in_region_update it decides who clears held_stepped: the outermost call when
// stepped directly, or region_update_objects once for its whole walk.
int32_t step_depth = 0;
bool in_region_update = false;

bool outside_world_cube(const Vec3& p) {
    // One coordinate beyond the limit is enough; a coordinate exactly on it still counts as
    // inside.
    auto out = [](int32_t c) { return c > WORLD_CUBE_LIMIT || c < -WORLD_CUBE_LIMIT; };
    return out(p.x) || out(p.y) || out(p.z);
}

Vec3 column(const WorldObject* o, int c) {
    Vec3 v;
    mat_get_column(v, o->orientation, c);
    return v;
}

// Compares pointers only and never reads through the object argument, so it can be asked about an
// object that may have left the list.
bool on_list(const Region* region, const WorldObject* object) {
    for (const WorldObject* o = region->objects; o; o = o->next)
        if (o == object) return true;
    return false;
}

bool already_stepped(DynObject* o) {
    return std::find(held_stepped.begin(), held_stepped.end(), o) != held_stepped.end();
}

// The holder still holds the object: its tractor target is the object.
DynObject* locked_holder(DynObject* o) {
    DynObject* holder = as_dynamic(o->tractor_holder);
    return holder && holder->tractor_target == o ? holder : nullptr;
}

// The object is held within a cycle of holders, so no unheld holder will
// ever step it: the list walk steps it instead.
bool held_in_cycle(DynObject* o) {
    DynObject* h = locked_holder(o);
    // An object holds one target at a time, so following the holders either ends or comes back to
    // the object itself. The bound of 256 stops a longer chain, which then counts as no cycle.
    for (int i = 0; h && i < 256; ++i) {
        if (h == o) return true;
        h = h->tractor_holder ? locked_holder(h) : nullptr;
    }
    return false;
}

// The index is the record's distance from the start of craft_table; -1 means the object is not a
// craft record, so callers must test the range before using it.
int32_t craft_index_of(const WorldObject* o) {
    const CraftRecord* craft = craft_record_of(o);
    return craft ? static_cast<int32_t>(craft - craft_table) : -1;
}

// The rate is a percentage of real time for gun and turret recharging. Some craft ranges take it
// from component integrity in the player record, one range is fixed at 100, and other objects use
// their own weapons condition, or 0 while disabled. Without a player record the ranges that need
// it get 0 and their timers stand still.
int32_t recharge_rate(const DynObject* o) {
    const int32_t index = craft_index_of(o);
    if (index >= CRAFT_IC1 && index < CRAFT_SC1)
        return gamer ? gamer->interceptors[index - CRAFT_IC1].components[11].integrity : 0;
    if (index >= CRAFT_SC1 && index < CRAFT_ATV1) return 100;
    if (index >= CRAFT_ATV1 && index < CRAFT_SPARE)
        return gamer ? gamer->atvs[index - CRAFT_ATV1].components[8].integrity : 0;
    if (index == CRAFT_CAPITAL_SHIP) return gamer ? gamer->components[24].integrity : 0;
    return o->disabled ? 0 : o->system_condition[1];
}

// Lowers a timer by dt at the rate; true when it was running.
bool recharge(int32_t& timer, int32_t dt, int32_t rate) {
    if (timer == 0) return false;
    // At rate 40 a step of 50 ms takes 20 off the timer. The product is formed in 64 bits so that
    // it can't overflow, and the result stops at 0. The return value tells whether the timer was
    // running before the step, so it is also true on the step that finishes it and at rate 0.
    timer = static_cast<int32_t>(std::max<int64_t>(0, timer - int64_t(dt) * rate / 100));
    return true;
}

// The level moves by at most one per step, so cloaking takes a number of steps, not a time. Level
// 0 means no working cloak and is left alone here; switched off, a cloak sinks to 1 and rests
// there, ready to rise again. A gun or turret that is recharging holds the rise where it is.
void cloak_step(DynObject* o, bool recharged) {
    int32_t level = o->cloak_level;
    if (level == 0) return;
    if (!o->cloak_on) {
        if (level < 0) level = -level;
        if (level != 1) --level;
    } else if (level < CLOAK_FULL) {
        if (!recharged) {
            ++level;
            // The object is dropped as a target on the step that reaches one below full, not at
            // full itself. While it has a tractor target the level is put back by one, so the
            // cloak can't complete.
            if (level == CLOAK_FULL - 1) {
                if (o->tractor_target)
                    --level;
                else
                    object_forget_as_target(o);
            }
        }
    } else if (level == CLOAK_FULL && o->tractor_target) {
        level = CLOAK_FULL - 1;
    }
    o->cloak_level = static_cast<int8_t>(level);
}

void self_repair(DynObject* o) {
    // Shields that are already at 0 don't grow here; only the rarer draw further down can bring
    // them back to 1.
    if (o->shields != 0 && o->shields < o->shield_max && (game_rand() & 3) == 0) ++o->shields;
    const int16_t type_class = o->type ? o->type->type_class : 0;
    if (type_class <= 22 || o->condition < 1 || o->condition > 99) return;
    // One step in twenty goes on to repair something. With shields down, one in ten of those
    // restores the shield and ends there; otherwise one of the four systems gains a point, up to
    // 100.
    if (game_rand() % 20 != 0) return;
    if (o->shield_max != 0 && o->shields == 0 && game_rand() % 10 == 0) {
        o->shields = 1;
        return;
    }
    uint8_t& system = o->system_condition[game_rand() % 4];  // drive, weapons, third, fourth
    if (system < 100) ++system;
    const int32_t old_condition = o->condition;
    // The overall condition is derived from the four systems, so it must be recomputed after a
    // system changes and before the thresholds are tested.
    o->condition = class_system_condition(type_class, o->system_condition);
    if (o->disabled && o->condition >= 15) {
        o->disabled = 0;
        contact_refresh_iff(o);
    }
    // Only the upward crossing of 45 restarts the cloak at level 1. Testing the new condition
    // alone would reset the level at each later repair.
    if (o->cloak_capable && old_condition < 45 && o->condition >= 45) o->cloak_level = 1;
}

void retarget(DynObject* o, int32_t dt) {
    // The step that brings the timer to 0 or below still returns; the search for a target comes on
    // the following step. With 30 ms left and a step of 50, the timer becomes -20 now and the next
    // call retargets and draws a new wait of 4000 to 9999 ms.
    if (o->retarget_timer > 0) {
        o->retarget_timer -= dt;
        return;
    }
    o->retarget_timer = 4000 + game_rand() % 6000;
    WorldObject* before = o->target;
    ai_retarget(o, o->region);
    if (o->target != before && o->target)
        log_printf(0, "%s targetting %s\n", object_display_name(o), object_display_name(o->target));
    // Starts a count that ai_update_object raises once per step and returns to 0 when it reaches
    // 32. A count already running is not restarted.
    if (o->orders != ORDERS_HOLD && o->retarget_steps == 0) o->retarget_steps = 1;
}

// The travel through a hyperspace anomaly: a cubic ease from the start node
// to the end node while the anomaly is in transit.
void transit_step(DynObject* o, CraftRecord* commanded) {
    Anomaly* a = o->anomaly;
    const int32_t v = vec_length(o->velocity.x, o->velocity.y, o->velocity.z);
    o->speed_setting = v / 2;
    const Vec3 nose = column(o, 0);
    if (o->speed_setting > 0 &&
        vec_dot30(o->velocity.x, o->velocity.y, o->velocity.z, nose.x, nose.y, nose.z) > 0)
        o->speed_setting = -o->speed_setting;
    if (a->state == 2) {
        const int32_t t = a->elapsed, total = a->duration;
        // During the last 1500 ms of the transit the voice is queued for the commanded craft. The
        // cooldown set with it also acts as the latch: while it is not 0 the voice is not queued
        // again.
        if (commanded && o->jump_cooldown == 0 && int64_t(t) + 1500 > total) {
            sound_queue_voice("SBV30.WAV", 1500);
            o->jump_cooldown = (o->type ? o->type->jump_cooldown : 0) + 1500;
        }
        uint32_t f;
        if (total == 0) {
            f = 0x40000000u;  // nothing to ease over: the end point
        } else if (int64_t(t) * 2 > total) {
            const uint32_t e = static_cast<uint32_t>(fix_muldiv(total - t, 2 * 1023, total));
            // Fractions have 30 bits, so 0x40000000 is the whole way. e runs from 0 to 1023, which
            // keeps its cube below that value and inside 32 bits. The first half uses half the
            // cube and the second half mirrors it: at a quarter of the time e is about 511 and f
            // about 0.062, a sixteenth of the way; at three quarters it is about fifteen
            // sixteenths.
            f = 0x40000000u - e * e * e / 2;
        } else {
            const uint32_t e = static_cast<uint32_t>(fix_muldiv(2 * t, 1023, total));
            f = e * e * e / 2;
        }
        // A missing node is replaced by the object's own position, so that the ease still has two
        // end points.
        const Vec3 start = a->entry_node ? a->entry_node->position : o->position;
        const Vec3 end = a->exit_node ? a->exit_node->position : o->position;
        const Vec3 d = vec3_minus(end, start);
        Vec3 part;
        vec_scale30(part, d.x, d.y, d.z, static_cast<int32_t>(f));
        const Vec3 now = vec3_plus(start, part);
        const Vec3 moved = vec3_minus(now, o->position);
        const int32_t step = sim_step_ms > 0 ? sim_step_ms : 1;
        // The distance covered in this step is turned into a speed per millisecond, with at least
        // 1 ms as divisor. The cap of 1073741 keeps the velocity below, 1000 times the speed, at
        // 1073741000, which fits 32 bits.
        o->speed_setting = std::min(vec_length(moved.x, moved.y, moved.z) / step, int32_t{1073741});
        const Vec3 u = vec3_unit30(moved);
        vec_scale30(o->velocity, u.x, u.y, u.z, o->speed_setting * 1000);
        step_position = now;
    } else if (a->state < 2 && a->entry_node) {
        const Vec3 toward = vec3_unit30(vec3_minus(a->entry_node->position, o->position));
        // Before the transit the nose is turned toward the entry node. Once the remaining angle is
        // below 512 the state goes from 0 to 1, which happens once, so the commanded craft's voice
        // is queued once too.
        const uint32_t angle = steer_axis_toward(o, 1, toward, nose, 107374, 2048, 0, nullptr);
        if (angle < 512 && a->state == 0) {
            a->state = 1;
            if (commanded) sound_queue_voice("SBV21.WAV", 60000);
        }
    }
    motion_set_position(o, o->position);
}

void fire_turrets(DynObject* o, CraftRecord* commanded) {
    if (!o->type || o->type->turret_count <= 0) return;
    // Other objects fire their turrets freely. The commanded craft does so only with its pta
    // present and powered, camera seat 0 and its weapons armed.
    if (!commanded || (commanded->pta && commanded->pta_power != 0 &&
                       commanded->camera_seat == 0 && commanded->weapons_armed))
        turrets_fire(o);
}

// Chooses what moves the object in this step; the first case that applies wins. An anomaly
// transit, unless a tractor holds the object, and then a planetfall or automatic sequence return
// early and so skip the turrets. Full AI both retargets and manoeuvres, the autopilot manoeuvres
// without choosing a target, and a craft flown by hand gets only the speed step.
void ai_proper(DynObject* o, int32_t dt) {
    CraftRecord* commanded = o == commanded_craft ? commanded_craft : nullptr;
    if (o->anomaly && !o->tractor_holder) {
        transit_step(o, commanded);
        return;
    }
    if (commanded && (commanded->planetfall || auto_sequence)) {
        motion_speed_step(o);
        o->range = vec_distance(step_position, commanded->end_point);
        return;
    }
    if (!commanded || (commanded->control_bits & CONTROL_AI_FULL)) {
        retarget(o, dt);
        manoeuvre_step(o, dt);
    } else if (commanded->control_bits & CONTROL_AUTOPILOT) {
        manoeuvre_step(o, dt);
    } else {
        motion_speed_step(o);
    }
    fire_turrets(o, commanded);
}

// The held object is pulled half-way to its holder's tow point and turned
// with it.
void tractor_hold(DynObject* o) {
    WorldObject* holder = o->tractor_holder;
    Vec3 tow = o->position;
    if (DynObject* p = as_dynamic(holder)) tow = dynamic_tow_point(p);
    const Vec3 d = vec3_minus(tow, o->position);
    // Starts from the object's committed position, not from step_position, so whatever its own AI
    // moved in this step is discarded. The gap halves per step: 1000, 500, 250. With a holder that
    // is not dynamic the tow point is the object's own position and it stays where it is.
    step_position = vec3_plus(o->position, {d.x >> 1, d.y >> 1, d.z >> 1});
    if (DynObject* p = as_dynamic(holder)) {
        steer_axis_toward(o, 0, column(p, 0), column(o, 0), 20000, 1024, 0, nullptr);
        steer_axis_toward(o, 0, column(p, 1), column(o, 1), 25000, 1024, 0, nullptr);
    }
}

void tractor_beam(DynObject* o, int32_t dt) {
    DynObject* q = as_dynamic(o->tractor_target);
    if (!q) return;
    // An object that is already held takes its step here, after the holder's commit, so that it is
    // pulled toward the holder's new tow point. One not yet held is only tested for a lock, and is
    // pulled from a later step on.
    if (q->tractor_holder) {
        if (!already_stepped(q)) ai_update_object(q, dt);
        return;
    }
    const Vec3 tow = dynamic_tow_point(o);
    if (vec_distance(q->position, tow) >= TRACTOR_LOCK_DISTANCE) return;
    q->tractor_holder = o;
    log_printf(0, "%s tractor lock on \n", object_display_name(o));
    // An index above 0 leaves out both objects that are not craft records (-1) and the first
    // record of the table.
    if (o == commanded_craft && commanded_craft->is_capital_ship && craft_index_of(q) > 0)
        crew_message_post(0, "ATTEMPT RECOVERY (Y/N)?", "BAT21.WAV", "BAT22.WAV", 0, 15, 8);
}

void ground_contact(DynObject* o) {
    o->on_ground = 0;
    const int32_t h = pteGroundHeight(o->position);
    // A height of 0 is taken as no ground below, so the object stays off the ground.
    if (h == 0) return;
    // The clearance is the type's value divided by 32; when that gives 0 the object's radius
    // stands in.
    int32_t clearance = o->type ? o->type->clearance >> 5 : 0;
    if (clearance == 0) clearance = o->radius;
    const int32_t floor = static_cast<int32_t>(uint32_t(h) + uint32_t(clearance));
    if (floor <= o->position.z) return;
    const int64_t depth = int64_t(floor) - o->position.z;
    // Sinking in by up to 1011 units costs nothing, since the division drops the remainder. A
    // depth of 1300 gives 320 / 32 = 10 points, and the cap of 127 is reached at 5044.
    const int64_t damage = (depth - 980) / 32;
    if (damage > 0)
        object_take_damage(o, static_cast<int32_t>(std::min<int64_t>(damage, 127)), nullptr);
    // The step is already committed at this point, so the height has to be set in both the
    // position and the translation column.
    o->position.z = floor;
    o->orientation.m[2][3] = floor;
    steer_axis_toward(o, 3, ground_normal, column(o, 2), 20000, 4096, 0, nullptr);
    o->on_ground = 1;
    motion_clear_fall(o);
}

void projectiles_step(Region* region, int32_t dt) {
    for (WorldObject* w = region->projectiles; w;) {
        // The next projectile is read before this one is stepped, so the walk doesn't depend on
        // the links of a projectile that its own step may have changed.
        WorldObject* next = w->next;
        Projectile* p = as_moving(w);
        if (!p) {
            w = next;
            continue;
        }
        p->moved = p->position;
        p->step_start = p->moved;
        if (p->immunity_timer != 0) {
            p->immunity_timer -= dt;
            // A timer that lands on exactly 0 keeps its immune-to object.
            if (p->immunity_timer < 0) {
                p->immunity_timer = 0;
                p->immune_to = nullptr;
            }
        }
        if (p->lifetime != 0) {
            p->lifetime -= dt;
            if (p->lifetime <= 0) {
                // Any overshoot is set to exactly -1. Time left must not end at 0, which means no
                // limit, nor by chance at -2, which is tested below as the signal of a shot's end:
                // 5 ms less a step of 7 would give just that.
                p->lifetime = -1;
                log_printf(0, "%s missed target\n",
                           object_display_name(p->launcher ? p->launcher : p));
            }
        }
        // Only a shot whose time ran out waits for the purge; one without a
        // time limit (0) flies on.
        if (p->lifetime >= 0) {
            step_position = p->position;
            if (outside_world_cube(p->position) && p->destruction == DESTRUCTION_INTACT)
                dynamic_destroy(p, nullptr, 0);
            projectile_step(region, p, dt);
            if (p->lifetime == -2 && p->type && !(p->type->flags & TYPE_FLAG_PROJECTILE) &&
                p->destruction == DESTRUCTION_INTACT) {
                // A type outside the table keeps the projectile's own.
                if (projectile_end_type < object_type_count) {
                    // The type is exchanged before dynamic_destroy is called, so that the
                    // destruction works on the end type and its lifetime.
                    p->type = &object_types[projectile_end_type];
                    p->type_index = projectile_end_type;
                    p->lifetime = p->type->lifetime;
                }
                dynamic_destroy(p, nullptr, 0);
            }
        }
        w = next;
    }
}

}  // namespace

void motion_commit(WorldObject* object) {
    // Repeated small turns let rounding errors build up in the axes; restoring them at each commit
    // keeps the matrix a pure rotation.
    matrix_orthonormalise(object->orientation);
    object->position = step_position;
    object->orientation.m[0][3] = step_position.x;
    object->orientation.m[1][3] = step_position.y;
    object->orientation.m[2][3] = step_position.z;
    // The contact entry holds its own copy of the position. The index is checked because an object
    // need not have an entry, and the list itself may be null.
    if (DynObject* d = as_dynamic(object))
        if (d->contact_index >= 0 && d->contact_index < CONTACT_CAPACITY && contact_list)
            contact_list[d->contact_index].position = object->position;
}

void projectile_step(Region*, WorldObject* projectile, int32_t) {
    Projectile* p = as_moving(projectile);
    if (!p) return;
    // The motion step leaves its result in step_position, which the caller must have loaded with
    // the projectile's position. Unlike motion_commit, the lines after it leave the rotation and
    // the contact list alone.
    projectile_motion_step(p);
    p->position = step_position;
    p->orientation.m[0][3] = step_position.x;
    p->orientation.m[1][3] = step_position.y;
    p->orientation.m[2][3] = step_position.z;
}

void dynamic_vanish(WorldObject* object) {
    if (!object) return;
    if (object->region) object->region->scratch = 0;
    log_printf(0, "%s vanished\n", object_display_name(object));
    if (DynObject* d = as_dynamic(object)) d->manoeuvre = MANOEUVRE_DRIFT;
    object->destruction = DESTRUCTION_GONE;
    // The negative lifetime makes ai_update_object return early if the object is stepped again
    // while still on its list.
    if (Projectile* p = as_moving(object)) p->lifetime = -1;
    if (setup_options[SETUP_GAME_MODE] == GAME_MODE_XC && commanded_craft &&
        object == commanded_craft)
        flight_exit = 2;
}

void ai_update_object(DynObject* o, int32_t dt) {
    if (step_depth == 0 && !in_region_update) held_stepped.clear();
    // Recorded before the step begins, so that a cycle of holders ends. If A and B hold each
    // other, A's step steps B, and B's beam then finds A already recorded and stops.
    if (o->tractor_holder) held_stepped.push_back(o);
    ++step_depth;
    // The function has several early returns; the guard lowers the depth on each of them.
    struct DepthGuard {
        ~DepthGuard() { --step_depth; }
    } guard;

    o->moved = o->position;
    o->step_start = o->position;
    if (o->immunity_timer != 0) {
        o->immunity_timer -= dt;
        if (o->immunity_timer <= 0) {
            o->immunity_timer = 0;
            o->immune_to = nullptr;
        }
    }
    if (o->lifetime != 0) {
        o->lifetime -= dt;
        // 0 stands for no time limit, so a lifetime that lands on it exactly, such as 50 less a
        // step of 50, is moved to -1 to count as run out.
        if (o->lifetime == 0) o->lifetime = -1;
    }
    const ObjectType* type = o->type;
    const bool guided = type && (type->flags & TYPE_FLAG_GUIDED);
    if (o->lifetime < 0) {
        if (guided && o->launcher) {
            static const char* const missed[] = {"DARN, I MISSED", "I MISSED, I MISSED!",
                                                 "OH NO, I MISSED"};
            pilot_chatter(o->launcher, 3, missed, 37);
        }
        return;
    }
    step_position = o->position;
    if (!craft_record_of(o) && outside_world_cube(o->position) &&
        o->destruction == DESTRUCTION_INTACT)
        dynamic_destroy(o, nullptr, 0);

    if (type && !(o->region && o->region->surface)) {
        // The load slows the spin: a rate of 30 with two pieces of cargo turns the object by 10
        // per step. The rate applies per step and is not scaled by dt.
        const int32_t parts = o->cargo_count + 1;
        if (type->spin[0]) mat_rotate_x(o->orientation, type->spin[0] / parts);
        if (type->spin[1]) mat_rotate_y(o->orientation, type->spin[1] / parts);
        if (type->spin[2]) mat_rotate_z(o->orientation, type->spin[2] / parts);
    }
    if (o->tumble_rate != 0) {
        Matrix34 r;
        mat_rotation_axis(r, o->tumble_axis.x, o->tumble_axis.y, o->tumble_axis.z,
                          o->tumble_rate & 0xFFFF);
        for (int c = 0; c < 3; ++c) {
            Vec3 v = column(o, c), t;
            mat_mul_vec_transposed(t, v.x, v.y, v.z, r);
            mat_set_column(o->orientation, c, t.x, t.y, t.z);
        }
        // The tumble loses dt thousandths of its rate per step, so 1000 falls to 950 in 50 ms. A
        // proportional loss shrinks with the rate, so the cut below 15 is what ends it.
        o->tumble_rate -= fix_muldiv(o->tumble_rate, dt, 1000);
        if (o->tumble_rate > -15 && o->tumble_rate < 15) o->tumble_rate = 0;
    }

    // Guided weapons leave after their own short step, so the tubes, recharging, cloak, script and
    // AI stages below don't apply to them. They must therefore commit here.
    if (guided) {
        const bool no_target = o->target == nullptr;
        if (!((type->weapon_kind == WEAPON_KIND_UNGUIDED_WITHOUT_TARGET && no_target) ||
              (no_target && o->orders == ORDERS_OTS_AIM))) {
            if (no_target) {
                o->manoeuvre = MANOEUVRE_PROJECTILE;
            } else {
                const CraftRecord* jammer = craft_record_of(o->target);
                const bool jammed = o->target->region == o->region &&
                                    (o->target->flags & OBJ_DYNAMIC) && jammer && jammer->jammer;
                o->manoeuvre =
                    jammed && game_rand() % 100 > 85 ? MANOEUVRE_PROJECTILE : MANOEUVRE_COLLIDE;
            }
        }
        manoeuvre_step(o, dt);
        motion_commit(o);
        return;
    }

    if (type && o->tubes) {
        for (int i = 0; i < type->tube_count; ++i) {
            TubeSlot& tube = o->tubes[i];
            if (tube.reload_timer > 0) tube.reload_timer = std::max(0, tube.reload_timer - dt);
            // A lock gains time only once the tube has reloaded, and 0 means that none has begun.
            // Each such tube aimed at the commanded craft adds one to its missile_lock.
            if (tube.reload_timer == 0 && tube.lock_time != 0) {
                tube.lock_time += dt;
                if (commanded_craft && o->target == commanded_craft)
                    ++commanded_craft->missile_lock;
            }
        }
    }
    if (o->jink_timer != 0) {
        o->jink_timer -= dt;
        if (o->jink_timer <= 0) {
            o->jink_timer = 0;
            o->jink = 0;
        }
    }

    const int32_t rate = recharge_rate(o);
    bool recharged = recharge(o->gun_charge, dt, rate);
    if (type && o->turrets)
        for (int i = 0; i < type->turret_count; ++i)
            recharged = recharge(o->turrets[i].recharge_timer, dt, rate) || recharged;
    cloak_step(o, recharged);
    // Counts steps, not milliseconds.
    if (o->countdown > 0) --o->countdown;

    if (o->arrival_timer != 0) {
        // An object that has not arrived gets no AI and no commit. The trigger value waits without
        // counting down; any other value runs down, and the step that finishes it goes on with the
        // rest of the step.
        if (o->arrival_timer == ARRIVAL_WAIT_TRIGGER) return;
        o->arrival_timer -= dt;
        if (o->arrival_timer > 0) return;
        o->arrival_timer = 0;
        o->destruction = DESTRUCTION_INTACT;
        contact_count = -1;
        script_on_start(o);
        script_on_sighted(o);
    }
    if (o->jump_cooldown != 0)
        o->jump_cooldown =
            std::max(0, o->jump_cooldown - fix_muldiv(dt, object_drive_percent(o), 100));
    if (o->script && !o->script_pos[0]) script_next_move(o);

    if (o->destruction == DESTRUCTION_INTACT) {
        const uint8_t was_disabled = o->disabled;
        if (o->condition < 15) o->disabled = 1;
        // Below condition 45 a positive cloak level is made negative, with full first lowered by
        // one. Negative levels are left as they are, so the sign doesn't flip back and forth from
        // step to step.
        if (o->cloak_capable && o->condition < 45 && o->cloak_level > 0)
            o->cloak_level = static_cast<int8_t>(o->cloak_level == CLOAK_FULL ? -(CLOAK_FULL - 1)
                                                                              : -o->cloak_level);
        if (o->disabled != was_disabled) contact_refresh_iff(o);
        if (!craft_record_of(o)) self_repair(o);
    }
    if (o->retarget_steps != 0 && ++o->retarget_steps >= 32) o->retarget_steps = 0;

    ai_proper(o, dt);
    // The order matters from here on. The hold comes after the AI so that it overrides the AI's
    // movement, the commit comes before the beam so that the tow point is current, and the ground
    // check comes last because it corrects the committed position.
    if (o->tractor_holder) tractor_hold(o);
    if (speed_measured) o->speed_setting = 0;
    motion_commit(o);
    if (o->tractor_target) tractor_beam(o, dt);
    if (o->region && o->region->surface) ground_contact(o);
}

void region_update_objects(int32_t dt, Region* region) {
    // The caller's render stage is put back at the end; this function must not return before that.
    const int16_t saved_stage = render_stage;
    render_stage = RENDER_STAGE_DYNAMIC;
    held_stepped.clear();
    in_region_update = true;
    projectiles_step(region, dt);

    for (WorldObject* w = region->objects; w;) {
        WorldObject* following = w->next;
        if (DynObject* o = as_dynamic(w)) {
            // The holder has let go or taken another target. The object is only released here and
            // takes its own step again from the next update on.
            if (o->tractor_holder && !locked_holder(o)) {
                o->tractor_holder = nullptr;
                log_printf(0, "%s lost tractor lock\n", object_display_name(o));
            } else if (!o->tractor_holder || (held_in_cycle(o) && !already_stepped(o))) {
                ai_update_object(o, dt);
            }
        }
        // An object that left the list during its step (a transfer, a jump,
        // a recovery) hands the walk on to the one that followed it.
        const bool still_here = w->region == region && (w->next || on_list(region, w));
        if (still_here)
            w = w->next;
        else
            w = following && on_list(region, following) ? following : nullptr;
    }

    in_region_update = false;
    // Collisions are tested once all objects have moved, and the purge follows so that what they
    // destroy can leave the list in the same step.
    collide_region(region, region->objects, region->projectiles);
    region_purge_dead(region);
    for (WorldObject* w = region->objects; w; w = w->next) {
        if (Projectile* p = as_moving(w)) {
            // Copied only after the walk and the collision pass, so these lines don't change the
            // values while objects are still being stepped and tested. Objects on the projectile
            // list are not covered.
            p->speed = p->step_speed;
            p->step_start = p->moved;
        }
    }
    render_stage = saved_stage;
}
