// The bridge system commands and the tow service.
#include "flight/bridge_commands.h"

#include <algorithm>
#include <cstdio>

#include "core/random.h"
#include "core/satdiv.h"
#include "flight/contacts.h"
#include "flight/craft_orders.h"
#include "flight/crew_messages.h"
#include "flight/flight_loop.h"
#include "flight/self_destruct.h"
#include "flight/weapon_groups.h"
#include "player/component.h"
#include "player/craft_ops.h"
#include "player/craft_table.h"
#include "player/crew_member.h"
#include "player/player_record.h"
#include "player/player_stock.h"
#include "player/player_tick.h"
#include "player/security.h"
#include "player/ship_power.h"
#include "scene/view.h"
#include "shell/handover.h"
#include "sound/music.h"
#include "sound/sound.h"
#include "world/anomalies.h"
#include "world/command.h"
#include "world/events.h"
#include "world/launch_dock.h"
#include "world/loadout.h"
#include "world/object_names.h"
#include "world/objtypes.h"
#include "world/region.h"
#include "world/transit.h"
#include "world/weapons.h"

// Carries out ship system commands: shields, tractor beam, cloak, engines, reactor, weapons, jumps
// and thrust. Many act on commanded_craft, while the cloak, the reactor and the launch tubes are
// those of capital_ship(). A weapon passes through several steps: number_key_command puts its slot
// into a pod, weapon_launch fires pod 0 (the hardpoint) on demand, and pod_launch_update fires
// pods 1 to 8 (the tubes) once they are locked. Shields and tractor exclude each other through
// direct calls: engaging the beam drops the shields, and a nonzero shield setting releases the
// beam.
int32_t photo_number = 0;

