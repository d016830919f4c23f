// The capital ship's self-destruct countdown, which the in-flight loop runs
// and the view switch respects.
#pragma once
#include <cstdint>

// Milliseconds of simulated time left before the self-destruct: 0 none,
// above 0 counting, -1 after it destroyed the commanded craft.
extern int32_t self_destruct_ms;
