/*
 * Turns the player record into text and draws it as label and value lines: labels at the left
 * column, values flush with the right. The statistics and medals pages share one drawing loop, and
 * the statistics values come from a switch on the row number. The crew panel takes its counts from
 * the crew functions and its labels from the item table. Nothing is kept between calls, and a null
 * player draws nothing.
 */
#include "logistics/service_record.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string>

#include "computers/cinter_font.h"
#include "core/global.h"
#include "platform/gkit.h"
#include "player/crew_member.h"
#include "player/idx_tables.h"
#include "player/player_record.h"
#include "player/player_stock.h"
#include "player/security.h"

// The position is the row number that service_statistics_value switches on, so a label moved here
// needs its case moved as well.
const char* const service_statistics_labels[SERVICE_STATISTICS_ROWS] = {
    "AGE",
    "SPECIES",
    "RANK",
    "RUZORI ID",
    "STATUS",
    "COMMAND CRAFT",
    "CRAFT NAME",
    "ASSIGNMENT",
    "VIOLATIONS",
    "FINANCES",
    "RUZORI SALARY",
    "INVENTORY WORTH",
    "EXPERIENCE POINTS",
    "PERFORMANCE POINTS",
    "MISSIONS TO DATE",
    "FLIGHT STATUS",
    "COMMISSION DATE",
    "CURRENT DATE",
};

// In the order of the player's medals array, which is read with the same index.
const char* const service_medal_names[SERVICE_MEDALS] = {
    "ORDER OF THE UNIVERSE", "STAR OF MERIT",       "EYE OF ANDROMEDA", "COMMANDER'S SHIELD",
    "PLANETARY SHIELD",      "ORDER OF THE WRAITH", "COMBAT SHIELD",    "AWARD FOR GALLANTRY",
};

namespace {

constexpr int32_t LINE_PITCH = 16;
// Counted on the same scale as the player's clock, since both go through game_datetime_string.
constexpr uint32_t COMMISSION_CLOCK = 136380;  // every new game starts here

const char* const species_texts[] = {"TERRAN"};
const char* const career_texts[] = {"ACTIVE",  "COURT MARSHALLED",  "KILLED IN ACTION",
                                    "RETIRED", "MISSING IN ACTION", "INCARCERATED"};
const char* const craft_texts[] = {"INTERCEPTOR", "STARBASTION", "OTHER"};
const char* const mode_texts[] = {"FREE FLIGHT", "ADVANCED CAMPAIGN MODE", "ZIRORA DARIDUZ"};

// Looks up a stored code in a text table whose size the compiler deduces. A negative code or one
// past the end gives an empty text instead of reading outside the table: species 0 is "TERRAN",
// species 1 is blank.
template <size_t N>
const char* pick(const char* const (&table)[N], int32_t i) {
    return i >= 0 && size_t(i) < N ? table[i] : "";
}

// Centres the title between the columns, for example at 173 for 26 and 320, with a double rule 14
// and 16 rows below the top. It leaves colour 7 selected, so the caller must choose its text
// colour again afterwards.
void heading(const char* title, int32_t top, int32_t left, int32_t right) {
    gk_colour(7);
    cinter_text_centre(top, left + (right - left) / 2, title);
    for (int dy : {14, 16}) {
        gk_move(left, top + dy);
        gk_line_to(right, top + dy);
    }
}

}  // namespace

void service_statistics_value(PLAYER* p, int32_t i, char* out, int32_t size) {
    const size_t n = size_t(size);
    // Cases that write nothing, and row numbers without a case, therefore yield an empty value.
    // The buffer must hold at least one character.
    out[0] = 0;
    switch (i) {
        case 0:
            std::snprintf(out, n, "%d", int(commander_age(p)));
            break;
        case 1:
            std::snprintf(out, n, "%s", pick(species_texts, p->species));
            break;
        case 2:
            std::snprintf(out, n, "%s", commander_rank_title(p));
            break;
        case 3:
            std::snprintf(out, n, "%" PRId32, p->identity);
            break;
        case 4:
            std::snprintf(out, n, "%s", pick(career_texts, p->career_status));
            break;
        case 5:
            std::snprintf(out, n, "%s", pick(craft_texts, p->command_craft_kind));
            break;
        case 6:
            // The temporary string lives until the call ends, so its character pointer stays valid
            // while it is copied.
            std::snprintf(out, n, "%s", player_get_text(p->ship_name).c_str());
            break;
        case 7:
            std::snprintf(out, n, "%s",
                          p->game_mode == 21 ? "ZIRORA DARIDUZ" : pick(mode_texts, p->game_mode));
            break;
        case 8:
            std::snprintf(out, n, "%d", int(p->violations));
            break;
        case 9:
            std::snprintf(out, n, "%" PRId32, p->finances);
            break;
        case 10:
            std::snprintf(out, n, "%" PRId32, p->salary);
            break;
        case 11:
            // Craft kind 0, the interceptor, leaves the inventory worth blank.
            if (p->command_craft_kind != 0)
                std::snprintf(out, n, "%" PRId64, player_holdings_value(p));
            break;
        case 12:
            std::snprintf(out, n, "%" PRId32, p->experience);
            break;
        case 13:
            std::snprintf(out, n, "%" PRId32, p->performance_points);
            break;
        case 14:
            std::snprintf(out, n, "%d", int(p->missions));
            break;
        case 15: {
            const int16_t s = p->career_status;
            const std::string docked = player_get_text(p->docked_place);
            const std::string region = player_get_text(p->start_region);
            // The order sets the priority: a career that has ended or a missing commander hides
            // the place, and a docking place wins over the region. With neither place known the
            // value stays empty.
            if (s == CAREER_KILLED_IN_ACTION || s == CAREER_RETIRED || s == CAREER_INCARCERATED)
                std::snprintf(out, n, "- - - - -");
            else if (s == CAREER_MISSING_IN_ACTION)
                std::snprintf(out, n, "UNKNOWN");
            else if (!docked.empty())
                std::snprintf(out, n, "DOCKED AT %s", docked.c_str());
            else if (!region.empty())
                std::snprintf(out, n, "IN %s REGION", region.c_str());
            break;
        }
        case 16:
            std::snprintf(out, n, "%s", game_datetime_string(COMMISSION_CLOCK));
            break;
        case 17:
            std::snprintf(out, n, "%s", game_datetime_string(uint32_t(p->clock)));
            break;
        default:
            break;
    }
}

