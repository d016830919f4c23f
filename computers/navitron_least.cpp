// Not yet: no charts and no course; a plain page with the icon bar. Escape
// goes back the way the screen's own exit does.
#include "computers/cinter_hotspot.h"
#include "computers/navitron.h"
#include "computers/screen_page_least.h"
#include "shell/handover.h"

int32_t navitron_screen() {
    const int32_t chosen = screen_page_least("NAVITRON", SCREEN_NAVITRON, false, PAGE_BAR_ON);
    if (chosen > 0) return chosen;
    state_current = state_previous;
    cinter_state.palette_filter = nullptr;
    return 0;
}
