/*
 * Takes interceptors, shuttles, ATVs, mining drones and the transporter through launch, docking,
 * damage, loss and deployment, all on state held in the PLAYER record. Crew are tied to a craft by
 * duty numbers, so changing a duty also changes who the finders return. An interceptor that docks
 * gets a bay and a state from interceptor_start_readying, and interceptor_ready_tick then works it
 * towards CRAFT_READY, the one state interceptor_launch accepts. Room links and component lists
 * must follow each craft as it enters or leaves the ship. Launch, dock and recover return null on
 * success and the reason for a refusal otherwise.
 */
#include "player/craft_ops.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/random.h"
#include "player/comm_log.h"
#include "player/component.h"
#include "player/crew_classes.h"
#include "player/crew_member.h"
#include "player/idx_tables.h"
#include "player/location.h"
#include "player/player_record.h"
#include "player/player_stock.h"
#include "player/player_tick.h"
#include "player/ship_layout.h"
#include "player/ship_power.h"

namespace {

constexpr int32_t POWER_LAUNCH_CONTROL = 14;
constexpr int32_t POWER_TRANSPORTER = 16;
constexpr int32_t SHIP_BAY_SYSTEM = 1;  // scores the interceptor bays with them
constexpr int32_t SHIP_TRANSPORTER = 6;
constexpr int32_t SHIP_TACTICAL_COMPUTER = 12;
constexpr int32_t SHIP_CATAPULT_FIRST = 32;  // interceptors 0 and 1; 33 for 2 and 3
constexpr int32_t SHIP_INTERCEPTOR_BAY_FIRST = 34;
constexpr int32_t SHIP_FLIGHT_DECK = 43;
constexpr int32_t SHIP_SHUTTLE_LAUNCH_BAY = 46;
constexpr int32_t SHUTTLE_CAPACITY = 1500;
constexpr int32_t ATV_CAPACITY = 500;
constexpr int32_t KIND_CARRIED_ATV = 98;
constexpr int32_t KIND_CARRIED_DRONE = 188;
constexpr int32_t KIND_FUEL = 71;
constexpr int16_t EMPTY_ORE = 9999;

// Also applied to the carried craft numbers of a shuttle, where a value outside 0..3 means there
// is nothing to work on.
bool craft_index(int32_t n) {
    return n >= 0 && n < 4;
}

bool destroyed(PLAYER* p, int32_t ship_component) {
    return component_is_destroyed(&p->components[ship_component]);
}

bool launch_control_powered(PLAYER* p) {
    return power_allocation(p, POWER_LAUNCH_CONTROL) > 0;
}

bool catapult_destroyed(PLAYER* p, int32_t n) {
    return destroyed(p, SHIP_CATAPULT_FIRST + n / 2);
}

// The Tactical Officer reports the craft's comings and goings while on station.
void tactical_report(PLAYER* p, int32_t message) {
    if (crew_on_station(p, PLACE_TACTICAL_OFFICER))
        comlst_post(p, PLACE_TACTICAL_OFFICER, static_cast<int16_t>(message));
}

// Scales a draw below 32768 to 0..n-1: with n = 16 a draw of 20000 gives 320000 / 32768 = 9. An n
// of 0 gives 0.
int32_t random_scaled(int32_t n) {
    return (game_rand() * n) / 32768;
}

bool linked(const Location* a, const Location* b) {
    for (uint16_t i = 0; i < a->neighbours.count(); ++i)
        if (a->neighbours.nth(i) == b) return true;
    return false;
}

// Each direction is tested on its own before it is added, so a repeated call makes no second
// neighbour entry and a half-made link is completed.
void link_both(Location* a, Location* b) {
    if (!a || !b) return;
    if (!linked(a, b)) location_link(a, b);
    if (!linked(b, a)) location_link(b, a);
}

void unlink_both(Location* a, Location* b) {
    if (!a || !b) return;
    location_unlink(a, b);
    location_unlink(b, a);
}

// The component leaves the room that holds it.
void component_leave(ComponentStatus* c) {
    if (c->location) location_detach_component(c->location, c);
}

// Moves the component into the room (never listed in two rooms).
void component_move_to(Location* room, ComponentStatus* c) {
    // With a null room the component stays listed where it was, rather than being left without a
    // room.
    if (!room || c->location == room) return;
    component_leave(c);
    location_attach_component(room, c);
}

void kill_aboard(PLAYER* p, int32_t location_id) {
    if (Location* l = player_location(p, location_id)) location_kill_all(l, -1);
}

void set_pilot_duty(PLAYER* p, int32_t place, int16_t duty) {
    if (CrewMember* m = crew_member(p, place)) m->set_duty(duty);
}

// Every flight engineer readying n stands down.
void release_engineers(PLAYER* p, int32_t n) {
    for (int32_t place = PLACE_FIRST_FLIGHT_ENGINEER; place < PLACE_FIRST_MEDIC; ++place)
        if (crew_duty(p, place) == 314 + n) crew_member(p, place)->set_duty(DUTY_NONE);
}

// Stops at two, so further engineers with the same duty do not speed up the readying.
int32_t engineers_present(PLAYER* p, int32_t n) {
    int32_t count = 0;
    while (count < 2 && flight_engineer_find(p, n, count) != ROSTER_NOBODY) ++count;
    return count;
}

// Empties every bay holding interceptor n and takes it out of the bay room.
void leave_bays(PLAYER* p, int32_t n) {
    InterceptorRecord& ic = p->interceptors[n];
    Location* craft = player_location(p, LOCATION_INTERCEPTOR_1 + n);
    // The search does not stop at the first match, so a second entry for the same craft would be
    // cleared as well. A craft in no bay keeps its components where they are.
    for (int32_t b = 0; b < 4; ++b) {
        if (p->interceptor_bays[b] != n) continue;
        p->interceptor_bays[b] = BAY_EMPTY;
        unlink_both(player_location(p, LOCATION_INTERCEPTOR_BAY_1 + b), craft);
        for (ComponentStatus& c : ic.components) component_leave(&c);
    }
}

int32_t bay_holding(PLAYER* p, int32_t n) {
    for (int32_t b = 0; b < 4; ++b)
        if (p->interceptor_bays[b] == n) return b;
    return BAY_EMPTY;
}

// The empty, intact bay with the best score: its integrity averaged with the
// bay system's while that one stands, else its integrity alone.
int32_t choose_bay(PLAYER* p) {
    // Only a strictly higher score replaces the best, so on a tie the lower bay number wins.
    // Averaging narrows differences: with the bay system at 60, bays at 81 and 80 both score 70.
    auto pick = [p](bool with_system) {
        int32_t best = BAY_EMPTY, best_score = 0;
        for (int32_t b = 0; b < 4; ++b) {
            const ComponentStatus& bay = p->components[SHIP_INTERCEPTOR_BAY_FIRST + b];
            if (p->interceptor_bays[b] != BAY_EMPTY || component_is_destroyed(&bay)) continue;
            int32_t score = bay.integrity;
            if (with_system) score = (score + p->components[SHIP_BAY_SYSTEM].integrity) / 2;
            if (score > best_score) {
                best = b;
                best_score = score;
            }
        }
        return best;
    };
    int32_t bay = BAY_EMPTY;
    if (!destroyed(p, SHIP_BAY_SYSTEM)) bay = pick(true);
    // The fallback keeps the same filter for empty and intact bays, so the loss of the bay system
    // changes the scoring and not which bays may be chosen.
    return bay != BAY_EMPTY ? bay : pick(false);
}

// The bay number indexes the array unchecked, so callers must rule out BAY_EMPTY first. Moving the
// components also takes them out of the room that held them before.
void settle_in_bay(PLAYER* p, int32_t n, int32_t bay) {
    p->interceptor_bays[bay] = static_cast<uint8_t>(n);
    Location* room = player_location(p, LOCATION_INTERCEPTOR_BAY_1 + bay);
    link_both(room, player_location(p, LOCATION_INTERCEPTOR_1 + n));
    for (ComponentStatus& c : p->interceptors[n].components) component_move_to(room, &c);
}

void add_sortie(PLAYER* p, int32_t place) {
    // The cast gives null for an empty place and for a crew member who is not a Pilot, and then
    // nothing is counted.
    if (auto* pilot = dynamic_cast<Pilot*>(crew_member(p, place))) ++pilot->sorties;
}

// A kind without an item record weighs nothing.
int32_t weight_of(int32_t kind, int32_t count) {
    const uint8_t* rec = item_record(kind);
    return rec ? item_weight(rec) * count : 0;
}

// The array index is the item kind itself; counts of zero or below add no weight.
int32_t cargo_weight(const int16_t* cargo) {
    int32_t total = 0;
    for (int32_t kind = 0; kind < CRAFT_CARGO_KINDS; ++kind)
        if (cargo[kind] > 0) total += weight_of(kind, cargo[kind]);
    return total;
}

// A hold hit: every count loses e + (e x r) / 32768 percent, never below 0.
void damage_cargo(int16_t* cargo, int32_t amount) {
    // An amount of 60 gives e = 20 and a loss of 20 to 39 percent, rolled anew for each kind. At
    // 30 percent, 50 units lose 15 and 35 remain, while 2 units lose 60 / 100 = 0. Amounts below 3
    // give e = 0 and cost no cargo.
    const int32_t e = amount / 3;
    for (int32_t kind = 0; kind < CRAFT_CARGO_KINDS; ++kind) {
        const int32_t c = cargo[kind];
        if (c <= 0) continue;
        const int32_t loss = c * (e + random_scaled(e)) / 100;
        cargo[kind] = static_cast<int16_t>(std::max(0, c - loss));
    }
}

void injure_aboard(PLAYER* p, int32_t location_id, int32_t amount) {
    // The injury is passed on as 16 bits, so the amount is clamped first; a plain cast could turn
    // a huge hit into a small or negative one.
    if (Location* l = player_location(p, location_id))
        location_injure_all(l, static_cast<int16_t>(std::clamp(amount, -32768, 32767)));
}

const char* craft_text(char* buffer, size_t size, const char* craft, int32_t n,
                       const char* reason) {
    // Craft are numbered from 0 in the code and from 1 in the text: n = 0 with "IS OFFLINE" reads
    // "INTERCEPTOR 1 IS OFFLINE".
    std::snprintf(buffer, size, "%s %d %s", craft, static_cast<int>(n + 1), reason);
    return buffer;
}

const char* place_text(const char* state_text, int32_t place) {
    // One buffer serves ATVs and drones alike, so a returned text holds only until the next call;
    // copy it if two are needed at once.
    static char text[64];
    std::snprintf(text, sizeof text, "%s %s", state_text,
                  navdata_name(navdata_root, static_cast<int16_t>(place)));
    return text;
}

// The texts of a carried ATV or drone: aboard the first shuttle carrying it.
const char* carried_text(PLAYER* p, int16_t state, int32_t place, int32_t n, bool atv) {
    static char text[32];
    switch (state) {
        case CRAFT_DESTROYED:
            return "DESTROYED";
        case CRAFT_READY:
            // The carrier is looked up from the shuttles' side. A ready craft that no shuttle
            // names is the one reported as available.
            for (int32_t s = 0; s < 4; ++s) {
                const ShuttleRecord& sh = p->shuttles[s];
                if ((atv ? sh.carried_atv : sh.carried_drone) == n) {
                    std::snprintf(text, sizeof text, "LOADED ON SHUTTLE %d",
                                  static_cast<int>(s + 1));
                    return text;
                }
            }
            return "AVAILABLE";
        case CRAFT_DEPLOYED:
            return place_text(atv ? "DEPLOYED ON" : "MINING ON", place);
        default:
            return "UNKNOWN";
    }
}

void shuttle_attachments(PLAYER* p, int32_t n) {
    ShuttleRecord& s = p->shuttles[n];
    // The shuttle's own components are listed on the flight deck, those of a carried ATV in the
    // launch bay. A second call adds nothing, since parts already in their room and links already
    // made are skipped.
    Location* flight_deck = player_location(p, LOCATION_FLIGHT_DECK);
    Location* launch_bay = player_location(p, LOCATION_SHUTTLE_LAUNCH_BAY);
    for (ComponentStatus& c : s.components) component_move_to(flight_deck, &c);
    if (craft_index(s.carried_atv))
        for (ComponentStatus& c : p->atvs[s.carried_atv].components)
            component_move_to(launch_bay, &c);
    link_both(player_location(p, LOCATION_SHUTTLE_1 + n), launch_bay);
}

}  // namespace

