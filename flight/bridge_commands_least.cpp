// Not yet: no weapon is launched, no launch tube fires, the power budget and
// the pilots' casualties are not checked and no answer does anything: the
// key only closes the waiting prompt. The tractor beam lets go
// without its message, the reactor is not taken offline, and stopping the
// engines only clears the drive flag.
#include "flight/bridge_commands.h"
#include "flight/crew_messages.h"
#include "player/craft_table.h"

int32_t weapon_launch(int32_t, int32_t) {
    return 0;
}
void pod_launch_update() {}
void power_balance_check() {}
void pilot_casualty_check() {}

void prompt_answer(int32_t) {
    pending_prompt = 0;
    for (int32_t q = 0; q < CREW_QUEUE_COUNT; ++q)
        if (CrewMessage* m = crew_queue_shown(q); m && m->ms == 0) m->ms = -1;
}

void tractor_disengage(CraftRecord* craft) {
    if (!craft || !craft->tractor_target) return;
    if (DynObject* held = as_dynamic(craft->tractor_target)) held->tractor_holder = nullptr;
    craft->tractor_target = nullptr;
}

void reactor_shutdown() {}

void engines_stop(CraftRecord* craft) {
    if (craft) craft->drive_running = 0;
}
