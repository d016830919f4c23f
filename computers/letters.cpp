/*
 * Draws each letter as text at fixed rows and records its outcome. A letter opens with the header,
 * a subject and a body, and finishes by writing a log entry and registering the close area;
 * letters that end the career also set its status and give up the player slot. The close area
 * takes state_previous at the moment it is registered, so that value must be final by then. The
 * player is read through gamer, which must be set before a letter is drawn. The verdict draw
 * stands apart: it only decides guilt and shows nothing.
 */
#include "computers/letters.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "computers/cinter_hotspot.h"
#include "computers/cinter_screen.h"
#include "computers/commlink.h"
#include "computers/frontend_keys.h"
#include "computers/interface.h"
#include "core/global.h"
#include "core/random.h"
#include "platform/gkit.h"
#include "player/carried_craft.h"
#include "player/crew_member.h"
#include "player/idx_tables.h"
#include "player/player_log.h"
#include "player/player_record.h"
#include "player/player_tick.h"
#include "player/security.h"
#include "player/setup_file.h"
#include "shell/handover.h"

namespace {

constexpr int COLOUR_TEXT = 250;
constexpr const char* LOG_TITLE = "ZARAVARU RIDAVUZ";
constexpr int32_t LEFT = 100, RIGHT = 220;
constexpr int32_t OFFICER_ITEMS = 341;

void text(int32_t x, int32_t y, const char* line) {
    gk_colour(COLOUR_TEXT);
    interface_text(line, x, y);
}

// Names from the record are arguments, never a format.
template <typename... Args>
void textf(int32_t x, int32_t y, const char* format, Args... args) {
    // Longer lines are cut at 159 characters.
    char line[160];
    std::snprintf(line, sizeof line, format, args...);
    text(x, y, line);
}

struct Line {
    int32_t y;
    const char* text;
};
// The line count comes from the array's type, so a line can be added without changing a number.
// Rows are 15 apart; a step of 30, as from 210 to 240, leaves a blank line.
template <size_t N>
void body(const Line (&lines)[N]) {
    for (const Line& l : lines) text(LEFT, l.y, l.text);
}

const char* rank() {
    return commander_rank_title(gamer);
}
std::string name() {
    return player_commander_name(gamer);
}

void subject(int32_t y, const char* what) {
    text(LEFT, y, "Subject:");
    text(RIGHT, y, what);
}

void log_entry(const char* what) {
    player_log_write(gamer, LOG_TITLE, what);
}

// The entry and the status go first: the close area gives up the slot, and
// the log's name follows the slot.
void end_career(const char* entry, int16_t status) {
    log_entry(entry);
    gamer->career_status = status;
    letter_close_area(1);
}

void violations_line() {
    text(LEFT, 150, "Violations:");
    textf(RIGHT, 150, "%d", int(gamer->violations));
}

// One line of a column when the count is above 0, "s" appended above 1.
void count_line(int32_t x, int32_t base, int32_t* k, int32_t count, const char* what) {
    // The row advances only when a line is printed, so an empty group leaves no gap. With base 155
    // and *k at 2, the row is 155 + 90 + 30 = 275.
    if (count <= 0) return;
    textf(x, base + 90 + 15 * *k, "%d %s%s", int(count), what, count > 1 ? "s" : "");
    ++*k;
}

}  // namespace

// Only letters to the commander use row 135 for the last location. The other two variants leave it
// free for the subject, which commander letters put at 150, or at 165 when the violations line
// takes 150.
void letter_header(int32_t variant) {
    text(LEFT, 90, "Date/Time:");
    text(RIGHT, 90, game_datetime_string(uint32_t(player_game_time(gamer))));
    text(LEFT, 105, "From:");
    text(RIGHT, 105, "ZARavaru RIDavuz");
    text(LEFT, 120, "To:");
    if (variant == LETTER_TO_REQUISITIONS) {
        text(RIGHT, 120, "Requisitions");
    } else if (variant == LETTER_TO_ACADEMY) {
        text(RIGHT, 120, "Officer Training Academy");
    } else {
        textf(RIGHT, 120, "%s %s", rank(), name().c_str());
        text(LEFT, 135, "Last Location:");
        text(RIGHT, 135, player_get_text(gamer->region_name, sizeof gamer->region_name).c_str());
    }
}

void letter_close_area(int32_t ends_career) {
    cinter_hotspot_rect(437, 16, 468, 202, 2, state_previous, nullptr);
    // Takes effect while the letter is being drawn, without waiting for the area to be used.
    if (ends_career) setup_options[SETUP_PLAYER_SLOT] = 99;
}

bool trial_verdict() {
    const int32_t w = commlink_trial_weeks;
    if (w > 7) return true;
    // Scales a draw of 0 to 32767 down to 0 to 29. With 4 violations and 3 weeks the limit is 4 +
    // 6 = 10, so 0 to 9 mean guilty, ten values in thirty. From a limit of 30 on, the verdict is
    // certain.
    const int32_t r = (game_rand() * 30) >> 15;
    return r < gamer->violations + 2 * w;
}

