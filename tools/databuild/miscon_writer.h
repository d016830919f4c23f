// The mission control computer's two pictures: "misconnn.pcx" (the list and
// a followed scenario's description) and "misconon.pcx" (a description
// being chosen, with ACCEPT and BACK). Colour 0 lets the place show through.
#pragma once
#include <cstdint>
#include <vector>

namespace databuild {

std::vector<uint8_t> miscon_picture(bool choosing);

}  // namespace databuild
