// The menus of the carried craft, the target lists and the tactical scope's
// orders menu, as the bridge's hot spots and menus open them.
#pragma once
#include <cstdint>

struct CraftRecord;
struct Menu;

// What choosing an object in a target list will do (9: make it the
// commanded craft's target), and the craft the orders are for.
extern int32_t pending_order;
extern CraftRecord* menu_ordered_craft;

Menu* ic_menu(Menu* menu, int32_t choice);
Menu* sc_menu(Menu* menu, int32_t choice);
Menu* atv_options_menu(Menu* menu, int32_t choice);
Menu* crew_options_menu(Menu* menu, int32_t choice);
Menu* drone_options_menu(Menu* menu, int32_t choice);
Menu* navigation_targets_menu(Menu* menu, int32_t choice);
Menu* tactical_targets_menu(Menu* menu, int32_t choice);
Menu* orders_menu(Menu* menu, int32_t choice);
