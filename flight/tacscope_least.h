// Not yet: the calls the least tactical scope counts, for the tests of its
// callers. Goes away with flight/tacscope_least.cpp.
#pragma once
#include <cstdint>

extern int32_t tacscope_keys_seen;
extern int32_t tacscope_toggles;
