// Replacement of lost craft and the on-board test of the tactical logistics
// screen: before a page of an interceptor, shuttle or ATV opens, a craft that
// is destroyed, whose crew has ejected or that is not aboard gets a notice
// in the content area instead, and a destroyed one can be replaced there
// from the ship's stock.
//
// The notice is a plain rule over the PLAYER, apart from its drawing:
//
//     TactloNotice n;
//     if (tactlo_replacement_notice(KIND_SHUTTLE, 1, &n))
//         // n.lines[0] == "SHUTTLE  2 - DESTROYED", n.button_line == 1 ...
#pragma once
#include <cstdint>

struct HotSpot;

constexpr int TACTLO_NOTICE_LINES = 2;
constexpr int TACTLO_NOTICE_TEXT = 64;
constexpr int32_t ITEM_REPLACEMENT_ATV = 98;
constexpr int32_t ITEM_REPLACEMENT_INTERCEPTOR = 168;
constexpr int32_t ITEM_REPLACEMENT_SHUTTLE = 225;

struct TactloNotice {
    int32_t line_count;
    char lines[TACTLO_NOTICE_LINES][TACTLO_NOTICE_TEXT];
    int32_t button_line;  // the line the replacement button stands beside, -1 none
    bool not_on_board;    // the one line is centred lower down
};

// Every call works on gamer.
// 0 when the page may open; 1 with the notice to show instead.
int32_t tactlo_replacement_notice(int32_t kind, int32_t index, TactloNotice* notice);
// An interceptor bay that is not destroyed and holds no interceptor.
bool tactlo_interceptor_bay_free();
// The replacement itself: one replacement item out of the stock and the
// craft's record set up afresh (an interceptor stowed in a free bay, a
// shuttle in the launch bay carrying nothing).
void tactlo_replace(int32_t kind, int32_t index);

// Draws the notice of (kind, index) and answers 1, or answers 0 when the page
// `page` may open; the replacement button opens that page once pressed.
int32_t tactlo_replacement_check(int32_t kind, int32_t index, int32_t page);
int32_t tactlo_replace_craft(HotSpot* spot);
