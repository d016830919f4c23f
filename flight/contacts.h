// The flight deck's sensor contact list.
#pragma once
#include <cstdint>

#include "core/vector.h"

struct WorldObject;
struct ModelGroup;
struct Region;

// Number of entries of the contact list; -1 asks for a rebuild.
extern int32_t contact_count;

// The region of the last rebuild of the contact list.
extern Region* contact_region;
// Rebuilds the contact list for the region unless it is still valid for it:
// 1 when rebuilt, 0 when it was valid.
int32_t contact_list_build(Region* region);
// The region the commanded craft's sensors show.
Region* sensor_region();

// Adds the object to the contact list when the commanded craft's sensors
// admit it; the new entry's index, or -1 when it is not admitted. The frame
// places objects that carry no world position of their own.
int32_t contact_add(WorldObject* object, ModelGroup* group, const Matrix34& frame);
// Finds the object in the contact list and recomputes its IFF colour.
void contact_refresh_iff(WorldObject* object);
// Selects the commanded craft's target and view object; mode 0 keeps the
// current target when it is still in the rebuilt contact list.
void target_select(int32_t mode);
// Selects the nearest hostile contact; the flag chooses which kinds count.
void target_select_nearest_hostile(int32_t flag);
// Selects the contact nearest to the commanded craft's line of flight.
void target_select_ahead();
