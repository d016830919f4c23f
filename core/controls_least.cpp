// Not yet: there is no joystick or flight-control set-up; nothing is read
// and nothing is printed.
#include "core/controls.h"

void control_open() {}
void joystick_print_settings() {}
