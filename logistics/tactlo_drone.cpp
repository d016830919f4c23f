/*
 * Shows the mining drones' state and ore, and lets a shuttle take up or set down an ATV or a
 * drone. The changes to the player record are made by tactlo_carried_choice,
 * tactlo_drone_store_all and tactlo_drone_jettison_all, which draw nothing; the menu and button
 * handlers call them, report problems and then repaint. What a shuttle carries is one byte per
 * kind in its record, and the carrier of a drone is found by searching those bytes.
 * tactlo_drone_page sets tactlo_drone_shown, which the cargo list and its two buttons then rely
 * on.
 */
#include "logistics/tactlo_drone.h"

#include <cstdio>
#include <cstring>

#include "computers/cinter_font.h"
#include "computers/cinter_hotspot.h"
#include "computers/cinter_iconbar.h"
#include "computers/cinter_screen.h"
#include "computers/interface.h"
#include "computers/trade.h"
#include "logistics/logistix_queries.h"
#include "logistics/menu_strips.h"
#include "logistics/tactlo_bar.h"
#include "logistics/tactlo_cargo.h"
#include "platform/gkit.h"
#include "player/carried_craft.h"
#include "player/craft_ops.h"
#include "player/player_record.h"
#include "player/player_stock.h"

int32_t tactlo_drone_shown = 0;

namespace {

constexpr int32_t ATV_ROW = 99, DRONE_ROW = 140, PICTURE_COLUMN = 550;
// One figure serves both kinds of craft, ATV and drone alike.
constexpr int32_t CARRY_SPACE = 750;
constexpr int16_t NO_ORE = 9999;

// Returns a reference, so callers change the shuttle's record through it. Values 0..3 are the
// number of the craft carried; anything above 3 is treated as none.
uint8_t& carried_byte(int32_t which, int32_t shuttle) {
    ShuttleRecord& s = gamer->shuttles[shuttle];
    return which == TACTLO_CARRIED_DRONE ? s.carried_drone : s.carried_atv;
}

int16_t own_state(int32_t which, int32_t n) {
    return which == TACTLO_CARRIED_DRONE ? gamer->drones[n].state : gamer->atvs[n].state;
}

// Nobody carries it and it is a wreck or out: it cannot come aboard.
bool uncarried_and_away(int32_t which, int32_t n) {
    // A craft that sits in a shuttle passes whatever its own state says, so this test does not
    // stop it from being moved to another shuttle.
    for (int32_t s = 0; s < 4; ++s)
        if (carried_byte(which, s) == n) return false;
    const int16_t state = own_state(which, n);
    return state == CRAFT_DESTROYED || state == CRAFT_DEPLOYED;
}

// The first index is 0 for the "none" picture and the craft number plus one for the rest, which
// matches the menu's item numbers. The second picks one of two versions of the picture: 1 where it
// can be clicked, 0 where it cannot.
BitmapObject (&pictures_of(int32_t which))[5][2] {
    return which == TACTLO_CARRIED_DRONE ? tactlo_drone_pictures : tactlo_atv_pictures;
}

int32_t carried_menu(int32_t which) {
    BitmapObject(&pics)[5][2] = pictures_of(which);
    const int32_t y = which == TACTLO_CARRIED_DRONE ? DRONE_ROW : ATV_ROW;
    const int32_t pitch = pics[0][1].height + 1;
    const int32_t width = menu_strips_width(&pics[0][0], 5);
    BitmapObject strips[2] = {};
    menu_strips_from_pairs(strips, &pics[0][0], 5, pitch, width);
    const int32_t chosen =
        cinter_slide_menu(strips, y, PICTURE_COLUMN, 5, 0, pitch, y - 5, PICTURE_COLUMN - 5,
                          y + strips[0].height + 10, PICTURE_COLUMN + strips[0].width + 10);
    cinter_bitmap_free(&strips[0]);
    cinter_bitmap_free(&strips[1]);
    // The strips are already freed here, so leaving without a choice leaks nothing.
    if (chosen < 0 || chosen > 4) return 0;
    char message[TACTLO_MESSAGE_SIZE];
    tactlo_carried_choice(which, chosen, message);
    if (message[0]) trade_status_message(message);
    // Repaints even after a refusal. The gauges are included because loading or unloading a craft
    // can change the holder's free space.
    cinter_mouse_hide();
    tactlo_bay_gauges(-1);
    tactlo_shuttle_pictures();
    cinter_mouse_show();
    return 0;
}

// The cast is needed because the hot spot call takes a non-const picture. The id tells the shared
// handler which button it was: 1 stores, 0 jettisons.
void drone_arrow_spot(int32_t y, int32_t id, const BitmapObject* pic, bool spot) {
    if (spot)
        cinter_hotspot_bitmap(const_cast<BitmapObject*>(pic), y, 330, 4, id,
                              tactlo_drone_store_jettison);
    else
        cinter_bitmap_blit(pic, y, 330, 1);
}

}  // namespace

