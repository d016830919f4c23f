// The cockpit call log; a long flight keeps only the latest calls.
#include "tests/support/cockpit_calls.h"

#include <cstdio>

std::vector<std::string> cockpit_calls;

void cockpit_call(const char* name, std::initializer_list<int32_t> args, const char* tail) {
    if (cockpit_calls.size() >= 4096) cockpit_calls.clear();
    std::string s = name;
    s += '(';
    bool first = true;
    for (int32_t a : args) {
        if (!first) s += ',';
        first = false;
        s += std::to_string(a);
    }
    if (tail) {
        if (!first) s += ',';
        s += tail;
    }
    s += ')';
    cockpit_calls.push_back(std::move(s));
}
