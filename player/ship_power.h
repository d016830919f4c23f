// Ship power: two reactors feed 19 consumers (POWER.IDX order). Each
// allocation is 0 (off) or between the consumer's minimum (power required)
// and maximum (default setting); whenever the allocations exceed the output,
// consumers are cut from the last one down. The cloning bay is consumer 18;
// its pass runs once per game minute.
#pragma once
#include <cstdint>

struct PLAYER;

constexpr int POWER_CLONING_BAY = 18;

int16_t power_allocation(PLAYER* player, int32_t consumer);  // 0 outside 0..18
// A consumer's minimum and maximum allocation (POWER.IDX); 0 without a record.
int32_t power_minimum(int32_t consumer);
int32_t power_maximum(int32_t consumer);
// Changes one allocation (raised at least to the minimum and at most to the
// maximum; lowered below the minimum it switches off), then rebalances.
void power_adjust(PLAYER* player, int32_t consumer, int32_t delta);
// While the balance is negative: consumers 18 down to 0 set to their
// minimum, then, while still negative, switched off from 18 down.
void power_rebalance(PLAYER* player);
int32_t nuclear_reactor_output(PLAYER* player);
int32_t solar_reactor_output(PLAYER* player);
int32_t power_output_total(PLAYER* player);
int32_t power_usage_total(PLAYER* player);
int32_t power_available(PLAYER* player);  // output - usage, negative when overloaded
int32_t power_minimum_required();
int32_t power_maximum_required();

// Starts, suspends, resumes and steps the cloning of dead officers, and
// starts a dead Medical Officer's on its own.
void cloning_update(PLAYER* player);
