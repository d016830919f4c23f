/*
 * Builds random craft and wings and runs the generators that bring them into a region. The type
 * draw works from the band that iam_init leaves in wing_type_first and wing_type_last, so that
 * scan has to run first, once the type tables are filled. A generator entry reaches
 * ag_wing_generate, which tests region and chance, draws a place, a type, a count, a role and a
 * race, hands them to instant_create_wing and queues the entry again. The draws share the
 * game_rand sequence, so their number and order are part of the behaviour.
 */
#include "world/spawn.h"

#include <algorithm>
#include <cstring>

#include "core/debuglog.h"
#include "core/fixed.h"
#include "core/random.h"
#include "core/satdiv.h"
#include "player/craft_table.h"
#include "world/alliance.h"
#include "world/dynobject.h"
#include "world/events.h"
#include "world/objtypes.h"
#include "world/placement.h"
#include "world/region.h"
#include "world/restart.h"
#include "world/steering.h"
#include "world/world_data.h"

int32_t wing_type_first = 0;
int32_t wing_type_last = 0;
// Kept here with the generators it gates; restart sets it.
int32_t ag_enabled = 0;

void iam_init() {
    wing_type_first = 0;
    wing_type_last = 0;
    bool first_found = false;
    for (int32_t t = 1; t < object_type_count; ++t) {
        // A type without a model name is compared as an empty string, since the comparisons below
        // need a real pointer.
        const char* model = type_names[t].model_name ? type_names[t].model_name : "";
        if (names_equal(model, "ICBODY.3DC")) continue;
        if (!first_found && object_types[t].type_class == TYPE_CLASS_WING_FIRST) {
            wing_type_first = t;
            first_found = true;
        }
        if (std::strcmp(model, "ZODIAC.3DC") == 0) wing_type_last = t;
    }
}

int32_t instant_random_wing_type(int32_t level) {
    // An index still at 0 means the scan found no such type, and a reversed band would give a
    // range of 0 or less.
    if (wing_type_first <= 0 || wing_type_last <= 0 || wing_type_last < wing_type_first) return 0;
    level = std::clamp(level, 0, 11);
    const int32_t range = wing_type_last - wing_type_first + 1;
    // With a band of 24 types, level 0 gives a = 24 / 12 = 2, a draw from the last three types;
    // level 11 divides by 1 and gives a = 24.
    const int32_t a = range / (12 - level);
    return wing_type_last - game_rand() % (a + 1);
}

void random_direction(Vec3* out) {
    int32_t c[3];
    // Each try takes six draws, a sign and a size for each axis, and one zero component throws all
    // three away.
    do {
        for (int32_t& v : c) {
            const int32_t sign = (game_rand() & 1) ? 1 : -1;
            v = sign * game_rand();
        }
    } while (c[0] == 0 || c[1] == 0 || c[2] == 0);
    vec_normalize30(*out, c[0], c[1], c[2]);
}

void random_vector_in_shell(Vec3* out, int32_t start, int32_t end, int32_t steps) {
    int32_t k = 0;
    int32_t step = 0;
    // Without steps no draw is taken for k, the modulo by zero is avoided and the length stays at
    // start.
    if (steps >= 1) {
        k = game_rand() % steps;
        // From 10000 to 50000 in 100 steps the step is 400; k ends at 99, so the longest result is
        // 49600 and end itself is not reached.
        step = sat_s32((int64_t(end) - start) / steps);
    }
    Vec3 dir;
    random_direction(&dir);
    const int32_t length = sat_s32(int64_t(start) + int64_t(k) * step);
    vec_scale30(*out, dir.x, dir.y, dir.z, length);
}

void random_point_near_static(Vec3* out, Region* region) {
    if (!region || region->static_count <= 0 || !region->statics) {
        *out = {0, 0, 0};
        return;
    }
    const StaticInstance& s = region->statics[game_rand() % region->static_count];
    const Vec3 centre = s.node ? s.node->position : s.position;
    // An instance without a node has radius 0, which shrinks the shell to nothing: the point is
    // then the instance's own position.
    const int64_t radius = s.node ? s.node->radius : 0;
    // A nearer band for planets and stations is drawn but never used: its
    // draws keep the random sequence every later draw depends on.
    const StaticInstance& other = region->statics[game_rand() % region->static_count];
    Vec3 offset;
    if (other.kind == STATIC_PLANET || other.kind == STATIC_STATION)
        random_vector_in_shell(&offset, sat_s32(2 * radius), sat_s32(4 * radius), 100);
    random_vector_in_shell(&offset, sat_s32(10 * radius), sat_s32(50 * radius), 100);
    *out = vec3_plus(centre, offset);
}