namespace {

// Ship systems (power consumers) the commands ask for.
constexpr int32_t SYSTEM_WEAPONS = 7, SYSTEM_CLOAK = 13, SYSTEM_TRACTOR = 17;
constexpr int32_t WEAPON_UNITS = 5, CLOAK_UNITS = 10, TRACTOR_UNITS = 5;
// Item kinds.
constexpr int32_t ITEM_IRIDIUM = 58, ITEM_REACTOR_FUEL = 71, ITEM_FREE_GUNS = 340;
// The ship component of the tractor beam, and the integrity it needs.
constexpr int32_t COMPONENT_TRACTOR = 29;
constexpr int32_t TRACTOR_INTEGRITY = 20;
// The hardpoint's launch kinds.
constexpr int32_t HARDPOINT_MISSILE = 4, HARDPOINT_MINE = 8;
// The hardpoint uses the same value: in state 2 hardpoint_launch guides its missile at the
// selected object, in state 1 the missile goes unguided.
constexpr int32_t TUBE_LOCKED = 2;
constexpr int32_t FULL_THRUST = 1500;
// Percent of full thrust, by profile.
constexpr int32_t thrust_profiles[10] = {1, 5, 10, 20, 35, 50, 67, 75, 100, 0};

// Set once the empty stores were announced; cleared when a slot is loaded.
bool stores_empty_announced = false;

bool is_commanded_capital_ship() {
    return commanded_craft && commanded_craft->is_capital_ship;
}

// Reactor fuel: the capital ship's stock of item 71 or its counter; other
// craft only the counter.
bool has_reactor_fuel(const CraftRecord* c) {
    if (c->fuel > 0) return true;
    return c->is_capital_ship && gamer && player_stock(gamer, ITEM_REACTOR_FUEL) != 0;
}

void play_at(const char* name, WorldObject* where) {
    sound_play(name, nullptr, where, SOUND_VOLUME_POSITIONAL);
}

// number_key_command stores only slots 0 to 127, so a value from 128 up reads as a pod without a
// weapon.
bool pod_has_slot(const WeaponPod& pod) {
    return pod.slot < 128;
}

void count_launch() {
    // Adding in 64 bits lets a counter at its maximum stay there instead of wrapping to a negative
    // number.
    missiles_launched = sat_s32(int64_t(missiles_launched) + 1);
}

// A missile of the type from the craft's first tube mount (the hardpoint's
// and every launch tube's) at the target (null: unguided); the new object,
// or null.
WorldObject* pod_missile_launch(CraftRecord* c, int32_t type, WorldObject* target) {
    return dynamic_launch(c->region, LAUNCH_MISSILE, 0, target, c, type, nullptr);
}

void missile_launched_report(WorldObject* missile) {
    count_launch();
    sound_play_effect(effect_slots[5], missile);
    if (is_commanded_capital_ship())
        crew_message_post(8, "MISSILE LAUNCHED", "SBV86WTO.WAV", nullptr, 500, 15, 4);
}

// On the capital ship, camera seats 1 to 3 fire turret seat - 1 and nothing else, even when that
// turret is refused. Any other seat or craft fires all the guns of its type as one salvo.
void guns_fire(CraftRecord* c) {
    const int32_t seat = c->camera_seat;
    const int32_t turrets = c->type ? c->type->turret_count : 0;
    if (c->is_capital_ship && seat >= 1 && seat <= 3) {
        if (seat - 1 >= turrets || !c->turrets) return;
        if (!craft_power_available(c, SYSTEM_WEAPONS, WEAPON_UNITS) || c->pta_power == 0) return;
        if (c->turrets[seat - 1].recharge_timer != 0) return;
        if (dynamic_launch(c->region, LAUNCH_TURRET, seat - 1, c->selected, c, 0, nullptr)) {
            sound_play_effect(effect_slots[0], c);
            count_launch();
        }
        return;
    }
    // This is the cost of a whole salvo. At 0 nothing fires; otherwise it is taken from
    // second_reserve once, after the loop, however many guns produced a shot.
    const int32_t energy = craft_jump_range(c);
    if (energy == 0) return;
    sound_play_effect(effect_slots[c->is_capital_ship ? 1 : 0], c);
    const int32_t guns = c->type ? c->type->gun_count : 0;
    for (int32_t i = 0; i < guns; ++i) {
        Projectile* shot =
            as_moving(dynamic_launch(c->region, LAUNCH_GUN, i, c->selected, c, 0, nullptr));
        if (!shot) continue;
        // gun_power counts in fifths: 5 leaves the shot's energy alone, and 3 turns 100 into 60.
        // The multiplication must come first, because 3 / 5 on its own is 0 in integers.
        shot->energy = int16_t(int32_t(shot->energy) * c->gun_power / 5);
        count_launch();
    }
    // A capital ship with item 340 in stock fires without paying, but it still needed a nonzero
    // cost above to get this far.
    if (!(c->is_capital_ship && gamer && player_stock(gamer, ITEM_FREE_GUNS) != 0))
        c->second_reserve -= energy;
}

bool weapons_power(CraftRecord* c) {
    if (craft_power_available(c, SYSTEM_WEAPONS, WEAPON_UNITS)) return true;
    crew_message_post(8, "INSUFFICIENT POWER FOR LAUNCH", nullptr, nullptr, 1000, 15, 4);
    crew_message_post(8, "WEAPON SYSTEMS NEED 5 UNITS", nullptr, nullptr, 1000, 15, 4);
    return false;
}

// What is mounted decides the rules: a missile needs power, a selected object and state 1 or 2,
// while a mine needs only power. Other kinds do nothing, without a message.
void hardpoint_launch(CraftRecord* c) {
    if (craft_pod_count(c) < 1) return;
    WeaponPod& pod = c->pods[0];
    if (!pod_has_slot(pod)) return;
    const int32_t kind = craft_hardpoint_launch_kind(c, 0);
    if (kind == HARDPOINT_MISSILE) {
        if (!weapons_power(c)) return;
        if (!c->selected) return;
        if (pod.state != 1 && pod.state != 2) return;
    } else if (kind == HARDPOINT_MINE) {
        if (!weapons_power(c)) return;
    } else {
        return;
    }
    // The weapon is looked up before the release because weapon_reload still needs it after the
    // hardpoint has let go.
    const int32_t weapon = craft_hardpoint_weapon(c, 0);
    const int32_t type = weapon_slot_of_class(weapon);
    if (type == 0) {
        stores_empty_report();
        return;
    }
    WorldObject* target = (kind == HARDPOINT_MISSILE && pod.state == 2) ? c->selected : nullptr;
    WorldObject* made = pod_missile_launch(c, type, target);
    // A launch that makes nothing keeps the weapon where it is.
    if (!made) return;
    craft_hardpoint_release(c, 0);
    weapon_reload(weapon);
    if (kind == HARDPOINT_MISSILE)
        missile_launched_report(made);
    else
        crew_message_post(8, "Mine Launched", nullptr, nullptr, 1000, 15, 4);
    // This may have been the last weapon, so the stores are checked again after each successful
    // launch.
    stores_empty_report();
}

// A seat's crew member, or null for nobody.
CrewMember* pilot_in(int32_t slot) {
    if (slot == 255) return nullptr;
    const int32_t place = pilot_place(slot);
    return place == 255 ? nullptr : crew_member(gamer, place);
}

// Reports only at 50 or below, and only after a drop of at least 5 since the last report. With
// last at 52, a life of 48 is silent, while 47 is reported and stored. The reference leads to a
// field of the craft, so the value lasts between calls; it does not follow a recovery upwards.
void life_report(CrewMember* m, int16_t& last, const char* format) {
    if (!m) return;
    const int32_t life = m->health;
    if (life > 50 || last - life < 5) return;
    char text[64];
    std::snprintf(text, sizeof text, format, int(life));
    crew_message_post(0, text, "SBV15.WAV", nullptr, 1000, 15, 4);
    last = int16_t(life);
}

}  // namespace

