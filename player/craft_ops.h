// The ship's operations on its carried craft: the crew lookups (who sits in
// which interceptor seat, who is aboard a shuttle or an ATV; each answers a
// roster place, or 255 for nobody), launches, docking and recovery, the
// readying and rearming of interceptors, escape pods, damage to craft
// systems and losses, ATVs and mining drones, the capacities and the
// transporter. Operations that can refuse answer null on success and
// otherwise the reason as a short text, valid until the operation's next call.
#pragma once
#include <cstdint>

struct PLAYER;

// The pilot (duty 302 + n) and the co-pilot (306 + n) of interceptor n
// (0..3): a pilot slot 0..7 (roster place 9 + slot), 255 for nobody.
int32_t pilot_find_for_interceptor(PLAYER* player, int32_t n);
int32_t copilot_find_for_interceptor(PLAYER* player, int32_t n);
// The roster place of pilot slot s (9 + s); 255 for 255 or a slot outside 0..7.
int32_t pilot_place(int32_t slot);
// The i-th (from 0) flight engineer readying interceptor n: an engineer slot
// 0..19 (roster place 37 + slot), 255 for nobody.
int32_t flight_engineer_find(PLAYER* player, int32_t n, int32_t i);
// The i-th place (from 0) aboard shuttle n: duty 327 + n, or 336 + n while
// hijacked.
int32_t crew_find_on_shuttle(PLAYER* player, int32_t n, int32_t i);
// The i-th place aboard ATV n (duty 344 + n).
int32_t crew_find_on_atv(PLAYER* player, int32_t n, int32_t i);
// The i-th place waiting in the transporter room (duty 326).
int32_t crew_find_at_transporter(PLAYER* player, int32_t i);

// "DESTROYED", "LOADED ON SHUTTLE n", "AVAILABLE", "DEPLOYED ON <place>" /
// "MINING ON <place>" or "UNKNOWN"; valid until the next call.
const char* atv_status_text(PLAYER* player, int32_t n);
const char* drone_status_text(PLAYER* player, int32_t n);

// Weight units left: 1500 less the cargo and any carried ATV and drone (can
// be negative) for a shuttle, 500 less the cargo for an ATV.
int32_t shuttle_free_capacity(PLAYER* player, int32_t n);
int32_t atv_free_capacity(PLAYER* player, int32_t n);

// Damage to component k of a craft, with its effects.
void interceptor_damage_system(PLAYER* player, int32_t n, int32_t k, int32_t amount);
void shuttle_damage_system(PLAYER* player, int32_t n, int32_t k, int32_t amount);
void atv_damage_system(PLAYER* player, int32_t n, int32_t k, int32_t amount);
void drone_damage(PLAYER* player, int32_t n, int32_t amount);
// The craft is lost with its crew and what it carries.
void interceptor_lost(PLAYER* player, int32_t n);
void shuttle_lost(PLAYER* player, int32_t n);
void atv_lost(PLAYER* player, int32_t n);

// Launches and returns.
const char* interceptor_launch(PLAYER* player, int32_t n);
const char* shuttle_launch(PLAYER* player, int32_t n);
const char* interceptor_dock(PLAYER* player, int32_t n);
// A shuttle taken back into its bay.
const char* shuttle_recover(PLAYER* player, int32_t n);
// Set aboard by the game itself, without checks or messages. The stow of an
// interceptor answers its bay, 255 when none is free.
int32_t interceptor_stow(PLAYER* player, int32_t n);
void shuttle_stow(PLAYER* player, int32_t n);

// Readying of interceptor n by its flight engineers.
void interceptor_start_readying(PLAYER* player, int32_t n);
void interceptor_assign_engineers(PLAYER* player, int32_t n);
// One or more minutes of readying.
void interceptor_ready_tick(PLAYER* player, int32_t n, int32_t minutes);
// The game minute the interceptor will be ready; 0 when not known.
int32_t interceptor_ready_time(PLAYER* player, int32_t n);
// Loads the mission's weapons from the ship's stock.
void interceptor_rearm(PLAYER* player, int32_t n);

// Escape pods.
void interceptor_evacuate(PLAYER* player, int32_t n);
void interceptor_pod_recovered(PLAYER* player, int32_t n);
void interceptor_pod_lost(PLAYER* player, int32_t n);

// ATVs and mining drones put down on planet places and taken back.
void shuttle_deploy_atv(PLAYER* player, int32_t n, int32_t place);
void shuttle_deploy_drone(PLAYER* player, int32_t n, int32_t place);
// 0 when drone d was taken aboard shuttle s with its ore, 1 when it could
// not be.
int32_t shuttle_retrieve_drone(PLAYER* player, int32_t d, int32_t s);

// Beams the team waiting in the transporter room down to a planet place, or
// those waiting there for extraction up. Always answers a text.
const char* transporter_deploy(PLAYER* player, int32_t place);
const char* transporter_extract(PLAYER* player, int32_t place);
