// The flight controls and the joystick, as start-up and the shell use them.
#pragma once

// Reads the joystick settings and sets up the flight controls.
void control_open();
// Prints the joystick settings (switch J).
void joystick_print_settings();
