// Retargeting, the nearest-eight list, turret fire and forward fire control.
#include "world/targeting.h"

#include <cstdint>

#include "core/fixed.h"
#include "flight/crew_messages.h"
#include "player/craft_table.h"
#include "player/crew_member.h"
#include "player/player_record.h"
#include "sound/sound.h"
#include "world/alliance.h"
#include "world/approach.h"
#include "world/dynobject.h"
#include "world/fighters.h"
#include "world/manoeuvre.h"
#include "world/object_names.h"
#include "world/objtypes.h"
#include "world/region.h"
#include "world/region_step.h"
#include "world/script_hooks.h"
#include "world/weapons.h"

namespace {

constexpr int16_t TYPE_FLAG_PRECISE_GUNS = 8;
constexpr uint16_t TYPE_FLAG_NO_NEAREST = 0x8000;
constexpr int16_t CLASS_ENGAGES_ALL = 26;
constexpr int32_t WEAPON_KIND_REACH = 9;  // reach ends at MAX R
constexpr int32_t FIGHTER_CLASS_ANY = 22;
constexpr int32_t FIGHTER_CLASS_HEAVY = 24;
constexpr int32_t HOME_ATTACK_RANGE = 2500000;
constexpr int32_t HOME_DEFENCE_RANGE = 5000000;
constexpr int32_t AIM_LIMIT = 512;
constexpr int32_t MISSILE_GUN_CHARGE = 3000;
constexpr int32_t KIND_SPACE = 0x1000;
constexpr int32_t KIND_GROUND = 0x400;
constexpr int32_t KIND_AIR = 0x800;
constexpr int NEAREST = 8;

const char* const clean_scan_lines[] = {"I'VE GOT A CLEAN SCAN", "ALL QUIET HERE",
                                        "ANYONE SEE ANYTHING", "STILL SEARCHING"};
const char* const one_hostile_lines[] = {"HOSTILE TARGET IDENTIFIED"};
const char* const many_hostile_lines[] = {"MULTIPLE BOGIES, INBOUND", "DOES ANYONE SEE A TRAILER?",
                                          "BOGIES INBOUND, INBOUND"};

// Null counts as not intact, so callers use this as their null test too.
bool intact(const WorldObject* o) {
    return o && o->destruction == DESTRUCTION_INTACT;
}

uint16_t type_flags(const DynObject* o) {
    return o->type ? static_cast<uint16_t>(o->type->flags) : 0;
}

int32_t type_class(const WorldObject* o) {
    // The cast only serves to reach as_moving; an object that is not a moving one, or has no type,
    // is class 0.
    const Projectile* p = as_moving(const_cast<WorldObject*>(o));
    return p && p->type ? p->type->type_class : 0;
}

int32_t weapon_kind(const DynObject* o) {
    return o->type ? o->type->weapon_kind : 0;
}

int32_t grange(const DynObject* o) {
    return o->type ? o->type->grange : 0;
}

bool fully_cloaked(const DynObject* o) {
    return o->cloak_level == CLOAK_FULL;
}

// Craft records 0 to 4 by identity: the capital ship and the interceptors.
CraftRecord* ship_or_interceptor(DynObject* o) {
    CraftRecord* c = craft_record_of(o);
    return c && c->craft_index >= 0 && c->craft_index <= 4 ? c : nullptr;
}

int32_t gap_between(const WorldObject* a, const WorldObject* b) {
    // Measured between the surfaces: at distance 500 with radii 300 and 400 the result is -200, so
    // overlapping objects pass any range test with a positive limit.
    return static_cast<int32_t>(uint32_t(vec_distance(a->position, b->position)) -
                                uint32_t(a->radius) - uint32_t(b->radius));
}

bool hostile_either_way(const WorldObject* a, const WorldObject* b) {
    return alliance_is_hostile(a, b) || alliance_is_hostile(b, a);
}

// fire_control uses this to hold back a second missile while one from the same launcher is still
// after the target.
bool missile_after(const DynObject* o, const WorldObject* t) {
    if (!o->region) return false;
    for (WorldObject* x = o->region->objects; x; x = x->next) {
        const DynObject* d = as_dynamic(x);
        if (d && d->launcher == o && d->target == t) return true;
    }
    return false;
}

bool missile_suits(const DynObject* o, const WorldObject* t, int32_t m) {
    const int32_t mk = type_names ? type_names[m].kind_code : 0;
    // In open space the missile must have the space bit and must not have the ground bit; the
    // target's kind plays no part.
    if (!(o->region && o->region->surface)) return (mk & KIND_SPACE) && !(mk & KIND_GROUND);
    const int32_t tk = object_kind_code(t);
    // Over a surface each kind bit of the target must be matched by the missile, and a target with
    // neither bit accepts any missile.
    if ((tk & KIND_GROUND) && !(mk & KIND_GROUND)) return false;
    if ((tk & KIND_AIR) && !(mk & KIND_AIR)) return false;
    return true;
}

void fire_guns(DynObject* o, WorldObject* t) {
    for (int32_t i = 0; i < o->type->gun_count; ++i) {
        // The counter goes up once for each gun whose launch succeeded against the commanded
        // craft, not once per call.
        if (dynamic_launch(o->region, LAUNCH_GUN, i, t, o, 0, nullptr) && commanded_craft &&
            t == commanded_craft)
            ++commanded_craft->counter1085;
    }
}

// Home or leader defence: the nearest hostile attacking it, when the
// defender is near enough.
bool defend(DynObject* o, Region* r, WorldObject*& protege) {
    // The pointer is passed by reference, so a destroyed home or leader is cleared in the
    // defender's own field.
    if (!protege) return false;
    if (!intact(protege)) {
        protege = nullptr;
        return false;
    }
    // The search is centred on the protected object and accepts only craft whose target it is,
    // while hostility is judged from the defender's side.
    WorldObject* a =
        find_nearest_hostile(o, r, protege, HOME_ATTACK_RANGE, HOSTILE_TARGETING_REFERENCE);
    if (!a || !vec_within_radius(HOME_DEFENCE_RANGE, o->position, protege->position)) return false;
    o->target = a;
    o->manoeuvre = MANOEUVRE_PURE_PURSUE;
    return true;
}

}  // namespace

