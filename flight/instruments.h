// Cockpit instruments and screen effects.
#pragma once
#include <cstdint>

struct CraftRecord;

// White static over a box of the back buffer.
void hud_static(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
// The rolling and tearing of a box's picture while the craft's counters of
// that view slot run.
void hud_interference(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t slot,
                      CraftRecord* craft);
