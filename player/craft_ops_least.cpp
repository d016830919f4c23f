// Not yet: the craft operations. Damage only damages the component (no
// injuries in the craft, no cargo, ATV or drone losses); a lost craft only
// becomes destroyed (state 3): its crew, links and cargo are left as they are.
// A launch only takes a ready craft (state 6) to state 10, with no reactor
// power, bays, links, components or sorties; docking and recovery only set
// state 6; readying does nothing.
#include <cstdio>

#include "player/component.h"
#include "player/craft_ops.h"
#include "player/player_record.h"

namespace {
bool craft_index(int32_t n) {
    return n >= 0 && n < 4;
}
}  // namespace

void interceptor_damage_system(PLAYER* p, int32_t n, int32_t k, int32_t amount) {
    if (craft_index(n) && k >= 0 && k < INTERCEPTOR_COMPONENTS)
        component_damage(&p->interceptors[n].components[k], amount);
}

void shuttle_damage_system(PLAYER* p, int32_t n, int32_t k, int32_t amount) {
    if (craft_index(n) && k >= 0 && k < SHUTTLE_COMPONENTS)
        component_damage(&p->shuttles[n].components[k], amount);
}

void interceptor_lost(PLAYER* p, int32_t n) {
    if (craft_index(n)) p->interceptors[n].state = 3;
}

void shuttle_lost(PLAYER* p, int32_t n) {
    if (craft_index(n)) p->shuttles[n].state = 3;
}

namespace {
const char* launched(int16_t* state, const char* craft, int32_t n) {
    static char text[40];
    if (*state == 6) {
        *state = 10;
        return nullptr;
    }
    std::snprintf(text, sizeof text, "%s %d IS NOT READY", craft, static_cast<int>(n + 1));
    return text;
}
}  // namespace

const char* interceptor_launch(PLAYER* p, int32_t n) {
    return craft_index(n) ? launched(&p->interceptors[n].state, "INTERCEPTOR", n) : "NO SUCH CRAFT";
}

const char* shuttle_launch(PLAYER* p, int32_t n) {
    return craft_index(n) ? launched(&p->shuttles[n].state, "SHUTTLE", n) : "NO SUCH CRAFT";
}

void interceptor_dock(PLAYER* p, int32_t n) {
    if (craft_index(n)) p->interceptors[n].state = 6;
}

void shuttle_recover(PLAYER* p, int32_t n) {
    if (craft_index(n)) p->shuttles[n].state = 6;
}

void atv_lost(PLAYER* p, int32_t n) {
    if (craft_index(n)) p->atvs[n].state = 3;
}

void interceptor_ready_tick(PLAYER*, int32_t, int32_t) {}
