// The commander's score (the experience points of the PLAYER): what
// destroying and delivering objects is worth, by the object's type class,
// its side and the regions a mission has put under the player's protection.
#pragma once
#include <cstdint>

struct WorldObject;
struct CraftRecord;

// Every exploding dynamic object; the killer may be null.
void score_object_destroyed(WorldObject* victim, WorldObject* killer);
// An object the commanded craft hands over at a station.
void score_object_delivered(WorldObject* object);
// 1 when the region index is in the craft's region list (always craft
// record 0: the regions a mission protects), else 0.
int32_t region_is_protected(int32_t region_index, const CraftRecord* craft);
