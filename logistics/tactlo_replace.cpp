/*
 * Decides whether a craft's page may open and, if not, shows why and may offer a replacement.
 * tactlo_replacement_notice works out the text without drawing, and tactlo_replacement_check draws
 * it and registers the button with the wanted page as its id. Pressing the button runs
 * tactlo_replace_craft, which replaces the craft named by holder_kind and holder_index and then
 * opens that page. Those two must therefore still name the craft the notice was made for.
 */
#include "logistics/tactlo_replace.h"

#include <cstdarg>
#include <cstdio>

#include "computers/cinter_font.h"
#include "computers/cinter_hotspot.h"
#include "computers/interface.h"
#include "logistics/logistix_queries.h"
#include "logistics/tactlo_bar.h"
#include "platform/gkit.h"
#include "player/carried_craft.h"
#include "player/component.h"
#include "player/craft_ops.h"
#include "player/player_record.h"
#include "player/player_stock.h"

namespace {

// The first of four consecutive component slots: bay 2 is slot 36.
constexpr int32_t INTERCEPTOR_BAY_SLOT = 34;
constexpr int32_t LAUNCH_BAY_SLOT = 46;
constexpr int32_t NOTICE_ROW = 150, NOTICE_COLUMN = 50, NOTICE_PITCH = 20;
constexpr int32_t BUTTON_COLUMN = 30;
constexpr int32_t ABSENT_ROW = 200, ABSENT_CENTRE = 160;

// Lines beyond the second are dropped, and a text longer than 63 characters is cut to leave room
// for its terminating zero.
void add_line(TactloNotice* n, const char* format, ...) {
    if (n->line_count >= TACTLO_NOTICE_LINES) return;
    va_list args;
    va_start(args, format);
    std::vsnprintf(n->lines[n->line_count++], TACTLO_NOTICE_TEXT, format, args);
    va_end(args);
}

// A ship without this component counts as having it destroyed, so no replacement is offered.
bool launch_bay_destroyed() {
    const ComponentStatus* c = component_of_slot(gamer, LAUNCH_BAY_SLOT);
    return !c || component_is_destroyed(c);
}

// An ATV no shuttle carries and that is out stands on a planet, wherever the
// general test counts it.
bool atv_on_a_planet(int32_t index) {
    // A carried ATV is left to the general on-board test.
    for (const ShuttleRecord& s : gamer->shuttles)
        if (s.carried_atv == index) return false;
    return gamer->atvs[index].state == CRAFT_DEPLOYED;
}

}  // namespace

bool tactlo_interceptor_bay_free() {
    if (!gamer) return false;
    for (int32_t b = 0; b < 4; ++b) {
        const ComponentStatus* c = component_of_slot(gamer, INTERCEPTOR_BAY_SLOT + b);
        // Needs a bay that exists, still works and is empty. A missing component counts as no bay,
        // in line with launch_bay_destroyed.
        if (c && !component_is_destroyed(c) && gamer->interceptor_bays[b] == BAY_EMPTY) return true;
    }
    return false;
}