DynObject* instant_create_craft(Region* region, int32_t type_index, const Vec3& position,
                                const Vec3& facing) {
    DynObject* o = dynamic_alloc();
    dynamic_init(o, region, type_index, nullptr);
    region_add_object(region, o, nullptr);
    o->orders = SPAWN_ORDERS_HOLD;
    o->speed_setting = o->type ? o->type->vcrs : 0;
    o->steering = STEER_NONE;
    // The facing argument is a point in the world, not a direction.
    object_place_facing(o, position, facing);
    return o;
}

DynObject* instant_create_wing(Region* region, int32_t race, int32_t role, int32_t count,
                               const Vec3& position, const Vec3& facing, int32_t type_index,
                               WorldObject* target) {
    if (count <= 0) return nullptr;
    DynObject* lead = instant_create_craft(region, type_index, position, facing);
    if (target) {
        // The lead's target and escorted object must be set before the loop below, which copies
        // them to the followers.
        lead->orders = SPAWN_ORDERS_STRIKE;
        lead->escorted = target;
        lead->target = target;
    } else {
        lead->orders = SPAWN_ORDERS_SAD;
    }
    lead->leader = nullptr;
    lead->race = static_cast<uint8_t>(race);
    lead->role = static_cast<uint8_t>(role);
    lead->speed_setting = lead->type ? lead->type->vcrs : 0;
    lead->retarget_timer = 1000;
    lead->steering = STEER_FOLLOW;
    int32_t timer = lead->retarget_timer;
    Vec3 forward;
    // Added to a follower's own place, the lead's forward axis gives a point straight ahead, so
    // the whole wing takes the same heading.
    mat_get_column(forward, lead->orientation, 0);
    for (int32_t k = count - 1; k >= 1; --k) {
        // With a radius of 100, k = 1 stands 300 back and 300 to one side, k = 2 stands 600 back
        // and 600 to the other, and k = 3 stands 600 back on the first side again.
        const int32_t d = sat_s32(3 * int64_t(lead->radius) * (k / 2 + 1));
        Vec3 offset;
        mat_mul_vec(offset, -d, (k % 2 == 0) ? -d : d, -(d >> 1), lead->orientation);
        const Vec3 at = vec3_plus(lead->position, offset);
        DynObject* f = instant_create_craft(region, type_index, at, vec3_plus(at, forward));
        f->race = lead->race;
        f->role = lead->role;
        f->orders = SPAWN_ORDERS_ESCORT;
        f->leader = lead;
        // As home and leader, the lead is what ai_retarget makes this follower defend.
        f->home = lead;
        f->escorted = lead->escorted;
        f->target = lead->target;
        f->steering = STEER_FOLLOW;
        f->speed_setting = f->type ? f->type->vcrs : 0;
        // Each craft's timer is 1000 longer than the one before: a wing of three gets 1000, 2000
        // and 3000, which spreads the retargeting out.
        timer += 1000;
        f->retarget_timer = timer;
    }
    return lead;
}

void ag_wing_generate(AgEntry* entry) {
    if (!entry) return;
    // A region number out of range gives null: no wing is made, but the entry is still queued
    // again below.
    Region* region = (entry->region >= 0 && entry->region < region_count)
                         ? &region_table[entry->region]
                         : nullptr;
    // A crowded region puts the try off by one minute instead of a whole period, and takes no
    // random draw.
    if (region && region->object_count > 16) {
        event_add_ag(entry, sat_s32(int64_t(world_minutes) + 1), &event_queue);
        return;
    }
    // The draw comes last, so it is taken only when the other tests pass. It is at most 65534: a
    // chance of 65535 succeeds each time, a chance of 0 not at all.
    if (region && commanded_craft && commanded_craft->region == region && ag_enabled &&
        entry->chance > game_rand() % 65535) {
        Vec3 offset, anchor;
        random_vector_in_shell(&offset, 65536, 3145727, 65536);
        random_point_near_static(&anchor, region);
        log_printf(0, "wing generated in %s\n", region->name ? region->name : "");
        const int32_t type = instant_random_wing_type(11);
        const int32_t count = game_rand() % 2 + 1;
        const int32_t role = role_pick(entry->role_code);
        const int32_t race = race_pick(entry->race_code);
        // Type 0 means there is no band; the draws above have been spent all the same.
        if (type > 0)
            instant_create_wing(region, race, role, count, anchor, vec3_plus(anchor, offset), type,
                                nullptr);
    }
    // A period of 0 or less would be due again at once and fire forever.
    const int32_t period = entry->period > 0 ? entry->period : 1;
    event_add_ag(entry, static_cast<int32_t>(uint32_t(world_minutes) + uint32_t(period)),
                 &event_queue);
}