const char* atv_status_text(PLAYER* p, int32_t n) {
    if (!craft_index(n)) return "UNKNOWN";
    return carried_text(p, p->atvs[n].state, p->atvs[n].place, n, true);
}

const char* drone_status_text(PLAYER* p, int32_t n) {
    if (!craft_index(n)) return "UNKNOWN";
    return carried_text(p, p->drones[n].state, p->drones[n].place, n, false);
}

int32_t shuttle_free_capacity(PLAYER* p, int32_t n) {
    if (!craft_index(n)) return 0;
    const ShuttleRecord& s = p->shuttles[n];
    // A carried ATV or drone counts with the weight of its item kind; what it holds itself is not
    // added. The result can fall below 0 when the load exceeds the capacity.
    int32_t free = SHUTTLE_CAPACITY - cargo_weight(s.cargo);
    if (s.carried_atv != NO_CARRIED_CRAFT) free -= weight_of(KIND_CARRIED_ATV, 1);
    if (s.carried_drone != NO_CARRIED_CRAFT) free -= weight_of(KIND_CARRIED_DRONE, 1);
    return free;
}

int32_t atv_free_capacity(PLAYER* p, int32_t n) {
    return craft_index(n) ? ATV_CAPACITY - cargo_weight(p->atvs[n].cargo) : 0;
}