// Slot, object and state are cleared together because number_key_command treats a tube with an
// object but no slot as ready for loading. State 0 also keeps a missile from launching.
void weapon_pod_empty(WeaponPod& pod) {
    pod.slot = WEAPON_POD_NO_SLOT;
    pod.object = nullptr;
    pod.state = 0;
}

// ------------------------------------------------------------------ shields

void shields_drop(CraftRecord* craft) {
    // Returning when both values are already 0 keeps the voices from being queued again, since
    // tractor_engage and reactor_shutdown call this whatever the shields are doing.
    if (!craft || (craft->shields == 0 && craft->shield_setting == 0)) return;
    craft->shields = 0;
    craft->shield_setting = 0;
    sound_queue_voice("SBV15.WAV", 1000);
    sound_queue_voice("SBV29.WAV", 1000);
}

// Changes the wanted setting, kept in shield_setting, and leaves the shields field alone. The up
// and down steps are a quarter of shield_max, held between 0 and that maximum: with a maximum of
// 200, up from 180 gives 200 and down from 30 gives 0.
void shield_set(int32_t command, int32_t value) {
    CraftRecord* c = commanded_craft;
    if (!c) return;
    const int32_t old = c->shield_setting;
    const int32_t cap = c->shield_max;
    int32_t setting = old;
    switch (command) {
        case SHIELD_PERCENT:
            // With a maximum of 200, 30 percent gives 60. The product is formed in 64 bits so that
            // it cannot overflow before the division.
            setting = int32_t(int64_t(cap) * value / 100);
            break;
        case SHIELD_UP:
            setting = std::min(old + cap / 4, cap);
            break;
        case SHIELD_FULL:
            setting = cap;
            break;
        case SHIELD_DOWN:
            setting = std::max(old - cap / 4, 0);
            break;
        case SHIELD_OFF:
            setting = 0;
            break;
        default:
            return;
    }
    c->shield_setting = int16_t(setting);
    // This comes before the test for an unchanged setting, so even repeating the current nonzero
    // setting releases the beam.
    if (setting != 0) tractor_disengage(c);
    if (!c->is_capital_ship || setting == old) return;
    if (setting == 0)
        crew_message_post(8, "SHIELDS LOWERED", "SBV87GTO.WAV", nullptr, 500, 15, 4);
    else if (old == 0)
        crew_message_post(8, "RAISING SHIELDS", "SBV87FTO.WAV", nullptr, 500, 15, 4);
    else
        crew_message_post(8, "SHIELDS STRENGTH MODIFIED", "SBV87HTO.WAV", nullptr, 500, 15, 4);
}

