// The loading pages of the tactical logistics screen: the capital ship's 20
// weapon mounts, 10 probe launchers and 10 mine slots and an interceptor's
// 10 weapon slots as boxes on the left, the item kinds that fit them with
// their stock as a list on the right, and below it the item under the
// pointer at double size with its data.
//
// A slot list is named by the holder kind (0 the capital ship, 1 an
// interceptor) and a list: the ship's page (0 mounts, 1 probe launchers,
// 2 mine slots) or the interceptor's number. Every call works on gamer.
//
//     const int32_t slot = tactlo_first_empty_slot(KIND_SHIP, 0);
//     tactlo_slot_load(KIND_SHIP, 0, slot, 257);  // one unit out of stock
#pragma once
#include <cstdint>

#include "computers/cinter_bitmap.h"
#include "computers/cinter_sound.h"

struct HotSpot;
struct PLAYER;

constexpr int16_t TACTLO_EMPTY = 9999;
constexpr int32_t TACTLO_PROBE_DEPLOYED = 10;
constexpr int32_t TACTLO_STOCK_ROWS = 10;

// The PLAYER's slot lists. n outside the list reads 9999 and is not written.
int16_t player_weapon_mount(PLAYER* player, int16_t n);
int16_t player_weapon_mount_set(PLAYER* player, int16_t n, int16_t kind);
int16_t player_probe_launcher(PLAYER* player, int16_t n);
int16_t player_probe_launcher_set(PLAYER* player, int16_t n, int16_t kind);
int16_t player_mine_slot(PLAYER* player, int16_t n);
int16_t player_mine_slot_set(PLAYER* player, int16_t n, int16_t kind);

// The number of slots of a list: 20 for the ship's mounts, else 10.
int32_t tactlo_slot_count(int32_t kind, int32_t list);
// The item in a slot, 9999 for an empty slot or one outside the list.
int32_t tactlo_slot_item(int32_t kind, int32_t list, int32_t slot);
int32_t tactlo_first_empty_slot(int32_t kind, int32_t list);
// Nothing for slot -1 or an item out of stock; otherwise one unit leaves the
// stock (not while the stock is unlimited) and the slot takes the kind.
void tactlo_slot_load(int32_t kind, int32_t list, int32_t slot, int32_t item);
// The item that was in the slot, given back to the stock (not while the
// stock is unlimited); 9999 and nothing changed when the slot was empty,
// when the store cannot take the unit, or when the slot's probe is out.
int32_t tactlo_slot_unload(int32_t kind, int32_t list, int32_t slot);

// The stock list: its first and last kind, its top row's kind, the
// selected kind (-1 none) whose row is lit, and the kind shown (-1 none).
extern int32_t tactlo_stock_first, tactlo_stock_last, tactlo_stock_top;
extern int32_t tactlo_selected_item, tactlo_shown_item;
// The range of a page for the holder kind: weapons 257..282 for the ship and
// 257..277 for an interceptor, probes 196..198, mines 284..285.
void tactlo_stock_range(int32_t page, int32_t kind, int32_t* first, int32_t* last);

// The top left corner of box position 0..19 (before the list's row offset).
void tactlo_box_position(int32_t position, int32_t* x, int32_t* y);
// The sheet cell of an item's picture (row, column); false when the kind has
// no picture or its cell does not lie wholly inside the sheet.
bool tactlo_item_cell(int32_t item, bool probes, int32_t* row, int32_t* column);

// Every pixel of the source as a 2 x 2 block of the destination.
void tactlo_double_picture(const BitmapObject* source, BitmapObject* destination);

void tactlo_slots_page(int32_t kind, int32_t list);
void tactlo_slot_draw(int32_t kind, int32_t list, int32_t slot, int32_t register_spot);
void tactlo_stock_page(int32_t page);
void tactlo_stock_list(int32_t with_title);
void tactlo_stock_row(int32_t row, int32_t highlight, int32_t register_spot);
void tactlo_show_item(int32_t item);
void tactlo_empty_box(int32_t x, int32_t y);
void tactlo_available_box(int32_t x, int32_t y);

int32_t tactlo_slot_clicked(HotSpot* spot);
int32_t tactlo_stock_row_clicked(HotSpot* spot);
int32_t tactlo_stock_scroll(HotSpot* spot);

// The item display forgets what it shows (a cleared content area, a new
// stock page); freeing the work pictures forgets it too.
void tactlo_forget_shown_item();
void tactlo_free_work_pictures();
// "selpest.wav", loaded by the screen.
SoundEffect* tactlo_item_sound();
