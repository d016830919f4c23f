// The drone page of the tactical logistics screen: the shuttle's ATV and
// mining drone, and the drone's ore.
#pragma once
#include <cstdint>

// The page for mining drone 0..3.
void tactlo_drone_page(int32_t drone);
