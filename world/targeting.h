// Whom a computer-run object fights: the list of its eight nearest objects,
// its turrets' targets, its carrier bays' answer to hostiles, the choice of
// a target at each retarget moment (by orders, in defence of its home and
// leader, or the nearest hostile), the turrets firing on their own, and the
// forward weapons (missiles from tubes, then guns) when the nose is on the
// target.
#pragma once
#include <cstdint>
#include <functional>

struct WorldObject;
struct DynObject;
struct Region;

// find_nearest_hostile's flag: only objects whose target is the reference.
constexpr int32_t HOSTILE_TARGETING_REFERENCE = 2;

void ai_retarget(DynObject* object, Region* region);
// Called first by ai_retarget and turrets_fire when set: the tests of the
// region step watch the calls through them.
extern std::function<void(DynObject*, Region*)> ai_retarget_observer;
extern std::function<void(DynObject*)> turrets_fire_observer;
// Rebuilds the object's list of its eight nearest objects of its region and
// acts on them; nothing for an object that is not dynamic.
void scan_nearest_objects(WorldObject* object);
// The nearest suitable hostile of the region measured from the reference,
// within range (0 unlimited); null when none. Equal distances keep the
// earlier object of the list.
WorldObject* find_nearest_hostile(DynObject* object, Region* region, WorldObject* reference,
                                  int32_t range, int32_t flags);
void turrets_fire(DynObject* object);
void fire_control(DynObject* object);
