// Not yet: no world is rebuilt, so no craft becomes flyable and
// commanded_craft stays null; the capital ship's two model groups are never
// loaded and stay null.
#include "world/restart.h"

ModelGroup* ship_group_normal = nullptr;
ModelGroup* ship_group_bay = nullptr;

void restart() {}
void restart_in_nulspace() {}
