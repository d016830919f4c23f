// Program-wide state owned by start-up (switches, the log, the player record).
#pragma once
#include <cstdint>
#include <cstdio>

struct PLAYER;

extern FILE* log_file;         // "debug.txt", standard output, or null
extern int32_t log_level;      // 0 when there is no log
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
