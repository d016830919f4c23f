// The tactical scope's orders menus for its selected object (scope_object):
// recalls from the capital ship, a craft's own orders, shuttles sent to
// collect or tow it, interceptors sent to attack or defend it. orders_menu
// itself is declared with the craft menus (flight/craft_menus.h).
#pragma once
#include <cstdint>

struct CraftRecord;
struct Menu;
struct WorldObject;

// Which orders menu is open: 0 capital ship, 1 interceptor in space,
// 2 shuttle, 3 ATV, 4 collectable object, 5 other object, 6 interceptor
// holding its crew's escape pod.
extern int32_t orders_menu_kind;
// Entry 0: the attack (1) or defend (2) mode, or the shuttle menu's item
// flags (1 "Return to base", + 2 "Expel cargo"); entries 1-4: the craft
// numbers 0-3 of the listed interceptors or shuttles, in item order.
constexpr int32_t ORDER_LIST_SIZE = 5;
extern int32_t order_list[ORDER_LIST_SIZE];

Menu* ic_options_menu(Menu* menu, int32_t choice);
Menu* ic_attack_defend_menu(Menu* menu, int32_t choice);
Menu* sc_options_menu(Menu* menu, int32_t choice);

// Sends shuttle n (0-3) to scope_object for its cargo, launching it first
// when it is aboard.
void shuttle_send_collect(int32_t n);
// Interceptor n (0-3), launched first when it is aboard, attacks or escorts
// scope_object.
void interceptor_attack(int32_t n);
void interceptor_defend(int32_t n);
// The craft escorts the leader from a random side at twice its radius.
void craft_escort(WorldObject* craft, WorldObject* leader);
