// The clickable places of the bridge picture and the shuttle cockpit, and
// the ways menus open from flight: a click on a spot (cockpit_spot_dispatch,
// declared with the menus in flight/menu.h), Escape on the bridge
// (command_menu_toggle) and the tactical scope's orders request.
#pragma once
#include <cstdint>

#include "flight/cockpit_layout.h"

// The interceptor or shuttle (0-3) whose menus the craft menus build.
extern int32_t menu_craft_index;

// The table of the commanded craft at the current resolution, ended by a
// record of kind SPOT_END; null for a craft without hot spots.
const cockpit_layout::CockpitSpot* cockpit_spot_table();
// The first spot of the table whose rectangle (shifted in a crew view)
// holds the point and whose condition holds; null for none.
const cockpit_layout::CockpitSpot* cockpit_spot_at(const cockpit_layout::CockpitSpot* table,
                                                   int32_t x, int32_t y);
// What a click on a spot of that action does.
void cockpit_spot_action(int32_t action);
// Reads the mouse and opens the orders menu of the scope's selected object
// as the root of a new chain (closing any open one first).
void orders_menu_open();