std::function<void(DynObject*, Region*)> ai_retarget_observer;
std::function<void(DynObject*)> turrets_fire_observer;

WorldObject* find_nearest_hostile(DynObject* o, Region* region, WorldObject* f, int32_t range,
                                  int32_t flags) {
    // Distances are measured from f, which need not be the searching object; o supplies the class,
    // the alliance and the weapon reach.
    if (!region || !f) return nullptr;
    const int32_t own_class = type_class(o);
    WorldObject* best = nullptr;
    int32_t best_d = 0;
    for (WorldObject* xo = region->objects; xo; xo = xo->next) {
        DynObject* x = as_dynamic(xo);
        if (!x || !intact(x) || fully_cloaked(x) || (type_flags(x) & TYPE_FLAG_GUIDED)) continue;
        if (x->tractor_holder) continue;
        if (own_class != CLASS_ENGAGES_ALL && !class_engages(own_class, type_class(x))) continue;
        if (!alliance_is_hostile(o, x)) continue;
        if ((flags & HOSTILE_TARGETING_REFERENCE) && x->target != f) continue;
        const int32_t d = vec_distance(f->position, x->position);
        if (weapon_kind(o) == WEAPON_KIND_REACH && o->type && d > o->type->max_r) continue;
        // A range of 0 means no limit.
        if (range != 0 && d > range) continue;
        // At equal distance the object met first in the region's list is kept.
        if (!best || d < best_d) {
            best = x;
            best_d = d;
        }
    }
    return best;
}

