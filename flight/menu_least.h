// Not yet: the calls the least menus record, for the tests of their
// callers. Goes away with flight/menu_least.cpp.
#pragma once
#include <string>
#include <vector>

extern std::vector<std::string> menu_calls;
