// The terrain engine's configuration tables as a whole.
#pragma once

// Frees the configuration tables, the surface objects of the local map, the
// texture cache and the planet's picture buffers; the engine's fatal path
// runs it before the program ends.
void pteFreeConfig();
