// Not yet: no mining drone is deployed or taken back; the commands are only
// kept in drone_calls.
#include "world/transit_least.h"

#include "world/transit.h"

std::vector<std::pair<char, WorldObject*>> drone_calls;

void drone_deploy(WorldObject* craft) {
    drone_calls.emplace_back('D', craft);
}
void drone_retrieve(WorldObject* craft) {
    drone_calls.emplace_back('R', craft);
}
