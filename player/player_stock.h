// The ship's stocks of the 358 item kinds and the remaining capacities of
// the four storage classes. Kinds 0..340 are goods; 341..357 are crew
// places hired through the same interface (341..349 the officers, 350 the
// pilots, 351..357 the groups from the system engineers to the intruders).
#pragma once
#include <cstdint>

struct PLAYER;

constexpr int32_t GOODS_KINDS = 341;
constexpr int16_t STOCK_MAX = 32767;

// The stock of a kind: goods and kind 357 their stock word, the officers 1,
// the pilots 8, the groups 351..356 their active persons; 0 outside 0..357.
int16_t player_stock(PLAYER* player, int32_t kind);
// count > 0 adds, count < 0 removes; returns what did not fit (below 0: the
// shortfall of a removal, or the places missing for a hire).
int32_t player_add_items(PLAYER* player, int32_t kind, int32_t count);
// The part of an add or removal that cannot be done; 0 when all can. An add
// never overflows by more than its count, and no stock passes 32767.
int32_t player_item_overflow(PLAYER* player, int32_t kind, int32_t count);
// For storage classes 0..3 takes count x unit weight off the class's
// remaining capacity and returns that product; other classes are untouched.
int32_t player_capacity_use(PLAYER* player, int32_t kind, int32_t count);
// Capacities 7500, 7500, 250, 250, less the weight of every kind in stock.
void player_capacity_reset(PLAYER* player);
int16_t player_free_capacity(PLAYER* player, int32_t storage_class);
// The worth of the stock (kinds 0..330), of the cargo of every shuttle and
// ATV not destroyed, and of the ore of every mining drone not destroyed.
int64_t player_holdings_value(PLAYER* player);
