/*
 * Turns the crew data of a PLAYER into rows of text cells and draws them as tables for two
 * screens. A class number picks a run of roster places and a layout; roster_row_cells or
 * tactical_row_cells fills a RankRow, and rank_draw_cells walks the layout's columns to draw it.
 * Cell i belongs to layout column i, so the order in which the cells are written must match the
 * layout tables. A cell without a colour is drawn in the colour already current, which lets one
 * coloured cell tint those after it.
 */
#include "logistics/rank_tables.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "logistics/tactical.h"
#include "platform/gkit.h"
#include "player/crew_classes.h"
#include "player/crew_member.h"
#include "player/idx_tables.h"
#include "player/player_record.h"
#include "player/security.h"

// Starts at class 0, whose run and layouts are empty; the cell functions leave a row blank for it.
PersonnelClass personnel_class = 0;

// The runs join without gaps: each first is the previous first plus its count (77 + 40 = 117), and
// the last ends at place 196. Changing one count moves every later run.
const ClassRun class_runs[PERSONNEL_CLASSES] = {
    {0, 0}, {0, 9}, {9, 8}, {17, 20}, {37, 20}, {57, 20}, {77, 40}, {117, 40}, {157, 40},
};

// Indexed by RankColumnKind, so the entries must stay in the order of the enum. A one-line heading
// sits in line_2, next to the rules under the header.
const RankColumnInfo rank_columns[RANK_KINDS] = {
    {"", "TITLE", 140, ALIGN_LEFT, true},
    {"", "NAME", 140, ALIGN_LEFT, true},
    {"LIFE", "FACTOR", 55, ALIGN_CENTRE, false},
    {"FATIGUE", "FACTOR", 55, ALIGN_CENTRE, false},
    {"ARTIFICIAL", "INTELLIGENCE", 80, ALIGN_CENTRE, false},
    {"DOG", "FIGHTING", 64, ALIGN_CENTRE, false},
    {"BOMBING", "ACCURACY", 66, ALIGN_CENTRE, false},
    {"COMBAT", "MISSIONS", 60, ALIGN_CENTRE, false},
    {"COMBAT", "KILLS", 55, ALIGN_CENTRE, false},
    {"", "STATUS", 55, ALIGN_RIGHT, true},
    {"", "", 20, ALIGN_RIGHT, false},
    {"", "ASSIGNMENT", 170, ALIGN_RIGHT, false},
};

namespace {

// A column with a width of its own, which overrides the one in rank_columns.
constexpr RankColumn col(int8_t kind, int16_t width) {
    return {kind, width};
}
constexpr RankColumn def(int8_t kind) {
    return {kind, 0};  // the kind's own width, filled in by the accessor
}

}  // namespace

// One row per class.
// clang-format off
const RankTableLayout roster_layouts[PERSONNEL_CLASSES] = {
    {},
    {90, 20, 6, {col(0, 140), col(1, 140), col(2, 60), col(3, 60), col(4, 80), col(9, 60)},
     1, {50, 0}, 0, 9},
    {90, 20, 9,
     {col(1, 100), col(2, 55), col(3, 55), col(4, 80), col(5, 64), col(6, 66), col(7, 60),
      col(8, 55), col(9, 55)},
     1, {25, 0}, 0, 8},
    {95, 20, 5, {col(10, 20), col(2, 55), col(3, 55), col(4, 80), col(9, 54)}, 2, {28, 340}, 10,
     20},
    {95, 20, 5, {col(10, 20), col(2, 55), col(3, 55), col(4, 80), col(9, 54)}, 2, {28, 340}, 10,
     20},
    {69, 15, 5, {col(10, 20), col(2, 60), col(3, 60), col(4, 80), col(9, 60)}, 1, {180, 0}, 20,
     20},
    {69, 15, 5, {col(10, 20), col(2, 55), col(3, 55), col(4, 80), col(9, 55)}, 2, {30, 335}, 20,
     40},
    {69, 15, 5, {col(1, 140), col(2, 60), col(3, 60), col(4, 80), col(9, 80)}, 1, {100, 0}, 20,
     40},
    {69, 15, 5, {col(10, 20), col(2, 55), col(3, 55), col(4, 80), col(9, 55)}, 2, {30, 335}, 20,
     40},
};

