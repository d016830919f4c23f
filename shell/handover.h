// The hand-over between the flight loop and the computer screens: the screen
// numbers, the one being run and the one to resume, and the flags the two
// sides leave each other. This is the one shell header that the folders below
// the shell may include (the flight loop, the computers, and the player record
// and settings code, which set screen numbers).
#pragma once
#include <cstdint>

// Screen numbers (state_current, state_previous). Numbers that are no screen
// of their own (3, 12, 14 to 16, 21 to 24, 29 and above) are not named.
enum Screen : uint16_t {
    SCREEN_TRANSIT_1 = 1,  // transit to the current place's starstation
    SCREEN_TRANSIT_2 = 2,
    SCREEN_TRANSIT_STARBASE = 4,
    SCREEN_TRANSIT_5 = 5,
    SCREEN_TRANSIT_6 = 6,
    SCREEN_CONFIG = 7,
    SCREEN_NAVITRON = 8,
    SCREEN_TRADE = 9,
    SCREEN_MISSION_CONTROL = 10,
    SCREEN_ROSTER = 11,  // the crew roster, or restore / new game without a player
    SCREEN_HQ_ENGINEERING = 13,
    SCREEN_HQ_OLD = 14,  // taken as 11 by the switching step
    SCREEN_COMMLINK = 17,
    SCREEN_LOGISTIX = 18,
    SCREEN_TACTICAL = 19,
    SCREEN_FLIGHT = 20,
    SCREEN_SAVE = 25,
    SCREEN_RESTORE = 26,
    SCREEN_RESTORE_OR_NEW = 27,
    SCREEN_DATABASE = 28,
    SCREEN_FRONT_END = 99,  // back to the title; ends the program where no title follows
    SCREEN_NONE = 65535,
};

extern uint16_t state_current;
extern uint16_t state_previous;

extern int32_t flight_exit;       // 0 fly on, 1 quit the program, 2 back to the title
extern int32_t fresh_start;       // the next run begins at screen 11 without a player
extern uint16_t frontend_screen;  // the screen the computers were last entered with; 65535
extern uint16_t hq_step_action;   // next action of the engineering screen; 1
extern int32_t frontend_entered;  // 1 while the computers are entered
extern uint8_t navitron_used;     // the dispatcher ran the navigation computer

// Called by the flight loop whenever state_current is not SCREEN_FLIGHT; the
// new flight_exit.
int32_t enter_frontend();
// The configuration computer (screen 7), from the title screen or flight.
void enter_config_screen();
