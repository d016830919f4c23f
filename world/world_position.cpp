#include "world/world_position.h"

#include "pte/surface_node.h"
#include "world/model_group.h"
#include "world/region.h"
#include "world/world_data.h"
#include "world/world_object.h"

namespace {

// Groups that hold scenery found through their instance nodes.
constexpr uint16_t GROUP_HOLDS_SCENERY = 0x10;
// A model cannot include itself, but the search stays bounded anyway.
constexpr int SEARCH_DEPTH_LIMIT = 32;

Vec3 position_sum{0, 0, 0};

void add(const Vec3& v, int sign) {
    position_sum.x = static_cast<int32_t>(uint32_t(position_sum.x) + uint32_t(sign * int64_t(v.x)));
    position_sum.y = static_cast<int32_t>(uint32_t(position_sum.y) + uint32_t(sign * int64_t(v.y)));
    position_sum.z = static_cast<int32_t>(uint32_t(position_sum.z) + uint32_t(sign * int64_t(v.z)));
}

bool search(const ModelGroup* group, const WorldObject* target, int depth) {
    if (!group || depth > SEARCH_DEPTH_LIMIT) return false;
    for (const WorldObject* node = group->nodes; node; node = node->next) {
        if (node == target) {
            add(node->position, 1);
            return true;
        }
    }
    for (const WorldObject* node = group->nodes; node; node = node->next) {
        if (!object_has_instance_mark(node) || !node->group) continue;
        if (!(node->group->flags & GROUP_HOLDS_SCENERY)) continue;
        add(node->position, 1);
        if (search(node->group, target, depth + 1)) return true;
        add(node->position, -1);
    }
    return false;
}

}  // namespace

void object_world_position(const WorldObject* object, Vec3& out) {
    if (!object || !object->region) {
        // Nothing sensible can be returned, and nobody could answer a prompt
        // in graphics mode: the game ends in order (the shutdown removes the
        // keyboard handler).
        world_exit(1, "Imminent GP fault due to lost target or region\n");
    }
    if (object->flags & OBJ_DYNAMIC) {
        out = object->position;
        return;
    }
    if (object->static_link) {
        out = static_cast<const SurfaceNode*>(object->static_link)->position;
        return;
    }
    position_sum = {0, 0, 0};
    search(object->region->group, object, 0);
    out = position_sum;
}
