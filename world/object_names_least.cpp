// Not yet: only the static-instance lookup; no names, speakers, kind codes,
// identification or status texts.
#include "world/object_names.h"
#include "world/region.h"
#include "world/world_object.h"

StaticInstance* object_static_instance(const WorldObject* object) {
    if (!object || !object->region) return nullptr;
    const Region* r = object->region;
    const uint16_t position = static_cast<uint16_t>(object->type_index - uint16_t(r->first_static));
    if (r->static_count <= 0 || position >= uint16_t(r->static_count)) return nullptr;
    return &r->statics[position];
}
