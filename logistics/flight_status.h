// The craft flight status sub-screen of the tactical computer (menu id 2):
// one carried craft at a time, chosen from a selector of IC-1 to ATV-4, with
// its components, flight status and assignment; for an interceptor also its
// flight engineers, automatic arming and the two seats filled from the
// COMBAT PILOTS list, which shows each pilot's portrait under the pointer.
//
// The steppers and seat rules are plain functions over gamer:
//
//     flight_status_next_assignment(KIND_INTERCEPTOR, 0);  // 0x7fff -> 1
//     const int32_t seat = flight_status_seat_pilot(0, 3);  // 0 pilot, 1 co-pilot, -1
#pragma once
#include <cstdint>

struct HotSpot;

// The value that ended it: a tactical menu id 1..4 or a screen number.
int32_t flight_status_screen();

// The selector item shown (kind item / 4 + 1, index item mod 4), the rows of
// the seats, and the pilot whose portrait is on screen (-1 none; it keeps its
// value between visits).
extern int32_t flight_status_item;
extern int32_t pilot_row_top, copilot_row_top;
extern int32_t portrait_shown;

// The next mission, shuttle action or ATV order of the craft.
void flight_status_next_assignment(int32_t kind, int32_t index);
// 12 (and 0) become 11, anything else 12.
void flight_status_toggle_auto_arm(int32_t n);
// Flight engineers readying interceptor n, and those free to.
int32_t flight_status_readying(int32_t n);
int32_t flight_status_engineers_available();
// One more engineer for interceptor n (an OFFLINE one starts readying);
// false when two ready it already or none is free.
bool flight_status_add_engineer(int32_t n);
// The first engineer readying it back on station; false when none does.
bool flight_status_remove_engineer(int32_t n);
// Pilot k (0..7) is active and free (duty none or on station).
bool flight_status_pilot_available(int32_t k);
// Pilot k into interceptor n's empty pilot seat (0), else its empty co-pilot
// seat (1); -1 and nothing changed when both are taken, the pilot is not
// free or the interceptor is destroyed.
int32_t flight_status_seat_pilot(int32_t n, int32_t k);
// The pilot (seat 0) or co-pilot (1) of interceptor n stands down; false
// when the seat is empty.
bool flight_status_empty_seat(int32_t n, int32_t seat);

void flight_status_draw(int32_t item);
void combat_pilot_list();
void combat_pilot_row(int32_t k);
