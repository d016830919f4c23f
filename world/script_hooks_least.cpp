// Not yet: no detection block runs, so there is never an owner.
#include "world/script_hooks.h"

WorldObject* detect_owner = nullptr;
