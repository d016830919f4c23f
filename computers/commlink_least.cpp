// Not yet: no log and no letters; a plain page with the icon bar, left as
// the screen's log page is.
#include "computers/commlink.h"
#include "computers/interface.h"
#include "computers/screen_page_least.h"
#include "shell/handover.h"

int32_t commlink_screen() {
    const int32_t chosen = screen_page_least("COMMLINK", SCREEN_COMMLINK, false, PAGE_BAR_ON);
    commlink_param[0] = 0;
    state_current = state_previous;
    return chosen > 0 ? chosen : int32_t(SCREEN_FLIGHT);
}
