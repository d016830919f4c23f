/*
 * Runs the commlink screen from a code string to an exit state: commlink_screen turns
 * commlink_param into a mode, mode_action carries out that mode once, controls adds the buttons,
 * and the event loop then works through the two callbacks. The mode is the shared state: drawing,
 * deletion, arrow buttons and the exit switch all test it, so it must be set before the calls that
 * depend on it. The log itself goes from file to commlink_read_log, which splits it into records,
 * to commlink_wrap_line, which fills commlink_lines, and commlink_draw_page shows one page from
 * commlink_first_line.
 */
#include "computers/commlink.h"

#include <climits>
#include <cstdio>
#include <cstring>

#include "computers/cinter_bitmap.h"
#include "computers/cinter_font.h"
#include "computers/cinter_hotspot.h"
#include "computers/cinter_iconbar.h"
#include "computers/cinter_loop.h"
#include "computers/cinter_palette.h"
#include "computers/cinter_screen.h"
#include "computers/frontend_keys.h"
#include "computers/interface.h"
#include "computers/letters.h"
#include "core/fatal.h"
#include "logistics/service_record.h"
#include "platform/files.h"
#include "platform/gkit.h"
#include "player/component.h"
#include "player/player_log.h"
#include "player/player_record.h"
#include "shell/handover.h"

std::vector<std::string> commlink_lines;
int32_t commlink_mode = COMMLINK_LOG;
int32_t commlink_first_line = 0;
// Written by commlink_parse for a T code; every other code leaves the earlier value in place.
int32_t commlink_trial_weeks = 0;

