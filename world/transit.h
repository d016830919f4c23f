// Transit: the commanded craft's world object at the start of a game, and
// placing a craft beside its region's starting object.
#pragma once
#include <cstdint>

struct CraftRecord;
struct Region;
struct WorldObject;

// Builds the commanded craft's object in the region (the capital ship, or
// the interceptor form on a surface region or for another record),
// appends it and places it at the start. Returns the record.
CraftRecord* transit_create_commanded_object(CraftRecord* craft, Region* region);
// Places the craft beside the region's starting object (the first object
// of CLASS 26 or 24), facing outward from the object it orbits.
void transit_place_at_start(CraftRecord* craft, Region* region);
// The player taken back to headquarters after the loss of the ship.
void transit_recover_at_headquarters();
// The first object of the region's dynamic list whose type is of CLASS 26
// or 24; null when none.
WorldObject* transit_starting_object(Region* region);
// An owned copy of the text (new[]); module and line name an allocation
// failure.
char* text_duplicate(const char* text, const char* module, int line);

// The mining-drone commands of a shuttle's object; other objects are
// ignored.
void drone_deploy(WorldObject* craft);
void drone_retrieve(WorldObject* craft);
