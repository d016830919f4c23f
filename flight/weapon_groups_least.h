// Not yet: the calls the least weapon groups record, for the tests of their
// callers. Goes away with flight/weapon_groups_least.cpp.
#pragma once
#include <string>
#include <vector>

extern std::vector<std::string> weapon_group_calls;