namespace {

constexpr int32_t COMMLINK_SLOT = 4;  // the ship's component slot
constexpr int COLOUR_TEXT = 250, COLOUR_WARNING = 251;
// A full page fits the panel: 24 lines of 14 rows take 336 of the 360, the last one starting at
// row 80 + 23 * 14 = 402.
constexpr int32_t PAGE_TOP = 80, PAGE_LEFT = 45, PAGE_HEIGHT = 360, PAGE_WIDTH = 550;
constexpr int32_t ID_PAGE_UP = 1, ID_PAGE_DOWN = 2, ID_LOG = 5, ID_STATS = 6, ID_DELETE = 7;
// The same number as ID_PAGE_UP. The two don't clash because answers go to commlink_confirm_answer
// and arrows to commlink_button; NO is registered with 0.
constexpr int32_t ID_YES = 1;

// Also serves as the test for a further page, by asking for the first line of it: with 30 lines
// index 24 exists and a second page follows, with 24 lines it doesn't.
bool line_exists(int32_t index) {
    return index >= 0 && size_t(index) < commlink_lines.size();
}

void side_buttons() {
    // The size warning has registered its YES and NO by the time controls gets here, so in that
    // mode the lists are left as they are.
    if (commlink_mode != COMMLINK_SIZE_WARNING) cinter_hotspot_free_lists(1, 1);
    cinter_hotspot_rect(437, 16, 468, 79, 1, ID_LOG, commlink_button);
    cinter_hotspot_rect(437, 79, 468, 137, 1, ID_STATS, commlink_button);
    cinter_hotspot_rect(437, 137, 468, 202, 1, ID_DELETE, commlink_button);
}

void size_warning() {
    cinter_panel_open(PAGE_TOP, PAGE_LEFT, PAGE_HEIGHT, PAGE_WIDTH);
    gk_colour(COLOUR_TEXT);
    cinter_text_centre(190, 320, "WARNING: Log file is getting large. Delete it?");
    cinter_hotspot_text_centre(210, 290, "YES", 2, 1, commlink_confirm_answer);
    cinter_hotspot_text_centre(210, 350, "NO", 2, 0, commlink_confirm_answer);
    // The mode must leave COMMLINK_LOG here: commlink_delete_log refuses to work in log mode, so
    // YES would otherwise delete nothing.
    commlink_mode = COMMLINK_SIZE_WARNING;
}

void show_log_page() {
    cinter_show_background("1com_log.pcx");
    // Set before commlink_page_buttons, which makes live arrows only in log mode.
    commlink_mode = COMMLINK_LOG;
    commlink_draw_page(commlink_first_line);
    commlink_page_buttons();
}

void show_statistics() {
    cinter_show_background("1com_sta.pcx");
    commlink_mode = COMMLINK_STATISTICS;
    gk_colour(COLOUR_TEXT);
    roster_service_record(gamer, SERVICE_PAGE_STATISTICS, 0, 85, 26, 320);
    roster_service_record(gamer, SERVICE_PAGE_MEDALS, 0, 85, 344, 610);
}

void ask_delete() {
    cinter_show_background("1com_clr.pcx");
    // Drops the log's arrows, or the YES and NO of an earlier question, so that only this
    // question's answers remain in list 2.
    cinter_hotspot_free_lists(2, 1);
    gk_colour(COLOUR_TEXT);
    cinter_text_left(190, 240, "Delete Commlink log?");
    cinter_hotspot_text_centre(190, 400, "YES", 2, 1, commlink_confirm_answer);
    cinter_hotspot_text_centre(190, 430, "NO", 2, 0, commlink_confirm_answer);
    // The same mode that code C gives. Here it only lets a YES through to commlink_delete_log,
    // while mode_action, which runs once at entry, deletes at once on seeing it.
    commlink_mode = COMMLINK_CONFIRM_CLEAR;
}

void mode_action() {
    switch (commlink_mode) {
        case COMMLINK_LOG:
            // Holds only when the log cannot be opened; otherwise commlink_read_log moves the
            // position to the last page.
            commlink_first_line = 0;
            // A log that cannot be opened counts as 1 byte, so it gives an empty page and no
            // warning. The limit itself is still accepted: 32767 draws the page, 32768 asks.
            if (commlink_read_log() > COMMLINK_SIZE_LIMIT)
                size_warning();
            else
                commlink_draw_page(commlink_first_line);
            break;
        case COMMLINK_CONFIRM_CLEAR:
            commlink_delete_log();
            break;
        case COMMLINK_LETTER_DESTROYED:
            letter_destroyed();
            break;
        case COMMLINK_LETTER_REPLACEMENT:
            letter_replacement();
            break;
        case COMMLINK_LETTER_KILLED:
            letter_killed();
            break;
        case COMMLINK_LETTER_HEARING:
            letter_hearing();
            break;
        case COMMLINK_LETTER_RETIREMENT:
            letter_retirement();
            break;
        case COMMLINK_LETTER_FAILURE:
            letter_failure();
            break;
        case COMMLINK_TRIAL:
            // The trial mode is replaced by the verdict's mode before the letter is shown, because
            // the exit switch treats the two verdicts differently: innocent goes back to the
            // previous state, guilty ends the career.
            if (trial_verdict()) {
                commlink_mode = COMMLINK_LETTER_GUILTY;
                letter_guilty();
            } else {
                commlink_mode = COMMLINK_LETTER_INNOCENT;
                letter_innocent();
            }
            break;
        default:
            break;
    }
}

// Runs after mode_action and sees the mode that it left. After code C that is the log mode, so the
// side buttons appear; the letters get none from here.
void controls() {
    if (commlink_mode == COMMLINK_LOG) {
        if (commlink_destroyed()) {
            gk_colour(COLOUR_WARNING);
            interface_text("The COMMLINK computer is malfunctioning", 50, 106);
            interface_text("and cannot be accessed.", 50, 121);
            return;
        }
        side_buttons();
        commlink_page_buttons();
    } else if (commlink_mode == COMMLINK_SIZE_WARNING) {
        side_buttons();
    }
}

// The digits after T, up to the first other character; none gives 0, and a
// number beyond 32 bits is held at the largest.
int32_t trial_weeks(const char* digits) {
    // 64 bits leave room for one more digit before the test: n is at most INT32_MAX when
    // multiplied by 10. For "12" it goes 0, 1, then 1 * 10 + 2 = 12.
    int64_t n = 0;
    for (; *digits >= '0' && *digits <= '9'; ++digits) {
        n = n * 10 + (*digits - '0');
        if (n > INT32_MAX) return INT32_MAX;
    }
    return int32_t(n);
}

}  // namespace

// Without a player there is no ship to ask about, and the unit counts as intact.
bool commlink_destroyed() {
    return gamer && component_is_destroyed(component_of_slot(gamer, COMMLINK_SLOT));
}

