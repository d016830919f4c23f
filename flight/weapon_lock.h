// The object the commanded craft's weapons are locked on; null for none.
#pragma once

struct WorldObject;

extern WorldObject* weapon_lock_object;
