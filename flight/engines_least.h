// Not yet: the cloak and shield calls that the least engines file received,
// for the tests of its callers: 'C' cloak_deactivate, 'S' shields_drop.
// Goes away with flight/engines_least.cpp.
#pragma once
#include <string>

extern std::string engine_calls;