void scan_nearest_objects(WorldObject* object) {
    DynObject* o = as_dynamic(object);
    if (!o || (type_flags(o) & TYPE_FLAG_GUIDED)) return;
    CraftRecord* player_craft = ship_or_interceptor(o);
    // Counted before the list is cleared, because the alarm further down is raised only when no
    // hostile was listed before.
    int32_t old_hostiles = 0;
    if (player_craft)
        for (WorldObject* x : o->nearest)
            if (x && hostile_either_way(o, x)) ++old_hostiles;

    // Runs parallel to o->nearest: entry k holds the distance of the object in slot k, and both
    // must be shifted together.
    int32_t distance[NEAREST] = {0};
    for (WorldObject*& x : o->nearest) x = nullptr;
    if (o->region) {
        for (WorldObject* xo = o->region->objects; xo; xo = xo->next) {
            DynObject* x = as_dynamic(xo);
            if (!x || x == o || !intact(x) || fully_cloaked(x) || x->tractor_holder) continue;
            const int32_t d = vec_distance(x->position, o->position);
            // Finds the place that keeps the list sorted by distance. With 100 and 300 listed, a
            // new 300 goes to slot 2, behind its equal; an object beyond eight nearer ones is
            // dropped.
            int at = 0;
            while (at < NEAREST && o->nearest[at] && distance[at] <= d) ++at;
            if (at == NEAREST) continue;
            // Shifting starts at the far end so that no entry is overwritten before it is copied;
            // the last one falls off a full list.
            for (int k = NEAREST - 1; k > at; --k) {
                o->nearest[k] = o->nearest[k - 1];
                distance[k] = distance[k - 1];
            }
            o->nearest[at] = x;
            distance[at] = d;
        }
    }

    if (o->turrets && o->type && o->type->turret_count > 0) {
        // All turrets get the same target, the first hostile in distance order whose surface is
        // nearer than twice the gun range. With a range of 1000 that is a gap below 2000, so
        // turrets can be aimed before turrets_fire lets them shoot. If none qualifies, the old
        // targets stay.
        for (int k = 0; k < NEAREST; ++k) {
            WorldObject* x = o->nearest[k];
            if (!x || !alliance_is_hostile(o, x)) continue;
            // A nearer hostile can fail this test while a farther but larger one passes, so the
            // loop goes on instead of stopping.
            const int64_t reach = int64_t(distance[k]) - o->radius - x->radius;
            if (reach >= int64_t(grange(o)) * 2) continue;
            for (int32_t i = 0; i < o->type->turret_count; ++i) o->turrets[i].target = x;
            break;
        }
    }

    if (player_craft) {
        int32_t hostiles = 0;
        for (WorldObject* x : o->nearest)
            if (x && alliance_is_hostile(o, x)) ++hostiles;
        if (hostiles == 0) {
            if (player_craft->is_interceptor) pilot_chatter(o, 4, clean_scan_lines, 48);
            // A clear list triples the timer, so the next scan comes later in quiet surroundings.
            o->retarget_timer = static_cast<int32_t>(uint32_t(o->retarget_timer) * 3u);
        } else if (old_hostiles == 0) {
            if (player_craft->is_capital_ship) {
                // The capital ship is armed and shielded here only with its tactical officer on
                // station; an interceptor needs nobody for it.
                if (gamer && crew_duty(gamer, PLACE_TACTICAL_OFFICER) == DUTY_ON_STATION) {
                    player_craft->weapons_armed = 1;
                    player_craft->shield_setting = o->shield_max;
                }
            } else if (player_craft->is_interceptor) {
                player_craft->weapons_armed = 1;
                player_craft->shield_setting = o->shield_max;
                if (hostiles == 1)
                    pilot_chatter(o, 1, one_hostile_lines, 45);
                else
                    pilot_chatter(o, 3, many_hostile_lines, 46);
            }
        }
    } else if (o->type && o->type->bay_count > 0 && o->fighters) {
        // Other craft with bays ask for a launch once for each hostile in the list, up to eight
        // times in one scan.
        for (WorldObject* x : o->nearest)
            if (x && alliance_is_hostile(o, x)) launch_fighters(o, x, FIGHTER_CLASS_ANY);
    }
    script_detect(o);
}