// Has effects besides its result: it may rewrite param in place, so the buffer must hold
// SCREEN_PARAM_SIZE bytes, and it sets commlink_trial_weeks for T. Only the first character
// chooses the mode.
int32_t commlink_parse(char* param) {
    switch (param[0]) {
        case 0:
        case 'E':
            // The flight deck opens the log with E after the commander was
            // recovered at headquarters; it has no letter of its own.
            return COMMLINK_LOG;
        case 'A':
            return COMMLINK_LETTER_RETIREMENT;
        case 'C':
            return COMMLINK_CONFIRM_CLEAR;
        case 'D':
            return COMMLINK_LETTER_DESTROYED;
        case 'F':
            return COMMLINK_LETTER_FAILURE;
        case 'K':
            return COMMLINK_LETTER_KILLED;
        case 'M':
            return COMMLINK_LETTER_HEARING;
        case 'R':
            if (param[1] == 0) std::snprintf(param, SCREEN_PARAM_SIZE, "%s", "RRUZORIHQ");
            // The count in the player's record overrides the code: at 2 the replacement letter
            // still comes, from 3 on it is the failure letter.
            if (gamer && gamer->replacement_ships > 2) return COMMLINK_LETTER_FAILURE;
            return COMMLINK_LETTER_REPLACEMENT;
        case 'T':
            commlink_trial_weeks = trial_weeks(param + 1);
            return COMMLINK_TRIAL;
        default:
            frontend_fatal("COMMLINK: invalid argument!");
    }
}

// Records in the file end with a zero byte. Each one goes through commlink_wrap_line and counts
// with its zero, so 10 characters add 11 bytes; bytes after the last zero that don't fill a record
// are neither shown nor counted. The sum stops at INT32_MAX instead of overflowing.
int32_t commlink_read_log() {
    const std::string path = player_log_path(gamer);
    FILE* f = path.empty() ? nullptr : plat_fopen(path.c_str(), "rb");
    // Returns before anything is cleared, so the lines and the page position stay as the caller
    // left them.
    if (!f) return 1;
    commlink_lines.clear();
    int32_t bytes = 0;
    // One more than the longest record, for the zero written at record[254] when a record fills
    // up.
    char record[COMMLINK_RECORD_MAX + 1];
    int32_t length = 0;
    int c;
    while ((c = std::fgetc(f)) != EOF) {
        if (c == 0) {
            record[length] = 0;
            commlink_wrap_line(record);
            bytes = bytes < INT32_MAX - length - 1 ? bytes + length + 1 : INT32_MAX;
            length = 0;
            continue;
        }
        record[length++] = char(c);
        if (length == COMMLINK_RECORD_MAX) {
            // A longer record goes on as a record of its own.
            record[length] = 0;
            commlink_wrap_line(record);
            bytes = bytes < INT32_MAX - length ? bytes + length : INT32_MAX;
            length = 0;
        }
    }
    std::fclose(f);
    commlink_first_line = 0;
    // Steps on while another page has a first line. 50 lines give 0, 24, 48; 48 lines stop at 24,
    // as index 48 doesn't exist, so the last page is never empty unless the log is.
    while (line_exists(commlink_first_line + COMMLINK_PAGE_LINES))
        commlink_first_line += COMMLINK_PAGE_LINES;
    return bytes;
}

// Adds one or more display lines for a record, measured in the current font. Continuations get
// four spaces in front, which the width doesn't include. An empty record still adds one empty
// line, which commlink_draw_page shows as a gap.
void commlink_wrap_line(const char* text) {
    bool first_piece = true;
    const char* s = text;
    for (;;) {
        const size_t n = std::strlen(s);
        size_t blank = 0;  // 0: none, as the line's first character never counts
        size_t k = 0;
        int32_t width = 0;
        bool cut = false;
        while (k < n) {
            // A blank at the start would give an empty piece and no progress, so it isn't taken as
            // a place to cut.
            if (s[k] == ' ' && k > 0) blank = k;
            width += gk_text_width(s + k, 1);
            ++k;
            if (width > COMMLINK_WRAP_WIDTH) {
                cut = true;
                break;
            }
        }
        // Cuts at the last blank, or in a word without one just after the character that passed
        // the limit. With characters 10 wide, the 51st makes 510 and cuts: a blank at index 45
        // gives a piece of 45 characters, no blank gives 51.
        const size_t piece = !cut ? n : blank > 0 ? blank : k;
        commlink_lines.push_back((first_piece ? std::string() : std::string("    ")) +
                                 std::string(s, piece));
        if (!cut) return;
        s += piece;
        while (*s == ' ') ++s;
        // Only blanks were left after the cut, so no empty continuation line is added.
        if (*s == 0) return;
        first_piece = false;
    }
}

