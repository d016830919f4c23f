// Not yet: the offered objects that the least contact list keeps, for the
// tests of its callers. Goes away with flight/contacts_least.cpp.
#pragma once
#include <cstdint>
#include <vector>

struct WorldObject;

extern std::vector<WorldObject*> contacts_offered;
