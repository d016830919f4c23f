// Not yet: no detection block runs, so there is never an owner; no trigger
// block runs: each hook only keeps its call in script_hooks_recorded; the
// quiet regions' script items are not run.
#include "world/script_hooks_least.h"

#include "world/dynobject.h"
#include "world/region.h"
#include "world/script_hooks.h"

WorldObject* detect_owner = nullptr;
// Grows by one entry per recorded call, in call order, and is not emptied here. The entries hold
// plain object pointers, which do not keep the objects alive.
std::vector<RecordedScriptHook> script_hooks_recorded;

// The static table comes first, so an object found there gets its instance number even if it also
// has an id. A null region skips that step. An id of 0 with second id 12 gives 12.
int32_t script_object_number(Region* region, WorldObject* object) {
    if (!object) return -1;
    if (region) {
        for (int i = 0; i < region->static_count; ++i)
            if (region->statics[i].node == object) return region->statics[i].number;
    }
    if (const DynObject* o = as_dynamic(object)) return o->id ? o->id : o->second_id;
    return -1;
}
void script_on_start(WorldObject* object) {
    script_hooks_recorded.push_back({"start", object, 0, 0});
}
void script_on_sighted(WorldObject* object) {
    script_hooks_recorded.push_back({"sighted", object, 0, 0});
}
void script_on_attacked_by(WorldObject* attacked) {
    script_hooks_recorded.push_back({"attacked_by", attacked, 0, 0});
}
void script_on_damage_band(WorldObject* object, int32_t old_condition, int32_t new_condition) {
    script_hooks_recorded.push_back({"damage_band", object, old_condition, new_condition});
}
void script_on_disabled(WorldObject* object) {
    script_hooks_recorded.push_back({"disabled", object, 0, 0});
}
// The number is stored as given, so a -1 is recorded too.
void script_on_recovered(WorldObject* object, int32_t number) {
    script_hooks_recorded.push_back({"recovered", object, number, 0});
}
void script_on_docked(WorldObject* object, int32_t number) {
    script_hooks_recorded.push_back({"docked", object, number, 0});
}

void script_run_quiet_region_items() {}
void script_on_destroyed(WorldObject* object) {
    script_hooks_recorded.push_back({"destroyed", object, 0, 0});
}
void script_on_destroyed_seen(WorldObject* object) {
    script_hooks_recorded.push_back({"destroyed_seen", object, 0, 0});
}
// The script's kind bytes are left alone, so a detection block stays armed however often this is
// called.
void script_detect(WorldObject* object) {
    script_hooks_recorded.push_back({"detect", object, 0, 0});
}
