// Stunts, the pursuit step, the chase, collision avoidance and the decision
// to jump.
#include "world/pursuit.h"

#include <algorithm>
#include <cstdlib>

#include "core/debuglog.h"
#include "core/fatal.h"
#include "core/fixed.h"
#include "core/profiler.h"
#include "core/random.h"
#include "flight/contacts.h"
#include "flight/craft_orders.h"
#include "flight/crew_messages.h"
#include "player/craft_ops.h"
#include "player/craft_table.h"
#include "player/player_record.h"
#include "world/alliance.h"
#include "world/anomalies.h"
#include "world/command.h"
#include "world/dynobject.h"
#include "world/manoeuvre.h"
#include "world/missions.h"
#include "world/motion.h"
#include "world/object_names.h"
#include "world/objtypes.h"
#include "world/orders.h"
#include "world/region.h"
#include "world/region_step.h"
#include "world/script_hooks.h"
#include "world/targeting.h"
#include "world/transfer.h"

namespace {

// The profiler counts the pursuit step under this stage.
constexpr int16_t PURSUIT_STAGE = 6;
constexpr int32_t SIDE_STEP_MARGIN = 50000;
constexpr int32_t SIDE_STEP_NEAR = 40000;
constexpr int32_t SIDE_STEP_FAR = 200000;
constexpr int32_t GUIDED_AIM_OFFSET = 6250;
constexpr int32_t SPEED_MATCH_RANGE = 11437;
constexpr int32_t HOME_REACH_MARGIN = 781;
constexpr int32_t LANDING_RANGE = 4500000;
constexpr int32_t LANDING_HEIGHT = 45000;
constexpr int32_t LEAVE_PLANET_AIM = 2700000;
constexpr int32_t LEAVE_PLANET_HEIGHT = 1800000;
// The share that grows with the radii is capped here before the base is added, so the ordinary
// jump distance stays at or below 12000000.
constexpr int32_t JUMP_REACH_LIMIT = 2000000;
constexpr int32_t JUMP_REACH_BASE = 10000000;
constexpr int32_t JUMP_REACH_RTB = 100000;
constexpr int32_t JUMP_COOLDOWN_DELAY = 1000;

const char* const going_hyper_lines[] = {"HE'S GOING HYPER", "JUMP ANOMALY FORMING"};
const char* const jump_lines[] = {"PREPARING FOR JUMP"};

// The signed turn a stunt has to complete, except for type 11, where 100 is a number of steps.
// Zero means there is no such stunt, and stunt_start refuses it.
int32_t stunt_amount_of(int32_t type) {
    switch (type) {
        case 1:
        case 2:
            return type == 1 ? 720 : -720;
        case 3:
            return 160;
        case 4:
            return -160;
        case 5:
            return 360;
        case 6:
            return -360;
        case 7:
            return 180;
        case 8:
            return -180;
        case 9:
            return 720;
        case 10:
            return -720;
        case 11:
            return 100;
        case 12:
            return 180;
        case 14:
            return -180;
        case 13:
            return 360;
        case 15:
            return -360;
        default:
            return 0;
    }
}

bool intact(const WorldObject* o) {
    return o && o->destruction == DESTRUCTION_INTACT;
}

// Where other objects see a mover: its step-start position; anything else
// is where its header says.
Vec3 seen_position(const WorldObject* o) {
    const Projectile* p = as_moving(const_cast<WorldObject*>(o));
    return p ? p->step_start : o->position;
}

int32_t current_speed(const WorldObject* o) {
    const Projectile* p = as_moving(const_cast<WorldObject*>(o));
    return p ? p->speed : 0;
}

Vec3 turned(const Matrix34& m, const Vec3& v) {
    Vec3 out;
    mat_mul_vec(out, v.x, v.y, v.z, m);
    return out;
}

// The offset is in the leader's own frame, so the formation turns with the leader.
Vec3 formation_point(const WorldObject* leader, const Vec3& offset) {
    return vec3_plus(seen_position(leader), turned(leader->orientation, offset));
}

bool is_commanded(const WorldObject* o) {
    return commanded_craft && o == commanded_craft;
}

// The commanded craft's demanded speed from its throttle and boost.
int32_t commanded_demand(DynObject* o) {
    const int32_t max = motion_max_speed(o);
    const CraftRecord* c = commanded_craft;
    // Throttle 1500 is full speed: with a maximum of 1000, throttle 750 demands 500. Boost
    // replaces this with 8000, and the low boost bit, tested last, overrides both with -8000. The
    // unsigned products wrap instead of overflowing.
    int32_t v = fix_muldiv(max, c->throttle, 1500);
    if (c->boost) v = static_cast<int32_t>(uint32_t(max) * 8u);
    if (c->boost_bits & 1) v = static_cast<int32_t>(0u - uint32_t(max) * 8u);
    return v;
}

// The position is kept in the header, in the matrix's fourth column, in the motion state and in
// the running step's step_position. All four must change together, or the rest of the step works
// from the old place.
void set_position(WorldObject* o, const Vec3& p) {
    o->position = p;
    mat_set_column(o->orientation, 3, p.x, p.y, p.z);
    motion_set_position(o, p);
    step_position = p;
}

// The landing point: the step after the last completed one, raised above
// the surface with some scatter.
Vec3 landing_point(const OrderSlot& s) {
    Vec3 p{0, 0, 0};
    // With nothing completed (-1) this is step 0. After step 7 it would be 8, which is no step, so
    // the point stays at the origin plus the scatter.
    const int32_t next = s.last_completed + 1;
    if (next >= 0 && next < ORDER_STEPS) {
        if (s.kinds[next] == STEP_POINT)
            p = s.points[next];
        else if (s.kinds[next] == STEP_OBJECT && s.objects[next])
            p = s.objects[next]->position;
    }
    p.x = static_cast<int32_t>(uint32_t(p.x) + uint32_t(game_rand() + 900));
    p.y = static_cast<int32_t>(uint32_t(p.y) + uint32_t(game_rand() + 900));
    p.z = LANDING_HEIGHT;
    return p;
}

// The arrival home of an object under RTB. False when the ship refused it
// and it stays out.
bool arrive_home(DynObject* o) {
    craft_orders_clear(o);
    // Command passes to the capital ship before the object vanishes, so the player isn't left
    // commanding a craft that is gone.
    if (is_commanded(o)) craft_take_command(CRAFT_CAPITAL_SHIP);
    // A towed interceptor is brought in first, before its carrier is recovered. One whose active
    // value is 2 is a crew pod: it is recovered and vanishes, while any other is docked.
    if (CraftRecord* held = craft_record_of(o->tractor_target);
        held && held->craft_index >= CRAFT_IC1 && held->craft_index <= CRAFT_IC1 + 3) {
        const int32_t n = held->craft_index - CRAFT_IC1;
        if (held->active == 2) {
            held->active = 0;
            interceptor_pod_recovered(gamer, n);
            dynamic_vanish(held);
            craft_orders_clear(held);
            log_printf(0, "Retrieval 2\n");
            crew_message_post(6, "CREW RETRIEVED FROM POD", nullptr, nullptr, 1000, 15, 0);
        } else {
            interceptor_dock(gamer, n);
        }
        // Both ends of the tow are cleared, so neither craft keeps a pointer to the other.
        held->tractor_holder = nullptr;
        o->tractor_target = nullptr;
    }
    CraftRecord* c = craft_record_of(o);
    const char* refusal = nullptr;
    if (c && c->craft_index >= CRAFT_SC1 && c->craft_index <= CRAFT_SC1 + 3)
        refusal = shuttle_recover(gamer, c->craft_index - CRAFT_SC1);
    else if (c && c->craft_index >= CRAFT_IC1 && c->craft_index <= CRAFT_IC1 + 3)
        refusal = interceptor_dock(gamer, c->craft_index - CRAFT_IC1);
    // A refusal is a non-null text and can come only from the two calls above, so c isn't null
    // here. The orders were already cleared on entry; the craft is given the capital ship to
    // escort instead.
    if (refusal) {
        if (c->craft_index <= CRAFT_IC1 + 3) {
            o->orders = 6;  // ESCORT
            o->manoeuvre = MANOEUVRE_ESCORT;
            o->leader = &craft_table[CRAFT_CAPITAL_SHIP];
        }
        return false;
    }
    if (c) c->active = 0;
    dynamic_vanish(o);
    return true;
}

// ENTER ATMOSPHERE: true when the step is over (the object moved down or
// flew to the steer point); false to go on with the chase.
bool enter_atmosphere(DynObject* o, WorldObject*& t) {
    // A craft whose programme has no target in step 0 has no slot here, and the caller carries on
    // with an ordinary chase.
    const int32_t slot = orders_slot_of_craft(o->craft_index);
    if (slot < 0) return false;
    const OrderSlot& s = orders_table()[slot];
    // The slot's entry object stands in for a missing target. The caller's t, the aim and steer
    // points and the range all belonged to the old target, so they are renewed before the range is
    // tested.
    if (!o->target) {
        o->target = s.entry_object;
        t = dynamic_effective_target(o);
        dynamic_target_position(o, &aim_point);
        steer_point = aim_point;
        o->range = vec_length_fast(vec3_minus(steer_point, step_position));
    }
    if (o->target && object_is_planet_or_station(o->target) && o->range < LANDING_RANGE) {
        const Vec3 p = landing_point(s);
        region_transfer_ai(o, 1, p, p, o->region, o->second_region);
        // The transfer changes where the object is, so the shared step position is read again from
        // it.
        step_position = o->step_start;
        return true;
    }
    motion_fly_to_steer_point(o);
    return true;
}

void leave_planet(DynObject* o) {
    // Steers at a point straight above the object. The aim lies higher than the height at which it
    // leaves, so it is still climbing when it changes region.
    steer_point = step_position;
    steer_point.z = LEAVE_PLANET_AIM;
    motion_fly_to_steer_point(o);
    if (step_position.z < LEAVE_PLANET_HEIGHT) return;
    Region* surface = o->region;
    Region* parent = surface ? surface->parent : nullptr;
    // A region without a parent has nowhere to hand the object to, so it just keeps flying.
    if (!parent) return;
    // The object lives on in the parent region.
    region_remove_object(surface, o, 0);
    region_add_object(parent, o, nullptr);
    contact_count = -1;
    // A craft reappears at its stored departure point and heads home; anything else goes to its
    // destination and starts looking for a target to strike.
    if (CraftRecord* c = craft_record_of(o)) {
        set_position(o, c->departure_point);
        craft_order_rtb(o);
    } else {
        set_position(o, o->destination);
        o->orders = ORDERS_STRIKE;
        o->manoeuvre = MANOEUVRE_TARGET_SEARCH;
    }
}

// One pass of point 5; returns true when the state asks to be decided
// again (a back-jump).
bool pursue_state(DynObject* o, WorldObject*& t, bool& jumped) {
    // A hold outranks a gateway, and both override only this local copy. The stored manoeuvre is
    // kept and takes effect again when they end.
    uint8_t s = o->manoeuvre;
    if (o->hold)
        s = MANOEUVRE_HALT;
    else if (o->gateway)
        s = MANOEUVRE_COLLIDE;
    // Stores the new manoeuvre and asks for another pass, but only once per step. Without that
    // limit a gateway object with no target would loop for ever: the gateway forces COLLIDE on
    // each pass, whatever has just been stored.
    const auto back = [&](uint8_t manoeuvre) {
        o->manoeuvre = manoeuvre;
        if (jumped) return false;
        jumped = true;
        return true;
    };
    switch (s) {
        case MANOEUVRE_COLLIDE:
        case MANOEUVRE_PURE_PURSUE: {
            // Taken from s, so an object driven by a gateway also counts as ramming.
            const int32_t ramming = s == MANOEUVRE_COLLIDE;
            // An object that is its own effective target has nothing to pursue.
            if (t == o) return back(MANOEUVRE_TARGET_SEARCH);
            // With radii 1000 and 5000 this is 6781. Homecoming needs a range below half of it,
            // 3390; a fly-to order is satisfied below 6781 or below the type's arrival distance
            // divided by 32, whichever is larger.
            int32_t r = static_cast<int32_t>(uint32_t(o->radius) + HOME_REACH_MARGIN);
            if (o->target) r = static_cast<int32_t>(uint32_t(r) + uint32_t(t->radius));
            dynamic_target_position(o, &aim_point);
            steer_point = aim_point;
            o->range = vec_length_fast(vec3_minus(steer_point, step_position));
            if (o->orders == ORDERS_RTB) {
                // After a successful arrival the object has vanished, so the step ends at once. A
                // refused one goes on to the checks below.
                if (o->range < r / 2 && arrive_home(o)) return false;
            } else if (o->orders == ORDERS_FLYTO) {
                const int32_t arrival = (o->type ? o->type->arrival_distance : 0) >> 5;
                if (o->range < arrival || o->range < r) {
                    const DynObject* td = as_dynamic(t);
                    script_on_recovered(o, td ? td->id : -1);
                    script_next_move(o);
                }
            } else if (o->orders == ORDERS_ENTER_ATMOSPHERE) {
                if (enter_atmosphere(o, t)) return false;
            }
            // Tested again because the arrival calls above may have changed the orders or the
            // target, and chase_target stops the program on a target that isn't an instance.
            if (t == o || !o->target) {
                o->manoeuvre = MANOEUVRE_TARGET_SEARCH;
                return false;
            }
            chase_target(o, t, ramming);
            return false;
        }
        case MANOEUVRE_ESCORT:
            if (!o->leader) return back(MANOEUVRE_TARGET_SEARCH);
            // A leader that isn't a moving object counts as speed 0.
            o->demanded_speed = current_speed(o->leader);
            motion_steer_to_point(o, formation_point(o->leader, o->formation_offset));
            return false;
        case MANOEUVRE_TARGET_SEARCH:
            steer_point = o->step_start;
            o->range = 0;
            // A target found here is pursued within the same step, by a second pass.
            if (t != o) return back(MANOEUVRE_PURE_PURSUE);
            // Without a target the commanded craft obeys its throttle and others keep their
            // present speed. One with a leader also steers for its formation place.
            o->demanded_speed = is_commanded(o) ? commanded_demand(o) : o->speed;
            if (o->leader) {
                const Vec3 p = formation_point(o->leader, o->formation_offset);
                o->range = vec_distance(p, o->step_start);
                motion_steer_to_point(o, p);
            }
            motion_speed_step(o);
            return false;
        case MANOEUVRE_LEAVE_PLANET:
            leave_planet(o);
            return false;
        case MANOEUVRE_PROJECTILE:
            o->demanded_speed = motion_max_speed(o);
            motion_speed_step(o);
            return false;
        case MANOEUVRE_WAYFOLLOW:
            // The result isn't needed: the object flies on towards the point whether or not a jump
            // has begun. A bare point has no radius to allow for, hence 0.
            hyperspace_departure_check(o, steer_point, 0);
            motion_fly_to_steer_point(o);
            return false;
        case MANOEUVRE_NAVDELAY:
            motion_fly_to_steer_point(o);
            return false;
        default:
            // A held object ends up here too. Nothing sets a new demanded speed, so the speed step
            // works with the one already stored.
            motion_speed_step(o);
            return false;
    }
}

}  // namespace

