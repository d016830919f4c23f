// The overlays of the seats other than the bridge: the interceptor's pilot
// and co-pilot, the capital ship's turret seat, the shuttle and the
// all-terrain vehicle. Each sets panel_offset_y and view_rectangle, places
// the instruments and displays, draws its panel's lamps, gauges and readouts
// in the 640x480 cockpit, and ends with the message line.
#pragma once
#include <cstdint>

#include "core/vector.h"

void hud_interceptor_fwd(const Matrix34& view_matrix);   // view kind 0
void hud_interceptor_rear(const Matrix34& view_matrix);  // view kind 1
void hud_turret(const Matrix34& view_matrix);            // view kind 11
void hud_shuttle(const Matrix34& view_matrix);           // view kind 12
void hud_atv(const Matrix34& view_matrix);               // view kind 16

// The colour rules the panels share.
int32_t tracked_lamp_colour();
int32_t locked_lamp_colour();
int32_t launch_lamp_colour();
// A 0-100 reading: 10, 95, or below 20 79 (0 while blink_on is set).
int32_t percent_readout_colour(int32_t v);
// A condition: 10 from 90, 95 from 15, else 79.
int32_t condition_readout_colour(int32_t v);
