// Moving objects between regions: the transfer that every change of region
// uses (for the player's craft, and the lighter form for objects under AI),
// the jump through a gateway, into null space or to a named region, and the
// two navigation keys that start the capital ship's jumps.
//
// A transfer takes the object off the old region's list without forgetting
// it (it lives on) and appends it to the new one; an object it holds in its
// tractor beam goes along to its tow point and stays held.
#pragma once
#include <cstdint>

#include "core/vector.h"

struct WorldObject;
struct Region;
struct StaticInstance;

// The region an object last left for null space from elsewhere; a flux
// field with fewer than two links leads back to it. The save game keeps it.
extern Region* region_left_for_nulspace;

// Moves the object from region `from` (may be null) to `to`, with the
// probe reports, the log lines at level 2, the craft-record resets, and a
// new target selection; with `place` it is put at `point` facing `facing`.
// Returns the object.
WorldObject* region_transfer(WorldObject* object, int32_t place, const Vec3& point,
                             const Vec3& facing, Region* from, Region* to);
// The same for an object under AI: no reports, no scan and no target
// selection; it arrives flying its waypoints (FLYTO and WAYFOLLOW at speed
// setting 100000), and with `place` it moves toward `facing` at that speed.
void region_transfer_ai(WorldObject* object, int32_t place, const Vec3& point, const Vec3& facing,
                        Region* from, Region* to);
// Sends the object through a gateway (jump point, flux field or wormhole),
// to the named region, or with neither to null space. Nothing happens when
// the way names no region.
void region_jump(WorldObject* object, StaticInstance* gateway, Region* from, const char* name);

// The in-flight key that jumps the commanded craft through its selected
// gateway (only while the debug log is open).
void nav_jump_to_target();
// The in-flight key that asks the navigation officer to jump to the
// destination the navigation computer set.
void nav_engage_destination();
