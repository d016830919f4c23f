/*
 * Opens, animates and removes the disc pairs through which an object makes a long trip inside its
 * region. trip_of works out both disc positions and serves the jump test as well as the creation,
 * so the two agree on the geometry. Each anomaly sits in its region's list, and its nodes also sit
 * in the region's scenery group. The update moves it through its states, keeping the current glow
 * in the entry node itself, and takes finished ones out of list, group and objects before freeing
 * them.
 */
#include "world/anomalies.h"

#include <algorithm>
#include <new>

#include "core/debuglog.h"
#include "core/fatal.h"
#include "core/fixed.h"
#include "core/random.h"
#include "world/dynobject.h"
#include "world/model_group.h"
#include "world/object_names.h"
#include "world/region.h"

namespace {

struct Trip {
    Vec3 from, to, entry, exit;
};

// Entry lies five object radii ahead of the start, and exit ten capped target radii short of the
// destination. An object that is not dynamic is its own target, so its trip has no length.
Trip trip_of(WorldObject* object) {
    Trip t{};
    t.from = object->position;
    WorldObject* target = object;
    if (DynObject* o = as_dynamic(object)) target = dynamic_effective_target(o);
    t.to = target->position;
    const DynObject* dyn_target = as_dynamic(target);
    // A target that is itself travelling will come out at its exit disc, so the trip aims there
    // instead of at its present position.
    if (dyn_target && dyn_target->anomaly && dyn_target->anomaly->exit_node)
        t.to = dyn_target->anomaly->exit_node->position;
    const Vec3 dir = vec3_unit30(vec3_minus(t.to, t.from));
    // The unsigned product avoids signed overflow for a huge radius; the cap below keeps the other
    // product within 16000000.
    const int32_t near = static_cast<int32_t>(uint32_t(object->radius) * 5u);
    const int32_t far = 10 * std::min(target->radius, ANOMALY_TARGET_RADIUS_CAP);
    t.entry = vec3_plus(t.from, vec3_scaled30(dir, near));
    t.exit = vec3_minus(t.to, vec3_scaled30(dir, far));
    return t;
}

// anomaly_glow reverses this: glow 16 is stored as -144 and read back as 144 - 128 = 16.
void put_glow(WorldObject* node, int32_t g) {
    static_cast<AnomalyNode*>(node)->normal[FACE_ANIM_START_STEP] = static_cast<int16_t>(-g - 128);
}

WorldObject* disc_make(Region* region, const Vec3& centre, int32_t size) {
    AnomalyNode* d = new (std::nothrow) AnomalyNode{};
    if (!d) alloc_failed("anomalies", __LINE__);
    d->flags = ANOMALY_NODE_FLAGS;
    d->position = centre;
    d->radius = size / 32;
    d->region = region;
    d->point_count = 5;
    d->colour = 1;  // animation table index
    d->normal[FACE_ANIM_THIRD] = 1;
    d->normal[FACE_ANIM_PLAY_MODE] = 0;
    d->normal[FACE_ANIM_START_STEP] = -128;  // glow 0
    // The corners take the first four indices after the group's own vertices, as counted at this
    // moment.
    const int16_t base = region->group ? region->group->vertex_count : 0;
    static constexpr int16_t corner[5] = {0, 1, 2, 3, 0};
    static constexpr int16_t uv[5][2] = {{0, 0}, {127, 0}, {127, 127}, {0, 127}, {0, 0}};
    for (int i = 0; i < 5; ++i) {
        d->corner_points[i] = static_cast<int16_t>(base + corner[i]);
        d->corner_texels[i][0] = uv[i][0];
        d->corner_texels[i][1] = uv[i][1];
    }
    // These pointers lead into the node itself, so a node must not be copied or moved in memory.
    d->points = d->corner_points;
    d->texture_slot = 0;
    d->texture_coords = &d->corner_texels[0][0];
    region_group_add_node(region, d);
    return d;
}

// Objects still pointing at the anomaly must be cleared before it is freed, or they would keep a
// dangling pointer.
void anomaly_remove(Region* region, Anomaly* a) {
    for (Anomaly** link = &region->anomalies; *link; link = &(*link)->next) {
        if (*link == a) {
            *link = a->next;
            break;
        }
    }
    region_group_remove_node(region, a->entry_node);
    region_group_remove_node(region, a->exit_node);
    for (WorldObject* o = region->objects; o; o = o->next) {
        DynObject* d = as_dynamic(o);
        if (!d || d->anomaly != a) continue;
        d->anomaly = nullptr;
        log_printf(0, "%s leaving hyperspace\n", object_display_name(d));
    }
    anomaly_free(a);
}

}  // namespace

