// Weapons, launches and destruction.
#pragma once
#include <cstdint>

struct WorldObject;
struct CraftRecord;

// The missile the player launched last while it flies; null otherwise.
extern WorldObject* player_missile;

// Destroys any region object; the killer may be null.
void dynamic_destroy(WorldObject* object, WorldObject* killer, int32_t eject);
// Weakens the object's cloak (a shot fired, a launch, a damaging hit).
void cloak_disturb(WorldObject* object);
// Loads the space background's flash ramp of kind 0 to 3.
void screen_flash_start(int32_t kind);
// Sets the craft's picture-interference bytes to random values 0 to n.
void craft_set_interference(CraftRecord* craft, int32_t n);
