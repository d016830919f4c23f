// The cockpit presenter's memory of the panel picture it has on screen.
#pragma once
#include <cstdint>

// The cockpit view whose panel picture is loaded; -1 makes the next cockpit
// frame load and show its overlay picture again.
extern int32_t panel_view;
// How far the bridge panel is moved down (the pilots' lines follow it).
extern int32_t panel_offset_y;
// The resolution flag the loaded panel picture was made for; -1 at start.
extern int32_t panel_hires_shown;

// The window the 3D view of the cockpit shows through (inclusive); the
// instruments that clip to the view clip to it. The whole screen at start.
struct ViewRectangle {
    int32_t x0, x1, y0, y1;
};
extern ViewRectangle view_rectangle;

// Shows the back buffer through the panel picture of the view (loading the
// picture, with a fade, when the view or the resolution changed).
void cockpit_blit_view(int32_t view);
