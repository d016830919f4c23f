// Not yet: the region drawing that fills the list is not built; it stays
// empty unless a caller fills it.
#include <algorithm>

#include "scene/visible_nodes.h"

std::vector<VisibleNode> visible_nodes;

void visible_nodes_forget(const WorldObject* object) {
    std::erase_if(visible_nodes, [object](const VisibleNode& n) { return n.object == object; });
}