// Returns 0 when the stunt is under way and 1 when the type is unknown. Any stunt already running
// is replaced and its totals start again from zero.
int32_t stunt_start(DynObject* o, int32_t type) {
    o->stunt_total[0] = o->stunt_total[1] = 0;
    o->stunt_steps = 0;
    o->stunt_amount = 0;
    o->stunt_type = type;
    o->motion_bits |= MOTION_STUNT;
    // Type 16 draws a direction from 0 to 5. It must return before the zero test below, since 0 is
    // a valid draw here and not an unknown stunt.
    if (type == 16) {
        o->stunt_amount = game_rand() % 6;
        return 0;
    }
    const int32_t amount = stunt_amount_of(type);
    if (amount == 0) {
        o->motion_bits &= ~MOTION_STUNT;
        return 1;
    }
    o->stunt_amount = amount;
    return 0;
}

void stunt_step(DynObject* o) {
    ++o->stunt_steps;
    o->demanded_rate[0] = o->demanded_rate[1] = o->demanded_rate[2] = 0;
    bool done = false;
    const int32_t type = o->stunt_type;
    int32_t& total1 = o->stunt_total[0];
    int32_t& total2 = o->stunt_total[1];
    if ((type >= 1 && type <= 2) || (type >= 12 && type <= 15)) {
        // The demand is four times the turn still to go, so it eases off towards the end: for 720
        // it starts at 2880 and is 720 once 540 is done. The totals add up the turn really made,
        // not the one demanded.
        o->demanded_rate[1] = 4 * (o->stunt_amount - total1);
        motion_rotate_step(o);
        total1 += o->turn_step[1];
        done = std::abs(total1) >= std::abs(o->stunt_amount);
    } else if (type == 3 || type == 4) {
        // Out and back in two phases. When the demand towards 160 reaches zero the amount is set
        // to 0, which marks the return; the next step then demands -640, less the stopping term,
        // and the stunt ends when that demand reaches zero.
        if (o->stunt_amount != 0) {
            const int32_t d = 4 * (o->stunt_amount - total1) - Motion_To_Stop(o, 1);
            o->demanded_rate[1] = d;
            if (d == 0) o->stunt_amount = 0;
        } else {
            const int32_t d = -4 * total1 - Motion_To_Stop(o, 1);
            o->demanded_rate[1] = d;
            done = d == 0;
        }
        motion_rotate_step(o);
        total1 += o->turn_step[1];
    } else if (type >= 5 && type <= 10) {
        // Axis 0 gets the opposite rate of axis 2, but only the turn about axis 2 is counted. An
        // amount of 180 starts with rates 720 and -720.
        o->demanded_rate[2] = 4 * (o->stunt_amount - total2);
        o->demanded_rate[0] = -o->demanded_rate[2];
        motion_rotate_step(o);
        total2 += o->turn_step[2];
        done = std::abs(total2) >= std::abs(o->stunt_amount);
    } else if (type == 11) {
        o->demanded_rate[1] = o->demanded_rate[2] = 360;
        motion_rotate_step(o);
        total1 += o->turn_step[1];
        total2 += o->turn_step[2];
        // Here the amount is a countdown, so both axes turn at a fixed rate for 100 steps.
        done = --o->stunt_amount == 0;
    } else if (type == 16) {
        // The side step needs a moving object with a target other than itself; if either is lost,
        // it ends.
        WorldObject* t = dynamic_effective_target(o);
        if (!(o->flags & OBJ_MOVING) || t == o) {
            done = true;
        } else {
            const int32_t d = static_cast<int32_t>(uint32_t(o->radius) + uint32_t(t->radius) +
                                                   uint32_t(SIDE_STEP_MARGIN));
            Vec3 offset{0, 0, 0};
            // The offset is in the object's own frame. Draws 2 and 3 share one side and 4 and 5
            // the other, so each sideways direction has twice as many draws as forward or back.
            switch (o->stunt_amount) {
                case 0:
                    offset = {d, 0, 0};
                    break;
                case 1:
                    offset = {-d, 0, 0};
                    break;
                case 2:
                case 3:
                    offset = {0, d, 0};
                    break;
                default:
                    offset = {0, -d, 0};
                    break;
            }
            const Vec3 p = vec3_plus(seen_position(t), turned(o->orientation, offset));
            motion_steer_to_point(o, p);
            // Ends on reaching the point, on being too far from it to bother, or once it lies
            // behind.
            done = vec_within_radius(SIDE_STEP_NEAR, p, o->step_start) ||
                   !vec_within_radius(SIDE_STEP_FAR, p, o->step_start) || point_is_behind(o, p);
        }
    } else {
        done = true;
    }
    // The speed step runs even when the stunt is over, so the object doesn't lose a step of
    // movement.
    if (done) o->motion_bits &= ~MOTION_STUNT;
    motion_speed_step(o);
}

