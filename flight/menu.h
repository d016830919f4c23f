// The pop-up menus of the flight deck as the keys drive them.
#pragma once

// Closes every open pop-up menu.
void menu_close_all();
// In the bridge view opens the Command Menu; elsewhere nothing.
void command_menu_toggle();
// The cockpit hot spots: reads the mouse, outlines the spot under it and
// acts on a click (once a frame, before menu_frame).
void cockpit_spot_dispatch();
// Draws the open menu chain and polls the current menu (once a frame).
void menu_frame();