// ------------------------------------------------------------ tractor beam

void tractor_engage(WorldObject* object) {
    CraftRecord* c = craft_record_of(object);
    if (!c || !(c->is_capital_ship || c->is_shuttle)) return;
    WorldObject* target = c->selected;
    if (!as_dynamic(target)) return;
    // The capital ship alone must pass these tests: fuel, a tractor component with integrity of 20
    // or more, and 5 units of power. A shuttle needs only a suitable target.
    if (c->is_capital_ship) {
        if (!has_reactor_fuel(c) || !gamer) return;
        if (component_integrity(&gamer->components[COMPONENT_TRACTOR]) < TRACTOR_INTEGRITY) return;
        if (!craft_power_available(c, SYSTEM_TRACTOR, TRACTOR_UNITS)) return;
    }
    c->tractor_target = target;
    shields_drop(c);
    contact_refresh_iff(target);
    if (c->is_capital_ship)
        crew_message_post(8, "TRACTOR BEAM ENGAGED", "SBV88HTO.WAV", nullptr, 500, 15, 4);
}

void tractor_disengage(CraftRecord* craft) {
    if (!craft || !(craft->is_capital_ship || craft->is_shuttle) || !craft->tractor_target) return;
    // The object is remembered here because its contact is refreshed after the craft's own link
    // has been cleared.
    WorldObject* held = craft->tractor_target;
    // Another craft may hold the object too: only this craft's link goes.
    if (DynObject* d = as_dynamic(held); d && d->tractor_holder == craft)
        d->tractor_holder = nullptr;
    craft->tractor_target = nullptr;
    contact_refresh_iff(held);
    crew_message_post(8, "TRACTOR BEAM DISENGAGED", "SBV88ITO.WAV", nullptr, 500, 15, 4);
}

// -------------------------------------------------------------------- cloak

void cloak_activate() {
    CraftRecord& s = capital_ship();
    if (!craft_power_available(&s, SYSTEM_CLOAK, CLOAK_UNITS)) {
        crew_message_post(1, "INSUFFICIENT POWER TO CLOAK", nullptr, nullptr, 500, 15, 4);
        return;
    }
    if ((!gamer || player_stock(gamer, ITEM_IRIDIUM) == 0) && s.cloak_fuel <= 0) {
        crew_message_post(1, "IRIDIUM STORES DEPLETED. CLOAKING SYSTEM INOPERABLE", "SBV97CCE.WAV",
                          nullptr, 1000, 15, 4);
        return;
    }
    if (s.cloak_level > 0) return;
    // A negative level is what cloak_deactivate leaves behind, and turning the sign keeps the
    // progress: -20 becomes 20. Only a level of 0 starts from 1.
    s.cloak_level = s.cloak_level == 0 ? 1 : int8_t(-s.cloak_level);
    crew_message_post(8, "CLOAKING SYSTEM ACTIVATED", "SBV87CTO.WAV", nullptr, 500, 15, 4);
}

void cloak_deactivate() {
    CraftRecord& s = capital_ship();
    if (s.cloak_level <= 0) return;
    crew_message_post(8, "CLOAKING SYSTEM DEACTIVATED", "SBV87DTO.WAV", nullptr, 500, 15, 4);
    // Going down is marked by a negative level of the same size, so 20 becomes -20. A full cloak
    // is the exception and starts from -63.
    s.cloak_level = s.cloak_level == CLOAK_FULL ? int8_t(-63) : int8_t(-s.cloak_level);
}

// ------------------------------------------------------ engines and reactor

void engines_stop(CraftRecord* craft) {
    // A drive that is not running leaves the throttle untouched, so the zeroing below happens only
    // on a real stop.
    if (!craft || !craft->drive_running) return;
    craft->drive_running = 0;
    play_at(craft->is_capital_ship ? "BAT17.WAV" : "BAT5.WAV", craft);
    craft->throttle = 0;
}

