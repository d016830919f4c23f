// Not yet: the craft menus, the target lists and the orders menu open
// nothing. Each handler records its call (with menu_craft_index) in
// craft_menu_calls and returns null, so a menu that asked for one as its
// submenu stays open without a child; nothing fills menu_object_list.
#include "flight/craft_menus_least.h"

#include <cstdio>

#include "flight/craft_menus.h"
#include "flight/hot_spots.h"

int32_t pending_order = 0;
CraftRecord* menu_ordered_craft = nullptr;
std::vector<std::string> craft_menu_calls;

namespace {
Menu* record(const char* name, Menu* menu, int32_t choice) {
    if (craft_menu_calls.size() >= 256) craft_menu_calls.clear();
    char line[96];
    std::snprintf(line, sizeof line, "%s %s %d craft %d", name, menu ? "choice" : "open",
                  int(choice), int(menu_craft_index));
    craft_menu_calls.push_back(line);
    return nullptr;
}
}  // namespace

Menu* ic_menu(Menu* menu, int32_t choice) {
    return record("ic_menu", menu, choice);
}
Menu* sc_menu(Menu* menu, int32_t choice) {
    return record("sc_menu", menu, choice);
}
Menu* atv_options_menu(Menu* menu, int32_t choice) {
    return record("atv_options_menu", menu, choice);
}
Menu* crew_options_menu(Menu* menu, int32_t choice) {
    return record("crew_options_menu", menu, choice);
}
Menu* drone_options_menu(Menu* menu, int32_t choice) {
    return record("drone_options_menu", menu, choice);
}
Menu* navigation_targets_menu(Menu* menu, int32_t choice) {
    return record("navigation_targets_menu", menu, choice);
}
Menu* tactical_targets_menu(Menu* menu, int32_t choice) {
    return record("tactical_targets_menu", menu, choice);
}
Menu* orders_menu(Menu* menu, int32_t choice) {
    return record("orders_menu", menu, choice);
}
