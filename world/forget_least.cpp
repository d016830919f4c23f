// Not yet: nothing holds references to objects yet (no AI, camera, orders,
// sounds or menus), so forgetting only drops the object's queued events.
#include "world/events.h"
#include "world/forget.h"
#include "world/world_object.h"

void object_forget(WorldObject* object, int32_t) {
    if (object->flags & OBJ_DYNAMIC) event_remove_object(&event_queue, object);
}