// Draws nothing when the unit is destroyed, which leaves the panel area for the malfunction text
// from controls. A first line past the end gives an empty panel.
void commlink_draw_page(int32_t first) {
    if (commlink_destroyed()) return;
    cinter_panel_open(PAGE_TOP, PAGE_LEFT, PAGE_HEIGHT, PAGE_WIDTH);
    gk_colour(COLOUR_TEXT);
    int32_t row = PAGE_TOP;
    for (int32_t i = 0; i < COMMLINK_PAGE_LINES && line_exists(first + i); ++i) {
        const std::string& line = commlink_lines[size_t(first + i)];
        if (line.empty()) {
            // An empty line takes half the height of a text line, so pages with gaps end higher
            // up.
            row += 7;
            continue;
        }
        cinter_text_left(row, PAGE_LEFT, line.c_str());
        row += 14;
    }
}

// Must run again after each change of page or mode: an arrow is a hotspot only when its page
// exists and the log is showing, otherwise just its inactive picture is drawn. Emptying list 2
// first also removes a question's YES and NO.
void commlink_page_buttons() {
    cinter_hotspot_free_lists(2, 1);
    const int32_t left = PAGE_LEFT - arrow_bitmaps[0][0].width - 4;
    const bool log = commlink_mode == COMMLINK_LOG;
    if (commlink_first_line > 0 && log)
        cinter_hotspot_bitmap(&arrow_bitmaps[0][1], 80, left, 2, ID_PAGE_UP, commlink_button);
    else
        cinter_bitmap_blit(&arrow_bitmaps[0][0], 80, left, 1);
    if (line_exists(commlink_first_line + COMMLINK_PAGE_LINES) && log)
        cinter_hotspot_bitmap(&arrow_bitmaps[1][1], 100, left, 2, ID_PAGE_DOWN, commlink_button);
    else
        cinter_bitmap_blit(&arrow_bitmaps[1][0], 100, left, 1);
}

void commlink_delete_log() {
    // With the log showing no question is open, so the call is ignored. Code C, the delete
    // question and the size warning each set another mode first.
    if (commlink_mode == COMMLINK_LOG) return;
    const std::string path = player_log_path(gamer);
    if (!path.empty()) plat_file_delete(path.c_str());
    commlink_lines.clear();
    // The log is started anew and read back, so the page shows what the new file holds. The read
    // picks the last page, and the next step puts the position back to the first.
    player_log_start(gamer);
    commlink_read_log();
    commlink_first_line = 0;
    commlink_draw_page(commlink_first_line);
    commlink_mode = COMMLINK_LOG;
}

int32_t commlink_button(HotSpot* spot) {
    cinter_mouse_hide();
    switch (spot->id) {
        case ID_LOG:
            show_log_page();
            break;
        case ID_STATS:
            // No list is freed: the log's arrows stay live under the picture.
            show_statistics();
            break;
        case ID_DELETE:
            ask_delete();
            break;
        case ID_PAGE_UP:
        case ID_PAGE_DOWN: {
            // The arrows also work from the statistics page, so the log is redrawn when the page
            // moved or when another mode was showing. Going up from 48 gives 24, and from 24 gives
            // 0; going down needs a line at the new position.
            const int32_t before = commlink_first_line;
            if (spot->id == ID_PAGE_UP)
                commlink_first_line = commlink_first_line > COMMLINK_PAGE_LINES
                                          ? commlink_first_line - COMMLINK_PAGE_LINES
                                          : 0;
            else if (line_exists(commlink_first_line + COMMLINK_PAGE_LINES))
                commlink_first_line += COMMLINK_PAGE_LINES;
            if (commlink_first_line != before || commlink_mode != COMMLINK_LOG) {
                commlink_draw_page(commlink_first_line);
                commlink_mode = COMMLINK_LOG;
            }
            // Comes after the mode is set, since live arrows need log mode, and after the last use
            // of spot, which is in the list this empties.
            commlink_page_buttons();
            break;
        }
        default:
            break;
    }
    cinter_mouse_show();
    return 0;
}

