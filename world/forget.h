// Removing every reference to an object before it goes away (or, with full
// 0, before it moves to another region): sounds, surface nodes, order steps,
// the bridge menus, the weapons' lock, the camera, the craft records' fields
// and pods, the tactical scope, every object of the active regions, the
// running detection block and the event queue.
#pragma once
#include <cstdint>

struct WorldObject;

void object_forget(WorldObject* object, int32_t full);
// The lighter variant for an object that becomes fully cloaked: it stays,
// but nothing keeps it selected or targeted.
void object_forget_as_target(WorldObject* object);
// Clears the object from the surface-node lists of the active regions and
// unlinks it from the terrain engine's surface objects.
void object_drop_surface_refs(WorldObject* object);
