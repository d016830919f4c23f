/*
 * Advances the career by fifths of a game minute, and handles reloading, discipline, evacuation
 * and the loss and replacement of the ship. Five calls of player_tick make one minute, each doing
 * the share of the work that player_tick_substep selects and returning a report code, 0 by
 * default. The reload functions draw on the stock and depend on a fit officer. player_ship_lost
 * strips the record of its stock and of the craft lost with the ship; starbastion_replace fits it
 * out again and takes in craft waiting in state 15.
 */
#include "player/player_tick.h"

#include <cstring>

#include "core/random.h"
#include "player/comm_log.h"
#include "player/component.h"
#include "player/craft_ops.h"
#include "player/crew_member.h"
#include "player/idx_tables.h"
#include "player/location.h"
#include "player/officer_reports.h"
#include "player/player_log.h"
#include "player/player_record.h"
#include "player/player_stock.h"
#include "player/security.h"
#include "player/ship_layout.h"
#include "player/ship_power.h"
#include "player/ship_systems.h"
#include "shell/handover.h"

// Runs from 0 to 4. It is kept outside the record, so it is neither saved with the image nor reset
// by player_set_defaults.
int16_t player_tick_substep = 0;

namespace {

constexpr int16_t MODE_FREE_FLIGHT = 0;
constexpr int16_t MODE_XC = 21;
constexpr int16_t EMPTY_SLOT = 9999;

// A component made as new in its place: it stays in its room and keeps its
// power link.
void component_renew(ComponentStatus* c) {
    // Both pointers are read before component_init sets the component up anew, then put back.
    Location* location = c->location;
    int16_t* power = c->power_link;
    component_init(c, c->slot, c->type);
    component_set_location(c, location);
    component_set_power_link(c, power);
}

int32_t ready_marines(PLAYER* p) {
    int32_t n = 0;
    for (int32_t place = PLACE_FIRST_MARINE; place < PLACE_FIRST_GUEST; ++place)
        if (crew_flags(p, place) & CREW_READY) ++n;
    return n;
}

int32_t clock_and_systems(PLAYER* p) {
    ++p->clock;
    ++p->minutes_elapsed;
    if (--p->day_heading_countdown <= 0) {
        // The clock has already moved, so the heading carries the new date: the opening 420
        // minutes end at midnight, and later headings follow every 1440 minutes.
        player_log_start(p);
        p->day_heading_countdown = 1440;
    }
    for (int32_t deck = 0; deck < 4; ++deck) {
        // A marked deck is settled once it is no longer radiated: system 296 + deck gets 0
        // engineers and the mark is cleared, so this happens once per mark.
        if (p->deck_cleanup[deck] <= 0 || deck_is_radiated(p, deck)) continue;
        system_set_engineers(p, 296 + deck, 0);
        p->deck_cleanup[deck] = 0;
    }
    return systems_update(p);
}

void crew_minute(PLAYER* p) {
    // Before minus after: 10 ready and then 12 gives -2. A value below 0 thus means more marines
    // are ready, and only then can message 402 be posted.
    int32_t change = ready_marines(p);
    for (int32_t place = 0; place < ROSTER_PLACES; ++place) crew_update(p, place);
    change -= ready_marines(p);
    p->marines_ready_change = static_cast<int16_t>(change);
    if (change < 0 && crew_duty(p, PLACE_COMBAT_OFFICER) == DUTY_ON_STATION)
        comlst_post(p, PLACE_COMBAT_OFFICER, 402);
}

// Kind 339 now and then makes a worn system as new.
void self_repair(PLAYER* p) {
    // Draws up to 3276 pass, since 3276 * 5 is still below 16384: about one in ten if draws run
    // from 0 to 32767. Without kind 339 no draw is made.
    if (player_stock(p, 339) == 0 || ((game_rand() * 5) >> 14) != 0) return;
    ComponentStatus* worn[SHIP_COMPONENT_COUNT];
    int32_t n = 0;
    for (ComponentStatus& c : p->components)
        if (c.integrity < 100) worn[n++] = &c;
    if (n == 0) return;
    component_renew(worn[(game_rand() * n) >> 15]);
}

// Fit means on station with an experience of at least 75; a missing crew member is not fit.
bool officer_fit(PLAYER* p, int32_t place) {
    const CrewMember* m = crew_member(p, place);
    return m && m->duty == DUTY_ON_STATION && m->experience > 74;
}

// One unit of a kind out of the stock (nothing when there is none).
void take_one(PLAYER* p, int32_t kind) {
    if (player_stock(p, kind) > 0) player_add_items(p, kind, -1);
}

const char* item_name_of(int32_t kind) {
    const uint8_t* rec = item_record(kind);
    return rec ? item_name(rec) : nullptr;
}

}  // namespace

