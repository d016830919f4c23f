// Not yet: only the variables (the view rectangle never leaves the whole 640x480 screen), and the presentation shows the back buffer
// bare (the panel never moves: panel_offset_y stays 0): no panel picture is loaded or laid over it.
// It brings the palette back after the fade of a region change, as the real one does.
#include "flight/cockpit_panel.h"
#include "gfx2d/palette.h"
#include "gfx2d/screen.h"

int32_t panel_view = -1;

void cockpit_blit_view(int32_t) {
    present_frame();
    palette_restore();
}

int32_t panel_offset_y = 0;
int32_t panel_hires_shown = -1;
ViewRectangle view_rectangle = {0, 639, 0, 479};
