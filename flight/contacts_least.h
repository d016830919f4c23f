// What the least contact list records, for the tests of its callers. Goes
// away with flight/contacts_least.cpp.
#pragma once
#include <vector>

struct WorldObject;

extern std::vector<WorldObject*> contacts_offered;
