// Not yet: the calls the least craft menus record ("ic_menu open 0 craft 2"),
// for the tests of the menus and hot spots that open them. Goes away with
// flight/craft_menus_least.cpp.
#pragma once
#include <string>
#include <vector>

extern std::vector<std::string> craft_menu_calls;
