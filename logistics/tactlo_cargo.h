// The cargo page of the tactical logistics screen: goods moved between the
// ship's stock and the holder chosen on the bar.
#pragma once
#include <cstdint>

// The page for a cargo category (0..6); `full` draws the whole page, else
// only the lists.
void tactlo_cargo_page(int32_t category, int32_t full);
