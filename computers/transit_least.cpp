// Not yet: no docking or launch video and no place text; a plain page
// without the icon bar until Escape.
#include "computers/screen_page_least.h"
#include "computers/transit.h"
#include "shell/handover.h"

int32_t transit_screen() {
    screen_page_least("TRANSIT", state_current, false, PAGE_BAR_OFF);
    return 2;
}