// Item 0 unloads and items 1..4 load craft 0..3. The result says whether the record changed; a
// refusal may or may not carry a message, so callers test the text separately. The message buffer
// must hold TACTLO_MESSAGE_SIZE characters.
bool tactlo_carried_choice(int32_t which, int32_t item, char* message) {
    message[0] = 0;
    if (!gamer || holder_index < 0 || holder_index > 3 || item < 0 || item > 4) return false;
    const bool drone = which == TACTLO_CARRIED_DRONE;
    uint8_t& mine = carried_byte(which, holder_index);
    if (item == 0) {
        // With nothing to unload the call fails silently, leaving the message empty.
        if (mine > 3) return false;
        // The text is built before the byte is cleared, as it needs the number: a byte of 2 reads
        // "ATV 3 UNLOADED".
        std::snprintf(message, TACTLO_MESSAGE_SIZE,
                      drone ? "DRONE  %d  UNLOADED" : "ATV %d UNLOADED", int(mine) + 1);
        mine = NO_CARRIED_CRAFT;
        return true;
    }
    const int32_t n = item - 1;
    if (!logistix_orders_allowed(drone ? KIND_DRONE : KIND_ATV, n) ||
        uncarried_and_away(which, n)) {
        std::snprintf(message, TACTLO_MESSAGE_SIZE,
                      drone ? "DRONE  %d  IS UNAVAILABLE" : "ATV %d IS UNAVAILABLE", int(item));
        return false;
    }
    // Space is only tested when this slot is empty. Exchanging one craft for another of the same
    // kind needs no further room, as both count as the same CARRY_SPACE.
    if (mine > 3 && shuttle_free_capacity(gamer, holder_index) < CARRY_SPACE) {
        std::snprintf(message, TACTLO_MESSAGE_SIZE, "INSUFFICIENT CARGO SPACE AVAILABLE");
        return false;
    }
    // Takes the craft out of whichever shuttle has it, so it is never listed in two. This must
    // come before the assignment below: if the holder already carries craft n, the loop clears its
    // byte too, and the assignment puts it back.
    for (int32_t s = 0; s < 4; ++s)
        if (carried_byte(which, s) == n) carried_byte(which, s) = NO_CARRIED_CRAFT;
    mine = uint8_t(n);
    std::snprintf(message, TACTLO_MESSAGE_SIZE, drone ? "DRONE  %d  LOADED" : "ATV %d LOADED",
                  int(item));
    return true;
}

int32_t tactlo_drone_carrier(int32_t d) {
    if (!gamer) return -1;
    for (int32_t s = 0; s < 4; ++s)
        if (gamer->shuttles[s].carried_drone == d) return s;
    return -1;
}

// Needs gamer set and d in 0..3. The order of the tests matters: deployed wins over being carried,
// while destroyed is reported only for a drone that no shuttle carries.
void tactlo_drone_status_line(int32_t d, char* text, int32_t size) {
    const int32_t carrier = tactlo_drone_carrier(d);
    const int16_t state = gamer->drones[d].state;
    if (state == CRAFT_DEPLOYED)
        std::snprintf(text, size_t(size), "DRONE %d is DEPLOYED", int(d + 1));
    else if (carrier < 0 && state == CRAFT_DESTROYED)
        std::snprintf(text, size_t(size), "DRONE %d IS DESTROYED", int(d + 1));
    else if (carrier < 0)
        std::snprintf(text, size_t(size), "DRONE %d IS AVAILABLE", int(d + 1));
    else
        std::snprintf(text, size_t(size), "DRONE %d IS LOADED IN SHUTTLE %d", int(d + 1),
                      int(carrier + 1));
}

