// Not yet: no settings and no profiles can be changed; a plain page over
// the settings room, the icon bar locked, left with Escape as the screen's
// cancel.
#include "computers/cinter_hotspot.h"
#include "computers/config_screen.h"
#include "computers/screen_page_least.h"
#include "shell/handover.h"

int32_t config_screen() {
    screen_page_least("CONFIGURATION", SCREEN_CONFIG, true, PAGE_BAR_LOCKED);
    cinter_state.palette_filter = nullptr;
    if (state_previous == SCREEN_CONFIG) state_previous = SCREEN_FRONT_END;
    state_current = state_previous;
    return state_previous;
}
