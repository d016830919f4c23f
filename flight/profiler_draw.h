// The render-stage profiler's shares, drawn as bars over the cockpit view.
#pragma once

// One bar a stage, with its name, share and count, into the back buffer.
void profile_draw();
