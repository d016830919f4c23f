// The pop-up menus of the flight deck as the keys drive them.
#pragma once

// Closes every open pop-up menu.
void menu_close_all();
// In the bridge view opens the Command Menu; elsewhere nothing.
void command_menu_toggle();
