// Collisions between the objects and projectiles of a region.
#pragma once

struct Region;
struct WorldObject;

// The collision pass of one region step over its two lists.
void collide_region(Region* region, WorldObject* objects, WorldObject* projectiles);
