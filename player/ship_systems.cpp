/*
 * Runs the ship's systems pass and spreads the harm when one system is hit. systems_update
 * suspends unmanned repairs, has reports posted, grades the ship's condition and then advances two
 * slow hazards, whose counters live in the player record. system_damage lowers one integrity,
 * injures those in the room, hands the integrity from before the hit to hit_effect, and calls
 * destruction_effect if the component is gone. The cargo hazard feeds back into system_damage, and
 * radiation released on either path can worsen the condition at a later grading.
 */
#include "player/ship_systems.h"

#include <cstdio>
#include <initializer_list>

#include "core/global.h"
#include "core/random.h"
#include "platform/tone.h"
#include "player/comm_log.h"
#include "player/component.h"
#include "player/craft_ops.h"
#include "player/crew_member.h"
#include "player/idx_tables.h"
#include "player/location.h"
#include "player/player_record.h"
#include "player/player_stock.h"
#include "player/ship_layout.h"
#include "player/ship_power.h"

namespace {

constexpr int SHIP_SYSTEMS = 53;

// Indexed by component number. The ids do not run in step with the index (entry 9 is 460, entry 10
// is 459), so they cannot be computed from it.
const int16_t name_messages[SHIP_SYSTEMS] = {
    450, 451, 452, 453, 454, 455, 456, 457, 458, 460, 459, 461, 462, 463, 464, 465, 466, 467,
    468, 469, 470, 471, 472, 473, 474, 475, 477, 497, 476, 478, 479, 480, 481, 482, 483, 484,
    485, 486, 487, 488, 502, 489, 490, 491, 492, 494, 495, 493, 496, 498, 499, 500, 501};

struct Deck {
    int16_t first, last;  // the locations contaminated
    int16_t corridor;     // where the radiation search starts
};
// Both ends are included. Locations 0 and 47 to 59, among them the craft and the planet, belong to
// no deck here.
const Deck decks[4] = {{1, 12, 7}, {13, 21, 16}, {22, 37, 31}, {38, 46, 40}};

// The room of a system whose persons a hit hurts; -1 for none.
int16_t room_of(int32_t n) {
    switch (n) {
        case 1:
            return LOCATION_BRIDGE;
        case 6:
            return LOCATION_TRANSPORTER_ROOM;
        case 8:
            return LOCATION_PERSONNEL_QTRS_1;
        case 9:
            return LOCATION_TROOP_QTRS_1;
        case 10:
            return LOCATION_PERSONNEL_QTRS_2;
        case 11:
            return LOCATION_TROOP_QTRS_2;
        case 16:
            return LOCATION_OFFICERS_QTRS;
        case 17:
            return LOCATION_MEDIBAY;
        case 19:
            return LOCATION_DETENTION_HOLD;
        case 21:
            return 20;  // CARGO BAY 1
        case 22:
            return 21;  // CARGO BAY 2
        case 25:
            return 23;  // WEAPONS POD 1
        case 26:
            return 24;  // MINE LAUNCH BAY
        case 28:
            return 26;  // WEAPONS POD 2
        case 30:
            return 29;  // PROBE LAUNCH BAY
        case 31:
            return LOCATION_ENGINEERING;
        case 34:
        case 35:
        case 36:
        case 37:
            // The bays have consecutive ids, so system 36 gives 33 + 36 - 34 = location 35.
            return static_cast<int16_t>(LOCATION_INTERCEPTOR_BAY_1 + n - 34);
        case 43:
            return LOCATION_FLIGHT_DECK;
        case 46:
            return LOCATION_SHUTTLE_LAUNCH_BAY;
        case 48:
            return LOCATION_TROOP_DEPLOYMENT_BAY;
        default:
            return -1;
    }
}

int32_t integrity(const PLAYER* p, int32_t n) {
    return p->components[n].integrity;
}

bool destroyed(const PLAYER* p, int32_t n) {
    return component_is_destroyed(&p->components[n]);
}

// Scales a draw from 0..32767 to a percentage from 0 to 99: a draw of 16384 gives 50, which passes
// for an amount of 51 but not for 50. An amount of 0 never passes and 100 or more always does.
bool chance(int32_t amount) {
    return (game_rand() * 100) / 32768 < amount;
}

void radiate(PLAYER* p, int32_t id) {
    if (Location* l = player_location(p, id)) location_set_flags(l, LOC_RADIATION);
}

// A threshold crossed by this hit releases radiation.
void radiate_below(PLAYER* p, int32_t before, int32_t after, int32_t threshold, int32_t id) {
    // Only the hit that crosses the threshold counts: with 65, a drop from 70 to 60 releases
    // radiation and a further drop to 40 does not.
    if (before >= threshold && after < threshold) radiate(p, id);
}

// Goods of one storage class lost, each kind whole: with a chance of
// amount in 100, or every one when `all`.
bool lose_goods(PLAYER* p, int32_t storage_class, int32_t amount, bool all) {
    bool lost = false;
    for (int32_t kind = 0; kind < CRAFT_CARGO_KINDS; ++kind) {
        const uint8_t* rec = item_record(kind);
        if (!rec || item_storage_class(rec) != storage_class || p->stock[kind] <= 0) continue;
        if (all || chance(amount)) {
            p->stock[kind] = 0;
            lost = true;
        }
    }
    return lost;
}

// 9999 marks an empty slot. What a slot held is dropped, not returned to stock.
void empty_slots(int16_t* slots, int32_t count, int32_t amount, bool all) {
    for (int32_t i = 0; i < count; ++i)
        if (slots[i] != 9999 && (all || chance(amount))) slots[i] = 9999;
}

// Zeroes the listed kinds whether or not any were held, then resets the capacity once for the lot.
void lose_stock(PLAYER* p, std::initializer_list<int> kinds) {
    for (int kind : kinds) p->stock[kind] = 0;
    player_capacity_reset(p);
}

void delay_repairs(ComponentStatus* comps, int32_t count, int32_t amount) {
    for (int32_t k = 0; k < count; ++k)
        if (comps[k].status == COMPONENT_UNDER_REPAIR) component_add_repair_time(&comps[k], amount);
}

// Called after the integrity has been lowered, so `before` has to come from the caller while the
// new value is read here. It also runs for the hit that destroys the system, ahead of
// destruction_effect.
void hit_effect(PLAYER* p, int32_t n, int32_t before, int32_t amount) {
    const int32_t after = integrity(p, n);
    switch (n) {
        case 6:
            radiate_below(p, before, after, 65, LOCATION_TRANSPORTER_ROOM);
            break;
        case 20:
            radiate_below(p, before, after, 50, LOCATION_DECK2_AFT_CORRIDOR);
            break;
        case 21:
        case 22:
            if (lose_goods(p, n - 21, amount, false)) player_capacity_reset(p);
            break;
        case 25:
            empty_slots(p->weapon_mounts, 10, amount, false);
            break;
        case 26:
            empty_slots(p->missile_launchers, 10, amount, false);
            break;
        case 28:
            // The weapon mounts are split between two pods: the first ten go with system 25, the
            // next ten with 28.
            empty_slots(p->weapon_mounts + 10, 10, amount, false);
            break;
        case 30:
            empty_slots(p->probe_launchers, 10, amount, false);
            break;
        case 31:
            // Every repair under way takes longer.
            delay_repairs(p->components, SHIP_COMPONENT_COUNT, amount);
            for (InterceptorRecord& r : p->interceptors)
                if (r.state == 8) delay_repairs(r.components, INTERCEPTOR_COMPONENTS, amount);
            for (ShuttleRecord& r : p->shuttles)
                if (r.state == 8) delay_repairs(r.components, SHUTTLE_COMPONENTS, amount);
            for (AtvRecord& r : p->atvs)
                if (r.state == 8) delay_repairs(r.components, ATV_COMPONENTS, amount);
            break;
        case 34:
        case 35:
        case 36:
        case 37: {
            // The hit carries over to the craft in the bay, as damage to its system 15.
            const uint8_t craft = p->interceptor_bays[n - 34];
            if (craft != BAY_EMPTY) interceptor_damage_system(p, craft, 15, amount);
            break;
        }
        case 38:
            radiate_below(p, before, after, 65, LOCATION_ENGINE_ROOM);
            break;
        case 39:
            radiate_below(p, before, after, 50, LOCATION_ENGINE_ROOM);
            break;
        case 40:
            radiate_below(p, before, after, 45, LOCATION_ENGINE_ROOM);
            break;
        case 42:
            radiate_below(p, before, after, 75, LOCATION_ENGINE_ROOM);
            break;
        case 46:
            // Shuttles in state 3 or 10 are passed over, both here and when the bay is destroyed.
            for (int32_t s = 0; s < 4; ++s)
                if (p->shuttles[s].state != 10 && p->shuttles[s].state != 3)
                    shuttle_damage_system(p, s, 11, amount);
            break;
        case 52:
            if (before >= 35 && integrity(p, 42) < 35) deck_contaminate(p, 3);
            break;
        default:
            break;
    }
}

void destruction_effect(PLAYER* p, int32_t n) {
    switch (n) {
        case 17:
            lose_stock(p, {338});
            break;
        case 18:
            lose_stock(p, {331, 333, 334, 335, 337, 339, 340});
            break;
        case 21:
        case 22:
            lose_goods(p, n - 21, 0, true);
            player_capacity_reset(p);
            break;
        case 23:
            // Officers whose cloning is only suspended die with component 23 as well as those in
            // progress.
            for (int32_t place = 0; place < ROSTER_PLACES; ++place) {
                CrewMember* m = crew_member(p, place);
                if (m && (m->flags & (CREW_CLONING | CREW_SUSPENDED))) crew_kill(m);
            }
            break;
        case 25:
            empty_slots(p->weapon_mounts, 10, 0, true);
            break;
        case 26:
            empty_slots(p->missile_launchers, 10, 0, true);
            break;
        case 28:
            empty_slots(p->weapon_mounts + 10, 10, 0, true);
            break;
        case 30:
            empty_slots(p->probe_launchers, 10, 0, true);
            break;
        case 34:
        case 35:
        case 36:
        case 37: {
            // Taken by reference so that the bay itself is cleared, and only after
            // interceptor_lost has been given the craft number.
            uint8_t& bay = p->interceptor_bays[n - 34];
            if (bay != BAY_EMPTY) interceptor_lost(p, bay);
            bay = BAY_EMPTY;
            break;
        }
        case 38:
        case 41:
            // Both integrities feed a reactor's output, so consumers may have to be cut at once to
            // fit what is left.
            power_rebalance(p);
            break;
        case 46:
            for (int32_t s = 0; s < 4; ++s)
                if (p->shuttles[s].state != 10 && p->shuttles[s].state != 3) shuttle_lost(p, s);
            break;
        default:
            break;
    }
}

// The Chief Engineer's reports on one system, each guarded by the key
// (name message, format).
void post_once(PLAYER* p, int16_t m, int16_t format) {
    if (chklst_has(p, m, format)) return;
    comlst_post_two_part(p, PLACE_CHIEF_ENGINEER, m, format);
    chklst_add(p, m, format);
}

// The checklist key doubles as memory: while it is present the report is not repeated, and
// removing it when the state ends lets a recurrence be reported. Integrity 85 posts 536 once,
// however many passes it lasts, and a repair to 90 arms it again.
void system_reports(PLAYER* p, int32_t n) {
    const int16_t m = name_messages[n];
    const ComponentStatus* c = &p->components[n];
    if (component_is_destroyed(c))
        post_once(p, m, 537);
    else
        chklst_remove(p, m, 537);
    if (c->integrity < 90)
        post_once(p, m, 536);
    else
        chklst_remove(p, m, 536);
    if (c->status == COMPONENT_UNDER_REPAIR) {
        post_once(p, m, 538);
    } else if (chklst_has(p, m, 538)) {
        chklst_remove(p, m, 538);
        // A repair that was merely suspended ends without message 539, and 538 is posted again
        // when it resumes.
        if (c->status != COMPONENT_SUSPENDED) comlst_post_two_part(p, PLACE_CHIEF_ENGINEER, m, 539);
    }
}

[[noreturn]] void integrity_impossible(PLAYER* p, int32_t n) {
    plat_tone(500, 20);
    plat_tone(300, 20);
    const uint8_t* rec = system_record(n);
    const char* name = rec ? system_type_name(rec) : nullptr;
    char text[160];
    std::snprintf(text, sizeof text, "%s is above 100%% at %s", name ? name : "",
                  game_datetime_string(static_cast<uint32_t>(p->clock)));
    internal_error(text);
}

// Grades are tested from worst to best and the first match wins: component 42 at 60 with the
// others at 100 misses the limits of 26 and 51 but is under 76, giving yellow if there is no
// radiation. Radiation alone is enough for red, an escaped crew member alone for yellow.
int16_t ship_condition_now(PLAYER* p) {
    const int32_t c42 = integrity(p, 42), c39 = integrity(p, 39), c14 = integrity(p, 14),
                  c5 = integrity(p, 5), c51 = integrity(p, 51), c52 = integrity(p, 52);
    if (c42 < 26 || c39 < 16 || c14 == 0 || c5 == 0 || c51 < 11 || c52 < 11)
        return CONDITION_EVACUATE;
    if (c42 < 51 || c39 < 51 || c14 < 26 || c5 < 26 || c51 < 26 || c52 < 26 ||
        ship_has_radiation(p))
        return CONDITION_RED;
    if (c42 < 76 || c39 < 76 || c14 < 51 || c5 < 51 || c51 < 36 || c52 < 36 ||
        crew_count_escaped(p) > 0)
        return CONDITION_YELLOW;
    return CONDITION_GREEN;
}

// Below 50 the counter climbs by one per call and contaminates a deck at 0, 30, 60 and 90, in the
// order 2, 1, 0, 3, then stops at 100. From 50 to 89 it holds its value, so a partial repair
// pauses the leak; only 90 or more starts it over.
void reactor_leak(PLAYER* p) {
    static const int8_t leak_decks[4] = {2, 1, 0, 3};
    const int32_t c42 = integrity(p, 42);
    int16_t& leak = p->reactor_leak;
    if (c42 < 50) {
        if (leak % 30 == 0) {
            const int32_t step = leak / 30;
            if (step >= 0 && step <= 3) deck_contaminate(p, leak_decks[step]);
            ++leak;
        } else if (leak < 100) {
            ++leak;
        }
    } else if (c42 >= 90) {
        leak = 0;
    }
}

// Each kind held brings its own warning, but the counter moves only while all three are held and
// component 21 is below 50. It contaminates deck 1 at 0, posts message 545 at 13, and at 16 the
// goods are lost and the bay takes 25 to 49 damage. A missing kind pauses the count; only
// integrity 50 or more clears it.
void cargo_hazard(PLAYER* p) {
    static const int16_t kinds[3] = {85, 94, 92};
    static const int16_t warnings[3] = {542, 543, 544};
    int16_t& hazard = p->cargo_hazard;
    if (integrity(p, 21) >= 50) {
        for (int16_t w : warnings) chklst_withdraw(p, w);
        hazard = 0;
        return;
    }
    bool all = true;
    for (int i = 0; i < 3; ++i) {
        const bool held = player_stock(p, kinds[i]) > 0;
        if (held)
            chklst_post_once(p, PLACE_RESEARCH_ENGINEER, warnings[i]);
        else
            chklst_withdraw(p, warnings[i]);
        all = all && held;
    }
    if (!all) return;
    if (hazard > 15) {
        lose_stock(p, {85, 92, 94});
        system_damage(p, 21, 25 + (game_rand() * 25) / 32768);
        return;
    }
    if (hazard == 13) comlst_post(p, PLACE_RESEARCH_ENGINEER, 545);
    if (hazard == 0) deck_contaminate(p, 1);
    ++hazard;
}

}  // namespace

