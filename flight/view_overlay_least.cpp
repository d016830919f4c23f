// Not yet: no overlay is drawn over the 3D view (no cockpit, caption,
// heading or message line); it only counts its calls for the tests of the
// frame driver.
#include "flight/view_overlay_least.h"

#include "flight/view_overlay.h"

int32_t cockpit_overlay_calls = 0;

void cockpit_overlay(Region*, const Matrix34&, int32_t) {
    ++cockpit_overlay_calls;
}
