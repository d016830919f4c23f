// Spawning craft and wings: the special wing types and the wing generators.
#pragma once
#include <cstdint>

// One wing generator of a region (read from the mission file).
struct AgEntry {
    int32_t period;  // game minutes between two tries
    int32_t value2;
    uint16_t chance;  // out of 65535
    int16_t region;
    int16_t race_code;
    int16_t role_code;
    int16_t value7;
    uint8_t bytes[3];
};

// The band of types random wings are drawn from: the first type of CLASS
// 22 and the last type whose model is "ZODIAC.3DC".
extern int32_t wing_type_first;
extern int32_t wing_type_last;

// Scans types 1 to count - 1 (skipping the interceptor body "ICBODY.3DC")
// for the two special types. A type that is not found leaves its index 0.
void iam_init();

struct Region;
struct WorldObject;
struct DynObject;
struct Vec3;

// The AI orders a spawned craft starts with.
enum SpawnOrders : uint8_t {
    SPAWN_ORDERS_STRIKE = 0,
    SPAWN_ORDERS_ESCORT = 6,
    SPAWN_ORDERS_SAD = 10,
    SPAWN_ORDERS_HOLD = 11,
};

// A random type of the wing band for a level 0 to 11 (others are taken as
// the nearer bound): level 11 draws from the whole band and one below it,
// lower levels from its upper end. 0 when there is no band.
int32_t instant_random_wing_type(int32_t level);
// A random 2.30 unit vector with no zero component.
void random_direction(Vec3* out);
// A random direction at the length start + k x ((end - start) / steps),
// k = draw % steps. Fewer than 1 step gives the start length.
void random_vector_in_shell(Vec3* out, int32_t start, int32_t end, int32_t steps);
// A random point 10 to 50 radii from one of the region's static instances;
// the origin without statics.
void random_point_near_static(Vec3* out, Region* region);
// A new craft of the type in the region, holding, at its cruise speed,
// placed at position facing the point.
DynObject* instant_create_craft(Region* region, int32_t type_index, const Vec3& position,
                                const Vec3& facing);
// A wing of count craft in formation behind its leader (null when count is
// 0 or below). With a target the leader strikes it, without it searches
// and destroys. Returns the leader.
DynObject* instant_create_wing(Region* region, int32_t race, int32_t role, int32_t count,
                               const Vec3& position, const Vec3& facing, int32_t type_index,
                               WorldObject* target);
// The wing generator's event: maybe a wing near the region's scenery, and
// the next try queued.
void ag_wing_generate(AgEntry* entry);
