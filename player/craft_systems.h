// The craft systems tick: every simulation step each of the fourteen craft
// records that is in the world advances the identification of its selected
// object, burns fuel into its energy reserve, shares the reserve out over
// its five power channels and moves its shield charge and second reserve
// toward their targets. The capital ship's reserve and recharge come from
// its components and the PLAYER's power allocations, plus solar input.
#pragma once
#include <cstdint>

struct WorldObject;
struct CraftRecord;

// One step for one craft; nothing unless its active byte is 1.
void craft_systems_tick(CraftRecord* craft);
// Advances target's identification by the craft; force identifies even a
// fully cloaked object.
void target_identify_step(WorldObject* target, CraftRecord* craft, int32_t amount, int32_t force);
// Adds a demand to channel k in reserve units (scaled by the channel's
// efficiency and, with a period, by the step); returns what was added.
int32_t craft_power_draw(CraftRecord* craft, int32_t channel, int32_t amount);
