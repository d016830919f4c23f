// The capital ship's self-destruct countdown, which the in-flight loop runs
// and the view switch respects.
#pragma once
#include <cstdint>

// Milliseconds of simulated time left before the self-destruct: 0 none,
// above 0 counting, -1 after it destroyed the commanded craft.
extern int32_t self_destruct_ms;
// 1 when the crew answered the evacuation question with A (automatic): the
// crew is seated in the carried craft when the ship is lost.
extern int32_t evacuation_automatic;
