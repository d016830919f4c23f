// The nodes the scene renderer drew in the last frame, each with the
// position it was drawn at. The hit test of planet-surface regions and the
// contact collector read it; it outlives the frame, so an object that goes
// away is taken out of it (visible_nodes_forget).
#pragma once
#include <vector>

#include "core/vector.h"

struct WorldObject;

struct VisibleNode {
    WorldObject* object;
    Vec3 position;  // where it was drawn, world units
};

extern std::vector<VisibleNode> visible_nodes;

// Removes every entry of the object.
void visible_nodes_forget(const WorldObject* object);
