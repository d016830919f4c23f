// Carriers answering attackers with fighters from their bays, craft that
// break off and fly home to their launcher (handing their wing to another
// follower), objects that flee through a gateway, and the intelligence
// report of a task-force launch.
//
// A carrier's fighter slot goes 0 ready, 1 launched, 2 returning, 3 back
// and being refitted until its timer (a world minute), and back to 0; or it
// ends in 4, lost.
#pragma once
#include <cstdint>

struct WorldObject;
struct DynObject;

enum FighterSlotState : int16_t {
    FIGHTER_READY = 0,
    FIGHTER_LAUNCHED = 1,
    FIGHTER_RETURNING = 2,
    FIGHTER_REFITTING = 3,
    FIGHTER_LOST = 4,
};

// The third system condition a carrier needs to launch.
constexpr uint8_t FIGHTER_LAUNCH_CONDITION = 15;

// Launches fighters of type class `type_class` from the carrier at the
// attacker (may be null): one, or two when a fighter is already after the
// attacker; none when two are, or when an idle launched fighter can be sent.
void launch_fighters(DynObject* carrier, WorldObject* attacker, int32_t type_class);
// The object returns to its launcher, or flees the region without one.
void break_off_attack(DynObject* object);
// Hands the object's wing to its best follower.
void leadership_pass(WorldObject* object);
// Sends the object to a random gateway of its region with the orders
// (LEAVE or ESCAPE); on a planet surface an object that stands for a static
// instance halts instead.
void flee_region(WorldObject* object, uint8_t orders);
// Every object of every region whose launcher id equals the id breaks off.
void break_off_by_id(int16_t id);
void ruzori_report_task_force(WorldObject* carrier);