// Does not touch the throttle. When the start is refused for lack of reactor or fuel, the throttle
// chosen by thrust_profile_set therefore stays set with the drive off.
void engines_start(CraftRecord* craft) {
    if (!craft || craft->drive_running || !craft->reactor_online || !has_reactor_fuel(craft))
        return;
    craft->drive_running = 1;
    craft_set_interference(craft, 10);
    play_at(craft->is_capital_ship ? "BAT16.WAV" : "BAT4.WAV", craft);
}

// Shuts down the dependent systems through their own functions, so that their sounds, messages and
// links are handled too; each of those does nothing if its system is already off.
void reactor_shutdown() {
    CraftRecord& s = capital_ship();
    if (!s.reactor_online) return;
    s.jammer = 0;
    shields_drop(&s);
    engines_stop(&s);
    tractor_disengage(&s);
    cloak_deactivate();
    s.reactor_online = 0;
    play_at("BAT26.WAV", &s);
}

// Brings back the reactor only. Shields, drive, tractor and cloak stay off until they are ordered
// again.
void reactor_start() {
    CraftRecord& s = capital_ship();
    if (s.active != 1 || !has_reactor_fuel(&s) || s.reactor_online) return;
    s.reactor_online = 1;
    play_at("BAT25.WAV", &s);
    craft_set_interference(&s, 64);
}

// ------------------------------------------------------------------ weapons

void weapons_activate(CraftRecord* craft) {
    // The armed flag is tested by pod_launch_update; guns_fire and hardpoint_launch work without
    // it.
    if (!craft || craft->weapons_armed) return;
    craft->weapons_armed = 1;
    if (craft->is_capital_ship)
        crew_message_post(8, "WEAPON SYSTEMS ACTIVATED", "SBV87MTO.WAV", nullptr, 500, 15, 4);
}

// Looks at the capital ship whichever craft fired. Finding any weapon rearms the announcement, and
// while another craft is commanded the flag stays clear, so the message waits until the capital
// ship is commanded again.
void stores_empty_report() {
    CraftRecord& s = capital_ship();
    if (!craft_weapons_empty(&s)) {
        stores_empty_announced = false;
        return;
    }
    if (!is_commanded_capital_ship() || stores_empty_announced) return;
    stores_empty_announced = true;
    sound_queue_voice("SBV28.WAV", 60000);
    crew_message_post(8, "MISSILE PODS ARE EMPTY", "SBV86VTO.WAV", nullptr, 500, 15, 4);
}

// Returns 1 only when kind 5 launched a pod; guns and hardpoint give 0 even after firing. Kinds 4
// and 8 share one path because the mounted weapon, not the requested kind, selects missile or
// mine. Nothing launches while the craft has an anomaly, such as the one jump_engage creates.
int32_t weapon_launch(int32_t kind, int32_t index) {
    CraftRecord* c = commanded_craft;
    if (!c || c->anomaly) return 0;
    switch (kind) {
        case 1:
            guns_fire(c);
            return 0;
        case 4:
        case 8:
            hardpoint_launch(c);
            return 0;
        case 5:
            return dynamic_launch(c->region, LAUNCH_POD, index, c->selected, c, 0, nullptr) ? 1 : 0;
        default:
            return 0;
    }
}

void pod_launch_update() {
    CraftRecord& s = capital_ship();
    if (!s.weapons_armed || !craft_power_available(&s, SYSTEM_WEAPONS, WEAPON_UNITS)) return;
    const int32_t pods = craft_pod_count(&s);
    // Pod 0 is the hardpoint and is skipped; at most eight tubes follow it.
    for (int32_t t = 1; t < pods && t <= 8; ++t) {
        WeaponPod& pod = s.pods[t];
        if (!pod_has_slot(pod) || pod.state != TUBE_LOCKED || !pod.object) continue;
        const int32_t type = weapon_slot_of_class(craft_hardpoint_weapon(&s, t));
        if (type == 0) continue;
        const int32_t launch_kind = craft_hardpoint_launch_kind(&s, t);
        // Unlike on the hardpoint, the weapon is released before the launch, so a failed launch
        // uses it up too. Type and launch kind are read first, while the weapon is still mounted.
        craft_hardpoint_release(&s, t);
        WorldObject* made = pod_missile_launch(&s, type, pod.object);
        if (made && launch_kind == HARDPOINT_MISSILE)
            missile_launched_report(made);
        else if (!made && is_commanded_capital_ship())
            crew_message_post(8, "FAILURE IN FATAL SYSTEM", nullptr, nullptr, 1000, 15, 4);
        weapon_pod_empty(pod);
        contact_count = -1;
    }
    stores_empty_report();
}

