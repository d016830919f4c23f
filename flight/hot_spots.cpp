// The cockpit hot spots: finding the spot under the pointer, outlining it,
// and turning a new left press into a menu click, a menu, a key or the AI
// switch.
#include "flight/hot_spots.h"

#include "core/debuglog.h"
#include "core/keyboard.h"
#include "flight/bridge_menus.h"
#include "flight/craft_menus.h"
#include "flight/menu.h"
#include "gfx2d/primitives.h"
#include "gfx2d/screen.h"
#include "platform/gkit.h"
#include "player/craft_table.h"
#include "player/crew_member.h"
#include "player/player_record.h"
#include "player/player_stock.h"
#include "scene/view.h"

using cockpit_layout::CockpitSpot;

// Turns the mouse into cockpit actions. cockpit_spot_dispatch reads the pointer, looks it up in
// the table that fits the commanded craft and resolution, and then hands a new press to the open
// menus, runs the spot's action or opens the command menu; without a press it marks the spot under
// the pointer. menu_chain_head is the shared root of the open menus and null when there are none.
// menu_craft_index has to be set before a craft menu is built, as cockpit_spot_action does.
int32_t menu_craft_index = 0;

namespace {

constexpr int32_t ACTION_NAV_JUMP = 27;
constexpr int32_t ITEM_NAV_JUMP = 331;
constexpr int32_t NAVIGATIONS_OFFICER = 4;
constexpr int32_t NAV_EXPERIENCE = 75;
constexpr int32_t HOVER_FILL = 8, HOVER_OUTLINE = 15;

// The navigation jump spot is there only for a navigations officer who can
// use the jump drive's item, or while the debug log is open.
bool nav_jump_available() {
    if (log_file) return true;
    if (!gamer || player_stock(gamer, ITEM_NAV_JUMP) == 0) return false;
    // The post may be empty, hence the null test; experience must exceed 75, so exactly 75 is not
    // enough.
    const CrewMember* officer = crew_member(gamer, NAVIGATIONS_OFFICER);
    return officer && officer->experience > NAV_EXPERIENCE;
}

void read_mouse() {
    int x = 0, y = 0, buttons = 0;
    gk_mouse_state(&x, &y, &buttons);
    menu_mouse_x = x;
    menu_mouse_y = y;
    menu_mouse_buttons = buttons;
}

int32_t shift_top(const CockpitSpot& s) {
    return crew_view ? s.shift_top : 0;
}
int32_t shift_bottom(const CockpitSpot& s) {
    return crew_view ? s.shift_bottom : 0;
}

}  // namespace

const CockpitSpot* cockpit_spot_table() {
    const CraftRecord* c = commanded_craft;
    if (!c) return nullptr;
    // Stays null for a craft that is neither capital ship nor shuttle, which cockpit_spot_at
    // accepts as a table without spots.
    const CockpitSpot* table = nullptr;
    if (c->is_capital_ship)
        table = hires ? cockpit_layout::bridge_spots_hires : cockpit_layout::bridge_spots_lores;
    if (c->is_shuttle)
        table = hires ? cockpit_layout::shuttle_spots_hires : cockpit_layout::shuttle_spots_lores;
    return table;
}

const CockpitSpot* cockpit_spot_at(const CockpitSpot* table, int32_t x, int32_t y) {
    if (!table) return nullptr;
    // The first match wins, so where spots overlap their order in the table decides. All four
    // edges belong to the spot.
    for (const CockpitSpot* s = table; s->kind != cockpit_layout::SPOT_END; ++s) {
        if (x < s->x0 || x > s->x1) continue;
        if (y < s->y0 + shift_top(*s) || y > s->y1 + shift_bottom(*s)) continue;
        // An unavailable jump spot is passed over rather than ending the search, so a later spot
        // at the same place can still be found.
        if (s->action == ACTION_NAV_JUMP && !nav_jump_available()) continue;
        return s;
    }
    return nullptr;
}

