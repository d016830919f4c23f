// Not yet: the craft neither turns nor moves and draws no power; the inputs
// stay in the record for the flight dynamics to read.
#include "flight/player_flight.h"

void player_flight_step(CraftRecord*, int32_t) {}
