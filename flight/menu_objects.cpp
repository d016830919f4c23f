// The objects the target menus list. Apart from the menus themselves: the
// world forgets objects in it, and a program that forgets objects (the data
// builder) need not bring in the menus, their keys and the keyboard.
#include "flight/bridge_menus.h"

WorldObject* menu_object_list[MENU_OBJECT_COUNT] = {};
