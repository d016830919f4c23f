/*
 * Turns a hit into lost shields, system condition and hull, and then into reactions or
 * destruction. object_hit plays the sound and handles static objects; dynamic ones go on to
 * object_take_damage, which tries the drones first, then the player's craft, and treats the rest
 * by their four systems. The order of the random draws is part of the behaviour, so a draw must
 * not be moved or skipped even where its result goes unused. Old values are saved before the
 * damage because several reactions depend on a threshold being crossed.
 */
#include "world/damage.h"

#include <algorithm>
#include <cstdio>

#include "core/fixed.h"
#include "core/random.h"
#include "core/switches.h"
#include "flight/contacts.h"
#include "flight/crew_messages.h"
#include "player/carried_craft.h"
#include "player/craft_ops.h"
#include "player/craft_table.h"
#include "player/crew_member.h"
#include "player/player_record.h"
#include "player/probe_slot.h"
#include "player/ship_systems.h"
#include "scene/view.h"
#include "sound/sound.h"
#include "world/alliance.h"
#include "world/dynobject.h"
#include "world/fighters.h"
#include "world/loadout.h"
#include "world/manoeuvre.h"
#include "world/object_names.h"
#include "world/objtypes.h"
#include "world/region.h"
#include "world/script_hooks.h"
#include "world/weapons.h"

