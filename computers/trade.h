// The trade computer: buying from and selling to the market of the place
// where the ship is docked, recruiting crew for the Starbastion or the
// commanded shuttle, and a page of facts about the place and its star.
#pragma once
#include <cstdint>

// The next screen number, chosen on the icon bar; 20 without a PLAYER.
int32_t trade_screen();
// A one-line message in the default font and colour 254, centred on column
// 470 at row 435; the next message replaces it and the idle step clears it.
void trade_status_message(const char* text);

// The trade rules over the PLAYER, for the holder the commander is in
// (kind 0 the Starbastion, 1 interceptor, 2 shuttle, 3 ATV; craft its
// number within the kind, -1 for the Starbastion).
struct TradeHolder {
    int32_t kind;
    int32_t craft;
};
// The holder of the commanded craft.
TradeHolder trade_holder();
// The part of count units of kind that does not fit the holder, 0 when all
// fits; a negative count removes.
int32_t trade_overflow(TradeHolder holder, int32_t kind, int32_t count);
// What the holder has of kind that it could sell (personnel: the crew group).
int32_t trade_held(TradeHolder holder, int32_t kind, bool personnel);
// Moves count units of kind into (or out of) the holder; recruits are placed
// aboard and given their duty.
void trade_transfer(TradeHolder holder, int32_t kind, int32_t count, bool personnel);
// One unit bought (or recruited) or sold at the market: the refusal's text,
// or null when the trade was made.
const char* trade_buy_one(TradeHolder holder, int32_t kind, bool personnel);
const char* trade_sell_one(TradeHolder holder, int32_t kind, bool personnel);