int32_t tactlo_replacement_notice(int32_t kind, int32_t index, TactloNotice* n) {
    *n = TactloNotice{};
    // The cleared notice would hold 0, which means a button beside the first line.
    n->button_line = -1;
    // The range test relies on interceptor, shuttle and ATV being consecutive kinds, and there are
    // four craft of each. Anything else answers 0, so its page opens without a notice.
    if (!gamer || kind < KIND_INTERCEPTOR || kind > KIND_ATV || index < 0 || index > 3) return 0;
    const char* label = craft_location_label(kind, index);
    int16_t state = 0;
    if (kind == KIND_INTERCEPTOR) state = gamer->interceptors[index].state;
    if (kind == KIND_SHUTTLE) state = gamer->shuttles[index].state;
    if (kind == KIND_ATV) state = gamer->atvs[index].state;
    if (kind == KIND_INTERCEPTOR && state == CRAFT_DESTROYED) {
        add_line(n, "%s - DESTROYED", label);
        if (player_stock(gamer, ITEM_REPLACEMENT_INTERCEPTOR) == 0) {
            add_line(n, "NO REPLACEMENT AVAILABLE");
        } else if (tactlo_interceptor_bay_free()) {
            add_line(n, "REPLACE INTERCEPTOR");
            n->button_line = 1;
        } else {
            add_line(n, "NO BAY AVAILABLE FOR REPLACEMENT");
        }
        return 1;
    }
    // No button is offered while the pod is out; the second line appears only when there is a
    // replacement to wait for.
    if (kind == KIND_INTERCEPTOR && state == CRAFT_POD) {
        add_line(n, "%s CREW HAS EJECTED", label);
        if (player_stock(gamer, ITEM_REPLACEMENT_INTERCEPTOR) != 0)
            add_line(n, "RECOVER POD BEFORE REPLACING INTERCEPTOR");
        return 1;
    }
    if (kind == KIND_SHUTTLE && state == CRAFT_DESTROYED) {
        add_line(n, "%s - DESTROYED", label);
        if (player_stock(gamer, ITEM_REPLACEMENT_SHUTTLE) == 0) {
            add_line(n, "NO REPLACEMENT AVAILABLE");
        } else if (launch_bay_destroyed()) {
            add_line(n, "SHUTTLE LAUNCH BAY TOO DAMAGED FOR REPLACEMENT");
        } else {
            add_line(n, "REPLACE SHUTTLE");
            n->button_line = 1;
        }
        return 1;
    }
    if (kind == KIND_ATV && state == CRAFT_DESTROYED) {
        add_line(n, "%s - DESTROYED", label);
        if (player_stock(gamer, ITEM_REPLACEMENT_ATV) == 0) {
            add_line(n, "No Replacement Available");
        } else if (launch_bay_destroyed()) {
            add_line(n, "Shuttle Launch Bay Destroyed");
        } else {
            add_line(n, "REPLACE FROM INVENTORY");
            n->button_line = 1;
        }
        return 1;
    }
    // The extra ATV test overrules the general one: if ATV 2 is deployed and no shuttle carries
    // number 2, the notice appears even when logistix_craft_on_board counts it as aboard.
    if (logistix_craft_on_board(kind, index) && !(kind == KIND_ATV && atv_on_a_planet(index)))
        return 0;
    add_line(n, "%s - NOT ON-BOARD", label);
    n->not_on_board = true;
    return 1;
}

// Stock, bays and the craft's state are not tested here. The caller must have had a notice with a
// button for this craft, since that is where those conditions are checked.
void tactlo_replace(int32_t kind, int32_t index) {
    if (!gamer || index < 0 || index > 3) return;
    const int16_t n = int16_t(index);
    switch (kind) {
        case KIND_INTERCEPTOR:
            player_add_items(gamer, ITEM_REPLACEMENT_INTERCEPTOR, -1);
            interceptor_init(&gamer->interceptors[index], n);
            // Stowing follows the set-up so that it works on the fresh record and not on that of
            // the lost craft.
            interceptor_stow(gamer, index);
            break;
        case KIND_SHUTTLE:
            player_add_items(gamer, ITEM_REPLACEMENT_SHUTTLE, -1);
            shuttle_init(&gamer->shuttles[index], n);
            // atv_on_a_planet compares this field with ATV numbers, so a leftover number would
            // make an ATV look carried by the new shuttle.
            gamer->shuttles[index].carried_atv = NO_CARRIED_CRAFT;
            shuttle_stow(gamer, index);
            break;
        case KIND_ATV:
            player_add_items(gamer, ITEM_REPLACEMENT_ATV, -1);
            atv_init(&gamer->atvs[index], n);
            break;
        default:
            break;
    }
}

int32_t tactlo_replacement_check(int32_t kind, int32_t index, int32_t page) {
    TactloNotice n;
    if (!tactlo_replacement_notice(kind, index, &n)) return 0;
    cinter_mouse_hide();
    cinter_font_select(nullptr);
    gk_colour(251);
    // Removes the spots of list 3 before the button is added to the same list.
    cinter_hotspot_free_lists(3, 1);
    if (n.not_on_board) {
        cinter_text_centre(ABSENT_ROW, ABSENT_CENTRE, n.lines[0]);
    } else {
        for (int32_t i = 0; i < n.line_count; ++i)
            cinter_text_left(NOTICE_ROW + NOTICE_PITCH * i, NOTICE_COLUMN, n.lines[i]);
        // With button_line 1 the button goes to row 150 + 20 = 170, level with the second line.
        // Its id carries the page on to tactlo_replace_craft.
        if (n.button_line >= 0)
            cinter_hotspot_bitmap(&arrow_bitmaps[3][1], NOTICE_ROW + NOTICE_PITCH * n.button_line,
                                  BUTTON_COLUMN, 3, page, tactlo_replace_craft);
    }
    cinter_mouse_show();
    return 1;
}

int32_t tactlo_replace_craft(HotSpot* spot) {
    // The replacement comes first, so that the page opens on the new craft; the same spot is
    // handed on because its id names that page.
    tactlo_replace(holder_kind, holder_index);
    return tactlo_open_page(spot);
}
