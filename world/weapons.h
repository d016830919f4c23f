// Weapons, launches and destruction.
#pragma once

struct WorldObject;

// The missile the player launched last while it flies; null otherwise.
extern WorldObject* player_missile;