void roster_service_record(PLAYER* p, int32_t page, int32_t, int32_t top, int32_t left,
                           int32_t right) {
    // Other page numbers are ignored, so a caller gets no heading and no rows for them.
    if (!p || (page != SERVICE_PAGE_STATISTICS && page != SERVICE_PAGE_MEDALS)) return;
    const bool statistics = page == SERVICE_PAGE_STATISTICS;
    heading(statistics ? "STATISTICS" : "MEDALS AWARDED", top, left, right);
    gk_colour(250);
    const int32_t rows = statistics ? SERVICE_STATISTICS_ROWS : SERVICE_MEDALS;
    for (int32_t i = 0; i < rows; ++i) {
        // With top 85 the first line is at 117 and the last of the 18 statistics at 117 + 17 * 16
        // = 389.
        const int32_t y = top + 32 + i * LINE_PITCH;
        // Longer values are cut to 63 characters by snprintf, which still ends the text with a
        // zero.
        char value[64];
        if (statistics) {
            cinter_text_left(y, left, service_statistics_labels[i]);
            service_statistics_value(p, i, value, sizeof value);
        } else {
            cinter_text_left(y, left, service_medal_names[i]);
            std::snprintf(value, sizeof value, "%d", int(p->medals[i]));
        }
        cinter_text_right(y, right, value);
    }
}

// The order is shared with service_crew_label: count i stands beside label i, so the two must
// change together.
void service_crew_counts(PLAYER* p, int32_t counts[SERVICE_CREW_GROUPS]) {
    counts[0] = crew_count_officers(p);
    counts[1] = crew_count_pilots(p);
    counts[2] = crew_count_system_engineers(p);
    counts[3] = crew_count_flight_engineers(p);
    counts[4] = crew_count_medics(p);
    counts[5] = crew_count_marines(p);
    counts[6] = crew_count_guests(p);
    counts[7] = crew_count_prisoners(p);
}

void service_crew_label(int32_t i, char* out, int32_t size) {
    if (i == 0) {
        std::snprintf(out, size_t(size), "COMMAND PERSONNEL");
        return;
    }
    // A copy: the shared ITEMS.IDX table stays as it is for every later reader.
    char name[40] = {};
    // Row 1 reads item record 350 and row 7 reads 356. Row 0 has no record here and was handled
    // above with a fixed text.
    const uint8_t* rec = item_record(349 + i);
    if (rec) std::snprintf(name, sizeof name, "%.31s", item_name(rec));
    // The blanks that pad a name must go before the plural S is added, or the S would stand apart
    // from the word. A missing record leaves the name empty and the label a lone "S".
    trim_trailing(name, int32_t(std::strlen(name)));
    std::snprintf(out, size_t(size), "%sS", name);
}

void service_crew_statistics(PLAYER* p) {
    if (!p) return;
    gk_colour(7);
    cinter_text_centre(275, 477, "CREW STATISTICS");
    for (int y : {289, 291}) {
        gk_move(344, y);
        gk_line_to(610, y);
    }
    gk_colour(250);
    int32_t counts[SERVICE_CREW_GROUPS];
    service_crew_counts(p, counts);
    int32_t total = 0;
    char label[48], value[16];
    // Runs one step past the groups to draw the total at row 307 + 8 * 16 = 435. The total is
    // complete by then because the earlier steps have added their counts, and counts[8] is not
    // read.
    for (int32_t i = 0; i <= SERVICE_CREW_GROUPS; ++i) {
        const int32_t y = 307 + i * LINE_PITCH;
        const bool last = i == SERVICE_CREW_GROUPS;
        if (last)
            std::snprintf(label, sizeof label, "TOTAL ON BOARD");
        else
            service_crew_label(i, label, sizeof label);
        const int32_t count = last ? total : counts[i];
        if (!last) total += counts[i];
        std::snprintf(value, sizeof value, "%d", int(count));
        cinter_text_left(y, 344, label);
        cinter_text_right(y, 610, value);
    }
}
