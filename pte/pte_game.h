// What the game asks of the terrain engine as a whole.
#pragma once

// Clears the current terrain name and the entered planet, so the next
// surface frame enters the planet again.
void pteForgetTerrain();