// Actions either push a key code, so that the key handling does the work, or start a menu. A menu
// replaces menu_chain_head without closing what was there; cockpit_spot_dispatch calls this only
// when no menu is open.
void cockpit_spot_action(int32_t action) {
    // A key code as if the player had pressed it.
    auto key = [](int32_t code) { key_queue_push(code); };
    switch (action) {
        case 1:
            menu_chain_head = shield_set_menu(nullptr, 0);
            return;
        case 3:
            return key(25);
        case 4:
            return key(18);
        case 5:
            return key(20);
        case 7:
            return key(30);
        case 8:
            if (CraftRecord* c = commanded_craft) {
                c->control_bits ^= CONTROL_AI_FULL;
                // Turning the AI on brings the autopilot with it; turning it off leaves the
                // autopilot as it is.
                if (c->control_bits & CONTROL_AI_FULL) c->control_bits |= CONTROL_AUTOPILOT;
            }
            return;
        case 9:
        case 10:
        case 11:
        case 12:
            // Four actions in a row map to craft 0 to 3, so action 11 gives index 2; the menu is
            // built after the index is set.
            menu_craft_index = action - 9;
            menu_chain_head = ic_menu(nullptr, 0);
            return;
        case 13:
        case 14:
        case 15:
        case 16:
            menu_craft_index = action - 13;
            menu_chain_head = sc_menu(nullptr, 0);
            return;
        case 17:
        case 18:
        case 19:
        case 20:
            menu_craft_index = action - 17;
            return;
        case 21:
            menu_chain_head = nid_menu(nullptr, 0);
            return;
        case 22:
            menu_chain_head = tacscan_menu(nullptr, 0);
            return;
        case 23:
            menu_chain_head = cvd_menu(nullptr, 0);
            return;
        case 24:
            return key(146);
        case 25:
            menu_chain_head = thrust_set_menu(nullptr, 0);
            return;
        case 27:
            menu_chain_head = hsd_quadrant_menu(nullptr, 0);
            return;
        case 28:
            menu_chain_head = atv_options_menu(nullptr, 0);
            return;
        case 29:
            menu_chain_head = crew_options_menu(nullptr, 0);
            return;
        case 30:
            menu_chain_head = drone_options_menu(nullptr, 0);
            return;
        default:  // 2, 6 and 26 take the click and do nothing
            return;
    }
}

void cockpit_spot_dispatch() {
    read_mouse();
    const CockpitSpot* spot = cockpit_spot_at(cockpit_spot_table(), menu_mouse_x, menu_mouse_y);
    // The left button counts only in a call where the button state has changed, so holding it down
    // acts once.
    const bool press = menu_mouse_buttons != menu_mouse_buttons_prev && (menu_mouse_buttons & 1);
    if (press) {
        // Open menus take the press first; a spot lying underneath them is not triggered.
        if (menu_chain_head) {
            // A click outside every menu closes them and does nothing else.
            if (!menu_click(menu_chain_head, menu_mouse_x, menu_mouse_y)) menu_close_all();
        } else if (!spot) {
            menu_chain_head = command_menu(nullptr, 0);
        } else {
            cockpit_spot_action(spot->action);
        }
    } else if (!menu_chain_head && spot) {
        // The same shifts as in cockpit_spot_at, so the mark covers exactly the area that reacts.
        const int32_t y0 = spot->y0 + shift_top(*spot), y1 = spot->y1 + shift_bottom(*spot);
        if (spot->kind == cockpit_layout::SPOT_BUTTON)
            fill_rect(spot->x0, y0, spot->x1, y1, HOVER_FILL, 0);
        else
            draw_rect(spot->x0, y0, spot->x1, y1, HOVER_OUTLINE, 0);
    }
    // Stored after the press test, since the next call compares against it.
    menu_mouse_buttons_prev = menu_mouse_buttons;
}

void command_menu_toggle() {
    // Outside the bridge view the request is ignored, even if a menu is open.
    if (view_kind != VIEW_BRIDGE) return;
    if (menu_chain_head)
        menu_close_all();
    else
        menu_chain_head = command_menu(nullptr, 0);
}

void orders_menu_open() {
    // Refreshes the shared mouse position before the menu is built, because this path does not
    // come through cockpit_spot_dispatch.
    read_mouse();
    // The orders menu always starts a chain of its own.
    menu_close_all();
    menu_chain_head = orders_menu(nullptr, 0);
}
