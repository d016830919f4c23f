// Straight-line interpolators: a run of values from one end to the other,
// as the edge tables, the shading ramps and the scaled blit fill them.
#pragma once
#include <cstdint>

// n values on the digital straight line from a to b, both ends exact
// (out[0] = a, out[n - 1] = b); nothing for n <= 0, a alone for n = 1.
void ramp_ints(int32_t* out, int32_t a, int32_t b, int32_t n);

// n bytes from a toward b; n = 1 gives a, n = 2 gives a, b, a = b fills a.
// Closer ends than n: the straight line with both ends exact, filled from
// both ends toward the middle. Ends exactly n apart: a, a + 1, ... one step
// per entry. Ends further apart: each entry advances by about
// (|b - a| + 1) / n from a, so the last entry may stop short of b.
void ramp_bytes(uint8_t* out, uint8_t a, uint8_t b, int32_t n);
