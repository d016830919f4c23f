/*
 * Defines the program-wide state as it stands before start-up; switches, settings and library
 * numbers are filled in later, and gamer stays null until init makes a player.
 */
#include "shell/shell_globals.h"

FILE* log_file = nullptr;
int32_t log_level = 0;
PLAYER* gamer = nullptr;
int32_t mfs_ready = 0;
// Equals the switch C800000, whose number is multiplied by 9.
int32_t draw_distance = 7200000;
int32_t defer_anim_frames = 0;
int32_t craft_no_hull_damage = 0;
int32_t keyhandler_enabled = 1;
const char* test_object = nullptr;
int32_t local_regions_only = 0;
int32_t skip_title = 0;
int32_t lib_ids[6] = {};
int16_t noise_table[97] = {};
uint16_t state_current = 0;
uint16_t state_previous = 0;
int32_t lib_frontend = 0;
int32_t lib_headquarters = 0;
int32_t lib_tables = 0;
int32_t flight_exit = 0;
int32_t fresh_start = 0;
uint16_t frontend_screen = 65535;
uint16_t hq_step_action = 1;
int32_t frontend_entered = 0;
uint8_t navitron_used = 0;