namespace {

constexpr int32_t EFFECT_HIT = 3;  // "BAT6.WAV"
constexpr int32_t CLASS_FIGHTER = 22;

// n must not be 0, which is why pass is checked before a draw from it.
int32_t rand_mod(int32_t n) {
    return game_rand() % n;
}

void craft_damage_feedback(DynObject* o, int32_t old_watched, int32_t old_condition,
                           int32_t old_shields, int32_t new_watched) {
    CraftRecord* craft = craft_record_of(o);
    if (o == commanded_craft) {
        // The voice marks a crossing, so further hits below 25 do not repeat it.
        if (old_watched >= 25 && new_watched < 25) sound_queue_voice("SBV18.WAV", 10000);
        if (o->condition < old_condition) sound_queue_voice("SBV4.WAV", 2000);
        if (o->shields <= 0 && old_shields != 0) sound_queue_voice("SBV20.WAV", 10000);
    }
    // Shields are scaled to 50000 for a full charge: 30 of 120 gives 12500. Without a maximum the
    // charge is 0, which avoids dividing by zero.
    int32_t charge = o->shield_max != 0 ? fix_muldiv(50000, o->shields, o->shield_max) : 0;
    if (craft) craft->shield_charge = std::max(charge, 0);
}

// What one kind of player craft does with a hit.
struct CraftDamageKind {
    int32_t component_percent;  // P
    int32_t component_count;    // N
    int32_t first_index;        // the craft index of record 0 of the kind
};

// One component stands for each kind of craft. The tests rely on the index order: capital ship,
// interceptors, shuttles, ATVs.
int32_t watched_integrity(int32_t index) {
    if (!gamer) return 0;
    if (index == CRAFT_CAPITAL_SHIP) return gamer->components[51].integrity;
    if (index < CRAFT_SC1) return gamer->interceptors[index - CRAFT_IC1].components[15].integrity;
    if (index < CRAFT_ATV1) return gamer->shuttles[index - CRAFT_SC1].components[11].integrity;
    return gamer->atvs[index - CRAFT_ATV1].components[13].integrity;
}

void craft_take_damage(CraftRecord* craft, int32_t index, int32_t a) {
    int32_t p, n;
    if (index == CRAFT_CAPITAL_SHIP)
        p = 30, n = 53;
    else if (index < CRAFT_SC1)
        p = 75, n = INTERCEPTOR_COMPONENTS;
    else if (index < CRAFT_ATV1)
        p = 75, n = SHUTTLE_COMPONENTS;
    else
        p = 90, n = ATV_COMPONENTS;
    const int32_t old_condition = craft->condition, old_shields = craft->shields;
    const int32_t old_watched = watched_integrity(index);
    // Only what exceeds the shields goes on, split by p between a component and the hull. An
    // interceptor with shields 40 hit for 100 has pass 60, so c is 45 and h is 15.
    const int32_t pass = a >= craft->shields ? a - craft->shields : 0;
    int32_t c = 0, h = 0;
    // Protection spares hull and components only; the shields still fall.
    if (!craft->invulnerable && !craft_no_hull_damage) {
        c = pass * p / 100;
        h = pass - c;
    }
    craft->shields = static_cast<int16_t>(craft->shields - std::min<int32_t>(a, craft->shields));
    craft->hull = static_cast<int16_t>(craft->hull - h);
    // The capital ship and the interceptors suffer interference once a hit gets past the shields;
    // shuttles and ATVs do not. Its draws come before the component draw.
    if (index == CRAFT_CAPITAL_SHIP ? old_shields < a : index < CRAFT_SC1 && pass != 0)
        craft_set_interference(craft, pass);
    const int32_t k = rand_mod(n);
    if (gamer) {
        if (index == CRAFT_CAPITAL_SHIP)
            system_damage(gamer, k, c);
        else if (index < CRAFT_SC1)
            interceptor_damage_system(gamer, index - CRAFT_IC1, k, c);
        else if (index < CRAFT_ATV1)
            shuttle_damage_system(gamer, index - CRAFT_SC1, k, c);
        else
            atv_damage_system(gamer, index - CRAFT_ATV1, k, c);
    }
    // Must follow the component damage so that the new condition includes it.
    craft->condition = static_cast<int16_t>(craft_average_system_condition(index));
    if (index >= CRAFT_IC1 && index < CRAFT_SC1 && old_condition >= 35 && craft->condition < 35) {
        static const char* const failure[] = {"CONTROL I HAVE A SYSTEMS FAILURE",
                                              "...CRITICAL SYSTEMS FAILURE"};
        pilot_chatter(craft, 2, failure, 62);
    }
    craft_damage_feedback(craft, old_watched, old_condition, old_shields, watched_integrity(index));
    if (gamer && index >= CRAFT_SC1) {
        const int16_t state = index < CRAFT_ATV1 ? gamer->shuttles[index - CRAFT_SC1].state
                                                 : gamer->atvs[index - CRAFT_ATV1].state;
        if (state == CRAFT_DESTROYED) {
            // A hull below 0 is what object_take_damage reads as destroyed, so a lost record ends
            // the object too.
            craft->hull = -1;
            craft->active = 0;
        }
    }
}

// A deployed mining drone is damaged through its record only.
bool drone_take_damage(DynObject* o, int32_t amount, WorldObject* attacker) {
    CraftRecord& ship = craft_table[CRAFT_CAPITAL_SHIP];
    for (int i = 0; i < 4; ++i) {
        if (ship.drones[i] != o) continue;
        if (gamer) drone_damage(gamer, i, amount);
        if (gamer && gamer->drones[i].state == CRAFT_DESTROYED) {
            dynamic_destroy(o, attacker, 1);
            ship.drones[i] = nullptr;
        }
        // True even without a player record, so the caller does no ordinary damage to a drone.
        return true;
    }
    return false;
}

void report_under_attack(DynObject* o, WorldObject* attacker) {
    int n = std::snprintf(report_text, REPORT_TEXT_SIZE, "%s under attack", object_display_name(o));
    // snprintf returns the full length even when it cuts the text, so n must be checked before it
    // serves as an offset.
    if (attacker && n >= 0 && static_cast<size_t>(n) < REPORT_TEXT_SIZE)
        std::snprintf(report_text + n, REPORT_TEXT_SIZE - n, " by %s",
                      object_display_name(attacker));
    probe_region_report(2, o->region);
}

// The reactions of an object that survived a hit.
void hit_reactions(DynObject* o, int32_t old_condition, WorldObject* attacker) {
    if (o->condition < 25 && o->orders != ORDERS_RTB) {
        if (commanded_craft && commanded_craft->is_capital_ship && o->launcher == commanded_craft)
            crew_message_post(8, "TARGET BREAKING OFF ATTACK", nullptr, nullptr, 1000, 15, 0);
        break_off_attack(o);
    }
    if (o->type && o->type->bay_count != 0 && o->fighters && attacker &&
        alliance_is_hostile(o, attacker))
        launch_fighters(o, attacker, CLASS_FIGHTER);
    // The trigger and the report belong to the first hit the object survives.
    if (o->hit_count++ == 0) {
        script_on_attacked_by(o);
        report_under_attack(o, attacker);
    }
    if (o->condition != old_condition) script_on_damage_band(o, old_condition, o->condition);
    // Fires on the hit that takes the condition from above 15 to 15 or less, not on later ones
    // below it.
    if (old_condition > 15 && o->condition <= 15) {
        o->disabled = 1;
        script_on_disabled(o);
    }
}

}  // namespace

// Bit i matches entry i of system_condition: class 5 has bits 0 and 3, drive and fourth.
uint8_t class_system_mask(int32_t c) {
    constexpr uint8_t D = SYSTEM_DRIVE, W = SYSTEM_WEAPONS, T = SYSTEM_THIRD, F = SYSTEM_FOURTH;
    static constexpr uint8_t masks[28] = {
        0,
        W,
        0,
        0,
        0,
        D | F,
        D | F,
        W | D | F,
        W | D | F,
        W | D | F,
        W | F,
        D | W | T | F,
        D | F,
        F,
        W | D | F,
        W | D | F,
        D | W | T | F,
        D | W | T | F,
        W | D | F,
        W | D | F,
        T | D | F,
        D | W | T | F,
        W | D | F,
        W | D | F,
        D | W | T | F,
        D | W | T | F,
        D | W | T | F,
        D | F,
    };
    return c >= 1 && c <= 27 ? masks[c] : 0;
}