// In mode 21 steps 1, 3 and 4 do no work of their own, but the sub-step still advances, so a
// minute takes five calls in every mode. Pay and the court martial check are left out in free
// flight too.
int32_t player_tick(PLAYER* p) {
    const int16_t step = player_tick_substep;
    const bool xc = p->game_mode == MODE_XC;
    int32_t report = 0;
    switch (step) {
        case 0:
            report = clock_and_systems(p);
            break;
        case 1:
            if (!xc) crew_minute(p);
            break;
        case 2:
            for (int32_t n = 0; n < 4; ++n) interceptor_ready_tick(p, n, 1);
            break;
        case 3:
            if (xc) break;
            cloning_update(p);
            report = security_update(p);
            if (p->game_mode != MODE_FREE_FLIGHT) player_weekly_pay(p);
            break;
        default:
            if (xc) break;
            officer_reports_update(p);
            self_repair(p);
            if (p->game_mode != MODE_FREE_FLIGHT) report = player_court_martial_check(p);
            break;
    }
    // Stands outside the switch, so it runs on every sub-step, five times a game minute.
    if (p->ship_condition == CONDITION_EVACUATE)
        for (int32_t place = 0; place < ROSTER_PLACES; ++place)
            if (CrewMember* m = crew_member(p, place)) crew_evacuation_steps(m);
    player_tick_substep = static_cast<int16_t>((step + 1) % 5);
    return report;
}

void weapon_mount_reload(PLAYER* p, int32_t a) {
    if (a < 0 || a >= 20) return;
    int16_t& mount = p->weapon_mounts[a];
    // Without a fit combat officer the mount is emptied even when its weapon is in stock.
    if (!officer_fit(p, PLACE_COMBAT_OFFICER)) {
        mount = EMPTY_SLOT;
        return;
    }
    if (player_stock(p, mount) != 0) {
        take_one(p, mount);
        return;
    }
    // Another weapon of the same family: the names share their first three
    // characters.
    const char* name = item_name_of(mount);
    for (int32_t i = 0; name && i < WEAPONS_RECORDS; ++i) {
        const uint8_t* rec = weapon_record(i);
        const char* family = rec ? weapon_name(rec) : nullptr;
        if (family && std::strncmp(family, name, 3) == 0) {
            mount = static_cast<int16_t>(WEAPON_CODE_FIRST + i);
            take_one(p, mount);
            return;
        }
    }
    mount = EMPTY_SLOT;
}

void launcher_reload(PLAYER* p, int32_t a) {
    if (a < 0 || a >= 10) return;
    int16_t& launcher = p->missile_launchers[a];
    if (!officer_fit(p, PLACE_COMBAT_OFFICER)) {
        launcher = EMPTY_SLOT;
        return;
    }
    if (player_stock(p, launcher) != 0) {
        take_one(p, launcher);
        return;
    }
    // With its own kind used up, a launcher takes 284 before 285. An empty one gets here too,
    // since 9999 has no stock.
    for (int16_t kind : {284, 285})
        if (player_stock(p, kind) != 0) {
            launcher = kind;
            take_one(p, kind);
            return;
        }
    launcher = EMPTY_SLOT;
}

void probe_launcher_reload(PLAYER* p, int32_t a) {
    if (a < 0 || a >= 10) return;
    // No other kind is tried. Once the launcher is set to 9999, this function cannot fill it again
    // until a kind is put back into probe_launchers.
    if (officer_fit(p, PLACE_RESEARCH_ENGINEER) && player_stock(p, p->probe_launchers[a]) != 0) {
        p->probe_launcher_state[a] = 6;
        take_one(p, p->probe_launchers[a]);
        return;
    }
    p->probe_launcher_state[a] = 9;
    p->probe_launchers[a] = EMPTY_SLOT;
}

void probe_launcher_fired(PLAYER* p, int32_t a) {
    // The probe kind stays in the launcher, because the reload reads it to know what to take.
    if (a >= 0 && a < 10) p->probe_launcher_state[a] = 10;
}

void player_reprimand(PLAYER* p) {
    ++p->violations;
    // Stops at 0: an experience of 51 becomes 1, and 30 becomes 0.
    p->experience = p->experience > 50 ? p->experience - 50 : 0;
}

int32_t player_court_martial_check(PLAYER* p) {
    // The tenth violation ends the career. The 10 returned is the report code player_tick passes
    // on, not the count.
    if (p->violations < 10) return 0;
    p->career_status = CAREER_COURT_MARSHALLED;
    return 10;
}

