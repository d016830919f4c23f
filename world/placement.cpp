/*
 * Walks the list of drawn nodes twice over: once to find what a mover's path strikes, once to
 * offer contacts, so an object that isn't in that list can be neither hit here nor offered. The
 * path test narrows in stages, from a box around the segment to whole objects, then to their
 * parts, and changes its end point only when something is struck. Placing an object writes its
 * orientation and both copies of its position together. The draw distance is plain shared state
 * with a change flag that is raised here but not lowered.
 */
#include "world/placement.h"

#include <algorithm>

#include "core/fixed.h"
#include "core/vector.h"
#include "flight/contact_list.h"
#include "flight/contacts.h"
#include "scene/visible_nodes.h"
#include "world/damage.h"
#include "world/dynobject.h"
#include "world/model_group.h"
#include "world/world_object.h"

double visibility_distance = 60.0;
int32_t visibility_changed = 0;

namespace {

constexpr uint32_t NODE_NO_HIT = 2 | 8;  // nodes never offered to hits and contacts
constexpr uint32_t PART_SKIPPED = 0x4000 | 0x20;
constexpr int32_t UP = 0x3FFFFFF0;
constexpr int32_t VERTICAL_LIMIT = 10;

// The box spanning two points, grown on every side.
struct Box {
    // Held in 64 bits because a coordinate near the 32-bit limit plus a radius or margin would
    // overflow.
    int64_t lo[3], hi[3];
    bool holds(const Vec3& p, int64_t grow) const {
        const int32_t c[3] = {p.x, p.y, p.z};
        for (int i = 0; i < 3; ++i)
            if (c[i] < lo[i] - grow || c[i] > hi[i] + grow) return false;
        return true;
    }
};

Box box_of(const Vec3& a, const Vec3& b, int64_t grow) {
    const int32_t pa[3] = {a.x, a.y, a.z}, pb[3] = {b.x, b.y, b.z};
    Box box;
    for (int i = 0; i < 3; ++i) {
        box.lo[i] = int64_t(std::min(pa[i], pb[i])) - grow;
        box.hi[i] = int64_t(std::max(pa[i], pb[i])) + grow;
    }
    return box;
}

}  // namespace

void object_place_facing(WorldObject* object, const Vec3& a, const Vec3& b) {
    const Vec3 f = vec3_unit30(vec3_minus(b, a));
    Matrix34& m = object->orientation;
    if (f.x == 0 && f.y == 0 && f.z == 0) {
        // Nothing to face: an all-zero frame could never turn again.
        matrix_identity(m);
    } else {
        Vec3 side = vec3_cross30({0, 0, UP}, f);
        // A nearly vertical f makes the cross product almost zero, too short to give a direction.
        // The fixed vector replaces it: for f straight up the side becomes about (100, -100, 0)
        // before it is brought to unit length.
        if (std::abs(side.x) < VERTICAL_LIMIT && std::abs(side.y) < VERTICAL_LIMIT &&
            std::abs(side.z) < VERTICAL_LIMIT)
            side = vec3_cross30({100, 100, 0}, f);
        const Vec3 s = vec3_unit30(side);
        const Vec3 t = vec3_unit30(vec3_cross30(f, s));
        mat_set_column(m, 0, f.x, f.y, f.z);
        mat_set_column(m, 1, s.x, s.y, s.z);
        mat_set_column(m, 2, t.x, t.y, t.z);
    }
    mat_set_column(m, 3, a.x, a.y, a.z);
    object->position = a;
}

// The first match in list order wins, not the nearest one. A miss leaves b as it was.
WorldObject* segment_hit_object(WorldObject* mover, const Vec3& a, Vec3& b, int32_t margin) {
    const Box box = box_of(a, b, margin);
    bool have_direction = false;
    Vec3 u{0, 0, 0};
    int32_t length = 0;
    for (const VisibleNode& drawn : visible_nodes) {
        WorldObject* object = drawn.object;
        if (!object || (object->flags & NODE_NO_HIT)) continue;
        if (object->destruction != DESTRUCTION_INTACT) continue;
        if (!box.holds(drawn.position, object->radius)) continue;
        if (!object->group) continue;
        for (const WorldObject* part = object->group->nodes; part; part = part->next) {
            // Both bits must be set to skip a part; one alone still leaves it solid.
            if ((part->flags & PART_SKIPPED) == PART_SKIPPED) continue;
            Vec3 turned;
            mat_mul_vec(turned, part->position.x, part->position.y, part->position.z,
                        object->orientation);
            // Part positions are 32 times finer than world positions, so a turned offset of 320
            // adds 10.
            const Vec3 p = vec3_plus(drawn.position, {turned.x >> 5, turned.y >> 5, turned.z >> 5});
            if (!box.holds(p, part->radius)) continue;
            // Worked out once, for the first part that passes its box, and reused for the rest.
            if (!have_direction) {
                const Vec3 d = vec3_minus(b, a);
                length = vec_length(d.x, d.y, d.z);
                u = vec3_unit30(d);
                have_direction = true;
            }
            const Vec3 r = vec3_minus(p, a);
            const int32_t h = vec_dot30(r.x, r.y, r.z, u.x, u.y, u.z);
            // The part's centre, projected on the path, must fall between its two ends.
            if (h < 0 || h > length) continue;
            Vec3 along;
            vec_scale30(along, u.x, u.y, u.z, h >> 5);
            b = vec3_plus(a, along);
            // A mover that isn't a moving object hits with energy 0 and no launcher.
            const Projectile* m = as_moving(mover);
            object_hit(object, m ? m->energy : 0, m ? m->launcher : nullptr);
            return object;
        }
    }
    return nullptr;
}

void visibility_increase() {
    if (visibility_distance >= 100.0) return;
    visibility_distance += 10.0;
    visibility_changed = 1;
}

void visibility_decrease() {
    if (visibility_distance <= 20.0) return;
    visibility_distance -= 10.0;
    visibility_changed = 1;
}

void contacts_collect(ModelGroup* group, const Matrix34& frame) {
    for (const VisibleNode& drawn : visible_nodes) {
        // Tested before each object, so contact_add isn't called on a full list.
        if (contact_count >= CONTACT_CAPACITY) return;
        WorldObject* object = drawn.object;
        if (!object || (object->flags & NODE_NO_HIT)) continue;
        if (object_has_instance_mark(object)) contact_add(object, group, frame);
    }
}
