// Included first in every game translation unit (see CMakeLists.txt).
// The game draws every random number from its own generator (core/random.h),
// which keeps the DOS runtime's sequence; the host's rand() must never be
// reached by accident, so its names are poisoned once the standard headers
// that mention them have been seen.
#pragma once
#ifdef __cplusplus
#include <algorithm>
#include <cstdlib>
#include <random>
#endif
#include <stdlib.h>
#pragma GCC poison rand srand rand_r
