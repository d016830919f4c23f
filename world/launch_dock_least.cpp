// Not yet: nothing is taken aboard; craft_recover keeps the craft in
// recover_calls and answers 1. The interceptors' landing holds are not
// counted down.
#include "world/launch_dock_least.h"

#include "world/launch_dock.h"

std::vector<WorldObject*> recover_calls;

int32_t craft_recover(WorldObject* craft) {
    recover_calls.push_back(craft);
    return 1;
}

void interceptor_hold_update() {}
