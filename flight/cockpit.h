// The capital ship's bridge overlay and the status lamps the cockpits share.
// The presenter's own state is in flight/cockpit_panel.h.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/vector.h"

struct Region;

// The bytes of SBBRIDGE.CAF (a 4-byte header, then the packets of the
// whole 640x480 picture), read at the first 640x480 bridge frame outside a
// crew view; empty before that and when the library has no such entry.
extern uint8_t* bridge_picture;
extern size_t bridge_picture_size;
// 1 once the picture was looked for (found or not): it is looked for once a run.
extern int32_t bridge_picture_read;
// The shading row the bridge picture is drawn through (32 unshaded).
extern int32_t bridge_shade;
// Where the bridge picture's buffer comes from; a null answer ends the
// program through the allocation-failure exit.
extern void* (*bridge_picture_alloc)(size_t size);
// Frees the picture and forgets it was looked for (the game's final free).
void bridge_picture_free();

// The bridge overlay (view kind 4) into the back buffer; region is the
// region drawn this frame.
void bridge_draw(const Matrix34& view_matrix, Region* region);

// The status lamps. Those that light give 0 (and the colour rules 67) while
// blink_on is set, so a lit lamp blinks; fatal_armed_lamp and hat_label do
// not blink.
int32_t docking_lamp_on();
int32_t fuel_light_colour();
int32_t damage_light_colour();
int32_t target_friendly_lamp();
int32_t target_disabled_lamp();
int32_t fatal_armed_lamp();
const char* hat_label();
int32_t systems_low_lamp();

// The box (x0, y0)-(x1, y1) filled with its corners rounded to radius r.
void fill_rounded_rect(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t r, int32_t colour);
// The displays' idle step: nothing to do.
void display_idle_hook(int32_t);

// The message line's box of a seat overlay (the shuttle's is a row higher in
// 640x480) and of the external views.
void cockpit_message_line(int32_t height_640);
