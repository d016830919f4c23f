#include "shell/gfx2d_hooks.h"

#include "flight/cockpit_panel.h"
#include "flight/tacscope_mouse.h"
#include "gfx2d/palette.h"
#include "gfx2d/screen.h"
#include "scene/game_palette.h"

void register_2d_hooks() {
    // After a fade-out the next cockpit frame loads and shows its panel again.
    palette_hooks_register(palette_region_loaded, palette_daynight, [] { panel_view = -1; });
    present_hooks_register(tacscope_mouse_hide, tacscope_mouse_show);
}
