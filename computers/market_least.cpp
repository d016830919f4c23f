// Not yet: the market keeps its stock and prices; nothing is drawn anew.
#include "computers/market.h"

void market_restock() {}
