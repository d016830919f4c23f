// What the 2D layer must tell or ask the game, registered with it as the
// first start-up step: the palette's terrain merge, day and night level and
// end of a fade-out, and the tactical scope's pointer around each frame copy.
// Tests and benchmarks that skip start-up register them too.
#pragma once

void register_2d_hooks();
