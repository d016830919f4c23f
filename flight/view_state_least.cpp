// Not yet: only the variables, and view_select does not switch any view: it
// only counts its calls and keeps the last button (view_select_calls,
// view_select_last) for the code that asks for a view change.
#include "flight/view_state.h"

int32_t view_kind = 0;
int32_t camera_external = 0;
WorldObject* view_object = nullptr;

int32_t view_select_calls = 0;
int32_t view_select_last = -1;

void view_select(int32_t button) {
    ++view_select_calls;
    view_select_last = button;
}
