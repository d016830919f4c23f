// Not yet: only the variable; the weapon code that locks on is not built,
// so it stays null.
#include "flight/weapon_lock.h"

WorldObject* weapon_lock_object = nullptr;
