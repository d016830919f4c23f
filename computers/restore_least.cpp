// Not yet: no slot is listed, saved, restored or started; plain pages over
// the settings room with the icon bar locked, left with Escape as the
// screens' Exit. The PLAYER is left as it is.
#include "computers/restore.h"
#include "computers/screen_page_least.h"
#include "shell/handover.h"

int32_t restore_screen(int32_t mode) {
    screen_page_least(mode == 0 ? "RESTORE" : "RESTORE OR NEW GAME", state_current, true,
                      PAGE_BAR_LOCKED);
    flight_exit = 2;
    return state_current;
}

int32_t save_screen() {
    screen_page_least("SAVE", SCREEN_SAVE, true, PAGE_BAR_LOCKED);
    state_current = SCREEN_FLIGHT;
    flight_exit = 2;
    return 0;
}
