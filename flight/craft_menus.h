// The menus of the carried craft, the target lists and the tactical scope's
// orders menu, as the bridge's hot spots and menus open them.
#pragma once
#include <cstdint>

struct CraftRecord;
struct Menu;
struct WorldObject;

// What choosing an object in a target list will do: 1 fly to, 2 attack,
// 3 defend, 4 tow, 5-8 collect cargo, drone, team or ATV, 9 make it the
// commanded craft's target; and the craft the orders are for.
extern int32_t pending_order;
extern CraftRecord* menu_ordered_craft;
constexpr int32_t ORDER_MAKE_TARGET = 9;

// The object list's category, 0-11: Planet, Moon, Navigation, Hazard,
// Friendly, Enemy, Disabled, Threat, Tractor, Fatal, SOS, Other.
extern int32_t target_category;
constexpr int32_t TARGET_CATEGORY_COUNT = 12;
// The object list's length at 320x200 (at 640x480 it holds MENU_OBJECT_COUNT).
constexpr int32_t OBJECT_LIST_SMALL = 15;

// Applies pending_order to menu_ordered_craft with the chosen object.
void order_apply_target(WorldObject* object);

Menu* ic_menu(Menu* menu, int32_t choice);
Menu* ic_orders_menu(Menu* menu, int32_t choice);
Menu* sc_menu(Menu* menu, int32_t choice);
Menu* sc_orders_menu(Menu* menu, int32_t choice);
Menu* sc_collect_menu(Menu* menu, int32_t choice);
Menu* sc_deploy_menu(Menu* menu, int32_t choice);
Menu* atv_options_menu(Menu* menu, int32_t choice);
Menu* crew_options_menu(Menu* menu, int32_t choice);
Menu* drone_options_menu(Menu* menu, int32_t choice);
Menu* navigation_targets_menu(Menu* menu, int32_t choice);
Menu* targets_menu(Menu* menu, int32_t choice);
Menu* tactical_targets_menu(Menu* menu, int32_t choice);
// The object list of target_category, from the sensor contacts.
Menu* objects_menu(Menu* menu, int32_t choice);
// The tactical scope's orders menu for scope_object (flight/scope_orders.h).
Menu* orders_menu(Menu* menu, int32_t choice);