void power_balance_check() {
    if (gamer && power_available(gamer) < 0) power_rebalance(gamer);
}

void pilot_casualty_check() {
    CraftRecord* c = commanded_craft;
    if (!c || !c->is_interceptor || !gamer) return;
    const int32_t n = c->craft_index;
    // Only craft numbers from CRAFT_IC1 up to just below CRAFT_SC1 have pilots to look up; the
    // lookups take the number counted from 0, while the message shows the craft number itself.
    if (n < CRAFT_IC1 || n >= CRAFT_SC1) return;
    CrewMember* pilot = pilot_in(pilot_find_for_interceptor(gamer, n - CRAFT_IC1));
    CrewMember* copilot = pilot_in(copilot_find_for_interceptor(gamer, n - CRAFT_IC1));
    // An empty seat does not count as dead, so a lone dead pilot never meets the condition for
    // losing the whole crew.
    const bool pilot_dead = pilot && pilot->health <= 0;
    const bool copilot_dead = copilot && copilot->health <= 0;
    if (view_kind < 5 && pilot_dead && copilot_dead) {
        char text[40];
        std::snprintf(text, sizeof text, "PILOTS OF IC%d ARE DEAD", int(n));
        // With both dead, command passes to the capital ship if it is active; otherwise the
        // interceptor is destroyed, leaving no ship to return to.
        if (capital_ship().active == 1)
            craft_take_command(CRAFT_CAPITAL_SHIP);
        else if (c->active == 1)
            dynamic_destroy(c, nullptr, 0);
        crew_message_post(0, text, "BAT21.WAV", nullptr, 1000, 15, 4);
        return;
    }
    if (pilot_dead && view_kind == 0) {
        crew_message_post(0, "PILOT IS DEAD", "BAT21.WAV", nullptr, 1000, 15, 4);
        view_select(4);
        return;
    }
    if (copilot_dead && view_kind == 1) {
        crew_message_post(0, "COPILOT IS DEAD", "BAT21.WAV", nullptr, 1000, 15, 4);
        view_select(1);
        return;
    }
    life_report(pilot, c->pilot_life, "PILOT LIFE FACTOR NOW %d%%");
    life_report(copilot, c->copilot_life, "COPILOT LIFE FACTOR NOW %d%%");
}

// ------------------------------------------------------- jumps and thrust

void cvd_page_restore() {
    CraftRecord* c = commanded_craft;
    if (!c) return;
    c->cvd_page = c->cvd_saved_page;
    c->display_focus = c->saved_focus;
}

void jump_engage(int32_t profile) {
    CraftRecord* c = commanded_craft;
    if (!c || c->anomaly || profile < 0 || profile > 8) return;
    // The target is set even when no jump follows, so a refused order still changes it.
    c->target = c->selected;
    if (c->target && hyperspace_jump_needed(c)) {
        // Higher profiles give a smaller value: profile 0 passes 55000 and profile 8 passes 15000.
        // The anomaly stored here also makes further jump orders return at once.
        c->anomaly = anomaly_create(c, (11 - profile) * 5000);
        c->gateway = nullptr;
        if (craft_pod_count(c) >= 1) weapon_pod_empty(c->pods[0]);
        contact_count = -1;
        if (c->is_interceptor) {
            static const char* const line[] = {"PREPARING FOR JUMP"};
            pilot_chatter(c, 1, line, 80);
        }
        if (c->is_capital_ship) {
            crew_message_post(2, "CONFIGURING JUMP PROFILE", "SBV81HFO.WAV", nullptr, 1500, 15, 0);
            crew_message_post(4, "JUMP PARAMETERS COMPUTED", "SBV82ENO.WAV", nullptr, 250, 15, 0);
            crew_message_post(2, "INPUTTING NAVIGATION CO-ORDINATES", "SBV81GFO.WAV", nullptr, 250,
                              15, 0);
            crew_message_post(2, "ENGAGING HYPERDRIVE PROFILE", "SBV81DFO.WAV", nullptr, 250, 15,
                              0);
        }
        return;
    }
    if (c->is_capital_ship)
        crew_message_post(2, "UNABLE TO COMPUTE JUMP PROFILE", "SBV81IFO.WAV", nullptr, 250, 15, 0);
}

