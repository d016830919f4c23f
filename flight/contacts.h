// The flight deck's sensor contact list.
#pragma once
#include <cstdint>

#include "core/vector.h"

struct WorldObject;
struct ModelGroup;
struct Region;

// Number of entries of the contact list; -1 asks for a rebuild.
extern int32_t contact_count;
// The region of the last rebuild.
extern Region* contact_region;

// The IFF colours, palette indices.
enum IffColour : int32_t {
    IFF_ENEMY = 4,
    IFF_DISABLED = 7,
    IFF_SOS = 8,
    IFF_OTHER = 9,  // unidentified or neutral
    IFF_FRIENDLY = 10,
    IFF_TRACTOR = 11,
    IFF_FATAL = 14,  // held by one of the capital ship's weapon mounts
    IFF_THREAT = 15,
};

// Adds the object to the contact list when the commanded craft's sensors
// admit it; the new entry's index, or -1 when it is not admitted. The frame
// places objects that carry no world position of their own.
int32_t contact_add(WorldObject* object, ModelGroup* group, const Matrix34& frame);
// Finds the object in the contact list and recomputes its IFF colour.
void contact_refresh_iff(WorldObject* object);
// Rebuilds the list for the region (the scope's region when it shows one):
// 1 when rebuilt, 0 when it was still valid or filled up.
int32_t contact_list_build(Region* region);
// The IFF colour of the object for the commanded craft, the kind code given.
int32_t contact_iff_colour(WorldObject* object, int32_t kind);
// The object's place in the list, searched; -1 when it is not listed.
int32_t contact_index_of(const WorldObject* object);
// The region the commanded craft's sensors show: the region of the probe the
// capital ship's NID follows on its Probes page, else the craft's own.
Region* sensor_region();
// Selects the commanded craft's target and view object; mode 0 keeps the
// current target when it is still in the rebuilt contact list.
void target_select(int32_t mode);
// Selects the nearest hostile contact; the flag chooses which kinds count.
void target_select_nearest_hostile(int32_t flag);
// Selects the contact nearest to the commanded craft's line of flight.
void target_select_ahead();