// ---- Damage and losses ----

void interceptor_damage_system(PLAYER* p, int32_t n, int32_t k, int32_t amount) {
    if (!craft_index(n) || k < 0 || k >= INTERCEPTOR_COMPONENTS) return;
    component_damage(&p->interceptors[n].components[k], amount);
    // Component 15 alone passes a hit on to the crew. Pilot and copilot roll separately, and for a
    // positive amount each is hurt by 1 up to that amount.
    if (k != 15) return;
    // The cockpit: only a filled seat is hurt.
    for (int32_t place : {pilot_place(pilot_find_for_interceptor(p, n)),
                          pilot_place(copilot_find_for_interceptor(p, n))})
        if (CrewMember* m = crew_member(p, place)) m->injure(1 + random_scaled(amount));
}

void shuttle_damage_system(PLAYER* p, int32_t n, int32_t k, int32_t amount) {
    if (!craft_index(n) || k < 0 || k >= SHUTTLE_COMPONENTS) return;
    ShuttleRecord& s = p->shuttles[n];
    component_damage(&s.components[k], amount);
    // Component 11 is the one whose damage reaches the inside of the shuttle: the people, the
    // cargo, a carried ATV and a carried drone. A hit on another component ends here.
    if (k != 11) return;
    injure_aboard(p, LOCATION_SHUTTLE_1 + n, amount);
    damage_cargo(s.cargo, amount);
    if (craft_index(s.carried_atv)) {
        // One random component takes the hit directly, not through atv_damage_system, so it does
        // not spread to the ATV's own crew and cargo even when component 13 is drawn.
        const int32_t c = random_scaled(ATV_COMPONENTS);
        component_damage(&p->atvs[s.carried_atv].components[c], 1 + random_scaled(amount));
    }
    if (craft_index(s.carried_drone)) {
        MiningDroneRecord& d = p->drones[s.carried_drone];
        if (d.state == CRAFT_DESTROYED) return;
        const int32_t e = amount / 3;
        for (int32_t i = 0; i < 5; ++i) {
            if (d.ore_kinds[i] == EMPTY_ORE || d.ore_amounts[i] <= 0) continue;
            // Each ore slot rolls its own percentage. An amount of 30 gives e = 10 and f from 10
            // to 19; at f = 15, 200 units lose 30 and 170 stay.
            const int32_t f = e + random_scaled(e);
            const int32_t left = d.ore_amounts[i] - d.ore_amounts[i] * f / 100;
            d.ore_amounts[i] = static_cast<int16_t>(std::max(0, left));
            // Kind and amount are cleared together, so a slot that has run out reads as empty.
            if (d.ore_amounts[i] == 0) d.ore_kinds[i] = EMPTY_ORE;
        }
    }
}

void atv_damage_system(PLAYER* p, int32_t n, int32_t k, int32_t amount) {
    if (!craft_index(n) || k < 0 || k >= ATV_COMPONENTS) return;
    component_damage(&p->atvs[n].components[k], amount);
    // Component 13 plays the part here that component 11 plays on a shuttle: only its damage
    // reaches the people and the cargo.
    if (k != 13) return;
    injure_aboard(p, LOCATION_ATV_1 + n, amount);
    damage_cargo(p->atvs[n].cargo, amount);
}

