// Not yet: no weapon is launched, so there is never a player missile;
// dynamic_destroy only sets the destruction byte to 0 (no explosion, no
// report, no score, no triggers); cloak_disturb and craft_set_interference
// do nothing. dynamic_launch makes only missiles (kind 4, the type c),
// fighters (kind 5, the slot's type) and objects of a named model (kind 9,
// the first type with that model file, case ignored), as bare dynamic objects: no initialisation
// from the type or class, no mount point, no speed, no log line; they appear at the launcher's
// place, right behind it in the list. Each launch is kept in launches_made.
#include "world/weapons_least.h"

#include "scene/view.h"
#include "world/dynobject.h"
#include "world/objtypes.h"
#include "world/region.h"
#include "world/weapons.h"
#include "world/world_data.h"
#include "world/world_object.h"

WorldObject* player_missile = nullptr;

void dynamic_destroy(WorldObject* object, WorldObject*, int32_t) {
    if (object) object->destruction = 0;
}
void cloak_disturb(WorldObject*) {}
void craft_set_interference(CraftRecord*, int32_t) {}

std::vector<RecordedLaunch> launches_made;

void screen_flash_start(int32_t kind) {
    static const uint8_t ramps[4][7] = {{64, 65, 67, 70, 74, 79},
                                        {19, 175, 174, 172, 168, 164, 160},
                                        {64, 67, 74, 85, 92, 95},
                                        {127, 126, 124, 120, 116, 112}};
    static const int32_t counts[4] = {6, 7, 6, 6};
    if (kind < 0 || kind > 3) return;
    // The ramp holds entry 0 and as many entries as fit behind it.
    constexpr int32_t room = static_cast<int32_t>(sizeof flash_colours) - 1;
    flash_colours[0] = 0;
    for (int i = 0; i < room && i < 7; ++i) flash_colours[i + 1] = ramps[kind][i];
    flash_count = counts[kind] < room ? counts[kind] : room;
}

namespace {

int32_t launch_type(int32_t kind, int32_t b, WorldObject* launcher, int32_t c, const char* model) {
    if (kind == LAUNCH_MISSILE) return c;
    if (kind == LAUNCH_FIGHTER) {
        const DynObject* l = as_dynamic(launcher);
        if (!l || !l->fighters || b < 0 || b >= l->fighter_count) return -1;
        return l->fighters[b].fighter_type;
    }
    if (kind == LAUNCH_NAMED_MODEL && model) {
        for (int32_t t = 0; t < object_type_count; ++t)
            if (names_equal(type_names[t].model_name, model)) return t;
    }
    return -1;
}

}  // namespace

WorldObject* dynamic_launch(Region* region, int32_t kind, int32_t b, WorldObject* target,
                            WorldObject* launcher, int32_t c, const char* model) {
    const int32_t t = launch_type(kind, b, launcher, c, model);
    if (!region || !launcher || t < 0 || t >= object_type_count) return nullptr;
    DynObject* o = dynamic_alloc();
    o->flags = OBJ_DYNAMIC;
    o->type_index = static_cast<uint16_t>(t);
    o->type = o->type2 = &object_types[t];
    o->launcher = launcher;
    o->target = target;
    o->position = launcher->position;
    o->orientation = launcher->orientation;
    o->destruction = DESTRUCTION_INTACT;
    o->craft_index = -1;
    o->person_place = -1;
    o->condition = 100;
    o->race = launcher->race;
    region_add_object(region, o, launcher);
    launches_made.push_back({kind, b, target, launcher, o});
    return o;
}
