// Not yet: no static and no picture interference are drawn; the picture is
// left as it is. The weapon block, the damage lights and the self-destruct
// overlay draw nothing and only record their calls in the cockpit call log;
// the HUD colour is the colour table alone.
#include "flight/cockpit_calls_least.h"
#include "flight/instruments.h"
#include "player/craft_table.h"

void hud_static(int32_t, int32_t, int32_t, int32_t) {}
void hud_interference(int32_t, int32_t, int32_t, int32_t, int32_t, CraftRecord*) {}

int32_t hud_colour_index() {
    static const int32_t colours[8] = {0, 96, 99, 10, 84, 88, 91, 15};
    return commanded_craft ? colours[commanded_craft->hud_colour & 7] : colours[0];
}

void weapon_status_readout(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3) {
    cockpit_call("weapon_status_readout", {x1, y1, x2, y2, x3, y3});
}
void interceptor_damage_lights(int32_t x, int32_t y, int32_t quality) {
    cockpit_call("interceptor_damage_lights", {x, y, quality});
}
void self_destruct_readout() {
    cockpit_call("self_destruct_readout");
}