// Counts calls, including those that return at once for a destroyed object.
int32_t pursuit_steps_run = 0;

void pursuit_step(DynObject* o) {
    ++pursuit_steps_run;
    if (!intact(o)) return;
    const int16_t saved_stage = render_stage;
    render_stage = PURSUIT_STAGE;
    WorldObject* t = dynamic_effective_target(o);
    // A running stunt takes the whole step: no avoidance, no pursuit and no fire control until it
    // clears its bit.
    if (o->motion_bits & MOTION_STUNT) {
        stunt_step(o);
    } else {
        // A craft the player flies by hand is left alone; under autopilot it avoids collisions
        // like the others. A stunt started here first turns the object in the next step, as the
        // pursuit below still runs in this one.
        if (!(is_commanded(o) && !(commanded_craft->control_bits & CONTROL_AUTOPILOT)))
            avoid_collisions(o, t);
        bool jumped = false;
        // Runs at most twice, because pursue_state asks for a repeat only while jumped is false.
        while (pursue_state(o, t, jumped)) {
        }
    }
    render_stage = saved_stage;
    speed_measured = 0;
}

void chase_target(WorldObject* object, WorldObject* target, int32_t ramming) {
    DynObject* o = as_dynamic(object);
    if (!o) fatal_error("chaser isn't a dynamic object.");
    if (!target || !object_has_instance_mark(target)) fatal_error("Target isn't an instance.");
    const bool guided = (o->motion_bits & MOTION_BIT_4) != 0;
    int32_t v = motion_max_speed(o);
    if (o->type && (o->type->flags & TYPE_FLAG_GUIDED)) v = static_cast<int32_t>(uint32_t(v) * 10u);
    // Comes before everything else in the chase: once a jump begins, this step neither steers nor
    // fires.
    if (hyperspace_departure_check(o, seen_position(target), target->radius)) return;
    if (o->break_away) {
        const int32_t k = object_skill(o);
        // The first step of a break-away starts the side step, and this counter stands still while
        // that stunt runs. Afterwards the object flies straight at full speed until the count
        // passes 20 * (6 - k): with skill 4 that is above 40, with skill 1 above 100.
        if (o->break_away_steps == 0) stunt_start(o, 16);
        o->demanded_rate[0] = o->demanded_rate[1] = o->demanded_rate[2] = 0;
        o->demanded_speed = v;
        motion_rotate_step(o);
        motion_speed_step(o);
        ++o->break_away_steps;
        if (o->break_away_steps > 20 * (6 - k)) o->break_away = o->break_away_steps = 0;
        return;
    }
    const Projectile* tm = as_moving(target);
    const DynObject* td = as_dynamic(target);
    const bool decoy = !td && tm && (tm->motion_bits & MOTION_BIT_4);
    int32_t clock = 0, band = 0;
    object_relative_bearing(o, target, clock, band);
    if (band >= 1 && band <= 3) {
        // With the target at clock 5 to 7 a skilled pilot starts a full turn, type 2 on one draw
        // in three. The rest of the chase still runs in this step.
        if (clock >= 5 && clock <= 7 && object_skill(o) >= 4) {
            stunt_start(o, game_rand() % 3 == 0 ? 2 : 1);
        } else if ((clock >= 11 || clock == 1) && !decoy && !ramming) {
            // Matches speed when close behind the target, so the chaser doesn't overrun it. With
            // the target at the origin facing +x and the chaser at (-5000, 0, 0), the product is
            // negative and 5000 is within range. A target that isn't dynamic counts as speed 0.
            Vec3 f;
            mat_get_column(f, target->orientation, 0);
            const Vec3 d = vec3_minus(o->position, target->position);
            if (vec_dot30_negative(f.x, f.y, f.z, d.x, d.y, d.z) &&
                vec_within_radius(SPEED_MATCH_RANGE, o->position, target->position))
                v = td ? td->speed : 0;
        }
    }
    if (guided) {
        Vec3 offset;
        // Moves the aim point 6250 along the chaser's own forward axis, so it still lies ahead
        // when the target is very near.
        mat_mul_vec(offset, GUIDED_AIM_OFFSET, 0, 0, o->orientation);
        aim_point = vec3_plus(seen_position(target), offset);
    } else {
        aim_point = target->position;
    }
    o->demanded_speed = v;
    motion_speed_step(o);
    const int32_t a = motion_steer_to_point(o, aim_point);
    // Guided objects don't fire; others do only when the steering result is below 2.
    if (!guided && a < 2) fire_control(o);
}

