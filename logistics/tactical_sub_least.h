// Not yet: a tactical sub-screen that only shows its picture and waits in
// the event loop.
#pragma once
#include <cstdint>

#include "computers/cinter_hotspot.h"
#include "computers/cinter_loop.h"
#include "computers/cinter_screen.h"

inline int32_t tactical_plain_sub_screen(const char* picture) {
    cinter_mouse_hide();
    cinter_show_background(picture);
    cinter_hotspot_free_lists(2, 1);
    cinter_mouse_show();
    const int32_t r = cinter_event_loop();
    cinter_hotspot_free_lists(2, 1);
    return r;
}
