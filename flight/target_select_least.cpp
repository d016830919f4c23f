// Not yet: no target is selected: target_select, the nearest hostile and
// the target ahead change nothing; target_select counts its calls in
// target_select_calls and every call is recorded in target_calls.
#include "flight/target_select_least.h"

#include <utility>

#include "flight/contacts.h"

int32_t target_select_calls = 0;
std::vector<std::string> target_calls;

namespace {
// A long flight keeps no history.
void record(std::string call) {
    if (target_calls.size() >= 256) target_calls.clear();
    target_calls.push_back(std::move(call));
}
}  // namespace

void target_select(int32_t mode) {
    ++target_select_calls;
    record("select " + std::to_string(mode));
}
void target_select_nearest_hostile(int32_t flag) {
    record("hostile " + std::to_string(flag));
}
void target_select_ahead() {
    record("ahead");
}