// Looks for slower objects in the way and answers a predicted collision with a stunt. It works
// only in the commanded craft's region and for an object that is moving forward.
void avoid_collisions(DynObject* o, WorldObject* target) {
    if (!(o->motion_bits & MOTION_BIT_1) || !commanded_craft ||
        o->region != commanded_craft->region || o->speed <= 0 || !o->region)
        return;
    const int32_t skill = object_skill(o);
    for (WorldObject* xo = o->region->objects; xo; xo = xo->next) {
        DynObject* x = as_dynamic(xo);
        if (!x || x == o || !intact(x)) continue;
        // An object on its way home has to get close to its target, so it doesn't dodge it.
        if (x == target && o->orders == ORDERS_RTB) continue;
        if (x->type && (x->type->flags & TYPE_FLAG_GUIDED) && skill < 4) continue;
        // Objects less than a sixth of this one's radius are ignored: for radius 6000, those below
        // 1000.
        if (int64_t(x->radius) * 6 < o->radius) continue;
        // The chance of noticing grows with skill. At skill 3 p is 54, so 55 of 100 draws pass,
        // after a first draw that lets 3 of 8 through. For the target that first draw is left out
        // and p doubles to 108, which no draw exceeds.
        int32_t p = 7 * skill + 33;
        if (x == target) {
            if (o->manoeuvre == MANOEUVRE_COLLIDE) continue;
            p *= 2;
        } else if (!(game_rand() % 8 < skill)) {
            continue;
        }
        if (game_rand() % 100 > p) continue;
        if (point_is_behind(x, o->step_start)) continue;
        // Only nearly still objects count: at speed 8000, anything faster than 1000 is passed
        // over.
        if (int64_t(std::abs(int64_t(x->speed))) * 8 > o->speed) continue;
        // A cheap test before the prediction. Speed / 640 is the distance covered in one step, and
        // 16 steps cover the 15 predicted below. Radii 1000 and 500 with speeds 6400 and 640 give
        // r = 3000 and a reach of 3176.
        const int64_t r = 2 * (int64_t(o->radius) + x->radius);
        const int64_t reach = r + 16 * ((int64_t(o->speed) + x->speed) / 640);
        if (!vec_within_radius(static_cast<int32_t>(std::min<int64_t>(reach, INT32_MAX)),
                               x->position, o->position))
            continue;
        // The prediction turns and moves copies; the objects themselves stay where they are.
        Matrix34 mo = o->orientation, mx = x->orientation;
        Vec3 po = o->position, px = x->position;
        bool predicted = false;
        // Five samples, each three steps further on. A less skilled pilot assumes that the other
        // object flies straight on.
        for (int i = 0; i < 5 && !predicted; ++i) {
            mat_rotate_y(mo, 3 * o->rotation_angle[1]);
            mat_rotate_z(mo, 3 * o->rotation_angle[2]);
            mat_rotate_x(mo, 3 * o->rotation_angle[0]);
            point_along_axis(mo, po, 3 * o->speed / 640);
            if (skill >= 3) {
                mat_rotate_y(mx, 3 * x->rotation_angle[1]);
                mat_rotate_z(mx, 3 * x->rotation_angle[2]);
                mat_rotate_x(mx, 3 * x->rotation_angle[0]);
            }
            point_along_axis(mx, px, 3 * x->speed / 640);
            predicted =
                vec_within_radius(static_cast<int32_t>(std::min<int64_t>(r, INT32_MAX)), po, px);
        }
        if (!predicted) continue;
        // The target isn't dodged but approached at full speed, and the scan goes on.
        if (x == target) {
            motion_full_speed(o);
            continue;
        }
        int32_t clock = 0, band = 0;
        object_relative_bearing(o, x, clock, band);
        // The two outer bands get the out-and-back stunts; in between, the clock picks the
        // direction of a half turn. The scan doesn't stop here, so a later object's stunt replaces
        // this one.
        if (band == 0)
            stunt_start(o, 4);
        else if (band == 4)
            stunt_start(o, 3);
        else
            stunt_start(o, clock < 6 ? 7 : 8);
    }
}

