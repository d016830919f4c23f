// Not yet: there are no pop-up menus to open or close; menu_close_all and
// command_menu_toggle only record their calls in menu_calls.
#include "flight/menu_least.h"

#include <utility>

#include "flight/menu.h"

std::vector<std::string> menu_calls;

namespace {
// A long flight keeps no history.
void record(std::string call) {
    if (menu_calls.size() >= 256) menu_calls.clear();
    menu_calls.push_back(std::move(call));
}
}  // namespace

void menu_close_all() {
    record("close_all");
}
void command_menu_toggle() {
    record("command_menu");
}