void drone_damage(PLAYER* p, int32_t n, int32_t amount) {
    if (!craft_index(n) || amount <= 0) return;
    MiningDroneRecord& d = p->drones[n];
    if (d.state == CRAFT_DESTROYED) return;
    // A drone is lost once its condition would drop below 15, the same limit as
    // component_is_destroyed. From 40, a hit of 25 leaves 15, while a hit of 26 destroys it and
    // the stored condition stays at 40.
    if (d.condition - amount > 14)
        d.condition = static_cast<uint8_t>(d.condition - amount);
    else
        d.state = CRAFT_DESTROYED;
}

void interceptor_lost(PLAYER* p, int32_t n) {
    if (!craft_index(n)) return;
    p->interceptors[n].state = CRAFT_DESTROYED;
    // The crew die and the bay is given up as well, so a craft lost while docked does not go on
    // blocking a bay.
    kill_aboard(p, LOCATION_INTERCEPTOR_1 + n);
    leave_bays(p, n);
    tactical_report(p, 235 + n);
}

void shuttle_lost(PLAYER* p, int32_t n) {
    if (!craft_index(n)) return;
    ShuttleRecord& s = p->shuttles[n];
    kill_aboard(p, LOCATION_SHUTTLE_1 + n);
    s.state = CRAFT_DESTROYED;
    // Whatever the shuttle carries is lost with it. This has to come before the carried numbers
    // are reset, because they are what names the drone and the ATV.
    if (craft_index(s.carried_drone)) p->drones[s.carried_drone].state = CRAFT_DESTROYED;
    if (craft_index(s.carried_atv)) atv_lost(p, s.carried_atv);
    s.carried_drone = s.carried_atv = NO_CARRIED_CRAFT;
    tactical_report(p, 263 + n);
}

void atv_lost(PLAYER* p, int32_t n) {
    if (!craft_index(n)) return;
    kill_aboard(p, LOCATION_ATV_1 + n);
    p->atvs[n].state = CRAFT_DESTROYED;
}

// ---- Interceptors: launch, dock, readying ----

const char* interceptor_launch(PLAYER* p, int32_t n) {
    // The checks run in a fixed order and the first failure supplies the text. A refusal changes
    // nothing, except for the two reactor cases further down. Most texts share this static buffer
    // and last until the next call.
    static char text[64];
    if (!craft_index(n)) return "NO SUCH CRAFT";
    InterceptorRecord& ic = p->interceptors[n];
    auto refuse = [n](const char* reason) {
        return craft_text(text, sizeof text, "INTERCEPTOR", n, reason);
    };
    switch (ic.state) {
        case CRAFT_DESTROYED:
        case CRAFT_POD:
            return refuse("IS DESTROYED");
        case CRAFT_READYING:
            return refuse("IS STILL READYING");
        case CRAFT_ENGINEERING:
            return refuse("IS UNDER REPAIR");
        case CRAFT_OFFLINE:
            return refuse("IS OFFLINE");
        case CRAFT_DEPLOYED:
            return refuse("IS ALREADY DEPLOYED");
        case CRAFT_READY:
            break;
        default:
            return refuse("IS NOT READY");
    }
    // The slots are kept because the same two pilots are credited with a sortie once the launch
    // has succeeded.
    const int32_t pilot = pilot_find_for_interceptor(p, n);
    const int32_t copilot = copilot_find_for_interceptor(p, n);
    if (pilot == ROSTER_NOBODY || copilot == ROSTER_NOBODY) return refuse("IS MISSING PILOT(S)");
    if (destroyed(p, SHIP_INTERCEPTOR_BAY_FIRST + n)) {
        std::snprintf(text, sizeof text, "INTERCEPTOR BAY %d IS BADLY DAMAGED",
                      static_cast<int>(n + 1));
        return text;
    }
    if (destroyed(p, SHIP_FLIGHT_DECK)) return "FLIGHT DECK IS BADLY DAMAGED";
    if (!launch_control_powered(p)) return "LAUNCH CONTROL NEEDS POWER";
    if (catapult_destroyed(p, n)) {
        // The attempt burns fuel all the same; the craft stays aboard.
        const int32_t cost = 5 + random_scaled(16);
        // The cost is 5 to 20, and the floor keeps the power from going negative: 12 left and a
        // cost of 15 gives 0.
        ic.reactor_power = static_cast<int16_t>(std::max(0, ic.reactor_power - cost));
        return refuse("LAUNCH CATAPULT IS DESTROYED");
    }
    if (ic.reactor_power < 10) {
        // The craft also loses its ready state here, so the next attempt is refused as offline
        // until the state changes again.
        ic.state = CRAFT_OFFLINE;
        return refuse("IC REACTOR POWER LESS THAN 10");
    }
    // From here on the launch succeeds. The engineers become free for other work and the bay for
    // another craft, so a returning interceptor has no claim on its old bay.
    release_engineers(p, n);
    leave_bays(p, n);
    ic.state = CRAFT_DEPLOYED;
    add_sortie(p, pilot_place(pilot));
    add_sortie(p, pilot_place(copilot));
    tactical_report(p, 211 + n);
    return nullptr;
}

int32_t interceptor_stow(PLAYER* p, int32_t n) {
    if (!craft_index(n)) return BAY_EMPTY;
    // A craft already in a bay keeps it, which makes repeated calls harmless. Unlike
    // interceptor_dock, this needs no power or flight deck, leaves the craft's state alone and
    // makes no report.
    const int32_t held = bay_holding(p, n);
    if (held != BAY_EMPTY) return held;
    const int32_t bay = choose_bay(p);
    if (bay != BAY_EMPTY) settle_in_bay(p, n, bay);
    return bay;
}

