// The collision pass: pairs by closest approach during the step, settled by
// kind, and ground contact on planet surfaces.
#include "world/collision.h"

#include <algorithm>

#include "core/fixed.h"
#include "core/profiler.h"
#include "player/setup_file.h"
#include "world/damage.h"
#include "world/dynobject.h"
#include "world/manoeuvre.h"
#include "world/motion.h"
#include "world/objtypes.h"
#include "world/placement.h"
#include "world/region.h"
#include "world/weapons.h"

// Settles the contacts of one step from the start and end positions of the movers. A dynamic
// object that takes part is paired with the later ones on its list and then with the projectiles;
// filters drop pairs that may not meet, collide_test finds the closest approach, and collide_pair
// picks the outcome. collide_test writes collision_point and projectile_hit reads it, so a contact
// must be settled before the next pair is tested. A spent shot gets a negative lifetime and stays
// on its list.
Vec3 collision_point{0, 0, 0};
std::function<void(Region*, WorldObject*, WorldObject*)> collide_region_observer;

namespace {

// The profiler counts the pass under this stage.
constexpr int16_t COLLISION_STAGE = 5;
constexpr int32_t DAMAGE_UNIT = 25000;  // speed units per point, rounded up
constexpr int32_t SEPARATION_MARGIN = 2000;
constexpr int32_t MINE_PROXIMITY = 50000;
constexpr int16_t TYPE_FLAG_NOT_COLLIDABLE = 0x800;
constexpr int16_t MINE_CLASS = 10;

// The sum goes through unsigned because signed overflow is undefined in C++; a sum too large wraps
// round.
int32_t wrap_add(int32_t a, int32_t b) {
    return static_cast<int32_t>(uint32_t(a) + uint32_t(b));
}

uint16_t type_flags(const WorldObject* o) {
    const Projectile* p = as_moving(const_cast<WorldObject*>(o));
    return p && p->type ? static_cast<uint16_t>(p->type->flags) : 0;
}

bool is_guided(const WorldObject* o) {
    return (o->flags & OBJ_DYNAMIC) && (type_flags(o) & TYPE_FLAG_GUIDED);
}

bool is_projectile_like(const WorldObject* o) {
    return (o->flags & OBJ_PROJECTILE) || is_guided(o);
}

bool is_mine(const WorldObject* o) {
    const Projectile* p = as_moving(const_cast<WorldObject*>(o));
    return p && p->type && p->type->type_class == MINE_CLASS && p->type->turret_count == 0;
}

bool is_dynamic(const WorldObject* o) {
    return (o->flags & OBJ_DYNAMIC) != 0;
}

bool intact(const WorldObject* o) {
    return o->destruction == DESTRUCTION_INTACT;
}

// A shot, guided missile or mine that already hit this step stays on its
// list until the purge; it must not hit again.
bool ended(const Projectile* p) {
    // The kind test matters: a negative lifetime on an ordinary ship does not take it out of the
    // pass.
    return (is_projectile_like(p) || is_mine(p)) && p->lifetime < 0;
}

bool beaming(const DynObject* d) {
    return d && (d->manoeuvre == MANOEUVRE_BEAM_UP || d->manoeuvre == MANOEUVRE_BEAM_DOWN);
}

bool untowed_in_anomaly(const DynObject* d) {
    return d && d->anomaly && !d->tractor_holder;
}

bool docking(const DynObject* d) {
    return d && (d->orders == ORDERS_RTB || d->orders == ORDERS_GET_CARGO);
}

// Whether Q's loop over further partners is over after a contact.
bool pair_loop_over(const Projectile* q) {
    return !intact(q) || (type_flags(q) & (TYPE_FLAG_GUIDED | TYPE_FLAG_NOT_COLLIDABLE));
}

// The intact, ended and beaming checks here look at x alone, since takes_part has already checked
// q before the loops.
bool pair_skipped(const Projectile* q, const Projectile* x, bool collisions_on) {
    const DynObject* qd = as_dynamic(q);
    const DynObject* xd = as_dynamic(x);
    if (!collisions_on && !(type_flags(q) & TYPE_FLAG_GUIDED) &&
        !(type_flags(x) & TYPE_FLAG_GUIDED))
        return true;
    if (!intact(x) || ended(x)) return true;
    if (q->immune_to == x || x->immune_to == q) return true;
    if (beaming(xd) || untowed_in_anomaly(xd)) return true;
    if (q->launcher == x || x->launcher == q) return true;
    if (!(x->motion_bits & MOTION_BIT_2)) return true;
    // A docking craft must be able to reach its target, so that one pair is dropped; it can still
    // meet other bodies.
    if (docking(qd)) return qd->target == x;
    if (docking(xd)) return xd->target == q;
    return false;
}

bool takes_part(const Projectile* q) {
    const DynObject* qd = as_dynamic(q);
    return intact(q) && !ended(q) && !beaming(qd) && !untowed_in_anomaly(qd) &&
           (q->motion_bits & MOTION_BIT_2);
}

}  // namespace

