// The player log: a dated, readable history of the career for the
// communications screens, appended a whole entry at a time. Every line ends
// in a NUL byte. A day heading is "[MM/DD/YYYY]", then a blank line (" ");
// an entry is "    HH:MM - title", "    text", then a blank line. A log that
// cannot be opened or created is skipped without a word.
#pragma once
#include <string>

struct PLAYER;

// "<home>\PLAYER<slot>.LOG" with the slot of setup word 13, or
// "<home>\PLAYERXC.LOG" for a record of game mode 21; empty without a home
// directory.
std::string player_log_path(const PLAYER* player);
// Opens the log for appending, creating it when missing, and writes a day
// heading for the record's clock.
void player_log_start(PLAYER* player);
// Appends one entry to an existing log; a missing log is started first.
void player_log_write(PLAYER* player, const char* title, const char* text);
// Appends these bytes (whole lines with their NULs) as one entry, the same
// way; false when the log could not take them. Each entry is written whole
// or not at all.
bool player_log_add(PLAYER* player, const std::string& entry);
