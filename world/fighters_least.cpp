// Not yet: nobody breaks off and no fighter is launched; both calls are only
// kept in break_offs_recorded and fighter_launches_recorded.
#include "world/fighters_least.h"

#include "world/fighters.h"

std::vector<DynObject*> break_offs_recorded;
std::vector<RecordedFighterLaunch> fighter_launches_recorded;

void break_off_attack(DynObject* object) {
    break_offs_recorded.push_back(object);
}
void launch_fighters(DynObject* carrier, WorldObject* attacker, int32_t type_class) {
    fighter_launches_recorded.push_back({carrier, attacker, type_class});
}
