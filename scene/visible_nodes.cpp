/*
 * Keeps the list in one vector whose storage survives clearing, so adding up to the limit does not
 * reallocate. The entries are pointers the list does not own, and forgetting compares addresses
 * without reading the object.
 */
#include "scene/visible_nodes.h"

#include <algorithm>

std::vector<VisibleNode> visible_nodes;

void visible_nodes_forget(const WorldObject* object) {
    std::erase_if(visible_nodes, [object](const VisibleNode& n) { return n.object == object; });
}

void visible_nodes_clear() {
    visible_nodes.clear();
}

void visible_nodes_add(WorldObject* object, const Vec3& position) {
    // The room is taken once; the frames reuse it.
    if (visible_nodes.capacity() < VISIBLE_NODES_MAX) visible_nodes.reserve(VISIBLE_NODES_MAX);
    if (visible_nodes.size() >= VISIBLE_NODES_MAX) return;
    visible_nodes.push_back(VisibleNode{object, position});
}
