// The carried craft's fuel in the PLAYER, the star-system stems and the
// stepping of the interceptors' missions.
#include "flight/elapse.h"

#include <cstring>

#include "player/carried_craft.h"
#include "player/craft_table.h"
#include "player/player_record.h"

namespace {

struct StemPair {
    const char* name;
    const char* stem;
};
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

InterceptorRecord* interceptor(int32_t i) {
    return gamer && i >= 0 && i < 4 ? &gamer->interceptors[i] : nullptr;
}

}  // namespace

void craft_fuel_to_gamer() {
    if (!gamer) return;
    for (int n = 1; n <= 4; ++n) {
        const CraftRecord& c = craft_table[n];
        if (c.active != 0) gamer->interceptors[n - 1].reactor_power = int16_t(c.fuel / 1000000);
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
    interceptor_set_mission(r, m > LAST_MISSION || m <= 0 ? LAST_MISSION : int16_t(m - 1));
}

void interceptor_mission_next(int32_t i) {
    InterceptorRecord* r = interceptor(i);
    if (!r) return;
    const int16_t m = r->mission;
    interceptor_set_mission(r, m >= LAST_MISSION || m < 0 ? 0 : int16_t(m + 1));
}