const char* interceptor_dock(PLAYER* p, int32_t n) {
    static char text[64];
    if (!craft_index(n)) return "NO SUCH CRAFT";
    // One craft in two bays would leave one of them never free again.
    if (bay_holding(p, n) != BAY_EMPTY)
        return craft_text(text, sizeof text, "INTERCEPTOR", n, "IS ALREADY IN A BAY");
    const int32_t bay = choose_bay(p);
    if (bay == BAY_EMPTY) return "NO INTERCEPTOR BAYS ARE AVAILABLE";
    if (destroyed(p, SHIP_FLIGHT_DECK)) return "FLIGHT DECK IS BADLY DAMAGED";
    if (!launch_control_powered(p)) return "LAUNCH CONTROL NEEDS POWER";
    // Every refusal lies above, so a failed docking leaves state and bays untouched. The craft's
    // condition decides only the state it gets: a badly damaged one still docks and ends up
    // offline.
    interceptor_start_readying(p, n);
    settle_in_bay(p, n, bay);
    tactical_report(p, 219 + n);
    return nullptr;
}

void interceptor_start_readying(PLAYER* p, int32_t n) {
    if (!craft_index(n)) return;
    InterceptorRecord& ic = p->interceptors[n];
    // The work is 15 engineer-minutes with the Combat Officer on station, otherwise 25 to 35.
    const int16_t minutes = static_cast<int16_t>(
        crew_on_station(p, PLACE_COMBAT_OFFICER) ? 15 : 25 + random_scaled(11));
    bool under_repair = false;
    for (const ComponentStatus& c : ic.components)
        under_repair |= c.status == COMPONENT_UNDER_REPAIR;
    // A running repair takes precedence over the offline test. Otherwise components 6, 7, 9 and 15
    // must all stand and the reactor must hold at least 10, or the craft goes offline.
    if (under_repair) {
        ic.state = CRAFT_ENGINEERING;
    } else if (component_is_destroyed(&ic.components[6]) ||
               component_is_destroyed(&ic.components[7]) ||
               component_is_destroyed(&ic.components[9]) ||
               component_is_destroyed(&ic.components[15]) || ic.reactor_power < 10) {
        ic.state = CRAFT_OFFLINE;
    } else {
        ic.state = CRAFT_READYING;
        ic.readying_minutes = minutes;
    }
    // The state must be set before this call, because the assignment goes by it: it brings
    // engineers in for a readying craft and sends them away in the other two cases. Readying
    // cannot run without an engineer, so the check afterwards takes the craft offline.
    interceptor_assign_engineers(p, n);
    if (ic.state == CRAFT_READYING && flight_engineer_find(p, n, 0) == ROSTER_NOBODY)
        ic.state = CRAFT_OFFLINE;
}

void interceptor_assign_engineers(PLAYER* p, int32_t n) {
    if (!craft_index(n)) return;
    CrewMember* combat = crew_member(p, PLACE_COMBAT_OFFICER);
    // Without an experienced Combat Officer on station, the engineers' duties stay as they are.
    // The station test comes first, so the officer's record is read only when it passes.
    if (!crew_on_station(p, PLACE_COMBAT_OFFICER) || combat->experience < 10) return;
    const int16_t state = p->interceptors[n].state;
    if (state == CRAFT_READY || state == CRAFT_ENGINEERING || state == CRAFT_OFFLINE) {
        release_engineers(p, n);
        return;
    }
    if (state != CRAFT_READYING) return;
    // Engineers already on the craft count towards the two, so with one present a single further
    // one is called.
    int32_t on = engineers_present(p, n);
    for (int32_t place = PLACE_FIRST_FLIGHT_ENGINEER; place < PLACE_FIRST_MEDIC && on < 2;
         ++place) {
        CrewMember* m = crew_member(p, place);
        if (m && crew_is_available(m)) {
            m->set_duty(static_cast<int16_t>(314 + n));
            ++on;
        }
    }
}

void interceptor_ready_tick(PLAYER* p, int32_t n, int32_t minutes) {
    if (!craft_index(n)) return;
    InterceptorRecord& ic = p->interceptors[n];
    switch (ic.state) {
        case CRAFT_READYING: {
            const int32_t engineers = engineers_present(p, n);
            // Losing the last engineer takes the craft offline; the offline case below then tries
            // to start the readying anew on a later call.
            if (engineers == 0) {
                ic.state = CRAFT_OFFLINE;
                return;
            }
            bool refuelled = false;
            // The integrity of component 6 is the ceiling for the reactor: at 80 the craft is
            // refuelled to 80 at most.
            const int32_t full = ic.components[6].integrity;
            if (!catapult_destroyed(p, n) && player_stock(p, KIND_FUEL) > 0 &&
                ic.reactor_power < full) {
                // A call takes up to 10 units, fewer near 100 or when stock is short. With
                // component 6 at 100, a power of 95 takes 5 units, and a power of 50 with 4 units
                // in stock takes those 4 and reaches 54.
                int32_t units = ic.reactor_power >= 91 ? 100 - ic.reactor_power : 10;
                units = std::min<int32_t>(units, player_stock(p, KIND_FUEL));
                player_add_items(p, KIND_FUEL, -units);
                ic.reactor_power = static_cast<int16_t>(std::min(full, ic.reactor_power + units));
                refuelled = true;
            }
            // Two engineers over 5 minutes work off 10. The count may run below zero while fuel is
            // still going in, and the lower limit keeps it within 16 bits.
            ic.readying_minutes = static_cast<int16_t>(
                std::max<int32_t>(-32768, ic.readying_minutes - engineers * minutes));
            // Time alone does not finish the readying: a call that took on fuel returns here, so
            // completion waits for one that took none. An empty fuel stock or a destroyed catapult
            // ends the refuelling and lets the craft finish with what it has.
            if (ic.readying_minutes > 0 || refuelled) return;
            // Checked again because the craft may have been damaged since the readying began.
            if (component_is_destroyed(&ic.components[6]) ||
                component_is_destroyed(&ic.components[7]) ||
                component_is_destroyed(&ic.components[9]) || ic.reactor_power < 10) {
                ic.state = CRAFT_OFFLINE;
            } else {
                ic.state = CRAFT_READY;
                if (crew_on_station(p, PLACE_TACTICAL_OFFICER)) interceptor_rearm(p, n);
            }
            // The engineers are let go whether the craft came out ready or offline.
            release_engineers(p, n);
            return;
        }
        case CRAFT_ENGINEERING: {
            bool under_repair = false;
            for (ComponentStatus& c : ic.components) {
                if (c.status != COMPONENT_UNDER_REPAIR) continue;
                // Whoever repairs a component has its slot number as duty. A repair with nobody on
                // it is suspended, so it no longer holds the craft in this state.
                if (crew_count_on_duty(p, c.slot) == 0)
                    c.status = COMPONENT_SUSPENDED;
                else
                    under_repair = true;
            }
            // No component is under repair any more, so this call settles on readying or offline
            // and cannot lead straight back here.
            if (!under_repair) interceptor_start_readying(p, n);
            return;
        }
        case CRAFT_OFFLINE:
            // Tried again on each call, so the craft recovers by itself once its parts, power and
            // engineers allow it. A destroyed catapult keeps it offline.
            if (!catapult_destroyed(p, n)) interceptor_start_readying(p, n);
            return;
        default:
            return;
    }
}

