// Not yet: the crew roster and the tactical computer show nothing of the
// ship; plain pages with the icon bar.
#include "computers/screen_page_least.h"
#include "logistics/logistics_screens.h"
#include "shell/handover.h"

namespace {

int32_t page(const char* name, int32_t number) {
    const int32_t chosen = screen_page_least(name, number, false, PAGE_BAR_ON);
    state_previous = state_current;
    return chosen > 0 ? chosen : int32_t(SCREEN_FLIGHT);
}

}  // namespace

int32_t roster_screen() {
    return page("ROSTER", SCREEN_ROSTER);
}
int32_t tactical_screen() {
    return page("TACTICAL", SCREEN_TACTICAL);
}