// Moves ore one unit at a time, so a kind that fits only in part is stored as far as it goes. With
// 5 units and room for 3, 2 stay in the drone and the result is true; the remaining kinds are
// still tried.
bool tactlo_drone_store_all(int32_t d) {
    if (!gamer || d < 0 || d > 3) return false;
    MiningDroneRecord& r = gamer->drones[d];
    bool left = false;
    for (int32_t i = 0; i < 5; ++i) {
        const int32_t kind = r.ore_kinds[i];
        // Only goods of the ship's kinds in positive amounts are stored.
        if (kind == NO_ORE || kind < 0 || kind >= GOODS_KINDS) continue;
        while (r.ore_amounts[i] > 0) {
            // The drone's amount drops only after the stock has accepted the unit, so a refused
            // unit is not lost.
            if (player_add_items(gamer, kind, 1) != 0) {
                left = true;
                break;
            }
            // An emptied slot also loses its kind, which marks it as free.
            if (--r.ore_amounts[i] == 0) r.ore_kinds[i] = NO_ORE;
        }
    }
    return left;
}

void tactlo_drone_jettison_all(int32_t d) {
    if (!gamer || d < 0 || d > 3) return;
    // The ore is discarded without reaching the stock. Kind and amount are reset together so that
    // a slot never names an ore it does not hold.
    for (int32_t i = 0; i < 5; ++i) {
        gamer->drones[d].ore_kinds[i] = NO_ORE;
        gamer->drones[d].ore_amounts[i] = 0;
    }
}

void tactlo_shuttle_pictures() {
    if (holder_kind != KIND_SHUTTLE || !gamer || holder_index < 0 || holder_index > 3) return;
    cinter_mouse_hide();
    cinter_hotspot_free_lists(4, 1);
    cinter_font_select(nullptr);
    gk_colour(250);
    cinter_text_left(105, 444, "ATV Loaded:");
    cinter_text_left(146, 444, "DRONE Loaded:");
    const bool open = logistix_orders_allowed(holder_kind, holder_index);
    const ShuttleRecord& s = gamer->shuttles[holder_index];
    // Turns the carried byte into a picture index: byte 2 gives picture 3, and a byte of 4 or more
    // gives picture 0, the one for nothing carried.
    const int32_t atv = s.carried_atv < 4 ? s.carried_atv + 1 : 0;
    const int32_t drone = s.carried_drone < 4 ? s.carried_drone + 1 : 0;
    // The pictures open their menus only while the shuttle may take orders; otherwise they are
    // drawn plain, with no hot spot.
    if (open) {
        if (HotSpot* h = cinter_hotspot_bitmap(&tactlo_atv_pictures[atv][1], ATV_ROW,
                                               PICTURE_COLUMN, 4, 0, tactlo_atv_menu))
            h->flags |= HOTSPOT_HOVER;
        if (HotSpot* h = cinter_hotspot_bitmap(&tactlo_drone_pictures[drone][1], DRONE_ROW,
                                               PICTURE_COLUMN, 4, 0, tactlo_drone_menu))
            h->flags |= HOTSPOT_HOVER;
    } else {
        cinter_bitmap_blit(&tactlo_atv_pictures[atv][0], ATV_ROW, PICTURE_COLUMN, 1);
        cinter_bitmap_blit(&tactlo_drone_pictures[drone][0], DRONE_ROW, PICTURE_COLUMN, 1);
    }
    cinter_mouse_show();
}

int32_t tactlo_atv_menu(HotSpot*) {
    return carried_menu(TACTLO_CARRIED_ATV);
}

int32_t tactlo_drone_menu(HotSpot*) {
    return carried_menu(TACTLO_CARRIED_DRONE);
}

void tactlo_drone_page(int32_t d) {
    // A number outside 0..3 falls back to drone 0, and d is then read back so that the picture,
    // texts and cargo all refer to the same drone.
    tactlo_drone_shown = d >= 0 && d < 4 ? d : 0;
    d = tactlo_drone_shown;
    cinter_mouse_hide();
    tactlo_clear_content();
    cinter_hotspot_free_lists(3, 1);
    if (HotSpot* h = cinter_hotspot_bitmap(&tactlo_drone_pictures[d + 1][1], 80, 25, 3, 0,
                                           tactlo_drone_select))
        h->flags |= HOTSPOT_HOVER;
    cinter_panel_open(400, 25, 15, 300);
    cinter_font_select(nullptr);
    gk_colour(254);
    char line[64];
    tactlo_drone_status_line(d, line, sizeof line);
    cinter_text_centre(400, 175, line);
    tactlo_drone_cargo();
    const MiningDroneRecord& r = gamer->drones[d];
    // Font and colour are set again because tactlo_drone_cargo has changed them by now.
    cinter_font_select(nullptr);
    gk_colour(250);
    cinter_panel_open(100, 330, 60, 250);
    cinter_text_left(100, 330, "Status:");
    cinter_text_left(100, 430, drone_status_name(&r));
    // A destroyed drone gets its status line only, with no level or assignment.
    if (r.state != CRAFT_DESTROYED) {
        cinter_text_left(120, 330, "Level:");
        std::snprintf(line, sizeof line, "%d%%", int(r.condition));
        cinter_text_left(120, 430, line);
        cinter_text_left(140, 330, "Assignment:");
        cinter_text_left(140, 430, drone_status_text(gamer, d));
    }
    cinter_mouse_show();
}

