#include "computers/market.h"

#include <cstring>
#include <limits>

#include "computers/interface.h"
#include "core/random.h"
#include "player/idx_tables.h"
#include "player/player_record.h"

namespace {

constexpr int32_t LAST_STOCKED = 356;
constexpr int32_t ILLEGAL_FIRST = 311, ILLEGAL_LAST = 330;
constexpr uint32_t CAP_LEAST = 2, CAP_MOST = 50000, ONE_DRAW_MOST = 32767;

int32_t held_to_int32(int64_t v) {
    if (v > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (v < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return int32_t(v);
}

// The stock drawn for a market base at a tech level: one or two draws.
uint16_t draw_stock(int16_t base, uint8_t tech_level) {
    // A negative base wraps to a large cap and is held at the most.
    uint32_t cap = uint32_t(int32_t(base / 10) * (int32_t(tech_level) + 10));
    if (cap < CAP_LEAST) cap = CAP_LEAST;
    if (cap > CAP_MOST) cap = CAP_MOST;
    if (cap <= ONE_DRAW_MOST) return uint16_t((uint32_t(game_rand()) * cap) >> 15);
    // The first draw for the part above 32767, the second for the rest.
    const uint32_t above = (uint32_t(game_rand()) * (cap - ONE_DRAW_MOST)) >> 15;
    const uint32_t below = (uint32_t(game_rand()) * ONE_DRAW_MOST) >> 15;
    return uint16_t(above + below);
}

}  // namespace

void market_restock() {
    if (!gamer || !current_planet || !items_table) return;
    const PlanetRecord place = planet_record_fields(current_planet);
    for (int32_t k = 0; k <= LAST_STOCKED; ++k) {
        uint8_t* item = items_table + size_t(k) * ITEMS_RECORD_SIZE;
        if (k >= ILLEGAL_FIRST && k <= ILLEGAL_LAST && place.security == 0) {
            gamer->market_stock[k] = 0;
            continue;
        }
        uint32_t stock = draw_stock(item_market_quantity(item), place.tech_level);
        // Goods made elsewhere come in larger lots and dearer.
        const char* technology = item_technology(item);
        const bool foreign =
            technology[0] == 0 || std::strncmp(technology, place.class_level, 2) != 0;
        int32_t factor = 9;
        if (foreign) {
            stock = stock * 5 / 4;
            if (stock == 0) stock = 1;
            factor = 11;
        }
        gamer->market_stock[k] = int16_t(uint16_t(stock));
        const int64_t price = int64_t(factor + place.influence) * item_price(item) / 10;
        item_set_price(item, held_to_int32(price));
    }
}
