// The elapse cycle, the carried craft's fuel in the PLAYER, the star-system
// stems and the stepping of the interceptors' missions.
#include "flight/elapse.h"

#include <cstdio>
#include <cstring>

#include "computers/interface.h"
#include "core/debuglog.h"
#include "core/satdiv.h"
#include "core/switches.h"
#include "player/carried_craft.h"
#include "player/craft_table.h"
#include "player/player_record.h"
#include "player/player_stock.h"
#include "player/player_tick.h"
#include "shell/handover.h"
#include "world/approach.h"
#include "world/command.h"
#include "world/events.h"
#include "world/objtypes.h"
#include "world/script_hooks.h"

ElapseCalls elapse_calls_default() {
    return ElapseCalls{script_run_quiet_region_items, player_tick, craft_button,
                       command_return_to_ship};
}

ElapseCalls elapse_calls = elapse_calls_default();

namespace {

struct StemPair {
    const char* name;
    const char* stem;
};
// star_system_stem searches this from the top and compares whole names, so the rows need no
// sorting, but upper and lower case have to match.
const StemPair star_stems[] = {
    {"Alpha Canis", "ALPHACAN"},
    {"Alpha Centauri", "ALPHACEN"},
    {"Alpha Cygni", "ALPHACYG"},
    {"Alpha Gamma", "ALPHAGAM"},
    {"Alpha Majora", "ALPHAMAJ"},
    {"Arenis", "ARENIS"},
    {"Barnards Star", "BARNARDS"},
    {"Cyrian", "CYRIAN"},
    {"Cyron", "CYRON"},
    {"Gammula", "GAMMULA"},
    {"Krynon", "KRYNON"},
    {"Lanix V", "LANIXV"},
    {"Omega Centauri", "OMEGAC"},
    {"Omega Eridani", "OMEGAERI"},
    {"Omicron Eridani", "OMICRONE"},
    {"Zerozur", "ZEROZUR"},
    {"Procyon", "PROCYON"},
    {"Regulus", "REGULUS"},
    {"Sirius", "SIRIUS"},
    {"Sol", "SOL"},
    {"Tau Ceti", "TAUCETI"},
    {"Tau Ranis", "TAURANIS"},
    {"Trenis", "TRENIS"},
    {"Vega Eridani", "VEGAERID"},
    {"Xyon", "XYON"},
};

constexpr int16_t LAST_MISSION = 9;
constexpr int32_t TICKS_PER_MINUTE = 60000 / 12000;
constexpr int16_t TICK_RETURN_TO_SHIP = 5;
constexpr int32_t ITEM_SHIELD_UPGRADE = 332;

// A rating from the type's and an upgrade level: (level + 2) x base / 2,
// kept within the 16-bit gauge.
int16_t upgraded_rating(uint8_t level, int32_t base, int32_t bonus) {
    // Level 0 gives the type's own value and level 2 twice that; level 3 on a base of 10000 with a
    // bonus of 5000 gives 5 x 10000 / 2 + 5000 = 30000. The 64-bit sum cannot overflow before it
    // is clamped.
    int64_t v = (int64_t(level) + 2) * base / 2 + bonus;
    if (v > INT16_MAX) v = INT16_MAX;
    if (v < INT16_MIN) v = INT16_MIN;
    return int16_t(v);
}

InterceptorRecord* interceptor(int32_t i) {
    return gamer && i >= 0 && i < 4 ? &gamer->interceptors[i] : nullptr;
}

}  // namespace

// An absent craft keeps the reactor_power stored for it earlier. The division drops the remainder,
// so a fuel of 73500000 is stored as 73.
void craft_fuel_to_gamer() {
    if (!gamer) return;
    for (int n = 1; n <= 4; ++n) {
        const CraftRecord& c = craft_table[n];
        if (c.active != 0) gamer->interceptors[n - 1].reactor_power = int16_t(c.fuel / 1000000);
    }
}

