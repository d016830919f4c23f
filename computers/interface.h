// The computer screens as the shell reaches them.
#pragma once
#include <cstdint>

// Runs the screens from this screen number until they are left; returns 0.
// On return state_current holds the next screen number and state_previous
// the one to resume.
int32_t interface_enter(uint16_t screen);
// One step of the headquarters engineering screen: 1 opens it, 2 handles one
// input, 3 closes it; the next action, or 4 when it is finished.
uint16_t hq_engin_step(uint16_t action);
