// The rank tables of the crew roster and the tactical personnel page: the
// personnel classes and their roster runs, the column kinds, one layout per
// class for each screen, the cells of a row, and the officers' titles.
//
// The cells are plain data over the PLAYER so that the drawing and the tests
// share them:
//
//     RankRow row;
//     tactical_row_cells(gamer, 6, 3, 0, &row);  // the fourth marine
//     // row.cells[0].text == "4.", row.cells[0].colour == 8
#pragma once
#include <cstdint>
#include <string>

#include "computers/cinter_font.h"

struct PLAYER;

// 0 the service record, 1 command, 2 pilots, 3 system engineers, 4 flight
// engineers, 5 medics, 6 marines, 7 guests, 8 prisoners.
using PersonnelClass = int32_t;
constexpr int PERSONNEL_CLASSES = 9;

// The class on show, shared by the roster and the tactical personnel page.
extern PersonnelClass personnel_class;

struct ClassRun {
    int16_t first, count;
};
// Roster runs of classes 1..8 (entry 0 is empty).
extern const ClassRun class_runs[PERSONNEL_CLASSES];

enum RankColumnKind : int8_t {
    RANK_TITLE = 0,
    RANK_NAME = 1,
    RANK_LIFE = 2,
    RANK_FATIGUE = 3,
    RANK_INTELLIGENCE = 4,
    RANK_DOG_FIGHTING = 5,
    RANK_BOMBING = 6,
    RANK_MISSIONS = 7,
    RANK_KILLS = 8,
    RANK_STATUS = 9,
    RANK_NUMBER = 10,
    RANK_ASSIGNMENT = 11,
    RANK_KINDS = 12,
};

struct RankColumnInfo {
    const char* line_1;
    const char* line_2;
    int16_t width;
    int8_t alignment;  // ALIGN_*
    bool table_font;   // "cognac10.fgf" rather than the default font
};
extern const RankColumnInfo rank_columns[RANK_KINDS];

constexpr int RANK_MAX_COLUMNS = 9;
struct RankColumn {
    int8_t kind;
    int16_t width;
};
struct RankTableLayout {
    int16_t top, pitch;
    int8_t column_count;
    RankColumn columns[RANK_MAX_COLUMNS];
    int8_t blocks;
    int16_t block_columns[2];  // the roster's; the tactical page centres its one block
    int16_t rows_per_block;    // roster: 0 all persons in one block; tactical: rows a page
    int16_t persons;
};
// Indexed by class; entry 0 is empty.
extern const RankTableLayout roster_layouts[PERSONNEL_CLASSES];
extern const RankTableLayout tactical_layouts[PERSONNEL_CLASSES];

// The sum of the column widths.
int32_t rank_table_width(const RankTableLayout& layout);
// The rows the roster shows at once.
int32_t roster_rows_shown(const RankTableLayout& layout);

constexpr int RANK_CELL_TEXT = 40;
constexpr int16_t RANK_NO_COLOUR = -1;
struct RankCell {
    char text[RANK_CELL_TEXT];
    int16_t colour;  // a colour role, or RANK_NO_COLOUR to keep the one before
};
struct RankRow {
    RankCell cells[RANK_MAX_COLUMNS];
    bool alive;
};

// Not dead, not cloning and not vacant.
bool rank_person_alive(uint16_t flags);
// The cells of the p-th person of a class (1..8) as the roster shows them.
void roster_row_cells(PLAYER* player, PersonnelClass c, int32_t p, RankRow* row);
// The cells of the n-th person of a class (1..8) on the tactical page.
void tactical_row_cells(PLAYER* player, PersonnelClass c, int32_t n, int32_t show_locations,
                        RankRow* row);

// The text a cell is drawn with: "--" becomes "N/A", kinds 2..6 get "%".
void rank_cell_display(int8_t kind, const char* text, char* out, int32_t size);
// Draws the cells of a row from column x at row y; the table font for the
// kinds that use it. The column start of each cell goes into starts.
void rank_draw_cells(const RankTableLayout& layout, const RankRow& row, int32_t y, int32_t x,
                     const FontHandle* table_font, int32_t* starts);
// The two header lines of a block at x, the kind's anchor of each column.
void rank_draw_header(const RankTableLayout& layout, int32_t x, const FontHandle* table_font,
                      bool locations);
// The anchor column of a cell's text.
int32_t rank_anchor(int8_t kind, int32_t x, int32_t width);

// Officer titles of roster places 1..8 (the commander is shown by name);
// empty for others.
const char* officer_title(int32_t position);

// A guest's own name; an officer's or pilot's own name (the commander's
// name for place 0), empty when the place has none.
std::string crew_guest_name(PLAYER* player, int32_t index);
const char* crew_officer_name(PLAYER* player, int32_t index);
