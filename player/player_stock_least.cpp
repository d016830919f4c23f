// Not yet: adding and removing with the overflow rules, the holdings value,
// and the crew kinds 341..357 read from the roster; player_stock answers the
// stock word of every kind.
#include "player/player_stock.h"

#include "player/idx_tables.h"
#include "player/player_record.h"

int32_t player_capacity_use(PLAYER* player, int32_t kind, int32_t count) {
    const uint8_t* rec = item_record(kind);
    if (!rec) return 0;
    const uint8_t storage_class = item_storage_class(rec);
    if (storage_class > 3) return 0;
    const int32_t weight = count * item_weight(rec);
    player->storage_room[storage_class] =
        static_cast<int16_t>(player->storage_room[storage_class] - weight);
    return weight;
}

void player_capacity_reset(PLAYER* player) {
    static const int16_t capacities[4] = {7500, 7500, 250, 250};
    for (int c = 0; c < 4; ++c) player->storage_room[c] = capacities[c];
    for (int kind = 0; kind < ITEM_KINDS; ++kind)
        player_capacity_use(player, kind, player->stock[kind]);
}

int16_t player_free_capacity(PLAYER* player, int32_t storage_class) {
    return storage_class >= 0 && storage_class <= 3 ? player->storage_room[storage_class] : 0;
}

int16_t player_stock(PLAYER* player, int32_t kind) {
    return kind >= 0 && kind < ITEM_KINDS ? player->stock[kind] : 0;
}
