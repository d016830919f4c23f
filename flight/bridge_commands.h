// The bridge system commands: shields, tractor beam, cloak, engines,
// reactor, weapons, escape pods, hyperspace jumps and thrust profiles, the
// number keys, the per-step checks the in-flight loop runs, the answers to
// the crew's yes/no prompts and the tow service. Keys, menus and the loop
// call them; each speaks through the crew messages.
//
// Where a command names a craft it acts on that craft, otherwise on the
// commanded craft; the cloak and the reactor are the capital ship's.
#pragma once
#include <cstdint>

struct CraftRecord;
struct WeaponPod;

// The photo number the next picture search starts from.
extern int32_t photo_number;

// Shield commands (shield_set's first argument).
enum ShieldCommand : int32_t {
    SHIELD_PERCENT = 0,  // the capacity x value / 100
    SHIELD_UP = 1,       // a quarter of the capacity up
    SHIELD_FULL = 2,
    SHIELD_DOWN = 3,  // a quarter down
    SHIELD_OFF = 4,
};

// Zeroes the craft's shield level and setting when either is non-zero.
void shields_drop(CraftRecord* craft);
void shield_set(int32_t command, int32_t value);
// Releases what the craft's tractor beam holds.
void tractor_disengage(CraftRecord* craft);
void cloak_activate();
// Switches the capital ship's cloak off, with its message, when it is on.
void cloak_deactivate();
// Starts the engines when they are off, the reactor is online and there is
// fuel.
void engines_start(CraftRecord* craft);
// Stops the craft's engines.
void engines_stop(CraftRecord* craft);
// Brings the capital ship's reactor online when it is operational, has
// reactor fuel and the reactor is off.
void reactor_start();
// Takes the capital ship's reactor offline, with its shields, engines,
// tractor beam, cloak and jammer.
void reactor_shutdown();
// Arms the commanded craft's weapons; aboard the capital ship with the
// announcement.
void weapons_activate(CraftRecord* craft);
// Aboard the capital ship with every weapon slot empty: the announcement,
// once until a slot is loaded again.
void stores_empty_report();

// Empties a weapon pod: no slot, no object, lock state 0.
void weapon_pod_empty(WeaponPod& pod);

// Fires the guns (kind 1), launches from the hardpoint (4 or 8) or escape
// pod number index (5); 1 when something was launched.
int32_t weapon_launch(int32_t kind, int32_t index);
// Per step: fires the armed launch tubes, keeps the power budget, reports
// the pilots' casualties.
void pod_launch_update();
void power_balance_check();
void pilot_casualty_check();

// The commanded craft's CVD back to its saved page and focus.
void cvd_page_restore();
// A hyperspace jump to the target with profile 0-8.
void jump_engage(int32_t profile);
// The throttle to profile 0-9 of full thrust.
void thrust_profile_set(int32_t profile);
// The digit keys: key 1 is 0, key 0 is 9.
void number_key_command(int32_t n);

// The answer (a scan code 0-99) to the prompt pending_prompt names.
void prompt_answer(int32_t key);
// Calls a tow ship.
void tow_request();
