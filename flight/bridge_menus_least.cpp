// Not yet: only the list; no bridge menu is built, so nothing fills it.
#include "flight/bridge_menus.h"

WorldObject* menu_object_list[MENU_OBJECT_COUNT] = {};
