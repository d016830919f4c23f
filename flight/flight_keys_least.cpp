// Not yet: of the key commands only the autopilot key A (code 30) and the
// answer to a waiting prompt are served, one key per call; any other code
// ends the call (the key is used up), so the frame-time readout stays off.
#include "core/keyboard.h"
#include "flight/bridge_commands.h"
#include "flight/crew_messages.h"
#include "flight/engines.h"
#include "flight/flight_keys.h"
#include "player/craft_table.h"

namespace {

constexpr int32_t KEY_A = 30;

void autopilot_key(CraftRecord* c) {
    if (!c || c->orbit_state != 0) return;
    if (c->control_bits & CONTROL_AUTOPILOT) {
        c->control_bits &= uint8_t(~(CONTROL_AUTOPILOT | CONTROL_AI_FULL));
        return;
    }
    engines_start(c);
    if (!c->drive_running) return;
    c->control_bits |= CONTROL_AUTOPILOT;
    if (c->steering == 0) c->steering = 1;
}

}  // namespace

void flight_keys() {
    const int32_t code = key_queue_pop();
    if (code == 0) return;
    if (pending_prompt != 0) {
        prompt_answer(code % 100);
        return;
    }
    if (code == KEY_A) autopilot_key(commanded_craft);
}