void collide_region(Region* region, WorldObject* dynamic_list, WorldObject* projectile_list) {
    if (collide_region_observer) collide_region_observer(region, dynamic_list, projectile_list);
    const int16_t saved_stage = render_stage;
    render_stage = COLLISION_STAGE;
    const bool collisions_on = setup_options[SETUP_COLLISIONS] != 0;
    const bool surface = region && region->surface != 0;
    for (WorldObject* qo = dynamic_list; qo; qo = qo->next) {
        Projectile* q = as_moving(qo);
        if (!q || !takes_part(q)) continue;
        bool over = false;
        for (WorldObject* xo = qo->next; xo && !over; xo = xo->next) {
            Projectile* x = as_moving(xo);
            if (!x || pair_skipped(q, x, collisions_on)) continue;
            if (collide_test(q, x)) {
                collide_pair(q, x);
                over = pair_loop_over(q);
            }
        }
        // Shots are not tested against one another. The collisions option is not asked here, so
        // they hit with it off too.
        for (WorldObject* po = projectile_list; po && !over; po = po->next) {
            Projectile* p = as_moving(po);
            if (!p || p->launcher == q || ended(p)) continue;
            if (collide_test(q, p)) {
                collide_pair(q, p);
                over = pair_loop_over(q);
            }
        }
        if (surface) {
            const Vec3 start = q->step_start;
            // Ground contact is tested even when the pair loops ended early. Damage grows with
            // speed up to a cap: speed 5000 gives 60, and 11700 or more gives 127.
            if (segment_hit_object(q, start, q->moved, q->radius))
                object_take_damage(q, std::min(q->speed / 100 + 10, 127), nullptr);
        }
    }
    if (surface) {
        for (WorldObject* po = projectile_list; po; po = po->next) {
            Projectile* p = as_moving(po);
            if (!p) continue;
            const Vec3 start = p->step_start;
            if (segment_hit_object(p, start, p->moved, p->radius)) p->lifetime = -2;
        }
    }
    render_stage = saved_stage;
}

// Works on a's offset from b: d0 at the start of the step, m its change over the step. The closest
// point lies at the fraction w/s along m. With d0 (100, 10, 0) and an end offset of (-100, 10, 0),
// m is (-200, 0, 0), w 20000 and s 40000; m shrinks to (-100, 0, 0) and c is (0, 10, 0), a
// distance of 10.
int32_t collide_test(WorldObject* ao, WorldObject* bo) {
    Projectile* a = as_moving(ao);
    Projectile* b = as_moving(bo);
    if (!a || !b) return 0;
    int32_t r = wrap_add(a->radius, b->radius);
    if ((is_mine(a) && is_dynamic(b)) || (is_mine(b) && is_dynamic(a)))
        r = wrap_add(r, MINE_PROXIMITY);
    // A cheap rejection on the end positions before the dot products, using the contact distance
    // before it is reduced below.
    const int32_t reach = wrap_add(wrap_add(a->speed, wrap_add(r, r)), b->speed);
    if (!vec_within_radius(reach, a->moved, b->moved)) return 0;
    // The reduction also covers the mine margin: radii 100 and 200 with a mine give 50300, then
    // 33533. The 64-bit product keeps the doubling from overflowing.
    if (is_dynamic(b)) r = static_cast<int32_t>(int64_t(r) * 2 / 3);
    const Vec3 d0 = vec3_minus(a->step_start, b->step_start);
    const Vec3 d1 = vec3_minus(a->moved, b->moved);
    Vec3 m = vec3_minus(d1, d0);
    if (m.x || m.y || m.z) {
        const int32_t w = static_cast<int32_t>(0u - uint32_t(vec_dot_sat(d0, m)));
        // Not approaching, so the start of the step was closest. When w reaches s, m stays whole
        // and the end is closest.
        if (w <= 0) {
            m = {0, 0, 0};
        } else {
            const int32_t s = vec_dot_sat(m, m);
            if (w < s) m = {fix_muldiv(m.x, w, s), fix_muldiv(m.y, w, s), fix_muldiv(m.z, w, s)};
        }
    }
    const Vec3 c = vec3_plus(d0, m);
    if (!vec_within_radius(r, c, {0, 0, 0})) return 0;
    const Vec3 sum = vec3_plus(a->step_start, b->step_start);
    collision_point = vec3_plus({sum.x / 2, sum.y / 2, sum.z / 2}, c);
    return 1;
}

