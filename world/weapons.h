// Weapons, launches and destruction.
#pragma once
#include <cstdint>

struct WorldObject;
struct CraftRecord;
struct Region;

// The missile the player launched last while it flies; null otherwise.
extern WorldObject* player_missile;

// Destroys any region object; the killer may be null.
void dynamic_destroy(WorldObject* object, WorldObject* killer, int32_t eject);
// Weakens the object's cloak (a shot fired, a launch, a damaging hit).
void cloak_disturb(WorldObject* object);
// Loads the space background's flash ramp of kind 0 to 3 (scene/view.h):
// entry 0 is always 0, entries 1 to flash_count are palette indices that
// the frames show from the last down. Any other kind changes nothing.
void screen_flash_start(int32_t kind);

// Launch kinds of dynamic_launch.
enum LaunchKind : int32_t {
    LAUNCH_MISSILE = 4,
    LAUNCH_FIGHTER = 5,
    LAUNCH_NAMED_MODEL = 9,
};
// Makes the object of the kind in the region from the launcher's mounts (b
// the mount, slot or tube; c the missile type of kind 4; the model name for
// kind 9) and returns it, or null when nothing was made.
WorldObject* dynamic_launch(Region* region, int32_t kind, int32_t b, WorldObject* target,
                            WorldObject* launcher, int32_t c, const char* model);
// Sets the craft's picture-interference bytes to random values 0 to n.
void craft_set_interference(CraftRecord* craft, int32_t n);
