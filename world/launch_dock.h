// Launch, recovery, docking and clearance of the player's craft.
#pragma once
#include <cstdint>

struct WorldObject;

// Takes the craft back aboard: 1 when its record was taken aboard without a
// refusal, else 0.
int32_t craft_recover(WorldObject* craft);
// Counts down the interceptors' landing holds and asks for landing clearance.
void interceptor_hold_update();
