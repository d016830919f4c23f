/*
 * Defines the hand-over variables with their starting values, no computer screen entered yet.
 */
#include "shell/handover.h"

uint16_t state_current = 0;
uint16_t state_previous = 0;
int32_t flight_exit = 0;
int32_t fresh_start = 0;
uint16_t frontend_screen = SCREEN_NONE;
uint16_t hq_step_action = 1;
int32_t frontend_entered = 0;
uint8_t navitron_used = 0;
