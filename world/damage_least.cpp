// Not yet: a hit does no damage; object_hit only keeps each call in
// object_hits.
#include "world/damage_least.h"

#include "world/damage.h"

std::vector<RecordedHit> object_hits;

void object_hit(WorldObject* object, int32_t energy, WorldObject* launcher) {
    object_hits.push_back({object, energy, launcher});
}
