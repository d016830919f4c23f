// Restart: the world rebuilt for a game, from the save game or the start
// region.
#pragma once

struct ModelGroup;

// Empties and rebuilds the world; a flyable craft becomes commanded_craft.
void restart();
// Starts a game in the empty region NULSPACE with the capital ship at the
// origin (the test-object run).
void restart_in_nulspace();
// The capital ship's normal model and the model shown with its bay open.
extern ModelGroup* ship_group_normal;
extern ModelGroup* ship_group_bay;