// Systems outside the mask do not count, whatever they hold: class 5 with {80, 0, 0, 41} gives 121
// >> 1 = 60.
int16_t class_system_condition(int32_t type_class, const uint8_t systems[4]) {
    const uint8_t mask = class_system_mask(type_class);
    int32_t sum = 0, n = 0;
    for (int i = 0; i < 4; ++i) {
        if (mask & (1 << i)) {
            sum += static_cast<int8_t>(systems[i]);
            ++n;
        }
    }
    switch (n) {
        case 1:
            return static_cast<int16_t>(sum);
        case 2:
            return static_cast<int16_t>(sum >> 1);
        case 3:
            return static_cast<int16_t>(sum / 3);
        case 4:
            return static_cast<int16_t>(sum >> 2);
        default:
            return 0;
    }
}

void object_hit(WorldObject* object, int32_t amount, WorldObject* attacker) {
    if (!object) return;
    sound_play_effect(effect_slots[EFFECT_HIT], object);
    if (object->flags & OBJ_DYNAMIC) {
        object_take_damage(object, amount, attacker);
        return;
    }
    const int32_t left = object->hit_points - amount;
    // An object with exactly 0 points left still stands: 10 points survive a hit of 10 but not one
    // of 11.
    if (left < 0) {
        object->hit_points = 0;
        dynamic_destroy(object, attacker, 1);
    } else {
        object->hit_points = static_cast<uint8_t>(left);
    }
}

void object_take_damage(WorldObject* object, int32_t amount, WorldObject* attacker) {
    DynObject* o = as_dynamic(object);
    if (!o) return;
    if (drone_take_damage(o, amount, attacker)) return;
    cloak_disturb(o);
    // Uses the shields as they were before this hit: 50 of 100 gives 8.
    if (o->shields != 0 && o->shield_max != 0)
        o->countdown = static_cast<uint8_t>(fix_muldiv(16, o->shields, o->shield_max));
    bool destroyed = false;
    if (CraftRecord* craft = craft_record_of(o)) {
        const int32_t index = static_cast<int32_t>(craft - craft_table);
        if (o == commanded_craft && !(o->region && o->region->surface) &&
            view_kind != VIEW_EXTERNAL)
            screen_flash_start(0);
        // The spare takes no damage, but its hull is still tested below.
        if (index != CRAFT_SPARE) craft_take_damage(craft, index, amount);
        destroyed = craft->hull < 0;
    } else {
        const int32_t old_condition = o->condition;
        if (amount != 0) {
            const int32_t absorbed = std::min<int32_t>(amount, o->shields);
            const int32_t pass = amount - absorbed;
            int32_t s = 0, h = 0;
            if (pass != 0) {
                // The system share is the draw, scaled down for hulls over 200. With pass 50, draw
                // 31 and hull 400, s is 31 * 200 / 400 = 15 and h is 35.
                const int32_t divisor = o->hull >= 200 ? o->hull : 200;
                s = rand_mod(pass) * 200 / divisor;
                h = pass - s;
            }
            if (!o->invulnerable) {
                // 0 weapons, 1 fourth, 2 drive, 3 third.
                static constexpr int system_of_draw[4] = {1, 3, 0, 2};
                // The byte is read as signed and held at 0 or above, so a worn-out system does not
                // wrap round.
                uint8_t& system = o->system_condition[system_of_draw[rand_mod(4)]];
                system =
                    static_cast<uint8_t>(std::max<int32_t>(static_cast<int8_t>(system) - s, 0));
                o->hull = static_cast<int16_t>(o->hull - h);
                // The fourth system at 0 destroys the object even with hull left.
                destroyed = o->hull < 0 || o->system_condition[3] == 0;
            }
            o->shields = static_cast<int16_t>(std::max<int32_t>(o->shields - absorbed, 0));
            o->condition =
                class_system_condition(o->type ? o->type->type_class : 0, o->system_condition);
            if (old_condition != 0 && o->condition == 0) contact_refresh_iff(o);
        }
        // An amount of 0 leaves shields, systems and hull alone yet still counts as a hit here.
        if (!destroyed) hit_reactions(o, old_condition, attacker);
    }
    if (destroyed) {
        // Clears a negative hull before dynamic_destroy gets the object.
        o->hull = 0;
        dynamic_destroy(o, attacker, 1);
    }
    // A person's health follows the object's condition, taken here after the damage.
    if (o->person_place >= 0)
        if (CrewMember* m = crew_member(gamer, o->person_place))
            m->health = static_cast<int8_t>(o->condition & 0xFF);
}