int32_t interceptor_ready_time(PLAYER* p, int32_t n) {
    if (!craft_index(n)) return 0;
    const InterceptorRecord& ic = p->interceptors[n];
    int32_t t = 0;
    if (ic.state == CRAFT_READYING) {
        const int32_t engineers = engineers_present(p, n);
        // The remaining work is shared out and rounded down: 15 minutes with two engineers gives
        // clock + 7. A result of 0 means that no time can be given.
        if (engineers > 0) t = p->clock + ic.readying_minutes / engineers;
    } else if (ic.state == CRAFT_ENGINEERING) {
        // The repair that ends last decides. The readying that follows it is not included.
        for (const ComponentStatus& c : ic.components)
            t = std::max(t, repair_completion_time(p, c.slot));
    }
    // The estimate is one minute lower in these two substeps. A 0 is left alone, since it stands
    // for no time rather than a minute.
    if (t != 0 && (player_tick_substep == 1 || player_tick_substep == 2)) --t;
    return t;
}

namespace {

const char* weapon_kind_name(int32_t kind) {
    const uint8_t* rec = item_record(kind);
    return rec ? item_name(rec) : nullptr;
}

// The slot's content goes back to stock and one unit of the kind comes out.
void load_slot(PLAYER* p, int16_t& slot, int32_t kind) {
    if (slot != EMPTY_WEAPON_SLOT) player_add_items(p, slot, 1);
    slot = static_cast<int16_t>(kind);
    player_add_items(p, kind, -1);
}

}  // namespace

void interceptor_rearm(PLAYER* p, int32_t n) {
    if (!craft_index(n)) return;
    InterceptorRecord& ic = p->interceptors[n];
    // 12 is what the craft screen writes for automatic arming off.
    if (ic.rearm_mode == 0 || ic.rearm_mode == CRAFT_MANUAL) return;
    // The mission picks the row of the loadout table, so a number outside 0..9 leaves the weapons
    // as they are.
    if (ic.mission < 0 || ic.mission > 9) return;
    for (int32_t i = 0; i < 10; ++i) {
        int16_t& slot = ic.weapons[i];
        const int16_t w = interceptor_loadouts[ic.mission][i];
        if (slot == w) continue;
        // A weapon that stock has no room for stays in its slot, because swapping it out would
        // lose it.
        if (slot != EMPTY_WEAPON_SLOT && player_item_overflow(p, slot, 1) != 0) continue;
        if (player_stock(p, w) > 0) {
            load_slot(p, slot, w);
            continue;
        }
        // Out of stock: the family (the first three letters of the name),
        // loaded in turn, so that the last of them stays in the slot.
        const char* name = weapon_kind_name(w);
        if (!name) continue;
        for (int32_t r = 0; r < WEAPONS_RECORDS; ++r) {
            const uint8_t* rec = weapon_record(r);
            const char* family = rec ? weapon_name(rec) : nullptr;
            if (family && std::strncmp(family, name, 3) == 0)
                load_slot(p, slot, WEAPON_CODE_FIRST + r);
        }
    }
}

// ---- Escape pods ----

void interceptor_evacuate(PLAYER* p, int32_t n) {
    if (!craft_index(n)) return;
    // Both seats must be looked up before the duties change, since the finders go by the pilot
    // duties 302 + n and 306 + n. The shared duty 310 + n is what the two pod functions later
    // search for.
    const int32_t pilot = pilot_place(pilot_find_for_interceptor(p, n));
    const int32_t copilot = pilot_place(copilot_find_for_interceptor(p, n));
    p->interceptors[n].state = CRAFT_POD;
    set_pilot_duty(p, pilot, static_cast<int16_t>(310 + n));
    set_pilot_duty(p, copilot, static_cast<int16_t>(310 + n));
    tactical_report(p, 223 + n);
}

void interceptor_pod_recovered(PLAYER* p, int32_t n) {
    if (!craft_index(n)) return;
    for (int32_t place = PLACE_FIRST_PILOT; place < PLACE_FIRST_SYSTEM_ENGINEER; ++place)
        if (crew_duty(p, place) == 310 + n) set_pilot_duty(p, place, DUTY_NONE);
    // Recovery saves the crew and not the craft, which ends as destroyed just as it does when the
    // pod is lost.
    p->interceptors[n].state = CRAFT_DESTROYED;
    tactical_report(p, 227 + n);
}

