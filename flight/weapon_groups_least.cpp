// Not yet: there are no weapon groups: weapon_group_next and weapon_reload
// change nothing and weapon_number_to_slot names no slot (-1); the calls
// are recorded in weapon_group_calls.
#include "flight/weapon_groups_least.h"

#include <utility>

#include "flight/weapon_groups.h"

std::vector<std::string> weapon_group_calls;

namespace {
// A long flight keeps no history.
void record(std::string call) {
    if (weapon_group_calls.size() >= 256) weapon_group_calls.clear();
    weapon_group_calls.push_back(std::move(call));
}
}  // namespace

void weapon_group_next() {
    record("next");
}
void weapon_reload(int32_t kind) {
    record("reload " + std::to_string(kind));
}
int32_t weapon_number_to_slot(int32_t n) {
    record("slot " + std::to_string(n));
    return -1;
}
