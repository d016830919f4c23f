// Not yet: nothing can be bought or sold; a plain page with the icon bar.
#include "computers/screen_page_least.h"
#include "computers/trade.h"
#include "shell/handover.h"

int32_t trade_screen() {
    const int32_t chosen = screen_page_least("TRADE", SCREEN_TRADE, false, PAGE_BAR_ON);
    state_previous = state_current;
    return chosen > 0 ? chosen : int32_t(SCREEN_FLIGHT);
}
