// The bridge system commands that the in-flight loop runs: the per-step
// checks, the weapon launches, the answer to a prompt, and switching the
// tractor beam, the reactor and the engines off.
#pragma once
#include <cstdint>

struct CraftRecord;

// Fires the guns (kind 1), launches from the hardpoint (4 or 8) or an
// escape pod; 1 when something was launched.
int32_t weapon_launch(int32_t kind, int32_t index);
// Per step: fires the armed launch tubes, keeps the power budget, reports
// the pilots' casualties.
void pod_launch_update();
void power_balance_check();
void pilot_casualty_check();
// The answer (a scan code 0-99) to the prompt pending_prompt names.
void prompt_answer(int32_t key);
// Releases what the craft's tractor beam holds.
void tractor_disengage(CraftRecord* craft);
// Takes the capital ship's reactor offline.
void reactor_shutdown();
// Stops the craft's engines.
void engines_stop(CraftRecord* craft);