void ai_retarget(DynObject* o, Region* r) {
    if (ai_retarget_observer) ai_retarget_observer(o, r);
    // The scan comes before the returns below, so the commanded craft and objects without orders
    // keep their nearest list and turret targets up to date as well.
    if (!(type_flags(o) & TYPE_FLAG_NO_NEAREST)) scan_nearest_objects(o);
    if (auto_sequence || (commanded_craft && o == commanded_craft) || o->orders == ORDERS_NONE)
        return;
    if (o->manoeuvre == MANOEUVRE_BEAM_DOWN || o->manoeuvre == MANOEUVRE_BEAM_UP ||
        o->manoeuvre == MANOEUVRE_DRIFT)
        return;
    // Such an object holds on to its target once it has one, even a destroyed one, as the intact
    // test comes later.
    if (weapon_kind(o) == WEAPON_KIND_REACH && o->target) return;
    if (type_class(o) == CLASS_ENGAGES_ALL && r && r->mission_pass != 0) {
        launch_fighters(o, nullptr, FIGHTER_CLASS_ANY);
        launch_fighters(o, nullptr, FIGHTER_CLASS_ANY);
        launch_fighters(o, nullptr, FIGHTER_CLASS_HEAVY);
    }
    CraftRecord* craft = craft_record_of(o);
    CraftRecord* ship = &craft_table[CRAFT_CAPITAL_SHIP];
    switch (o->orders) {
        case ORDERS_STRIKE:
            // In a strike the escorted field holds the object to be attacked. It is cleared
            // further down once destroyed, and the next pass then turns the strike into a free
            // search.
            if (!o->escorted) o->orders = ORDERS_SAD;
            break;
        case ORDERS_RTB:
            if (craft) {
                // A craft with a record heads for the capital ship only when both are in the same
                // region; otherwise its target stays as it is.
                if (craft != ship && o->region == ship->region) {
                    o->target = ship;
                    o->manoeuvre = MANOEUVRE_COLLIDE;
                    o->return_target = ship;
                }
            } else if (!o->return_target) {
                flee_region(o, ORDERS_ESCAPE);
            }
            return;
        case ORDERS_FLYTO:
        case ORDERS_STARBASE:
        case ORDERS_ENTER_ATMOSPHERE:
            return;
        case ORDERS_LEAVE:
        case ORDERS_ESCAPE:
            // Fleeing is started only while there is no target, so a course already chosen is not
            // replaced on each pass.
            if (!o->target) flee_region(o, o->orders);
            return;
        default:
            break;
    }
    // Without guns, tubes or a weapon kind there is nothing to attack with, so no target is
    // chosen.
    if (!o->type || (o->type->gun_count == 0 && o->type->tube_count == 0 && weapon_kind(o) == 0))
        return;
    // Defence outranks all the choices below, and home comes before leader; a success ends the
    // pass.
    if (defend(o, r, o->home)) return;
    if (defend(o, r, o->leader)) return;
    if (o->escorted && !intact(o->escorted)) o->escorted = nullptr;
    // Kept so that the voice line below is queued only when the target changes, not on every pass.
    WorldObject* before = o->target;
    if (o->target && !intact(o->target)) {
        o->target = nullptr;
        o->manoeuvre = MANOEUVRE_PURE_PURSUE;
    }
    if (!o->target) {
        o->target = o->escorted;
        if (o->target) o->manoeuvre = MANOEUVRE_PURE_PURSUE;
    }
    // With nothing escorted the target is chosen anew on each pass, even if the old one is intact:
    // first the nearest hostile that is aiming at this object, then the nearest of all.
    if (!o->escorted) {
        o->target = find_nearest_hostile(o, r, o, 0, HOSTILE_TARGETING_REFERENCE);
        if (!o->target) o->target = find_nearest_hostile(o, r, o, 0, 0);
        if (o->target) o->manoeuvre = MANOEUVRE_PURE_PURSUE;
        if (!o->target && !o->leader) o->orders = ORDERS_SAD;
    }
    if (commanded_craft && o->target == commanded_craft && before != o->target)
        sound_queue_voice(commanded_craft->is_capital_ship ? "SBV3.WAV" : "SBV2.WAV", 4000);
    if (!o->target) o->target = o->escorted;
    // Nothing is left to attack, follow or guard. Craft without a launcher leave the region;
    // launched ones break off, but only while the region's mission_pass is 0.
    if (!craft && !o->target && !o->escorted && !o->leader && !o->home) {
        if (!o->launcher)
            flee_region(o, ORDERS_LEAVE);
        else if (o->orders == ORDERS_SAD && r && r->mission_pass == 0)
            break_off_attack(o);
    }
}

void turrets_fire(DynObject* o) {
    if (turrets_fire_observer) turrets_fire_observer(o);
    if (o->anomaly || !o->weapons_enabled || !intact(o) || o->disabled || !o->turrets || !o->type)
        return;
    for (int32_t i = 0; i < o->type->turret_count; ++i) {
        TurretSlot& slot = o->turrets[i];
        WorldObject* t = slot.target;
        if (slot.recharge_timer != 0 || !intact(t) || t->disabled) continue;
        // Counted before the range test, so it tells how many ready turrets are aimed at the
        // commanded craft, not how many shots were fired.
        if (commanded_craft && t == commanded_craft) ++commanded_craft->incoming_fire;
        if (gap_between(t, o) < grange(o))
            dynamic_launch(o->region, LAUNCH_TURRET_AT_TARGET, i, t, o, 0, nullptr);
    }
}

