// The tactical scope's key filter, which also drives its mouse poll. Apart
// from the rest of the scope: what closes the scope or reads its pointer
// need not bring in the keyboard handler the filter can remove.
#include "core/debuglog.h"
#include "core/keyboard.h"
#include "flight/cockpit_panel.h"
#include "flight/contacts.h"
#include "flight/tacscope.h"
#include "flight/tacscope_panel.h"
#include "flight/tacscope_region.h"
#include "gfx2d/screen.h"
#include "player/craft_table.h"
#include "scene/view.h"
#include "world/weapons.h"

namespace {

// The key codes the filter knows.
enum : int32_t {
    KEY_ESC = 1,
    KEY_MINUS = 12,
    KEY_EQUALS = 13,
    KEY_ENTER = 28,
    KEY_SPACE = 57,
    KEY_F1 = 59,
    KEY_F9 = 67,
    KEY_F10 = 68,
    KEY_PAD4 = 75,
    KEY_PAD5 = 76,
    KEY_ALT_Q = 216,
    KEY_ALT_Y = 221,
    KEY_ALT_S = 231,
    KEY_ALT_X = 245,
};

// Back to the scope from an external camera started on it.
void back_to_scope() {
    view_object = nullptr;
    panel_view = -1;
    view_kind = VIEW_TACTICAL;
    contact_count = -1;
    clear_back_buffer(0);
}

}  // namespace

int32_t tacscope_key(int32_t key) {
    if (!scope_mouse_ready)
        tacscope_mouse_init();
    else
        tacscope_mouse_poll();
    if (scope_close_request) {
        scope_mode = SCOPE_MODE_VIEW;
        tacscope_close();
        return 0;
    }
    if (key >= KEY_F1 && key <= KEY_F9) {
        if (camera_external)
            back_to_scope();
        else
            tacscope_close();
        return 0;
    }
    switch (key) {
        case KEY_ESC:
            if (scope_mode == SCOPE_MODE_PANEL) {
                tacscope_close();
            } else {
                scope_mode = SCOPE_MODE_PANEL;
                panel_layout();
            }
            return 0;
        case KEY_MINUS:
            scope_zoom_out();
            return 0;
        case KEY_EQUALS:
            scope_zoom_in();
            return 0;
        case KEY_ENTER:
            scope_display_flags ^= 2;
            return 0;
        case KEY_SPACE:
            scope_display_flags ^= 1;
            return 0;
        case KEY_F10:
            if (scope_object) view_set_external(6);
            return 0;
        case KEY_PAD4:
        case KEY_PAD5:
            return 0;  // held keys, read by the frame
        case KEY_ALT_Q:
        case KEY_ALT_S:
            tacscope_close();
            return 0;
        case KEY_ALT_Y:
            if (log_file) keyboard_close();
            return 0;
        case KEY_ALT_X:
            // A debug removal: no crew ejects.
            if (log_file && scope_object) {
                dynamic_destroy(scope_object, commanded_craft, 0);
                scope_object = nullptr;
            }
            return 0;
        default:
            return key;
    }
}