int16_t system_name_message(int32_t n) {
    return n >= 0 && n < SHIP_SYSTEMS ? name_messages[n] : -1;
}

int32_t systems_update(PLAYER* p) {
    for (int32_t n = 0; n < SHIP_SYSTEMS; ++n) {
        ComponentStatus* c = &p->components[n];
        // Done before the reports, so a repair left without crew is already suspended when they
        // look at it.
        if (crew_count_on_duty(p, n) == 0 && c->status == COMPONENT_UNDER_REPAIR)
            c->status = COMPONENT_SUSPENDED;
        if (c->integrity > 100) integrity_impossible(p, n);
    }
    if (crew_duty(p, PLACE_CHIEF_ENGINEER) == DUTY_ON_STATION)
        for (int32_t n = 0; n < SHIP_SYSTEMS; ++n) system_reports(p, n);
    // Evacuate is final here: once it is set, repairs do not bring the condition back down.
    if (p->ship_condition != CONDITION_EVACUATE) p->ship_condition = ship_condition_now(p);
    if (destroyed(p, 42) && nuclear_reactor_output(p) != 0) return 5;
    reactor_leak(p);
    cargo_hazard(p);
    return 0;
}

void system_damage(PLAYER* p, int32_t n, int32_t amount) {
    if (n < 0 || n >= SHIP_SYSTEMS) return;
    ComponentStatus* c = &p->components[n];
    // Without this return a dead system would go on injuring people and setting off its effects
    // with each hit.
    if (c->integrity == 0) return;
    const int32_t before = c->integrity;
    component_damage(c, amount);
    const int16_t room = room_of(n);
    Location* l = room >= 0 ? player_location(p, room) : nullptr;
    // The amount is capped at 32767 because the injury is passed as 16 bits, where a plain cast
    // could turn a huge amount negative.
    if (l) location_injure_all(l, static_cast<int16_t>(amount > INT16_MAX ? INT16_MAX : amount));
    hit_effect(p, n, before, amount);
    if (component_is_destroyed(c)) destruction_effect(p, n);
}

void deck_contaminate(PLAYER* p, int32_t deck) {
    if (deck < 0 || deck > 3) return;
    for (int32_t id = decks[deck].first; id <= decks[deck].last; ++id) radiate(p, id);
}

bool deck_is_radiated(PLAYER* p, int32_t deck) {
    if (deck < 0 || deck > 3) return false;
    // The turbo shaft lies in deck 0's range, so its own radiation counts for that deck before the
    // search from the corridor starts.
    if (deck == 0) {
        const Location* shaft = player_location(p, LOCATION_TURBO_SHAFT);
        if (shaft && location_has_radiation(shaft)) return true;
    }
    Location* corridor = player_location(p, decks[deck].corridor);
    return corridor &&
           location_find_flags_from(corridor, LOC_RADIATION, LOCATION_TURBO_SHAFT) != nullptr;
}

bool ship_has_radiation(PLAYER* p) {
    for (int32_t deck = 0; deck < 4; ++deck)
        if (deck_is_radiated(p, deck)) return true;
    return false;
}
