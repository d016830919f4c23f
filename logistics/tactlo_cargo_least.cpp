// Not yet: the cargo page only names its holder; no lists, capacity gauges,
// transfers or unload-all, and it registers no hot spots.
#include "computers/cinter_font.h"
#include "computers/interface.h"
#include "logistics/logistix_queries.h"
#include "logistics/tactlo_cargo.h"
#include "platform/gkit.h"

void tactlo_cargo_page(int32_t, int32_t) {
    cinter_font_select(nullptr);
    gk_colour(250);
    cinter_text_left(150, 50, craft_location_label(holder_kind, holder_index));
}
