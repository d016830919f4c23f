// Not yet: the tactical scope is not built; the pointer is drawn by the
// display layer at refresh, never into the frame, so there is nothing to
// take off the screen around a copy and both calls do nothing but record
// themselves, with the profiler's stage, in the cockpit call log.
#include "core/profiler.h"
#include "flight/cockpit_calls_least.h"
#include "flight/tacscope_mouse.h"

void tacscope_mouse_hide() {
    cockpit_call("tacscope_mouse_hide", {render_stage});
}
void tacscope_mouse_show() {
    cockpit_call("tacscope_mouse_show", {render_stage});
}
