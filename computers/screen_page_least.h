// A plain page for a computer screen not built yet: the location background
// (or the settings room), the screen's name and number, and a way out.
#pragma once
#include <cstdint>

enum : int32_t {
    PAGE_BAR_OFF = 0,     // no icon bar
    PAGE_BAR_ON = 1,      // the icon bar of the ship's situation
    PAGE_BAR_LOCKED = 2,  // the corner does nothing
};

// Runs the page until an icon-bar choice (returned) or Escape (0). With
// settings_room the picture is "locbak4.pcx", else the location background.
int32_t screen_page_least(const char* name, int32_t number, bool settings_room, int32_t bar);