// Every column of the tactical tables takes its kind's width.
#define TACTICAL_COLUMNS(first) \
    6, {def(first), def(2), def(3), def(4), def(9), def(11)}, 1, {0, 0}

// All classes share the same six columns apart from the first, which is why tactical_row_cells can
// use fixed cell numbers. Where persons exceeds the rows of a page the class needs several pages:
// 40 guests at 10 rows make four.
const RankTableLayout tactical_layouts[PERSONNEL_CLASSES] = {
    {},
    {90, 20, TACTICAL_COLUMNS(0), 9, 9},
    {90, 20, TACTICAL_COLUMNS(1), 8, 8},
    {69, 15, TACTICAL_COLUMNS(10), 20, 20},
    {69, 15, TACTICAL_COLUMNS(10), 20, 20},
    {100, 20, TACTICAL_COLUMNS(10), 10, 20},
    {69, 15, TACTICAL_COLUMNS(10), 20, 40},
    {100, 20, TACTICAL_COLUMNS(1), 10, 40},
    {69, 15, TACTICAL_COLUMNS(10), 20, 40},
};
#undef TACTICAL_COLUMNS
// clang-format on

namespace {

// A stored width of 0 stands for the kind's default: def(2) gives 55, while col(2, 60) gives 60.
int32_t column_width(const RankColumn& c) {
    return c.width ? c.width : rank_columns[c.kind].width;
}

// Null text becomes an empty cell, and longer text is cut to 39 characters plus the terminator.
void set(RankCell& cell, const char* text, int16_t colour) {
    std::snprintf(cell.text, sizeof cell.text, "%s", text ? text : "");
    cell.colour = colour;
}

void set_number(RankCell& cell, int32_t value, int16_t colour) {
    std::snprintf(cell.text, sizeof cell.text, "%d", int(value));
    cell.colour = colour;
}

// The cast is unchecked, so index has to be a place in the guests' run, 117 to 156. A place
// without a member gives an empty name.
std::string guest_name_of(PLAYER* player, int32_t index) {
    const auto* guest = static_cast<const Guest*>(crew_member(player, index));
    return guest ? player_get_text(guest->guest_name) : std::string();
}

// The commander's name comes from the player record, so his place is handled before the cast. The
// result is never null as long as player_commander_name returns a name.
const char* officer_name(PLAYER* player, int32_t index) {
    if (index == PLACE_COMMANDER) return player_commander_name(player);
    const auto* officer = static_cast<const Officer*>(crew_member(player, index));
    const char* name = officer ? officer->name() : nullptr;
    return name ? name : "";
}

// The title of command place p: the commander's rank, else the officer's
// ITEMS.IDX name.
const char* command_title(PLAYER* player, int32_t p) {
    if (p == 0) return commander_rank_title(player);
    // Place 1 reads item record 342 and place 8 reads 349.
    const uint8_t* rec = item_record(341 + p);
    return rec ? item_name(rec) : "";
}

// Entry 0 only fills the commander's place, so that positions 1 to 8 index the table directly.
const char* const officer_titles[9] = {
    "",
    "CHIEF ENGINEER",
    "FLIGHT OFFICER",
    "COMMS. OFFICER",
    "NAVIGATIONS OFF.",
    "COMBAT OFFICER",
    "MEDICAL OFFICER",
    "RESEARCH ENG.",
    "TACTICAL OFF.",
};

}  // namespace

// A tactical table that starts with a name is 140 + 55 + 55 + 80 + 55 + 170 = 555 wide; one that
// starts with a number is 435.
int32_t rank_table_width(const RankTableLayout& layout) {
    int32_t sum = 0;
    for (int i = 0; i < layout.column_count; ++i) sum += column_width(layout.columns[i]);
    return sum;
}

// The system engineers show 10 rows in each of 2 blocks, so 20; the pilots have 0 rows per block
// and show all 8 persons.
int32_t roster_rows_shown(const RankTableLayout& layout) {
    return layout.rows_per_block ? layout.rows_per_block * layout.blocks : layout.persons;
}

// Dead and cloning are bits, and either one is enough. Vacant is compared as a whole value, so
// flags that differ from it in any bit do not count as vacant.
bool rank_person_alive(uint16_t flags) {
    return !(flags & (CREW_DEAD | CREW_CLONING)) && flags != CREW_VACANT;
}

