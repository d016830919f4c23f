#include "world/object_parts.h"

#include "world/dynobject.h"

int32_t moving_object_lifetime(const WorldObject* object) {
    const Projectile* p = as_moving(const_cast<WorldObject*>(object));
    return p ? p->lifetime : 0;
}

int32_t dynamic_arrival_timer(const WorldObject* object) {
    const DynObject* d = as_dynamic(object);
    return d ? d->arrival_timer : 0;
}

int16_t dynamic_craft_index(const WorldObject* object) {
    const DynObject* d = as_dynamic(object);
    return d ? d->craft_index : int16_t(-1);
}

void dynamic_set_contact_index(WorldObject* object, int16_t index) {
    if (DynObject* d = as_dynamic(object)) d->contact_index = index;
}

int8_t dynamic_skill(const WorldObject* object) {
    const DynObject* d = as_dynamic(object);
    return d ? d->skill : int8_t(-1);
}

bool dynamic_has_script(const WorldObject* object) {
    const DynObject* d = as_dynamic(object);
    return d && d->script != nullptr;
}

void dynamic_release_parts(WorldObject* object) {
    if (DynObject* d = as_dynamic(object)) dynamic_free_parts(d);
}

void dynamic_release(WorldObject* object) {
    if (DynObject* d = as_dynamic(object)) dynamic_delete(d);
}

void projectile_release(WorldObject* projectile) {
    if (!projectile) return;
    if (DynObject* d = as_dynamic(projectile)) {
        dynamic_delete(d);
        return;
    }
    projectile_delete(static_cast<Projectile*>(projectile));
}