int32_t anomaly_glow(const WorldObject* node) {
    return -int32_t(static_cast<const AnomalyNode*>(node)->normal[FACE_ANIM_START_STEP]) - 128;
}

// A target radius of 100000 puts the exit 1000000 short, so the trip must be longer than 1800000.
// The sum is 64-bit so that adding the margin cannot overflow.
int32_t hyperspace_jump_needed(WorldObject* object) {
    const Trip t = trip_of(object);
    const Vec3 short_by = vec3_minus(t.exit, t.to);
    const Vec3 whole = vec3_minus(t.from, t.to);
    const int64_t margin = int64_t(vec_length(short_by.x, short_by.y, short_by.z)) + 800000;
    return margin < vec_length(whole.x, whole.y, whole.z) ? 1 : 0;
}

Anomaly* anomaly_create(WorldObject* object, int32_t duration) {
    Region* region = object->region;
    const Trip t = trip_of(object);
    Anomaly* a = new (std::nothrow) Anomaly{};
    if (!a) alloc_failed("anomalies", __LINE__);
    a->size = object->radius;
    a->duration = duration;
    a->state = ANOMALY_OPENING;
    a->next = region->anomalies;
    region->anomalies = a;
    a->entry_node = disc_make(region, t.entry, a->size);
    a->exit_node = disc_make(region, t.exit, a->size);
    return a;
}

// Glow changes by one per call, while travel time counts in step_ms, so the call rate sets the
// speed of opening and closing.
void anomaly_update_region(Region* region, int32_t step_ms) {
    for (Anomaly* a = region->anomalies; a; a = a->next) {
        if (a->state == ANOMALY_DONE) continue;
        int32_t g = anomaly_glow(a->entry_node);
        switch (a->state) {
            case ANOMALY_OPENING:
                g = 16;
                break;
            case ANOMALY_CLOSING_IN:
                // From 16 the glow falls to 2 in 14 calls, and the next call changes the state.
                if (g > 2)
                    --g;
                else
                    a->state = ANOMALY_TRAVELLING;
                break;
            case ANOMALY_TRAVELLING:
                a->elapsed = static_cast<int32_t>(uint32_t(a->elapsed) + uint32_t(step_ms));
                if (a->elapsed >= a->duration) {
                    a->state = ANOMALY_OPENING_OUT;
                    a->elapsed = a->duration;
                }
                // Fully closed, the disc flickers.
                g = g == 0 ? game_rand() % 3 : g - 1;
                break;
            case ANOMALY_OPENING_OUT:
                // Travel leaves the glow at 0 to 2, so reopening to 18 takes 16 to 18 calls.
                if (++g >= 18) a->state = ANOMALY_DONE;
                break;
            default:
                break;
        }
        put_glow(a->entry_node, g);
        put_glow(a->exit_node, g);
    }
    // Removal waits for a second pass because the first still writes to the nodes after a state
    // becomes done. next is read before the record is freed.
    Anomaly* a = region->anomalies;
    while (a) {
        Anomaly* next = a->next;
        if (a->state == ANOMALY_DONE) anomaly_remove(region, a);
        a = next;
    }
}
