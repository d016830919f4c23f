// Not yet: there is no craft systems tick (nothing identifies, burns fuel or
// shares out the reserve); craft_power_draw adds the amount unscaled to the
// channel's demand and returns it.
#include <algorithm>

#include "player/craft_systems.h"
#include "player/craft_table.h"

int32_t craft_power_draw(CraftRecord* craft, int32_t channel, int32_t amount) {
    if (!craft || channel < 0 || channel >= POWER_CHANNEL_COUNT || amount <= 0) return 0;
    PowerChannel& c = craft->power[channel];
    c.demand = static_cast<int32_t>(std::min<int64_t>(int64_t(c.demand) + amount, INT32_MAX));
    return amount;
}
