// Not yet: the count that the least pursuit step keeps, for the tests of its
// callers. Goes away with world/pursuit_least.cpp.
#pragma once
#include <cstdint>

extern int32_t pursuit_steps_run;
