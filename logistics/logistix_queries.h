// The craft, deck and system queries of the Logistix, which the trade, the
// tactical and the flight-status screens use too. A system row is named by
// a craft kind (0 capital ship, 1 interceptor, 2 shuttle, 3 ATV), an index
// (the ship's deck 0..3 or the craft's number 0..3) and a row from 0. Every
// query takes the PLAYER gamer; any kind, index or row outside its range has
// no component and no rows.
#pragma once
#include <cstdint>
#include <string>

struct ComponentStatus;
struct PLAYER;

enum : int32_t {
    KIND_SHIP = 0,
    KIND_INTERCEPTOR = 1,
    KIND_SHUTTLE = 2,
    KIND_ATV = 3,
    KIND_TRANSPORTER = 4,
    KIND_DRONE = 5,
};

// The first slot of (kind, index), or -1; the number of its rows, or 0.
int32_t logistix_first_slot(int32_t kind, int32_t index);
int32_t logistix_row_count(int32_t kind, int32_t index);
// The kind and index a slot 0..220 belongs to (a ship slot gives its deck);
// false for another slot.
bool logistix_slot_holder(int32_t slot, int32_t* kind, int32_t* index);

ComponentStatus* logistix_row_component(int32_t kind, int32_t index, int32_t row);
// The SYSTEMS.IDX record of the row, -1 without one.
int32_t logistix_row_system_type(int32_t kind, int32_t index, int32_t row);
int32_t logistix_deck_radiated(int32_t kind, int32_t index);
int32_t logistix_craft_deployed(int32_t kind, int32_t index);
int32_t logistix_craft_on_board(int32_t kind, int32_t index);
int32_t logistix_craft_operable(int32_t kind, int32_t index);
int32_t logistix_orders_allowed(int32_t kind, int32_t index);
// "%s %s" of the kind's name and its suffix, in a buffer the next call
// overwrites.
const char* craft_location_label(int32_t kind, int32_t index);
int32_t logistix_status_colour(int32_t status, int32_t integrity);
int32_t logistix_part_colour(int32_t needed, int32_t on_hand);
int32_t logistix_at_headquarters();
// 1 while the commanded craft is the capital ship.
int32_t logistix_ship_commanded();

// The count of a goods kind held by a cargo holder: 0 the ship's stock, 2 a
// shuttle's cargo, 3 an ATV's, 4 the transporter's store; 0 otherwise.
int32_t holder_item_count(int32_t kind, int32_t index, int32_t item);
// 1500 less the weight in the transporter's store.
int32_t transporter_free_space();

// Item kinds 0..357 as the panels read them: anything else has no name, no
// stock, no market stock and no price.
std::string logistix_item_name(int32_t item);
// The name of a SYSTEMS.IDX record, empty without one.
std::string logistix_system_name(int32_t type);
int32_t logistix_item_stock(PLAYER* player, int32_t item);
int32_t logistix_market_stock(PLAYER* player, int32_t item);
int32_t logistix_item_price(int32_t item);