const char* officer_title(int32_t position) {
    return position >= 1 && position <= 8 ? officer_titles[position] : "";
}

// The row is cleared first, so a class out of range or a place without a member leaves empty texts
// and alive false. The caller keeps p below the count of the class's run.
void roster_row_cells(PLAYER* player, PersonnelClass c, int32_t p, RankRow* row) {
    *row = RankRow{};
    if (c < 1 || c >= PERSONNEL_CLASSES) return;
    const int32_t index = class_runs[c].first + p;
    CrewMember* m = crew_member(player, index);
    if (!m) return;
    const uint16_t flags = person_flags(m);
    const int16_t flags_colour = crew_flags_colour(player, index);
    row->alive = rank_person_alive(flags);
    // Every cell starts as "--", which is drawn as "N/A". Whatever is not filled below, such as
    // the values of the dead, stays that way.
    for (RankCell& cell : row->cells) set(cell, "--", RANK_NO_COLOUR);

    int k = 0;  // the first value cell (LIFE)
    if (c == 1) {
        set(row->cells[0], command_title(player, p), 8);
        set(row->cells[1], officer_name(player, index), flags_colour);
        k = 2;
    } else if (c == 2) {
        set(row->cells[0], officer_name(player, index), 8);
        // The LIFE cell carries the flags colour even when no number follows; the cells after it
        // have none and so are drawn in it too.
        row->cells[1].colour = flags_colour;
        k = 1;
    } else if (c == 7) {
        set(row->cells[0], guest_name_of(player, index).c_str(), flags_colour);
        k = 1;
    } else {
        char number[16];
        std::snprintf(number, sizeof number, "%d.", int(p + 1));
        set(row->cells[0], number, 8);
        row->cells[1].colour = flags_colour;
        k = 1;
    }
    const int16_t keep = RANK_NO_COLOUR;
    if (row->alive) {
        // Passes the cell's own colour back in, since set_number would otherwise overwrite the one
        // chosen above.
        set_number(row->cells[k], crew_health(m), row->cells[k].colour);
        // The commander has no fatigue or experience figure; both cells stay "--".
        if (!(c == 1 && p == 0)) {
            set_number(row->cells[k + 1], m->fatigue, keep);
            set_number(row->cells[k + 2], m->experience, keep);
        }
        // With k = 1 these fill cells 4 to 7, the dog fighting, bombing, missions and kills
        // columns of the pilots' layout.
        if (c == 2) {
            const auto* pilot = static_cast<const Pilot*>(m);
            set_number(row->cells[k + 3], pilot->skill_1, keep);
            set_number(row->cells[k + 4], pilot->skill_2, keep);
            set_number(row->cells[k + 5], pilot->sorties, keep);
            set_number(row->cells[k + 6], pilot->kills, keep);
        }
    }
    // STATUS is the last column of each roster layout: cell 5 for command, 8 for pilots, 4 for the
    // rest. It is written for the dead as well.
    const int status = roster_layouts[c].column_count - 1;
    set(row->cells[status], crew_status_text(player, index), keep);
}

// Unlike the roster, this colours each value by itself and shows only the title for command
// places. n counts from the start of the class, not of the page, so numbering runs on over the
// pages.
void tactical_row_cells(PLAYER* player, PersonnelClass c, int32_t n, int32_t show_locations,
                        RankRow* row) {
    *row = RankRow{};
    if (c < 1 || c >= PERSONNEL_CLASSES) return;
    const int32_t index = class_runs[c].first + n;
    CrewMember* m = crew_member(player, index);
    if (!m) return;
    for (RankCell& cell : row->cells) set(cell, "--", RANK_NO_COLOUR);

    if (c == 1) {
        set(row->cells[0], command_title(player, n), 8);
    } else if (c == 2) {
        set(row->cells[0], officer_name(player, index), 8);
    } else if (c == 7) {
        set(row->cells[0], guest_name_of(player, index).c_str(), 8);
    } else {
        char number[16];
        std::snprintf(number, sizeof number, "%d.", int(n + 1));
        set(row->cells[0], number, 8);
    }
    row->alive = rank_person_alive(person_flags(m));
    if (!row->alive) {
        // Only the colour is set: the "--" cells from here to the status are then drawn in it.
        row->cells[1].colour = crew_flags_colour(player, index);
    } else {
        set_number(row->cells[1], crew_health(m), crew_health_colour(player, index));
        if (!(c == 1 && n == 0)) {
            set_number(row->cells[2], crew_fatigue(m), crew_fatigue_colour(player, index));
            set_number(row->cells[3], m->experience, crew_flags_colour(player, index));
        }
    }
    set(row->cells[4], crew_status_text(player, index), RANK_NO_COLOUR);
    // Only the value 1 selects locations; any other shows duties.
    if (show_locations == 1) {
        set(row->cells[5], ship_location_name(person_location(m)), 252);
    } else if (person_duty(m) != DUTY_NONE || person_location(m) == -1) {
        set(row->cells[5], crew_duty_text(player, index), crew_duty_colour(player, index));
    } else {
        set(row->cells[5], "OFF DUTY", 250);
    }
}

