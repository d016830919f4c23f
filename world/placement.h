// World operations that every part of the simulation shares: turning an
// object to face a point, testing a mover's path against the parts of the
// objects drawn last frame, stepping the visibility distance, and offering
// the drawn objects to the contact list. Where an object is lies in
// world/world_position.h, removing the references to it in world/forget.h.
#pragma once
#include <cstdint>

#include "core/vector.h"

struct WorldObject;
struct ModelGroup;

// Places the object at a and turns it to face b (a right-handed frame with
// its second axis level; straight up or down uses a fixed side instead, and
// b = a leaves it facing +x).
void object_place_facing(WorldObject* object, const Vec3& a, const Vec3& b);

// The first part of a drawn object (scene/visible_nodes.h) on the segment
// from a to b, grown by margin: b moves to one thirty-second of the way to
// the hit point along the segment, the object is hit with the mover's
// energy and launcher, and returned. Null when nothing is on the segment.
WorldObject* segment_hit_object(WorldObject* mover, const Vec3& a, Vec3& b, int32_t margin);

// The draw distance the renderer reads: 60.0 at start, stepped by 10 within
// 20 to 100 (a step that starts below the bound is taken whole), and set to
// 1 on every change.
extern double visibility_distance;
extern int32_t visibility_changed;
void visibility_increase();
void visibility_decrease();

// Offers every drawn instance-marked object (not flagged 2 or 8) to the
// contact list with the caller's group and frame, until it holds 250.
void contacts_collect(ModelGroup* group, const Matrix34& frame);