void interceptor_pod_lost(PLAYER* p, int32_t n) {
    if (!craft_index(n)) return;
    // The pod crew are known by their duty alone, so this reaches one or two pilots, or none if
    // the seats were empty.
    for (int32_t place = PLACE_FIRST_PILOT; place < PLACE_FIRST_SYSTEM_ENGINEER; ++place)
        if (crew_duty(p, place) == 310 + n) crew_kill(crew_member(p, place));
    p->interceptors[n].state = CRAFT_DESTROYED;
}

// ---- Shuttles, ATVs and drones ----

const char* shuttle_launch(PLAYER* p, int32_t n) {
    static char text[64];
    if (!craft_index(n)) return "NO SUCH CRAFT";
    ShuttleRecord& s = p->shuttles[n];
    if (s.state == CRAFT_DESTROYED)
        return craft_text(text, sizeof text, "SHUTTLE", n, "IS DESTROYED");
    if (s.state == CRAFT_DEPLOYED)
        return craft_text(text, sizeof text, "SHUTTLE", n, "IS ALREADY DEPLOYED");
    if (s.state != CRAFT_READY) return craft_text(text, sizeof text, "SHUTTLE", n, "IS NOT READY");
    if (!launch_control_powered(p)) return "LAUNCH CONTROL NEEDS POWER";
    if (destroyed(p, SHIP_SHUTTLE_LAUNCH_BAY)) return "SHUTTLE LAUNCH BAY IS DESTROYED";
    s.state = CRAFT_DEPLOYED;
    // Clears the times of an earlier mining run; shuttle_deploy_drone sets a new start.
    if (craft_index(s.carried_drone))
        p->drones[s.carried_drone].mining_start = p->drones[s.carried_drone].mining_end = 0;
    // The parts of the shuttle and of a carried ATV leave the ship's rooms and the link to the
    // launch bay is cut, so nothing aboard still counts as part of the ship. shuttle_attachments
    // restores all of this on return.
    for (ComponentStatus& c : s.components) component_leave(&c);
    if (craft_index(s.carried_atv))
        for (ComponentStatus& c : p->atvs[s.carried_atv].components) component_leave(&c);
    unlink_both(player_location(p, LOCATION_SHUTTLE_1 + n),
                player_location(p, LOCATION_SHUTTLE_LAUNCH_BAY));
    tactical_report(p, 251 + n);
    return nullptr;
}

const char* shuttle_recover(PLAYER* p, int32_t n) {
    if (!craft_index(n)) return "NO SUCH CRAFT";
    if (!launch_control_powered(p)) return "LAUNCH CONTROL NEEDS POWER";
    if (destroyed(p, SHIP_SHUTTLE_LAUNCH_BAY)) return "SHUTTLE LAUNCH BAY IS DESTROYED";
    // Both checks come before the first change, so a refused shuttle stays as it was. The
    // shuttle's state is not asked for.
    shuttle_attachments(p, n);
    p->shuttles[n].state = CRAFT_READY;
    // Everybody aboard is put on station again, whatever duty they had during the flight.
    if (Location* aboard = player_location(p, LOCATION_SHUTTLE_1 + n))
        location_set_duty_all(aboard, DUTY_ON_STATION);
    tactical_report(p, 259 + n);
    return nullptr;
}

void shuttle_stow(PLAYER* p, int32_t n) {
    // Restores only the rooms and links. State, crew duties and reports are left to
    // shuttle_recover.
    if (!craft_index(n) || destroyed(p, SHIP_SHUTTLE_LAUNCH_BAY)) return;
    shuttle_attachments(p, n);
}

void shuttle_deploy_atv(PLAYER* p, int32_t n, int32_t place) {
    if (!craft_index(n)) return;
    ShuttleRecord& s = p->shuttles[n];
    if (!craft_index(s.carried_atv)) return;
    // The record is fetched through carried_atv, so that number is cleared last. From then on the
    // shuttle can take another ATV and no longer counts the weight of this one.
    AtvRecord& atv = p->atvs[s.carried_atv];
    atv.state = CRAFT_DEPLOYED;
    atv.place = static_cast<int16_t>(place);
    s.carried_atv = NO_CARRIED_CRAFT;
}

void shuttle_deploy_drone(PLAYER* p, int32_t n, int32_t place) {
    if (!craft_index(n)) return;
    ShuttleRecord& s = p->shuttles[n];
    if (!craft_index(s.carried_drone)) return;
    MiningDroneRecord& d = p->drones[s.carried_drone];
    d.state = CRAFT_DEPLOYED;
    d.place = static_cast<int16_t>(place);
    // The start time is what shuttle_retrieve_drone measures from. Old ore is wiped, so the drone
    // holds none until it is fetched.
    d.mining_start = p->clock;
    for (int16_t& k : d.ore_kinds) k = EMPTY_ORE;
    for (int16_t& a : d.ore_amounts) a = 0;
    s.carried_drone = NO_CARRIED_CRAFT;
}

