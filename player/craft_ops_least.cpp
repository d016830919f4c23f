// Not yet: the craft operations. Damage only damages the component (no
// injuries in the craft, no cargo, ATV or drone losses); a lost craft only
// becomes destroyed (state 3): its crew, links and cargo are left as they are.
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
