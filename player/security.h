// Security, evacuation and career. The security pass sends marines after
// escaped guests, prisoners and intruders and lets escapees take a ready
// craft; the evacuation orders the ship abandoned, cancels it and seats the
// crew in the carried craft; the career values are the commander's service,
// age, rank and pay.
#pragma once
#include <cstdint>

struct PLAYER;

// Once per game minute: 0, 1..4 when escapees took shuttle 1..4, 6..9 when
// they took interceptor 1..4.
int32_t security_update(PLAYER* player);

void ship_condition_evacuate(PLAYER* player);
// The condition before the evacuation comes back; every evacuee returns to
// its station.
void evacuation_cancel(PLAYER* player);
// Gives everybody aboard a seat: pilots in free interceptor seats first,
// everybody else in a ready shuttle holding fewer than 20.
void evacuation_assign_craft(PLAYER* player);

bool player_in_service(PLAYER* player);  // ACTIVE or COURT MARSHALLED
int32_t commander_age(PLAYER* player);   // 35 at the start, years of 366 days
const char* commander_rank_title(PLAYER* player);
// Rank index and salary from the score; the command craft is the ship.
int16_t player_update_rank(PLAYER* player);
// One minute of the week; the salary is paid at the 10080th.
void player_weekly_pay(PLAYER* player);
// The commander's name (the record's first field), valid until the next call.
const char* player_commander_name(PLAYER* player);
