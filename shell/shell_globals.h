// Program-wide state owned by start-up (switches, the log, the player record).
#pragma once
#include <cstdint>
#include <cstdio>

struct PLAYER;

extern FILE* log_file;     // "debug.txt", standard output, or null
extern int32_t log_level;  // 0 when there is no log
extern PLAYER* gamer;
extern int32_t mfs_ready;
extern int32_t draw_distance;  // 7200000
extern int32_t defer_anim_frames;
extern int32_t craft_no_hull_damage;
extern int32_t keyhandler_enabled;  // 1
extern const char* test_object;
extern int32_t local_regions_only;
extern int32_t skip_title;
extern int32_t lib_ids[6];
extern int16_t noise_table[97];

// Screen numbers: the one shown and the one to resume.
extern uint16_t state_current;
extern uint16_t state_previous;

// The number of ZRNLIB1A.RES, also kept for the title screen and the
// computer screens, for the headquarters screens, and for the index tables
// and mission control.
extern int32_t lib_frontend;
extern int32_t lib_headquarters;
extern int32_t lib_tables;

// The hand-over between the flight loop and the computers.
extern int32_t flight_exit;       // 0 fly on, 1 quit the program, 2 back to the title
extern int32_t fresh_start;       // the next run begins at screen 11 without a player
extern uint16_t frontend_screen;  // the screen the computers were last entered with; 65535
extern uint16_t hq_step_action;   // next action of the engineering screen; 1
extern int32_t frontend_entered;  // 1 while the computers are entered
extern uint8_t navitron_used;     // the dispatcher ran the navigation computer
