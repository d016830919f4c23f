// Not yet: the calls the least target selection records, for the tests of
// its callers. Goes away with flight/target_select_least.cpp.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The number of target_select calls.
extern int32_t target_select_calls;
// Every selection call in order: "select <mode>", "hostile <flag>", "ahead".
extern std::vector<std::string> target_calls;
