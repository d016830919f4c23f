// Not yet: the rebuild collects nothing (it only empties the list and
// remembers the region, so a list that a caller filled stays valid for its
// region), and the sensors always show the commanded craft's own region
// (no probe page).
#include "flight/contacts.h"
#include "player/craft_table.h"

Region* contact_region = nullptr;

int32_t contact_list_build(Region* region) {
    if (region == contact_region && contact_count != -1) return 0;
    contact_region = region;
    contact_count = 0;
    return 1;
}

Region* sensor_region() {
    return commanded_craft ? commanded_craft->region : nullptr;
}
