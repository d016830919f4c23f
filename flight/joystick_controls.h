// The joystick as the flight deck uses it: the calibration screen, the
// check that tells the player about a stick that does not answer, the axes
// scaled by the commanded craft's turn rates, and the buttons and hat mapped
// to views and keys.
#pragma once
#include <cstdint>

// Reads the joystick settings and sets up the flight controls (again after
// start-up and the configuration screen).
void control_open();
// JOYSTICK.SET when it fits the type SETUP.CFG names, else a calibration.
void control_read_settings();
void joystick_calibrate();
// joystick_check_axes, and a message and a key wait when an axis was dropped.
int32_t joystick_check();
void joystick_axis_position(int axis);
// Buttons as the flight deck reads them: bit 3 only when newly pressed; the
// hat and the buttons post their keys.
int32_t joystick_buttons();
void joystick_update();