void collide_pair(WorldObject* a, WorldObject* b) {
    // A mine acts as a shot: it is not solid, and a ship that meets it takes
    // its energy rather than bouncing off it.
    const bool pa = is_projectile_like(a) || is_mine(a);
    const bool pb = is_projectile_like(b) || is_mine(b);
    if (pa && pb)
        collide_projectiles(a, b);
    else if (!pa && !pb)
        collide_solid(a, b);
    else if (pa)
        projectile_hit(b, a);
    else
        projectile_hit(a, b);
}

void collide_projectiles(WorldObject* a, WorldObject* b) {
    if (is_mine(a)) static_cast<Projectile*>(a)->lifetime = -1;
    if (is_mine(b)) static_cast<Projectile*>(b)->lifetime = -1;
}

void collide_solid(WorldObject* ao, WorldObject* bo) {
    Projectile* a = as_moving(ao);
    Projectile* b = as_moving(bo);
    if (!a || !b) return;
    Vec3 v{0, 0, 0};
    point_along_axis(a->orientation, v, a->speed);
    point_back_along_axis(b->orientation, v, b->speed);
    // v holds the relative velocity, rounded up to whole damage points: equal velocities give 0
    // and no hit, length 1 gives 1, and 60000 gives 3.
    const uint32_t dmg = (uint32_t(vec_length(v.x, v.y, v.z)) + (DAMAGE_UNIT - 1)) / DAMAGE_UNIT;
    if (dmg) {
        object_hit(a, static_cast<int32_t>(dmg), b);
        object_hit(b, static_cast<int32_t>(dmg), a);
    }
    // c splits the line between the centres in the ratio of the radii. With radii 100 and 300 and
    // centres 200 apart, c lies 50 from a and 150 from b; the pushes are 2050 and 2150, and the
    // centres end 4400 apart, the radii plus two margins.
    const int32_t ra = a->radius, rb = b->radius;
    const int32_t rsum = wrap_add(ra, rb);
    const Vec3 gap = vec3_minus(b->moved, a->moved);
    const Vec3 c = vec3_plus(a->moved, {fix_muldiv(gap.x, ra, rsum), fix_muldiv(gap.y, ra, rsum),
                                        fix_muldiv(gap.z, ra, rsum)});
    Vec3 u;
    vec_normalize30(u, gap.x, gap.y, gap.z);
    Matrix34 work{};
    // The direction from a to b becomes the axis that the point functions move along, so a goes
    // backwards and b forwards.
    mat_set_column(work, 0, u.x, u.y, u.z);
    const int32_t push_a = wrap_add(ra - vec_distance(c, a->moved), SEPARATION_MARGIN);
    const int32_t push_b = wrap_add(rb - vec_distance(c, b->moved), SEPARATION_MARGIN);
    point_back_along_axis(work, a->moved, push_a);
    a->position = a->moved;
    point_along_axis(work, b->moved, push_b);
    b->position = b->moved;
}

int32_t projectile_hit(WorldObject* t, WorldObject* so) {
    Projectile* s = as_moving(so);
    if (!s) return 0;
    const DynObject* td = as_dynamic(t);
    // Read before the damage below lowers the shields. A target without shields, or a contact in a
    // surface region, gives -2 instead of -1.
    const bool absorbed = !(s->region && s->region->surface) && td && td->shields != 0;
    s->lifetime = absorbed ? -1 : -2;
    if (is_dynamic(s)) {
        if (is_guided(s)) {
            if (s == player_missile) player_missile = nullptr;
            object_take_damage(t, s->energy, s->launcher);
        } else if (is_mine(s)) {
            // A mine spares what its own launcher launched; a mine nobody
            // launched spares nobody.
            const Projectile* tm = as_moving(t);
            if (!(s->launcher && tm && tm->launcher == s->launcher))
                object_take_damage(t, s->energy, s->launcher);
        }
        return 0;
    }
    if (s == player_missile) player_missile = nullptr;
    object_take_damage(t, s->energy, s->launcher);
    // Position and the matrix's translation column are set together so that both hold the contact
    // point; a guided missile or mine returns before this.
    s->position = collision_point;
    mat_set_column(s->orientation, 3, collision_point.x, collision_point.y, collision_point.z);
    return 0;
}