void fire_control(DynObject* o) {
    WorldObject* t = o->target;
    if (!o->weapons_enabled || o->anomaly || !intact(o) || o->disabled || !intact(t) || !o->type)
        return;
    // Stays 0 for a target that is not a dynamic object, which below allows missiles whatever the
    // shooter's condition.
    const int32_t e = as_dynamic(t) ? class_engages(type_class(o), type_class(t)) : 0;
    if (!alliance_is_hostile(o, t)) return;
    if (commanded_craft && t == commanded_craft) ++commanded_craft->incoming_fire;

    Vec3 nose, third;
    mat_get_column(nose, o->orientation, 0);
    mat_get_column(third, o->orientation, 2);
    const Vec3 to_aim = vec3_minus(aim_point, step_position);
    int32_t side = 0;
    // The angle is taken to aim_point, not to the target's position, so both aim_point and
    // step_position must be set for this object beforehand.
    const int32_t a = vec_turn_amount(side, nose, vec3_unit30(to_aim), third);
    const int32_t r = static_cast<int32_t>(uint32_t(vec_length(to_aim.x, to_aim.y, to_aim.z)) -
                                           uint32_t(o->radius) - uint32_t(t->radius));

    const ObjectType* type = o->type;
    // With the nose this far off, every tube loses its lock and has to start again.
    if (a >= AIM_LIMIT) {
        // A target class that this one engages is left to the guns until the shooter's condition
        // falls below 80.
        if (o->tubes)
            for (int32_t i = 0; i < type->tube_count; ++i) o->tubes[i].lock_time = 0;
    } else if (o->tubes && type->tube_count > 0 && (e == 0 || o->condition < 80)) {
        bool blocked = false;
        for (int32_t i = 0; i < type->tube_count && !blocked; ++i) {
            TubeSlot& tube = o->tubes[i];
            if (tube.reload_timer != 0) continue;
            // Loads are tried in their stored order, and the first that suits the target, is in
            // range and has its lock is launched.
            for (int32_t j = 0; j < o->tube_load_count && o->tube_loads; ++j) {
                TubeLoad& load = o->tube_loads[j];
                if (load.carried == 0) continue;
                const int32_t m = load.missile_type;
                if (m < 0 || m >= object_type_count) continue;
                const ObjectType& mt = object_types[m];
                if (!missile_suits(o, t, m)) continue;
                if (!(mt.min_r < r && r < mt.max_r)) continue;
                // 0 means no lock has begun, so 1 starts it. A type with tmacq 0 can be launched
                // in the same pass, while others wait until the time has grown past theirs.
                if (tube.lock_time == 0) tube.lock_time = 1;
                if (!(mt.tmacq < tube.lock_time)) continue;
                if (missile_after(o, t)) {
                    // The break leaves only the loop over loads; the flag stops the remaining
                    // tubes too.
                    blocked = true;
                    break;
                }
                dynamic_launch(o->region, LAUNCH_MISSILE, i, t, o, m, nullptr);
                // A non-zero charge fails both gun tests below, so the guns stay silent in the
                // pass that launches a missile.
                o->gun_charge = MISSILE_GUN_CHARGE;
                tube.reload_timer = type->tmreload;
                --load.carried;
                // The other tubes keep half their lock, 900 becoming 450, so they cannot follow at
                // once unless their lock was long.
                for (int32_t k = 0; k < type->tube_count; ++k)
                    if (k != i) o->tubes[k].lock_time >>= 1;
                tube.lock_time = 0;
                break;
            }
        }
    }

    if (type->gun_count <= 0 || !type->guns) return;
    // A type without precise guns that gets past this test either has charge left or is 512 or
    // more off, and the checks below turn both away.
    if (!(type->flags & TYPE_FLAG_PRECISE_GUNS) && o->gun_charge == 0 && a < AIM_LIMIT) {
        if (r < type->grange) fire_guns(o, t);
        return;
    }
    // Precise aim: checked in this order, so the division only runs for a
    // positive range.
    if (o->gun_charge != 0 || !(r < type->grange)) return;
    // The gap must exceed both radii together, which also makes r positive for the division.
    if (!(int64_t(o->radius) + t->radius < r)) return;
    // The allowed angle shrinks with distance as the target looks smaller: radius 100 at 1000
    // gives 512 * 100 / 1000 = 51, so the nose may be at most 50 off.
    if (!(fix_muldiv(AIM_LIMIT, t->radius, r) > a)) return;
    // Craft with a record need their weapons armed, which scan_nearest_objects can do; objects
    // without a record skip this test.
    if (CraftRecord* c = craft_record_of(o); c && !c->weapons_armed) return;
    fire_guns(o, t);
}
