// Not yet: scenery nodes are not searched in their region's model group, a
// surface node's static link is not followed, and an object without a
// region is not reported as the lost-region fault: every object answers with
// its header position (which is right for dynamic objects), and no object
// gives (0, 0, 0).
#include "world/world_object.h"
#include "world/world_position.h"

void object_world_position(const WorldObject* object, Vec3& out) {
    out = object ? object->position : Vec3{0, 0, 0};
}
