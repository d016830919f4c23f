// The commlink computer: the commander's log page by page, the statistics
// and medals, the deletion of the log, and the screen through which RUZORI's
// letters arrive (computers/letters.h). Entered with a one-letter code in
// commlink_param it shows that letter; without one, the log.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct HotSpot;

enum CommlinkMode : int32_t {
    COMMLINK_LOG = 0,
    COMMLINK_CONFIRM_CLEAR = 1,
    COMMLINK_SIZE_WARNING = 2,
    COMMLINK_LETTER_DESTROYED = 3,
    COMMLINK_LETTER_REPLACEMENT = 4,
    COMMLINK_LETTER_KILLED = 5,
    COMMLINK_LETTER_HEARING = 6,
    COMMLINK_TRIAL = 7,
    COMMLINK_LETTER_GUILTY = 8,
    COMMLINK_LETTER_INNOCENT = 9,
    COMMLINK_LETTER_RETIREMENT = 10,
    COMMLINK_LETTER_FAILURE = 11,
    COMMLINK_STATISTICS = 12,
};

constexpr int32_t COMMLINK_PAGE_LINES = 24;
constexpr int32_t COMMLINK_WRAP_WIDTH = 500;
constexpr int32_t COMMLINK_RECORD_MAX = 254;
constexpr int32_t COMMLINK_SIZE_LIMIT = 32767;

// The log's display lines in file order. A vector rather than the core list:
// its positions are 32-bit and direct, so a long log neither wraps a 16-bit
// position nor costs a walk from the head for every line.
extern std::vector<std::string> commlink_lines;
extern int32_t commlink_mode;
extern int32_t commlink_first_line;  // a multiple of 24
extern int32_t commlink_trial_weeks;

// The next screen number; sets state_current by the final mode.
int32_t commlink_screen();
// The mode for an argument (E and the empty one the log page); a lone "R"
// becomes "RRUZORIHQ". Another code ends the program.
int32_t commlink_parse(char* param);
// Reads the player log into commlink_lines, places commlink_first_line on the
// last page; the byte count, 1 when the file cannot be opened.
int32_t commlink_read_log();
void commlink_wrap_line(const char* text);
void commlink_draw_page(int32_t first);
void commlink_page_buttons();
void commlink_delete_log();
int32_t commlink_button(HotSpot* spot);
int32_t commlink_confirm_answer(HotSpot* spot);
// The ship's COMMLINK unit (component slot 4) is destroyed.
bool commlink_destroyed();