int32_t shuttle_retrieve_drone(PLAYER* p, int32_t d, int32_t s) {
    // Takes the drone first and the shuttle second. It returns 1 for every refusal, before
    // anything has changed, and 0 on success.
    if (!craft_index(d) || !craft_index(s)) return 1;
    MiningDroneRecord& drone = p->drones[d];
    ShuttleRecord& shuttle = p->shuttles[s];
    // The drone must be out mining, the shuttle must carry no other, and its free capacity must
    // cover the drone itself; the ore is not weighed.
    if (drone.state != CRAFT_DEPLOYED || shuttle.carried_drone != NO_CARRIED_CRAFT ||
        shuttle_free_capacity(p, s) < weight_of(KIND_CARRIED_DRONE, 1))
        return 1;
    drone.mining_end = p->clock;
    // A full day gives 1000 units, and no more however long it mined.
    const int64_t mined = static_cast<int64_t>(drone.mining_end) - drone.mining_start;
    // Half a day, 720 minutes, gives 720 * 1000 / 1440 = 500 units. The lower limit turns a
    // negative span into 0, and 64 bits keep the product from overflowing.
    const int64_t yield = std::clamp<int64_t>(mined * 1000 / 1440, 0, 1000);
    int32_t weights[5];
    int32_t total = 0;
    // The weights are 0 to 9 each and share out the yield: 4, 1, 0, 3 and 2 total 10, so a yield
    // of 500 becomes 200, 50, 0, 150 and 100. Rounding down can drop a few units.
    for (int32_t& w : weights) total += (w = random_scaled(10));
    for (int32_t i = 0; i < 5; ++i) {
        // All five weights 0: nothing mined rather than a division by zero.
        drone.ore_amounts[i] = static_cast<int16_t>(total ? weights[i] * yield / total : 0);
        int16_t kind;
        bool taken;
        do {
            // Draws a kind from 42 to 94 and repeats while an earlier slot has it. With 53 kinds
            // for five slots there is always a free one. A slot with an amount of 0 gets a kind
            // too.
            kind = static_cast<int16_t>(42 + random_scaled(53));
            taken = std::find(drone.ore_kinds, drone.ore_kinds + i, kind) != drone.ore_kinds + i;
        } while (taken);
        drone.ore_kinds[i] = kind;
    }
    // With the drone listed on the shuttle and its state ready, its status text names that shuttle
    // again.
    shuttle.carried_drone = static_cast<uint8_t>(d);
    drone.state = CRAFT_READY;
    return 0;
}

// ---- Transporter ----

namespace {

const char* transporter_refusal(PLAYER* p) {
    if (!crew_on_station(p, PLACE_TACTICAL_OFFICER)) return "TACTICAL OFFICER NOT ON-STATION";
    if (destroyed(p, SHIP_TRANSPORTER)) return "TRANSPORTER IS DESTROYED";
    const uint8_t* rec = power_record(POWER_TRANSPORTER);
    // Without a power record for the transporter, an allocation of 1 is enough.
    if (power_allocation(p, POWER_TRANSPORTER) < (rec ? power_required(rec) : 1))
        return "TRANSPORTER NEEDS POWER";
    if (destroyed(p, SHIP_TACTICAL_COMPUTER)) return "TACTICAL COMPUTER IS DESTROYED";
    return nullptr;
}

const char* beam(PLAYER* p, int32_t place, bool deploy) {
    // A text comes back in every case, for success as well as refusal, so callers cannot test for
    // null as they do with a launch. The buffer is reused by the next call.
    static char text[48];
    if (const char* refusal = transporter_refusal(p)) return refusal;
    // At 15 to 25 percent the transporter still works but is risky: each traveller has a chance of
    // one in ten of dying. Below 15 it has already been refused.
    const bool sound = p->components[SHIP_TRANSPORTER].integrity > 25;
    int32_t taken = 0, dead = 0;
    for (int32_t i = 0; i <= PLACE_LAST; ++i) {
        CrewMember* m = crew_member(p, i);
        if (!m) continue;
        // Going down takes those with duty 326 who have actually reached the transporter room;
        // coming up takes those with duty 343 at the given place only.
        const bool waiting =
            deploy ? m->duty == 326 && m->current_location_id == LOCATION_TRANSPORTER_ROOM
                   : m->duty == 343 && m->place_id == place;
        if (!waiting) continue;
        ++taken;
        if (!sound && random_scaled(10) == 0) {
            crew_kill(m);
            ++dead;
            continue;
        }
        if (deploy) {
            crew_place_at(p, i, LOCATION_PLANET);
            // Copied after the move, so the destination is where the member now stands and no
            // earlier walk is resumed.
            m->destination = m->current_location;
            m->destination_id = m->current_location_id;
            m->set_duty(DUTY_PLANET);
            m->place_id = static_cast<int16_t>(place);
            m->deploy_tag = 0;
        } else {
            crew_place_at(p, i, LOCATION_TRANSPORTER_ROOM);
            m->destination = m->current_location;
            m->destination_id = m->current_location_id;
            // Places up to the Tactical Officer and those from the first prisoner on go back on
            // station; everyone between them returns without a duty.
            const bool stations = i <= PLACE_TACTICAL_OFFICER || i >= PLACE_FIRST_PRISONER;
            m->set_duty(stations ? DUTY_ON_STATION : DUTY_NONE);
        }
    }
    if (taken == 0) return "NOONE READY TO TRANSPORT";
    // Survivors are moved even when others die, but the text then names only the dead: of three
    // taken with one lost, two arrive and the message reads "1 DEAD".
    const int32_t moved = taken - dead;
    if (dead > 0)
        std::snprintf(text, sizeof text, "TRANSPORTER MALFUNCTION - %d DEAD",
                      static_cast<int>(dead));
    else if (moved == 1)
        std::snprintf(text, sizeof text, "1 PERSON %s", deploy ? "DEPLOYED" : "EXTRACTED");
    else
        std::snprintf(text, sizeof text, "%d PEOPLE %s", static_cast<int>(moved),
                      deploy ? "DEPLOYED" : "EXTRACTED");
    return text;
}

}  // namespace

const char* transporter_deploy(PLAYER* p, int32_t place) {
    return beam(p, place, true);
}

const char* transporter_extract(PLAYER* p, int32_t place) {
    return beam(p, place, false);
}
