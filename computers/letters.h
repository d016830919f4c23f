// RUZORI's letters to the commander, drawn over the commlink's letter sheet:
// each sets the career status, writes its log entry and registers the one
// close area that decides where the game goes next.
#pragma once
#include <cstdint>

enum : int32_t { LETTER_TO_COMMANDER = 0, LETTER_TO_REQUISITIONS = 1, LETTER_TO_ACADEMY = 2 };

void letter_header(int32_t variant);
// The close area in list 2 with state_previous as its id; a non-zero flag
// gives up the current player slot (setup word 13 = 99).
void letter_close_area(int32_t ends_career);
// True for guilty; draws a number only for 7 weeks or fewer.
bool trial_verdict();
void letter_survivor_list(int32_t base);

void letter_retirement();
void letter_destroyed();
void letter_killed();
void letter_replacement();
void letter_failure();
void letter_hearing();
void letter_guilty();
void letter_innocent();
