// Not yet: the displays draw nothing and only record their calls in the
// cockpit call log; every craft's state colour is 0.
#include "flight/cockpit_calls_least.h"
#include "flight/displays.h"

void tacscan_draw(int32_t x0, int32_t x1, int32_t y0, int32_t y1, const Matrix34&) {
    cockpit_call("tacscan_draw", {x0, x1, y0, y1}, "m");
}
void nid_draw(int32_t x0, int32_t x1, int32_t y0, int32_t y1, const Matrix34&) {
    cockpit_call("nid_draw", {x0, x1, y0, y1}, "m");
}
void cvd_draw(int32_t x0, int32_t x1, int32_t y0, int32_t y1) {
    cockpit_call("cvd_draw", {x0, x1, y0, y1});
}
void hud_target_filter_draw(int32_t x0, int32_t x1, int32_t y0, int32_t y1) {
    cockpit_call("hud_target_filter_draw", {x0, x1, y0, y1});
}
int32_t craft_state_colour(int32_t) {
    return 0;
}