// Either answer ends on the log page. After YES it is the new log from its first line; after NO it
// is the page commlink_first_line still points to.
int32_t commlink_confirm_answer(HotSpot* spot) {
    if (spot->id == ID_YES) commlink_delete_log();
    cinter_mouse_hide();
    show_log_page();
    cinter_mouse_show();
    return 0;
}

int32_t commlink_screen() {
    // Going back to this screen's own number would only open it again, so the flight state takes
    // its place.
    if (!gamer) {
        // Nothing to show without a PLAYER: the dispatch ends where it came from.
        state_current =
            state_previous == SCREEN_COMMLINK ? uint16_t(SCREEN_FLIGHT) : state_previous;
        commlink_param[0] = 0;
        return 0;
    }
    commlink_lines.clear();
    cinter_cycle_init(&screen_cycle, 250, 21, text_cycle_table, 5);
    cinter_mouse_hide();
    commlink_mode = commlink_parse(commlink_param);
    cinter_hotspot_free_lists(1, 1);

    uint8_t palette[768] = {};
    // The background call leaves its palette in this local array for the fades below. The pointer
    // is cleared right after, before the array can go out of scope.
    screen_palette_capture = palette;
    bool locked = false;
    int32_t kept_lock = 0;
    if (commlink_mode != COMMLINK_LOG) {
        cinter_show_background("1comdead.pcx");
        // kept_lock has a meaning only while locked is true. The pair makes sure the earlier lock
        // state is put back once: before the loop for code C, after it for the letters.
        kept_lock = cinter_icon_bar_lock(1);
        locked = true;
    } else {
        cinter_show_background("1com_log.pcx");
    }
    screen_palette_capture = nullptr;
    cinter_palette_fade(0, 256, 32, palette);
    if (commlink_destroyed()) {
        // Stays in force for the whole event loop and is cleared on the way out.
        cinter_state.palette_filter = cinter_palette_red_filter;
        cinter_palette_fade(0, 256, 32, palette);
    }

    // Noted beforehand because commlink_delete_log changes the mode to COMMLINK_LOG inside
    // mode_action.
    const bool clear_at_entry = commlink_mode == COMMLINK_CONFIRM_CLEAR;
    mode_action();
    if (clear_at_entry && locked) {
        // Code C has no close area: the icon bar is the way out.
        cinter_icon_bar_lock(kept_lock);
        locked = false;
    }
    controls();
    cinter_mouse_show();

    int32_t result = cinter_event_loop();

    cinter_state.palette_filter = nullptr;
    cinter_bitmap_free(&screen_background);
    cinter_hotspot_free_lists(1, 1);
    if (locked) cinter_icon_bar_lock(kept_lock);
    commlink_lines.clear();
    commlink_lines.shrink_to_fit();
    commlink_param[0] = 0;

    // Judges by the mode at the end, not by the code at entry: a button may have turned the log
    // into statistics, and a trial has become one of its verdicts.
    switch (commlink_mode) {
        case COMMLINK_LOG:
        case COMMLINK_LETTER_REPLACEMENT:
        case COMMLINK_LETTER_HEARING:
        case COMMLINK_LETTER_INNOCENT:
        case COMMLINK_STATISTICS:
            state_current = state_previous;
            break;
        case COMMLINK_LETTER_DESTROYED:
        case COMMLINK_LETTER_KILLED:
        case COMMLINK_LETTER_GUILTY:
        case COMMLINK_LETTER_RETIREMENT:
        case COMMLINK_LETTER_FAILURE:
            // The career is over: back to the front end.
            result = 0;
            state_current = 0;
            flight_exit = 2;
            break;
        default:
            break;
    }
    return result;
}
