// Not yet: the calls that the least view switch counts, for the tests of
// its callers. Goes away with flight/view_state_least.cpp.
#pragma once
#include <cstdint>

extern int32_t view_select_calls;
extern int32_t view_select_last;
