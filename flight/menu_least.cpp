// Not yet: there are no pop-up menus to open or close and no hot spots;
// menu_close_all and command_menu_toggle only record their calls in
// menu_calls, cockpit_spot_dispatch and menu_frame theirs in the cockpit call
// log.
#include "flight/menu_least.h"

#include <utility>

#include "flight/cockpit_calls_least.h"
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
void cockpit_spot_dispatch() {
    cockpit_call("cockpit_spot_dispatch");
}
void menu_frame() {
    cockpit_call("menu_frame");
}
