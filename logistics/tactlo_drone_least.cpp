// Not yet: the drone page only names its holder; no ATV or drone choice, no
// ore list, store-all or jettison-all, and it registers no hot spots.
#include "computers/cinter_font.h"
#include "computers/interface.h"
#include "logistics/logistix_queries.h"
#include "logistics/tactlo_drone.h"
#include "platform/gkit.h"

void tactlo_drone_page(int32_t) {
    cinter_font_select(nullptr);
    gk_colour(250);
    cinter_text_left(150, 50, craft_location_label(holder_kind, holder_index));
}