// Returns 1 only when a jump has begun. No jump starts on a surface, during the cooldown, while an
// anomaly exists or for a type without a jump duration.
int32_t hyperspace_departure_check(DynObject* o, const Vec3& point, int32_t a) {
    const int32_t jump = o->type ? o->type->jump_duration : 0;
    if ((o->region && o->region->surface) || o->jump_cooldown != 0 || o->anomaly || jump == 0)
        return 0;
    // The point must lie beyond this distance. Radius 10000 and a = 50000 give 150000 + 10000000 =
    // 10150000; on the way home 100000 replaces the whole sum.
    int64_t reach = std::min<int64_t>(5 * int64_t(o->radius) + 2 * int64_t(a), JUMP_REACH_LIMIT) +
                    JUMP_REACH_BASE;
    if (o->orders == ORDERS_RTB) reach = JUMP_REACH_RTB;
    if (vec_within_radius(static_cast<int32_t>(reach), point, o->step_start)) return 0;
    if (!hyperspace_jump_needed(o)) {
        // The cooldown was 0 to get this far, so it becomes 1000 and the following calls return
        // early instead of asking again.
        o->jump_cooldown += JUMP_COOLDOWN_DELAY;
        return 0;
    }
    // Only the first of the four interceptors that has the object targeted or selected speaks up.
    for (int n = CRAFT_IC1; n <= CRAFT_IC1 + 3; ++n) {
        CraftRecord& c = craft_table[n];
        if (c.target == o || c.selected == o) {
            pilot_chatter(&c, 2, going_hyper_lines, 72);
            break;
        }
    }
    // From here on the anomaly itself makes further checks return 0, so a jump can't be started
    // twice.
    o->anomaly = anomaly_create(o, jump);
    pilot_chatter(o, 1, jump_lines, 80);
    o->jump_cooldown = 0;
    // The jump costs the commanded craft the contents of its first pod and disarms its weapons.
    if (is_commanded(o)) {
        CraftRecord* c = commanded_craft;
        if (c->pods && craft_pod_count(c) > 0) {
            c->pods[0].state = 0;
            c->pods[0].slot = WEAPON_POD_NO_SLOT;
            c->pods[0].object = nullptr;
        }
        c->weapons_armed = 0;
        contact_count = -1;
    }
    log_printf(0, "%s entered hyperspace\n", object_display_name(o));
    o->break_away = 0;
    return 1;
}
