// The collision pass of a region, run once per step after every object has
// moved: pairs whose paths came close during the step are settled by kind
// (two shots or guided missiles, a shot or mine hitting a body, two solid
// bodies bouncing apart), and on a planet surface movers and shots are
// tested against the drawn ground objects. Solid bodies collide only with
// the "Collisions" setup option on; shots and guided missiles always do.
#pragma once
#include <cstdint>
#include <functional>

#include "core/vector.h"

struct WorldObject;
struct Region;

// The contact point of the last pair collide_test found.
extern Vec3 collision_point;

void collide_region(Region* region, WorldObject* dynamic_list, WorldObject* projectile_list);
// Called first by collide_region when set: the tests of the region step
// watch the pass through it.
extern std::function<void(Region*, WorldObject*, WorldObject*)> collide_region_observer;
// 1 when a and b touched during the step (collision_point is set), else 0.
int32_t collide_test(WorldObject* a, WorldObject* b);
void collide_pair(WorldObject* a, WorldObject* b);
// Two projectile-like objects: each mine among them ends.
void collide_projectiles(WorldObject* a, WorldObject* b);
void collide_solid(WorldObject* a, WorldObject* b);
// Shot, guided missile or mine s hits t. Returns 0.
int32_t projectile_hit(WorldObject* t, WorldObject* s);