void craft_launch_escape(PLAYER* p) {
    // Used for a craft whose launch call returned 0: it goes to state 14 and the people at its
    // location stop being evacuees. The state is set even when the location is missing.
    auto escaped = [p](int16_t* state, int32_t location) {
        *state = 14;
        Location* l = player_location(p, location);
        if (!l) return;
        for (uint16_t i = 0; i < l->persons.count(); ++i)
            if (CrewMember* m = l->persons.nth(i)) person_clear_flags(m, CREW_EVACUEE);
    };
    for (int32_t n = 0; n < 4; ++n)
        if (!interceptor_launch(p, n))
            escaped(&p->interceptors[n].state, LOCATION_INTERCEPTOR_1 + n);
    for (int32_t n = 0; n < 4; ++n)
        if (!shuttle_launch(p, n)) escaped(&p->shuttles[n].state, LOCATION_SHUTTLE_1 + n);
}

void player_ship_lost(PLAYER* p) {
    // Has to come before the CREW_DEAD test on the commander below, so that a death on the bridge
    // counts for the career status.
    if (Location* bridge = player_location(p, LOCATION_BRIDGE))
        location_kill_all(bridge, LOCATION_BRIDGE);
    for (int32_t n = 0; n < 4; ++n)
        if (interceptor_is_available(&p->interceptors[n])) interceptor_lost(p, n);
    for (int32_t n = 0; n < 4; ++n)
        if (shuttle_is_available(&p->shuttles[n])) shuttle_lost(p, n);
    auto carried = [p](int32_t n, bool atv) {
        for (const ShuttleRecord& s : p->shuttles)
            if ((atv ? s.carried_atv : s.carried_drone) == n) return true;
        return false;
    };
    for (int32_t n = 0; n < 4; ++n) {
        // An ATV or drone in state 6 is passed over while a shuttle names it as carried; only
        // loose ones are lost here.
        if (p->atvs[n].state == 6 && !carried(n, true)) atv_lost(p, n);
        if (p->drones[n].state == 6 && !carried(n, false)) p->drones[n].state = 3;
    }
    for (int16_t& s : p->stock) s = 0;
    if (crew_flags(p, PLACE_COMMANDER) & CREW_DEAD) p->career_status = CAREER_KILLED_IN_ACTION;
    player_set_text(p->docked_place, "");
    player_set_text(p->region_name, "");
    p->ship_state = 3;
}

// A given place must not point into p->docked_place, which is cleared before the new text is
// copied in.
void starbastion_replace(PLAYER* p, const char* place) {
    idx_tables_load();
    // No place is headquarters: never compare a null text.
    const bool at_hq = !place || std::strcmp(place, "RUZORIHQ") == 0;
    if (!at_hq)
        for (ComponentStatus& c : p->components) {
            // Renewed first, so the damage falls on a component as new. Draws up to 5461 cause it,
            // about one in six, with an amount of 5 to 25 for draws below 32768.
            component_renew(&c);
            if (((game_rand() * 6) >> 15) == 0)
                component_damage(&c, ((game_rand() * 21) >> 15) + 5);
        }
    for (int32_t n = 0; n < 4; ++n) {
        ShuttleRecord& s = p->shuttles[n];
        if (s.state == 15) {
            shuttle_recover(p, n);
            for (int32_t kind = 0; kind < CRAFT_CARGO_KINDS; ++kind) {
                if (s.cargo[kind] != 0) player_add_items(p, kind, s.cargo[kind]);
                s.cargo[kind] = 0;
            }
        }
        if (p->interceptors[n].state == 15) interceptor_dock(p, n);
    }
    p->solar_reactor_rating = 100;
    p->nuclear_reactor_rating = 100;
    for (int32_t c = 0; c < POWER_CONSUMERS; ++c) {
        const uint8_t* rec = power_record(c);
        power_adjust(p, c, rec ? power_default_setting(rec) : 0);
    }
    // Comes after the loop, which would otherwise leave the table's default here.
    p->power_allocation[POWER_CLONING_BAY] = 0;
    for (uint8_t& level : p->upgrade_levels) level = 0;
    for (int16_t& mount : p->weapon_mounts) mount = EMPTY_SLOT;
    for (int16_t& probe : p->probe_launchers) probe = EMPTY_SLOT;
    // The room is recounted before the adds below, because they are limited by it.
    player_capacity_reset(p);
    for (int32_t kind = 0; kind <= 310; ++kind) {
        const uint8_t* rec = item_record(kind);
        const int32_t stock = rec ? item_default_stock(rec) : 0;
        // Gives a random share of the default stock: 40 with a draw of 16384 makes 20.
        player_add_items(p, kind, (stock * game_rand()) >> 15);
    }
    p->commanded_craft = 0;
    player_set_text(p->docked_place, at_hq ? "RUZORIHQ" : place);
    state_current = at_hq ? 1 : 5;
    ++p->replacement_ships;
    p->ship_condition = CONDITION_GREEN;
    p->cargo_hazard = 0;
    p->reactor_leak = 0;
    p->ship_state = 6;
}
