// Weapons, launches and destruction: the one operation that puts a shot, a
// missile, a fighter, a pod, a container or a dropped object into a region
// from its launcher's mounts; the one operation that destroys a region
// object (with the explosion of a dynamic one: kill credit, thrown-off pods
// and cargo, the player's craft bookkeeping, the crew's ejection); and the
// small services of a cloak weakened by firing, the background flash and a
// craft's picture interference.
#pragma once
#include <cstdint>

#include "core/vector.h"

struct WorldObject;
struct Region;
struct CraftRecord;

// Launch kinds (dynamic_launch's second argument).
enum LaunchKind : int32_t {
    LAUNCH_GUN = 1,
    LAUNCH_TURRET = 2,
    LAUNCH_TURRET_AT_TARGET = 3,
    LAUNCH_MISSILE = 4,
    LAUNCH_FIGHTER = 5,
    LAUNCH_POD = 6,
    LAUNCH_NAMED_MODEL = 9,
    LAUNCH_CARGO = 10,
    LAUNCH_ESCORT_FIGHTER = 11,
};

// Set by an in-flight key: what the commanded craft launches (kinds 4 to 11)
// is followed by the external camera.
extern int32_t missile_camera;
// The guided missile the commanded craft launched last at a target while it
// flies; null otherwise.
extern WorldObject* player_missile;
// The guns, turret shots and missiles the player's commands launched, for
// the flight statistics.
extern int32_t missiles_launched;
// The background flash that screen_flash_start loads is the renderer's
// flash_colours and flash_count (scene/view.h).

// Makes the object of the kind from launcher L's mount b (a gun, turret,
// tube, fighter slot, pod or cargo mount) in the region and returns it; null
// when nothing was made, and then no charge, timer or cloak changed. c is a
// missile's type (kind 4), m the model file name of kind 9.
WorldObject* dynamic_launch(Region* region, int32_t kind, int32_t b, WorldObject* target,
                            WorldObject* launcher, int32_t c, const char* m);
// Places a new object at a mount of its launcher; start and aim are in model
// units and are changed.
void launch_place(WorldObject* launcher, WorldObject* object, Vec3& start, Vec3& aim);
// Weakens the object's cloak by 10 (not below 1); nothing for a cloak that is
// off or fading, or for the capital ship while the ship holds item 333.
void cloak_disturb(WorldObject* object);
// Destroys any region object, dealt by the killer (null for none); a
// dynamic object explodes, and its crew ejects when eject is not 0.
void dynamic_destroy(WorldObject* object, WorldObject* killer, int32_t eject);
void dynamic_explode(WorldObject* object, WorldObject* killer, int32_t eject);
// Loads flash ramp 0 to 3 (a hit, a jump point, a flux field, a wormhole)
// into flash_colours and flash_count (scene/view.h): entry 0 is always 0,
// entries 1 to flash_count are palette indices that the frames show from
// the last down. Any other kind changes nothing.
void screen_flash_start(int32_t kind);
// The craft's 15 interference bytes := random values 0 to n.
void craft_set_interference(CraftRecord* craft, int32_t n);