void elapse_time() {
    if (!gamer) return;
    const int32_t p = gamer->pending_interval < 0 ? 0 : gamer->pending_interval;
    // The extra step makes the player's clock tick once even when nothing is pending; 10 minutes
    // give 51 ticks.
    const int32_t steps = p * TICKS_PER_MINUTE + 1;
    // The clock stops at the top of its range instead of wrapping.
    world_minutes = sat_s32(int64_t(world_minutes) + p);
    // Cleared before the test object check, so the minutes count as spent even when the ticks are
    // left out.
    gamer->pending_interval = 0;
    if (test_object) return;
    elapse_calls.script_run_quiet_region_items();
    // Requests are only noted during the ticks and acted on afterwards, so a craft asked for in
    // several ticks has its button pressed once.
    bool button[4] = {false, false, false, false};
    bool back_to_ship = false;
    for (int32_t i = 0; i < steps; ++i) {
        const int16_t r = int16_t(elapse_calls.player_tick(gamer));
        if (r >= 1 && r <= 4) button[r - 1] = true;
        if (r == TICK_RETURN_TO_SHIP) back_to_ship = true;
    }
    // A return to the ship takes precedence: craft buttons noted in the same run are dropped.
    if (back_to_ship) {
        elapse_calls.command_return_to_ship();
        return;
    }
    for (int32_t b = 0; b < 4; ++b)
        if (button[b]) elapse_calls.craft_button(b);
}

void elapse_time_after() {
    if (!gamer) return;
    log_printf(1, "after elapse_time, gamer->status is %d\n", int(gamer->career_status));
    CraftRecord& s = craft_table[CRAFT_CAPITAL_SHIP];
    const uint8_t* up = gamer->upgrade_levels;
    s.reactor_divisor2 = (int32_t(up[0]) + 1) * 100;
    s.reactor_divisor1 = (int32_t(up[1]) + 1) * 100;
    if (const ObjectType* t = s.type) {
        const int16_t a = upgraded_rating(up[2], t->hull_max, 0);
        const int32_t bonus = player_stock(gamer, ITEM_SHIELD_UPGRADE) ? 5000 : 0;
        const int16_t b = upgraded_rating(up[3], t->shield_max, bonus);
        // The gauge is refilled only when its rating changes; otherwise the damage taken so far
        // would vanish at every call.
        if (a != s.hull_max) s.hull = s.hull_max = a;
        if (b != s.shield_max) s.shields = s.shield_max = b;
    }
    if (gamer->career_status != CAREER_COURT_MARSHALLED) {
        s.notice_minute = 0;
    } else if (s.notice_minute == 0) {
        std::snprintf(screen_param_text, sizeof screen_param_text, "%s", "m");
        state_previous = SCREEN_FLIGHT;
        state_current = SCREEN_COMMLINK;
        // notice_minute is also the latch that opens the notice once, with zero meaning not yet
        // shown. The + 1 keeps it non-zero when the clock reads 0, and any other career status
        // clears it again.
        s.notice_minute = gamer->clock + 1;
    }
}

const char* star_system_stem(const char* name) {
    if (!name) return nullptr;
    for (const StemPair& p : star_stems)
        if (std::strcmp(p.name, name) == 0) return p.stem;
    return nullptr;
}

void interceptor_mission_prev(int32_t i) {
    InterceptorRecord* r = interceptor(i);
    if (!r) return;
    const int16_t m = r->mission;
    // Mission 5 becomes 4, while 0 and numbers outside 0-9 become 9.
    interceptor_set_mission(r, m > LAST_MISSION || m <= 0 ? LAST_MISSION : int16_t(m - 1));
}

void interceptor_mission_next(int32_t i) {
    InterceptorRecord* r = interceptor(i);
    if (!r) return;
    const int16_t m = r->mission;
    // Mission 5 becomes 6, while 9 and numbers outside 0-9 become 0.
    interceptor_set_mission(r, m >= LAST_MISSION || m < 0 ? 0 : int16_t(m + 1));
}