void tactlo_drone_cargo() {
    const int32_t d = tactlo_drone_shown;
    const MiningDroneRecord& r = gamer->drones[d];
    cinter_mouse_hide();
    // The buttons' spots are dropped before the state is looked at, so a drone that is destroyed
    // or deployed, for which the function returns early, keeps no working store or jettison
    // button.
    cinter_hotspot_free_lists(4, 1);
    cinter_font_select(nullptr);
    gk_colour(250);
    cinter_text_left(120, 50, "ITEM");
    cinter_text_right(120, 300, "QUANTITY");
    gk_fill_rect(50, 300, 135, 135);
    gk_fill_rect(50, 300, 137, 137);
    char text[48];
    if (r.state == CRAFT_DESTROYED || r.state == CRAFT_DEPLOYED) {
        gk_colour(251);
        std::snprintf(text, sizeof text,
                      r.state == CRAFT_DESTROYED ? "DRONE %d IS DESTROYED" : "DRONE %d IS DEPLOYED",
                      int(d + 1));
        cinter_text_centre(160, 175, text);
        cinter_mouse_show();
        return;
    }
    int32_t rows = 0;
    for (int32_t i = 0; i < 5; ++i) {
        if (r.ore_kinds[i] == NO_ORE || r.ore_amounts[i] == 0) continue;
        // Rows are counted apart from slots, so empty slots leave no gap: if only slots 0 and 3
        // hold ore, they appear at 160 and 180.
        const int32_t y = 160 + 20 * rows++;
        cinter_bitmap_blit_part(&screen_background, y, 50, 15, 251, y, 50, 0);
        cinter_text_left(y, 50, logistix_item_name(r.ore_kinds[i]).c_str());
        std::snprintf(text, sizeof text, "%d", int(r.ore_amounts[i]));
        cinter_text_right(y, 300, text);
    }
    if (rows == 0) {
        gk_colour(254);
        cinter_text_centre(160, 175, "NO CARGO");
    }
    // With no rows both buttons are drawn but cannot be clicked.
    drone_arrow_spot(250, 1, &tactlo_unload_all_pictures[0], rows > 0);
    drone_arrow_spot(290, 0, &tactlo_jettison_all_pictures[0], rows > 0);
    cinter_mouse_show();
}

int32_t tactlo_drone_store_jettison(HotSpot* spot) {
    if (!spot) return 0;
    if (spot->id == 1) {
        // True means some ore stayed in the drone; what did fit has been stored all the same.
        if (tactlo_drone_store_all(tactlo_drone_shown))
            trade_status_message("INSUFFICIENT SPACE TO STORE ALL CARGO");
    } else {
        tactlo_drone_jettison_all(tactlo_drone_shown);
    }
    // Five rows at a pitch of 20 start at 160 to 240 and are 15 high, so the last ends at 255,
    // inside the 100 lines restored here. Without this, rows that moved up or vanished would
    // remain visible, as tactlo_drone_cargo only clears behind the rows it draws.
    cinter_mouse_hide();
    // The rows of the list that are gone: the cargo list's area drawn afresh.
    cinter_bitmap_blit_part(&screen_background, 160, 50, 100, 251, 160, 50, 0);
    tactlo_drone_cargo();
    cinter_mouse_show();
    return 0;
}

// The strips start at picture 1, leaving out the "none" picture, so the choice is the drone number
// itself, unlike in carried_menu, where 0 means unload. Choosing the drone already shown redraws
// nothing.
int32_t tactlo_drone_select(HotSpot*) {
    const int32_t pitch = tactlo_drone_pictures[1][1].height + 1;
    const int32_t width = menu_strips_width(&tactlo_drone_pictures[1][0], 4);
    BitmapObject strips[2] = {};
    menu_strips_from_pairs(strips, &tactlo_drone_pictures[1][0], 4, pitch, width);
    const int32_t chosen = cinter_slide_menu(strips, 80, 25, 4, 0, pitch, 75, 20,
                                             strips[0].height + 90, strips[0].width + 35);
    cinter_bitmap_free(&strips[0]);
    cinter_bitmap_free(&strips[1]);
    if (chosen >= 0 && chosen < 4 && chosen != tactlo_drone_shown) tactlo_drone_page(chosen);
    return 0;
}
