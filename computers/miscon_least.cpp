// Not yet: no scenarios are listed or chosen; a plain page with the icon
// bar. A career still choosing its scenario leaves for the roster at the
// headquarters, as choosing one would.
#include "computers/cinter_screen.h"
#include "computers/miscon.h"
#include "computers/screen_page_least.h"
#include "player/player_record.h"
#include "shell/handover.h"

namespace {
constexpr int16_t CHOOSING_SCENARIO = 999;
}

int32_t miscon_screen() {
    const int32_t chosen =
        screen_page_least("MISSION CONTROL", SCREEN_MISSION_CONTROL, false, PAGE_BAR_ON);
    state_previous = state_current;
    if (gamer && gamer->scenario == CHOOSING_SCENARIO) {
        player_set_text(gamer->docked_place, "RUZORIHQ");
        cinter_set_background_number(cinter_place_kind());
        return SCREEN_ROSTER;
    }
    return chosen > 0 ? chosen : int32_t(SCREEN_FLIGHT);
}