// Fills three columns: commander and officers by title or name, other crew as counts per group,
// and craft as counts. Each column has its own row counter, and base shifts all three together.
void letter_survivor_list(int32_t base) {
    int32_t k = 0;
    if (crew_flags(gamer, 0) & CREW_ACTIVE) textf(100, base + 90 + 15 * k++, "%s", rank());
    for (int32_t slot = 1; slot <= 8; ++slot) {
        if (!(crew_flags(gamer, slot) & CREW_ACTIVE)) continue;
        // Slots 1 to 8 read items 342 to 349. A missing record still uses up a row, which stays
        // blank.
        const uint8_t* rec = item_record(OFFICER_ITEMS + slot);
        const char* n = rec ? item_name(rec) : "";
        textf(100, base + 90 + 15 * k++, "%.31s", n);
    }

    struct Group {
        int32_t first, last;
        const char* name;
    };
    static const Group groups[] = {
        {9, 16, "Pilot"},      {17, 36, "System Engineer"}, {37, 56, "Flight Engineer"},
        {57, 76, "Medic"},     {77, 116, "Marine"},         {117, 156, "Guest"},
        {157, 196, "Prisoner"}};
    // Starts the second column at the top row again. The group ranges include both ends and join
    // up from 9 to 196, directly after the officers' slots.
    k = 0;
    for (const Group& g : groups) {
        int32_t count = 0;
        for (int32_t i = g.first; i <= g.last; ++i) count += crew_is_aboard(gamer, i) ? 1 : 0;
        count_line(270, base, &k, count, g.name);
    }

    int32_t interceptors = 0, shuttles = 0, atvs = 0, drones = 0;
    for (const InterceptorRecord& r : gamer->interceptors)
        interceptors += interceptor_is_available(&r) ? 1 : 0;
    for (const ShuttleRecord& s : gamer->shuttles) {
        // Skipping the shuttle also leaves out the ATV and the drone it carries.
        if (!shuttle_is_available(&s)) continue;
        ++shuttles;
        // A carried craft counts only through the shuttle that carries it.
        if (s.carried_atv < 4 && gamer->atvs[s.carried_atv].state == CRAFT_READY) ++atvs;
        // As with the ATV, a value of 4 or more is no index into the array, so the range test has
        // to come before the lookup.
        if (s.carried_drone < 4 && gamer->drones[s.carried_drone].state == CRAFT_READY) ++drones;
    }
    k = 0;
    count_line(460, base, &k, interceptors, "Interceptor");
    count_line(460, base, &k, shuttles, "Shuttle");
    count_line(460, base, &k, atvs, "ATV");
    count_line(460, base, &k, drones, "Mining Drone");
}

void letter_retirement() {
    letter_header(LETTER_TO_COMMANDER);
    subject(150, "RETIREMENT");
    static const Line lines[] = {
        {180, "Zaravaru Ridavuz has today received and acknowledged your request for early"},
        {195, "retirement from the force. We are extremely disappointed that you have made"},
        {210, "this decision in light of the events occuring in our worlds."},
        {240, "We look forward to seeing you on the lecture circuit and hope that you will"},
        {255, "consider a part-time position at RUZORI academy teaching our young cadets"},
        {270, "what you have learned during your time with RUZORI."},
        {300, "Good luck."}};
    body(lines);
    end_career("RETIREMENT", CAREER_RETIRED);
}

void letter_destroyed() {
    letter_header(LETTER_TO_REQUISITIONS);
    subject(135, "DESTROYED STARBASTION");
    textf(LEFT, 165, "The Constellation Class Starbastion %s has been",
          player_get_text(gamer->ship_name, sizeof gamer->ship_name).c_str());
    textf(LEFT, 180, "destroyed.  %s %s and all crew on board have now", rank(), name().c_str());
    text(LEFT, 195, "been listed as Killed In Action.");
    text(LEFT, 225, "Please deploy a replacement Starbastion as soon as possible.");
    // Stores the same career status as letter_killed; the two outcomes differ in the log entry.
    end_career("STARBASTION DESTROYED", CAREER_KILLED_IN_ACTION);
}

void letter_killed() {
    letter_header(LETTER_TO_ACADEMY);
    // Serves as both subject and log entry. The suffix takes 17 characters, which leaves room for
    // a rank title of 46.
    char killed[64];
    std::snprintf(killed, sizeof killed, "%s KILLED IN ACTION", rank());
    subject(135, killed);
    textf(LEFT, 165, "%s %s has been killed in the line of duty.", rank(), name().c_str());
    text(LEFT, 180, "Please forward profiles of qualifying officers to this office");
    text(LEFT, 195, "so we can begin the process of replacing our fallen comrade.");
    end_career(killed, CAREER_KILLED_IN_ACTION);
}

