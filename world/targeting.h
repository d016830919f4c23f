// Targeting and fire control of computer-run objects.
#pragma once

struct DynObject;
struct Region;

// The retarget decision, when the retarget timer runs out.
void ai_retarget(DynObject* object, Region* region);
// Fires the object's turrets at what they track; every step.
void turrets_fire(DynObject* object);
struct WorldObject;
// Rebuilds the object's list of the nearest objects of its region.
void scan_nearest_objects(WorldObject* object);
