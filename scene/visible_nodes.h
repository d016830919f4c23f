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

// At most this many entries a frame; later ones are dropped.
constexpr size_t VISIBLE_NODES_MAX = 4096;

// Removes every entry of the object.
void visible_nodes_forget(const WorldObject* object);
// Empties the list (the region drawer, each frame, and the world reset).
void visible_nodes_clear();
// Appends a drawn node unless the list is full.
void visible_nodes_add(WorldObject* object, const Vec3& position);