void letter_replacement() {
    letter_header(LETTER_TO_COMMANDER);
    subject(150, "REPLACEMENT STARBASTION");
    // Tracks the height of the opening text. Two lines keep 135, which puts the heading at 225 and
    // the first list row at 135 + 20 + 90 = 245; the three-line case moves both down by 15.
    int32_t b = 135;
    switch (gamer->replacement_ships) {
        case 0:
            text(LEFT, 180, "Although you have lost your command craft, we at ZARavaru RIDavuz");
            text(LEFT, 195, "believe that you have what it takes to get the job done.");
            break;
        case 1:
            text(LEFT, 180, "Fortunately for you, there is a severe shortage in command level");
            text(LEFT, 195, "personnel.  We don't expect to see you under these circumstances");
            text(LEFT, 210, "again.");
            b = 150;
            break;
        default:
            text(LEFT, 180, "This is your last Starbastion (and our last chance).");
            text(LEFT, 195, "Don't let us down.");
            break;
    }
    char base[SCREEN_PARAM_SIZE];
    // Skips the page code at the front. An empty parameter is tested first, since stepping past
    // its terminator would read leftover bytes; without a place name, null is passed on.
    std::snprintf(base, sizeof base, "%s", commlink_param[0] ? commlink_param + 1 : "");
    starbastion_replace(gamer, base[0] ? base : nullptr);
    // Must happen before letter_close_area, which uses state_previous as its id: closing the
    // letter then leads back to the screen that was current until now.
    state_previous = state_current;
    state_current = SCREEN_COMMLINK;
    text(LEFT, b + 90, "The following crew and support craft have been recovered:");
    // Drawn after starbastion_replace, so the list shows crew and craft as that call leaves them.
    letter_survivor_list(b + 20);
    log_entry("STARBASTION REPLACED");
    // The zero keeps the player slot, and career_status is not set here: the career goes on.
    letter_close_area(0);
}

void letter_failure() {
    letter_header(LETTER_TO_COMMANDER);
    subject(150, "FAILURE");
    static const Line lines[] = {
        {180, "Zaravaru Ridavuz and Earth Force troops have taken a beating in all fronts"},
        {195, "of the war. Our enemies have succeeded in taking over our worlds and"},
        {210, "enslaving our people. Production is down and we do not have the resources"},
        {225, "to even maintain a resistance force in order to liberate our worlds."},
        {255, "Zaravaru Ridavuz and Earth Force will be disbanded and all splinter forces"},
        {270, "will come under the control of our new rulers."},
        {300, "In short,  you're fired."}};
    body(lines);
    // Shares its status with letter_retirement; the log entry tells the two apart.
    end_career("FAILURE", CAREER_RETIRED);
}

void letter_hearing() {
    letter_header(LETTER_TO_COMMANDER);
    violations_line();
    subject(165, "COURTMARTIAL HEARING");
    static const Line lines[] = {
        {195, "Due to numerous violations of ZARavaru RIDavuz directives,"},
        {210, "you are ordered to return to the nearest RUZORI starstation"},
        {225, "for court martial proceedings.  Failure to do so will result"},
        {240, "in a RUZORI directive 1436-0000A being issued against you."},
        {255, "This will permit any capable RUZORI craft to capture your"},
        {270, "ship and return it to the nearest RUZORI starstation.  If"},
        {285, "you fail to comply, your ship will be destroyed."},
        {315, "You have seven Earth days to comply with this order."}};
    body(lines);
    // The order to appear changes neither the career status nor the violations, so the count is
    // still there for trial_verdict to weigh.
    log_entry("COURTMARTIALED");
    letter_close_area(0);
}

void letter_guilty() {
    letter_header(LETTER_TO_COMMANDER);
    violations_line();
    subject(165, "COURTMARTIAL RESULTS");
    static const Line lines[] = {
        {195, "After a significant investigation, ZARavaru RIDavuz has found"},
        {210, "you guilty of violating the directives you have sworn to obey."},
        {240, "In this respect, you are now releived of your command.  Your"},
        {255, "crew will be reassigned to other RUZORI craft and special"},
        {270, "hearings will be scheduled for your officers."}};
    body(lines);
    // The violations are left as they stand; only an acquittal clears them.
    end_career("FOUND GUILTY", CAREER_INCARCERATED);
}

void letter_innocent() {
    letter_header(LETTER_TO_COMMANDER);
    violations_line();
    subject(165, "COURTMARTIAL RESULTS");
    static const Line lines[] = {
        {195, "After evaluating the circumstances surrounding your previous"},
        {210, "violations, ZARavaru RIDavuz has found you innocent of the"},
        {225, "charges brought against you."},
        {255, "All violations against you will be cleared and you are now"},
        {270, "reinstated to active duty.  Please return to your assigned"},
        {285, "sector and continue with your duties."}};
    body(lines);
    textf(LEFT, 315, "Good Luck, %s.", rank());
    log_entry("FOUND INNOCENT");
    letter_close_area(0);
    gamer->career_status = CAREER_ACTIVE;
    // Cleared last, because violations_line has to show the old count in the letter itself.
    gamer->violations = 0;
}
