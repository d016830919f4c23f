// Not yet: no categories and no pages; a plain page whose icon bar offers
// flight only, which leads back to the title.
#include "computers/database.h"
#include "computers/screen_page_least.h"
#include "shell/handover.h"

int32_t ruzori_database_screen() {
    screen_page_least("RUZORI DATABASE", SCREEN_DATABASE, false, PAGE_BAR_ON);
    return SCREEN_FLIGHT;
}
