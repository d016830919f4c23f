#include "world/daynight_inputs.h"

#include "flight/tacscope_region.h"
#include "player/craft_table.h"
#include "world/region.h"

DaynightInputs daynight_inputs() {
    const CraftRecord* c = commanded_craft;
    if (!c) return DaynightInputs{0, 0, 0, 0};
    // The scope's region is the one on screen while the scope shows one.
    const Region* r = scope_region ? scope_region : c->region;
    const StaticInstance* planet = c->static_at;
    return DaynightInputs{1, r && r->surface ? 1 : 0, planet ? 1 : 0, planet ? planet->value : 0};
}
