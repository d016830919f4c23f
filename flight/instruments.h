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
// The palette index of the commanded craft's HUD colour.
int32_t hud_colour_index();
// The weapon block of the craft HUDs and the bridge.
void weapon_status_readout(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3);
// The interceptor's damage diagram at (x, y), read with the given quality.
void interceptor_damage_lights(int32_t x, int32_t y, int32_t quality);
// The self-destruct countdown overlay.
void self_destruct_readout();
