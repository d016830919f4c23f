// The weapons' lock object, forgotten with its object by the world. The
// lock-on passes of the hardpoint and the tubes keep their objects in their
// own records, so nothing in flight sets this one.
#include "flight/weapon_lock.h"

WorldObject* weapon_lock_object = nullptr;
