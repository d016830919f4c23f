// Not yet: the terrain engine makes no surface objects; a payload is freed
// as a bare object header.
#include "pte/surface_node.h"
#include "world/world_object.h"

void surface_payload_free(WorldObject* payload) {
    delete payload;
}
