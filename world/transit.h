// Transit: the commanded craft's world object at the start of a game, its
// place beside the starting object of a region, the way home to
// headquarters (after a tow, after the ship was lost), and the shuttles'
// mining drones.
#pragma once
#include <cstdint>

struct WorldObject;
struct Region;
struct CraftRecord;

// Builds the commanded craft's object in the region (the capital ship, or
// an interceptor on a surface or for any other record) and places it at the
// start; the record.
CraftRecord* transit_create_commanded_object(CraftRecord* craft, Region* region);
// Places the craft beside the region's starting object; a region without
// one ends the program.
void transit_place_at_start(CraftRecord* craft, Region* region);
// The first object of the region's list whose type is of class 26 or 24.
WorldObject* transit_starting_object(Region* region);
// Records the docked place and moves the commanded craft into the home
// region.
void transit_move_to_home(const char* place);
// "XC1Z" in game mode 21, otherwise "EARTHZ".
const char* transit_home_region_name();
void transit_tow_to_headquarters();
void transit_recover_at_headquarters();
// The mining-drone commands of a shuttle's object; other objects are
// ignored.
void drone_deploy(WorldObject* craft);
void drone_retrieve(WorldObject* craft);
// A new owned copy of the text (delete[]); an allocation failure ends the
// program naming the module and line.
char* text_duplicate(const char* text, const char* module, int line);