// The "--" test comes first, so a missing LIFE value reads "N/A" and not "--%", while "57" becomes
// "57%".
void rank_cell_display(int8_t kind, const char* text, char* out, int32_t size) {
    if (std::strcmp(text, "--") == 0) {
        std::snprintf(out, size_t(size), "N/A");
    } else if (kind >= RANK_LIFE && kind <= RANK_BOMBING) {
        std::snprintf(out, size_t(size), "%s%%", text);
    } else {
        std::snprintf(out, size_t(size), "%s", text);
    }
}

// The anchor must go to cinter_text with the same kind's alignment. For x 100 and width 55 it is
// 100 for left, 127 for centre and 155 for right.
int32_t rank_anchor(int8_t kind, int32_t x, int32_t width) {
    switch (rank_columns[kind].alignment) {
        case ALIGN_RIGHT:
            return x + width;
        case ALIGN_CENTRE:
            return x + width / 2;
        default:
            return x;
    }
}

void rank_draw_cells(const RankTableLayout& layout, const RankRow& row, int32_t y, int32_t x,
                     const FontHandle* table_font, int32_t* starts) {
    for (int i = 0; i < layout.column_count; ++i) {
        const int8_t kind = layout.columns[i].kind;
        const int32_t width = column_width(layout.columns[i]);
        // The default font is selected again for each column, or a column after a table-font one
        // would inherit that font.
        cinter_font_select(nullptr);
        if (rank_columns[kind].table_font) cinter_font_select(table_font);
        if (row.cells[i].colour != RANK_NO_COLOUR) cinter_colour_role(row.cells[i].colour);
        // Four bytes longer than a cell, so a full cell still has room for its percent sign.
        char text[RANK_CELL_TEXT + 4];
        rank_cell_display(kind, row.cells[i].text, text, sizeof text);
        // Stores the left edge of the column, not the text anchor; starts may be null, else it
        // needs column_count entries.
        if (starts) starts[i] = x;
        cinter_text(y, rank_anchor(kind, x, width), rank_columns[kind].alignment, text);
        x += width;
    }
}

void rank_draw_header(const RankTableLayout& layout, int32_t x, const FontHandle* table_font,
                      bool locations) {
    gk_colour(7);
    cinter_font_select(table_font);
    int32_t cx = x;
    for (int i = 0; i < layout.column_count; ++i) {
        const int8_t kind = layout.columns[i].kind;
        const int32_t width = column_width(layout.columns[i]);
        const RankColumnInfo& info = rank_columns[kind];
        // The caller passes locations in step with the show_locations it fills the rows with, or
        // heading and cells disagree.
        const char* second = kind == RANK_ASSIGNMENT && locations ? "LOCATION" : info.line_2;
        const int32_t anchor = rank_anchor(kind, cx, width);
        cinter_text(layout.top, anchor, info.alignment, info.line_1);
        cinter_text(layout.top + 14, anchor, info.alignment, second);
        cx += width;
    }
    gk_colour(7);
    // After the loop cx is the right edge of the last column, so both rules span exactly the
    // table's width.
    for (int dy : {28, 30}) {
        gk_move(x, layout.top + dy);
        gk_line_to(cx, layout.top + dy);
    }
}

std::string crew_guest_name(PLAYER* player, int32_t index) {
    return guest_name_of(player, index);
}

const char* crew_officer_name(PLAYER* player, int32_t index) {
    return officer_name(player, index);
}
