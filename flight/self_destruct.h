// The capital ship's self-destruct countdown, which the in-flight loop runs
// and the view switch respects.
#pragma once
#include <cstdint>

// Milliseconds left before the self-destruct; 0 when none is set.
extern int32_t self_destruct_ms;
