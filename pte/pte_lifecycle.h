// The terrain engine's part in the game's start-up and shutdown.
#pragma once

// Sets the engine up for the game (view distance, mesh, configuration).
void pteGameInit();
// Clears the surface objects, writes back an open planetary-object file and
// returns the display to text mode.
void pteGameShutdown();
// Frees the surface objects, the mesh and the map image.
void pteGameFree();