void thrust_profile_set(int32_t profile) {
    CraftRecord* c = commanded_craft;
    if (!c || profile < 0 || profile > 9) return;
    const int32_t old = c->throttle;
    // Multiplying first keeps the small percentages: profile 0 gives 1 * 1500 / 100 = 15, where 1
    // / 100 would be 0. Profile 6 gives 1005 and profile 9 stops the craft.
    c->throttle = thrust_profiles[profile] * FULL_THRUST / 100;
    if (c->is_capital_ship) {
        if (old == 0 && c->throttle != 0)
            crew_message_post(2, "ENGAGING THRUST PROFILE", "SBV81AFO.WAV", nullptr, 500, 15, 4);
        else if (old != 0 && c->throttle == 0)
            crew_message_post(2, "DISENGAGING THRUST PROFILE", "SBV81BFO.WAV", nullptr, 500, 15, 4);
    }
    if (c->throttle != 0 && !c->drive_running) engines_start(c);
}

// The same digit has three meanings, tested in this order: a radar mask line, a weapon to load, or
// a thrust profile.
void number_key_command(int32_t n) {
    CraftRecord* c = commanded_craft;
    if (!c || n < 0 || n > 9) return;
    if (c->cvd_page == 7 || view_kind == 1) {
        // The Radar Mask lines' filter bits, by line.
        static const uint16_t mask_bits[9] = {0x0080, 0x0008, 0x0050, 0x0020, 0x0100,
                                              0x4000, 0x2000, 0x0200, 0x0001};
        const bool surface = c->region && c->region->surface;
        // The table has nine entries, so key 9 changes no bit, and key 0 is ignored in a surface
        // region. XOR flips each bit separately: with 0x0050, a filter of 0x0010 becomes 0x0040.
        if (n <= 8 && !(n == 0 && surface)) c->target_filter ^= mask_bits[n];
        contact_count = -1;
        target_select(0);
        return;
    }
    if (c->cvd_page == 2 && c->display_focus == 2) {
        if (n <= c->weapon_rows) {
            const int32_t s = weapon_number_to_slot(n);
            // No weapon behind the number: nothing is loaded and no tube
            // loses its assignment.
            if (s >= 0 && s < 128) {
                const int32_t pods = craft_pod_count(c);
                if (c->is_capital_ship)
                    for (int32_t t = 1; t < pods && t <= 8; ++t)
                        if (c->pods[t].slot == s) {
                            // A slot may sit in one tube only. Emptying also removes the tube's
                            // object, so the search below cannot pick the tube just cleared.
                            weapon_pod_empty(c->pods[t]);
                            contact_count = -1;
                        }
                WeaponPod* load = nullptr;
                if (c->is_capital_ship)
                    for (int32_t t = 1; t < pods && t <= 8 && !load; ++t)
                        if (c->pods[t].object && !pod_has_slot(c->pods[t])) load = &c->pods[t];
                // When no tube has an object waiting for a weapon, or the craft is not the capital
                // ship, the weapon goes to the hardpoint.
                if (!load && pods >= 1) load = &c->pods[0];
                if (load) {
                    // A different weapon must start again from state 0; choosing the one already
                    // loaded keeps its state.
                    if (load->slot != s) load->state = 0;
                    load->slot = uint8_t(s);
                }
            }
        }
        // The page closes after any digit, including one beyond the listed weapons.
        cvd_page_restore();
        return;
    }
    thrust_profile_set(n);
}
